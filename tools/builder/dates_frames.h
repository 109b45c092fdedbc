// The drawing weekdays and the machine / ball-set option.
#pragma once

#include "framework/lotto.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QPushButton;

// Holds one check box per weekday and an assign button, and edits the database it is bound to; the
// main window turns its Changed signal into the unsaved-changes flag.
class TMainFrame_DBase_Dates : public QWidget {
    Q_OBJECT

public:
    explicit TMainFrame_DBase_Dates(QWidget* parent = nullptr);
    // Only the pointer is stored, so the main window calls Bind again each time it replaces its
    // database object.
    void Bind(TQOV_Lotto* db) { db_ = db; }

    void EnterPage();
    void AssignClick();

    // Sunday first, as Draw_Days 1 to 7.
    std::array<QCheckBox*, 7> Days{};
    QPushButton* AssignButton = nullptr;

signals:
    void Changed();

private:
    TQOV_Lotto* db_ = nullptr;
};

// Sits on the payout page below the payouts frame, with one check box for the option.
class TMainFrame_Machine_BallSet : public QWidget {
    Q_OBJECT

public:
    explicit TMainFrame_Machine_BallSet(QWidget* parent = nullptr);
    // Rebound with the other frames whenever the main window creates a new database object.
    void Bind(TQOV_Lotto* db) { db_ = db; }

    void EnterPage();

    QCheckBox* MachineBallSet = nullptr;

signals:
    void Changed();

private:
    TQOV_Lotto* db_ = nullptr;
};
