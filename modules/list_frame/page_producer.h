// The page producer of the HTML exports: it copies a template and replaces
// each tag  <#Name>  or  <#Name Param=Value Other="a value">  by what the
// list's tag handler gives. Tag and parameter names are compared without case;
// a tag the handler does not know becomes empty. The handler's result is
// markup: it escapes the values it puts in (Html_Text) and writes the markup
// it means ("<BR>") as it is. A block  <#Repeat Over=Sets> .. <#End_Repeat>
// is written once for each of the list's sets (divisions, ...), so a template
// has as many columns or rows as the data, with "#" as a parameter value
// standing for the repetition's number (1, 2, ..). docs/html-templates.md
// describes the syntax.
#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

struct QOV_Html_Tag {
    QString Name;
    QList<std::pair<QString, QString>> Params; // as written, in order

    bool Is(const char* name) const { return Name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }
    // The parameter's value, or empty when the tag does not carry it.
    std::optional<QString> Param(const QString& name) const;
    // A level parameter: 1 when absent or empty, else its integer value.
    // A value that is no integer throws QOV_Html_Error, which fails the export.
    int Level(const QString& name = QStringLiteral("Level")) const;
    // The same, but empty for a value that is no integer.
    std::optional<int> Level_Or_None(const QString& name = QStringLiteral("Level")) const;
};

class QOV_Html_Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TQOV_Page_Producer {
public:
    using Tag_Handler = std::function<QString(const QOV_Html_Tag& Tag)>;
    // How many times a Repeat block over Name is written; 0 for a name the
    // list does not know.
    using Repeat_Handler = std::function<int(const QString& Name)>;

    Tag_Handler OnHTMLTag;
    Repeat_Handler OnRepeatCount;

    // The template with every tag replaced and every Repeat block written out;
    // a "<#" that does not open a whole tag stays as written. Handler
    // exceptions pass through.
    QString Content(const QString& Template) const;

private:
    QString expand(const QString& Template, int Index) const;
};

namespace qov_list {
// A value as HTML text: & < > " and ' escaped.
QString Html_Text(const QString& Value);
} // namespace qov_list
