/*
 * Shared helpers for the builder pages: a message box, amount text in the user's locale, list line
 * text, and routines that resize database arrays after a count changes. SetEntryRange stores the
 * entry bounds as properties on the spin box, so ShowStoredValue must come after it to widen the
 * range around a stored value.
 */
#include "tools/builder/builder_common.h"

#include <QLocale>
#include <QMessageBox>
#include <QSpinBox>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace dunmora {

void ShowMessage(QWidget* parent, const QString& text)
{
    // The texts break lines with a carriage return, which a Qt label shows as a blank.
    QString shown = text;
    // The pair first, so "\r\n" becomes one line break and not two.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(QMessageBox::NoIcon, kProgramTitle, shown, QMessageBox::Ok, parent);
    box.exec();
}

QString FormatAmount(double value)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    // With a '.' decimal locale, 1234.5 gives "1234.50".
    return locale.toString(value, 'f', 2);
}

bool ParseAmount(const QString& text, double& value)
{
    bool ok = false;
    const double v = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return false;
    // On failure the caller's value stays untouched.
    value = v;
    return true;
}

QString ListLine(int index, const QString& title)
{
    // ListLine(3, "Main") gives "3 :: Main".
    return QString::number(index) + QStringLiteral(" :: ") + title;
}

void KeepMatchesInStep(TQOV_Lotto& db)
{
    const int32_t sets = db.Main_Number_Sets.Length();
    for (auto& game : db.Games) {
        for (auto& division : game.Divisions) {
            const int32_t old = division.Matches.Length();
            // A shorter set count drops the trailing matches; only slots past the old length are
            // filled.
            division.Matches.SetLength(sets);
            for (int32_t i = old; i < sets; ++i)
                division.Matches[i] = -1;
        }
    }
}

void KeepPayoutsInStep(TQOV_Lotto& db)
{
    for (auto& game : db.Games) {
        for (auto& cost : game.Costs)
            cost.Payouts.SetLength(game.Divisions.Length());
    }
}

namespace {
const char* const kEntryLow = "dunmoraEntryLow";
const char* const kEntryHigh = "dunmoraEntryHigh";
} // namespace

void SetEntryRange(QSpinBox* spin, int low, int high)
{
    spin->setProperty(kEntryLow, low);
    spin->setProperty(kEntryHigh, high);
    spin->setRange(low, high);
    // Example with 1..49: a stored 0 widens the range to 0..49; once the user picks 5, the range
    // returns to 1..49.
    QObject::connect(spin, &QSpinBox::valueChanged, spin, [spin, low, high](int value) {
        if (value >= low && value <= high && (spin->minimum() != low || spin->maximum() != high))
            spin->setRange(low, high);
    });
}

void ShowStoredValue(QSpinBox* spin, int value)
{
    // Without an earlier SetEntryRange both read 0.
    const int low = spin->property(kEntryLow).toInt();
    const int high = spin->property(kEntryHigh).toInt();
    spin->setRange(std::min(low, value), std::max(high, value));
    spin->setValue(value);
}

void KeepLabelsInStep(Selection_Grid_Selection_Framework& axis)
{
    if (axis.Has_Labels)
        axis.Labels.SetLength(axis.Count < 0 ? 0 : axis.Count);
}

} // namespace dunmora
