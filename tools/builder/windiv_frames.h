// The game with its price and winning divisions, and the payout of each
// division. The builder works on the first game and its first cost only.
#pragma once

#include "framework/lotto.h"

#include <QList>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;

class TMainFrame_WinDiv_Check_Winnings : public QWidget {
    Q_OBJECT

public:
    explicit TMainFrame_WinDiv_Check_Winnings(QWidget* parent = nullptr);
    void Bind(TQOV_Lotto* db) { db_ = db; }
    // After a load: title, cost, division count and list of the first game,
    // with the first division marked; the editor opens when one is clicked.
    // False when the database has no game or the game no cost.
    bool FillFromDatabase();

    void ApplyClick();
    void CreateClick();
    void DivisionListClick(int row);
    void AssignClick();
    // The main sets were stored anew: one drop-down per set again, the sets
    // that remain keeping the choice they showed.
    void MainSetsChanged();

    QLineEdit* GameTitle = nullptr;
    QLineEdit* CostEdit = nullptr;
    QPushButton* ApplyButton = nullptr;
    QSpinBox* DivisionCount = nullptr;
    QPushButton* CreateButton = nullptr;
    QListWidget* DivisionList = nullptr;
    QWidget* DivisionEditor = nullptr;
    QLineEdit* DivisionTitle = nullptr;
    QPushButton* AssignButton = nullptr;
    QWidget* MatchArea = nullptr;
    // One per main set: item k is "k <set title>", k matches required.
    QList<QComboBox*> MatchBoxes;

signals:
    void Changed();

private:
    Game_Plays_Framework* game();
    void refillList();
    void rebuildMatchBoxes();

    TQOV_Lotto* db_ = nullptr;
};

class TMainFrame_WinDiv_Game_Payouts : public QWidget {
    Q_OBJECT

public:
    explicit TMainFrame_WinDiv_Game_Payouts(QWidget* parent = nullptr);
    void Bind(TQOV_Lotto* db) { db_ = db; }

    void EnterPage();
    void AssignClick();

    // Columns are costs, rows divisions; the headers are the fixed row and column.
    QTableWidget* PayoutGrid = nullptr;
    QPushButton* AssignButton = nullptr;

signals:
    void Changed();

private:
    TQOV_Lotto* db_ = nullptr;
};
