// The number-set pages: the main sets as drawn (with the database title) and
// the sets a player picks.
#pragma once

#include "framework/lotto.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

class TBuilder_Setup_Frame : public QWidget {
    Q_OBJECT

public:
    void Bind(TQOV_Lotto* db) { db_ = db; }
    // After a load: the set count, the list with its first set marked and, on
    // the main page, the title. The editor stays closed until a set is clicked.
    void FillFromDatabase();

    void SetupClick();
    void SetListClick(int row);
    void AssignClick();

    QLineEdit* DBaseTitle = nullptr; // main page only
    QSpinBox* SetCount = nullptr;
    QPushButton* SetupButton = nullptr;
    QListWidget* SetList = nullptr;
    QWidget* EditorPanel = nullptr;
    QLineEdit* SetTitle = nullptr;
    QSpinBox* TotalSelections = nullptr;
    QSpinBox* HighestValue = nullptr;
    QCheckBox* SeparateDraw = nullptr;
    QCheckBox* Multiplier = nullptr;
    QPushButton* AssignButton = nullptr;

signals:
    // Something was stored into the database.
    void Changed();
    // The sets were stored anew (count, titles or sizes may differ).
    void SetsChanged();

protected:
    TBuilder_Setup_Frame(bool userSets, QWidget* parent);

private:
    DynArray<Lotto_Numbers_Framework>& sets();
    void refillList();
    void setSelected(bool selected);

    const bool user_;
    TQOV_Lotto* db_ = nullptr;
};

class TMainFrame_DBase_Setup : public TBuilder_Setup_Frame {
    Q_OBJECT

public:
    explicit TMainFrame_DBase_Setup(QWidget* parent = nullptr) : TBuilder_Setup_Frame(false, parent) {}
};

class TMainFrame_User_DBase_Setup : public TBuilder_Setup_Frame {
    Q_OBJECT

public:
    explicit TMainFrame_User_DBase_Setup(QWidget* parent = nullptr) : TBuilder_Setup_Frame(true, parent) {}
};
