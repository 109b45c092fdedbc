/*
 * Expands the HTML export templates. readTag parses one "<#Name key=value ...>" tag at a time.
 * expand copies the text between tags and replaces each tag with what OnHTMLTag returns. It writes
 * each Repeat block out as many times as OnRepeatCount says, recursing with the repetition number
 * so that "#" parameter values become 1, 2 and so on. blockEnd finds a block's matching End_Repeat
 * by counting the nested Repeat tags. QOV_Html_Tag looks up parameters without regard to case, and
 * Html_Text escapes the values handlers insert.
 */
#include "modules/list_frame/page_producer.h"

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'-';
}

// Reads one tag from text[at], which holds "<#"; the position after its ">",
// or -1 when no whole tag starts there.
qsizetype readTag(const QString& text, qsizetype at, QOV_Html_Tag& tag)
{
    // The name must follow "<#" at once, so "<# Name>" is no tag.
    qsizetype i = at + 2;
    const qsizetype n = text.size();
    const qsizetype nameStart = i;
    while (i < n && isNameChar(text[i]))
        ++i;
    if (i == nameStart)
        return -1;
    tag.Name = text.mid(nameStart, i - nameStart);
    tag.Params.clear();
    for (;;) {
        while (i < n && text[i].isSpace())
            ++i;
        if (i >= n)
            return -1;
        if (text[i] == u'>')
            return i + 1;
        const qsizetype keyStart = i;
        while (i < n && isNameChar(text[i]))
            ++i;
        // Every parameter must be key=value; a bare key makes the whole text no tag.
        if (i == keyStart || i >= n || text[i] != u'=')
            return -1;
        const QString key = text.mid(keyStart, i - keyStart);
        ++i;
        QString value;
        // A quoted value runs to the next quote, so it may hold spaces and ">". There is no escape
        // for a quote inside it.
        if (i < n && text[i] == u'"') {
            const qsizetype close = text.indexOf(u'"', i + 1);
            if (close < 0)
                return -1;
            value = text.mid(i + 1, close - i - 1);
            i = close + 1;
        } else {
            const qsizetype valueStart = i;
            // An unquoted value stops at a space, ">" or "<", so "<#A x=1>" gives x = "1".
            while (i < n && !text[i].isSpace() && text[i] != u'>' && text[i] != u'<')
                ++i;
            value = text.mid(valueStart, i - valueStart);
        }
        tag.Params.push_back({key, value});
    }
}

} // namespace

std::optional<QString> QOV_Html_Tag::Param(const QString& name) const
{
    // When a key is written twice, the first occurrence wins.
    for (const auto& [key, value] : Params) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

int QOV_Html_Tag::Level(const QString& name) const
{
    const std::optional<QString> value = Param(name);
    if (!value || value->trimmed().isEmpty())
        return 1;
    bool ok = false;
    // The value is trimmed, so " 3 " gives 3, while "3a" fails and throws.
    const int level = value->trimmed().toInt(&ok);
    if (!ok)
        throw QOV_Html_Error("'" + value->toStdString() + "' is not a valid integer value");
    return level;
}

std::optional<int> QOV_Html_Tag::Level_Or_None(const QString& name) const
{
    try {
        return Level(name);
    } catch (const QOV_Html_Error&) {
        return std::nullopt;
    }
}

namespace {

// The end of the block a Repeat tag opens at From: where its End_Repeat tag
// starts and where it ends; nested blocks are passed over. -1 when it is
// never closed.
std::pair<qsizetype, qsizetype> blockEnd(const QString& text, qsizetype From)
{
    int depth = 1;
    QOV_Html_Tag tag;
    for (qsizetype at = text.indexOf(QLatin1String("<#"), From); at >= 0;
         at = text.indexOf(QLatin1String("<#"), at + 2)) {
        // A "<#" that opens no whole tag is passed over and does not count toward the depth.
        const qsizetype end = readTag(text, at, tag);
        if (end < 0)
            continue;
        // depth starts at 1 for the opening Repeat. Each nested Repeat adds a level, and only the
        // End_Repeat that brings depth to 0 closes the block.
        if (tag.Is("Repeat"))
            ++depth;
        else if (tag.Is("End_Repeat") && --depth == 0)
            return {at, end};
    }
    return {-1, -1};
}

} // namespace

QString TQOV_Page_Producer::Content(const QString& Template) const
{
    return expand(Template, 0);
}

QString TQOV_Page_Producer::expand(const QString& Template, int Index) const
{
    QString out;
    out.reserve(Template.size());
    qsizetype from = 0;
    QOV_Html_Tag tag;
    for (;;) {
        const qsizetype at = Template.indexOf(QLatin1String("<#"), from);
        if (at < 0)
            break;
        const qsizetype end = readTag(Template, at, tag);
        // For text that is no tag, only "<#" is copied here. The search resumes after it, so the
        // following text is copied with the next piece.
        if (end < 0) {
            out += QStringView(Template).mid(from, at + 2 - from);
            from = at + 2;
            continue;
        }
        out += QStringView(Template).mid(from, at - from);
        from = end;
        // Index 0 is the top level. Inside a block's repetition i, each parameter value written
        // exactly "#" becomes i, before the tag is handled.
        if (Index > 0) {
            for (auto& param : tag.Params)
                if (param.second == QLatin1String("#"))
                    param.second = QString::number(Index);
        }
        if (tag.Is("Repeat")) {
            const auto [close, after] = blockEnd(Template, end);
            if (close < 0)
                continue; // never closed: dropped like an unknown tag
            const QString body = Template.mid(end, close - end);
            // Without a repeat handler, the block is written zero times. A Repeat without Over
            // passes an empty name.
            const int count = OnRepeatCount ? OnRepeatCount(tag.Param(QStringLiteral("Over")).value_or(QString())) : 0;
            for (int i = 1; i <= count; ++i)
                out += expand(body, i);
            from = after;
            continue;
        }
        // An End_Repeat that closes no Repeat is dropped.
        if (tag.Is("End_Repeat"))
            continue;
        // Without a tag handler, every other tag becomes empty.
        if (OnHTMLTag)
            out += OnHTMLTag(tag);
    }
    // The text after the last tag is copied as it stands.
    out += QStringView(Template).mid(from);
    return out;
}

namespace qov_list {

QString Html_Text(const QString& Value)
{
    QString out;
    out.reserve(Value.size());
    for (QChar c : Value) {
        switch (c.unicode()) {
        case u'&': out += QLatin1String("&amp;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        case u'"': out += QLatin1String("&quot;"); break;
        case u'\'': out += QLatin1String("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}

} // namespace qov_list
