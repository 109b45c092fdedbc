/*
 * Builds one CSV line field by field in fields_, each field followed by ";". Finished and
 * Append_To then drop the trailing separator and add CR LF. Text fields always pass through
 * appendQuoted. Numbers pass through it only when they hold a separator, a quote or a line break.
 */
#include "modules/list_frame/csv_writer.h"

#include "framework/lotto.h"
#include "framework/ui/qt_text.h"

namespace qov_list {

void appendQuoted(QString& out, const QString& field)
{
    out += QLatin1Char('"');
    for (QChar c : field) {
        // Each quote is written twice, so a field a"b becomes "a""b".
        if (c == u'"')
            out += QLatin1Char('"');
        out += c;
    }
    out += QLatin1Char('"');
}

QString Csv_Quoted(const QString& Field)
{
    QString quoted;
    appendQuoted(quoted, Field);
    return quoted;
}

} // namespace qov_list

void QOV_Csv_Line::Text(const QString& Field)
{
    qov_list::appendQuoted(fields_, Field);
    fields_ += QLatin1Char(';');
}

void QOV_Csv_Line::Number(const QString& Field)
{
    bool plain = true;
    for (QChar c : Field) {
        // Any of these characters would split the field or the line when read back, so such a
        // number is quoted like text.
        if (c == u';' || c == u'"' || c == u'\r' || c == u'\n') {
            plain = false;
            break;
        }
    }
    if (plain)
        fields_ += Field;
    else
        qov_list::appendQuoted(fields_, Field);
    fields_ += QLatin1Char(';');
}

void QOV_Csv_Line::Set_Headers(const DynArray<Lotto_Numbers_Framework>& Sets)
{
    for (int32_t s = 0; s < Sets.Length(); ++s) {
        const QString title = qov_text::FromShort(Sets[s].Title);
        const int32_t count = Sets[s].Total_Selections;
        // A set titled Main with two selections gives the headers Main_1 and Main_2. A count of
        // zero or less adds no header at all.
        if (count == 1) {
            Text(title);
            continue;
        }
        for (int32_t i = 1; i <= count; ++i)
            Text(title + QLatin1Char('_') + QString::number(i));
    }
}

QString QOV_Csv_Line::Finished() const
{
    QString line = fields_;
    // Works on a copy, so the same line can still be extended or appended afterwards.
    if (line.endsWith(QLatin1Char(';')))
        line.chop(1);
    return line + QStringLiteral("\r\n");
}

void QOV_Csv_Line::Append_To(std::string& Content)
{
    // The separator is chopped in place here, since fields_ is emptied right after the append
    // anyway.
    if (fields_.endsWith(QLatin1Char(';')))
        fields_.chop(1);
    const QByteArray utf8 = QStringView(fields_).toUtf8();
    Content.append(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    Content += "\r\n";
    fields_.resize(0); // keeps its room for the next line
}
