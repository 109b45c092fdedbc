// The report templates' page producer: any template is copied with its tags
// replaced; text outside tags stays as it was, and every tag reaches the
// handler once with the parameters it carries.
#include "tests/fuzz/fuzz_support.h"

#include "modules/list_frame/page_producer.h"

int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size)
{
    using qov_fuzz::Check;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
    TQOV_Page_Producer producer;
    qsizetype tags = 0;
    producer.OnHTMLTag = [&](const QOV_Html_Tag& Tag) {
        ++tags;
        Check(!Tag.Name.isEmpty(), "a tag has a name");
        for (const auto& [key, value] : Tag.Params) {
            Check(!key.isEmpty(), "a parameter has a name");
            Check(Tag.Param(key).has_value(), "a parameter carried is found");
        }
        // A level either is an integer or is refused as the export's error.
        try {
            (void)Tag.Level();
            Check(Tag.Level_Or_None().has_value(), "a level read once reads again");
        } catch (const QOV_Html_Error&) {
            Check(!Tag.Level_Or_None().has_value(), "a refused level is none");
        }
        return QString();
    };
    const QString empty = producer.Content(text);
    Check(tags <= text.count(QLatin1String("<#")), "no more tags than openings");
    Check(empty.size() <= text.size(), "tags replaced by nothing shorten the page");
    if (!text.contains(QLatin1String("<#")))
        Check(empty == text && tags == 0, "a template without tags is copied as it is");

    // With each tag given back as a marker, the page is the template's text
    // around the markers: taking them out gives the page made without them.
    producer.OnHTMLTag = [](const QOV_Html_Tag&) { return QStringLiteral("\x01"); };
    QString marked = producer.Content(text);
    if (!text.contains(QChar(1))) {
        marked.remove(QChar(1));
        Check(marked == empty, "the text around tags does not depend on what they become");
    }
    return 0;
}
