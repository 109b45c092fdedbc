#include "builder_common.h"

#include <QLocale>
#include <QMessageBox>

#include <cmath>

namespace dunmora {

void ShowMessage(QWidget* parent, const QString& text)
{
    // The texts break lines with a carriage return, which a Qt label shows as a blank.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(QMessageBox::NoIcon, kProgramTitle, shown, QMessageBox::Ok, parent);
    box.exec();
}

QString FormatAmount(double value)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', 2);
}

bool ParseAmount(const QString& text, double& value)
{
    bool ok = false;
    const double v = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

QString ListLine(int index, const QString& title)
{
    return QString::number(index) + QStringLiteral(" :: ") + title;
}

void KeepMatchesInStep(TQOV_Lotto& db)
{
    const int32_t sets = db.Main_Number_Sets.Length();
    for (auto& game : db.Games) {
        for (auto& division : game.Divisions) {
            const int32_t old = division.Matches.Length();
            division.Matches.SetLength(sets);
            for (int32_t i = old; i < sets; ++i)
                division.Matches[i] = -1;
        }
    }
}

void KeepLabelsInStep(Selection_Grid_Selection_Framework& axis)
{
    if (axis.Has_Labels)
        axis.Labels.SetLength(axis.Count < 0 ? 0 : axis.Count);
}

} // namespace dunmora
