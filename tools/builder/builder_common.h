// Texts, number formats and small helpers that every page of the builder uses.
#pragma once

#include "framework/lotto.h"

#include <QString>

class QSpinBox;
class QWidget;

namespace dunmora {

inline const QString kProgramTitle = QStringLiteral("Q.O.V Lotto DBase Builder");
inline const QString kWindowCaption = QStringLiteral("Q.O.V Lotto Database Builder (v1.0)");
inline const QString kLoadError = QStringLiteral("Error while Loading from file: ");
inline const QString kSaveError = QStringLiteral("Error while Saving to file: ");
inline const QString kNotSuitable = QStringLiteral("Q.O.V Database not Suitable for current version.");
inline const QString kHasEntries =
    QStringLiteral("Q.O.V Database seems to have Lotto entries, \rThus you will be unable to save changes.");
inline const QString kSelectionsRule =
    QStringLiteral("The \"Total Selections\" should be lower\rthan the \"Highest Value\"");
inline const QString kPayoutRule = QStringLiteral("PLease enter correct amount of numbers");
inline const QString kSaveChanges =
    QStringLiteral("The database has been changed.\nDo you want to save the changes?");

// The plain message box with one OK button; returns when the user closes it.
void ShowMessage(QWidget* parent, const QString& text);

// "#0.#0": at least one integer digit, exactly two decimals, no thousands
// separators, in the user's locale.
QString FormatAmount(double value);
// A finite number in the user's locale (surrounding blanks allowed).
bool ParseAmount(const QString& text, double& value);

// A list line: the 1-based index, " :: ", the title.
QString ListLine(int index, const QString& title);

// Gives every division of every game one required match per main set. A value
// added for a new set is -1, which no draw meets, so a division never wins by
// accident before it is assigned again.
void KeepMatchesInStep(TQOV_Lotto& db);

// Gives every cost of every game one payout cell per division of its game,
// keeping the amounts of the divisions that remain.
void KeepPayoutsInStep(TQOV_Lotto& db);

// Spin boxes that show what is stored. The user enters values from low to
// high; a stored value outside that range (a new set holds 0) is shown as it is,
// and the range closes again once the user moves the value into it.
void SetEntryRange(QSpinBox* spin, int low, int high);
void ShowStoredValue(QSpinBox* spin, int value);

// Keeps a label array as long as its axis while the axis has labels, so the
// file (which stores Count labels and no label count) always reads back.
void KeepLabelsInStep(Selection_Grid_Selection_Framework& axis);

} // namespace dunmora
