// The hit-rank plug-in's winning-division view: for the top, middle and
// bottom band of the ranking, how many draws fell under each division; a
// double-click selects a division's draws in the hit-rank lists.
#pragma once

#include "modules/charts/division_hits.h"

#include <QWidget>

#include <functional>

class QLabel;
class QStatusBar;
class QTabWidget;
class QTreeWidget;

// One band's tab: the division rows and their totals.
class TMainFrame_Lotto_Ambrit_WinningTypes : public QWidget {
public:
    explicit TMainFrame_Lotto_Ambrit_WinningTypes(QWidget* parent = nullptr);

    // One row per division of Range, total "0" or its count.
    void Show_Rows(const qov_hit_rank::Division_Range* Range);

    QTreeWidget* ListView1 = nullptr;
};

class TQOV_Lotto_Ambrit_WinningTypes_Page : public QWidget {
    Q_OBJECT

public:
    // Ranges are the module's (not owned), filled once after the lists.
    explicit TQOV_Lotto_Ambrit_WinningTypes_Page(const qov_hit_rank::Division_Ranges& Ranges);

    // The rows of every tab, with their present totals.
    void Show_Totals();
    // Panel 0: the band of the active tab for the main window's set tab;
    // panel 1: the division holding that tab's selected draw.
    void Refresh_Status();

    // The active range, 1 .. 3.
    int Active_Range() const;

    QTabWidget* PageControl1 = nullptr;
    TMainFrame_Lotto_Ambrit_WinningTypes* Frames[3] = {};
    QStatusBar* StatusBar1 = nullptr;
    QLabel* Panel0 = nullptr;
    QLabel* Panel1 = nullptr;

    // What the main window tells: its active set tab (0 or 1) and that tab's
    // selected draw (-1 for none).
    std::function<int()> Main_Tab;
    std::function<int32_t(int Tab)> Selected_Draw;

signals:
    // A double-click on one division row: the main window selects its draws.
    void Division_Chosen(int Range, int Division);

private:
    void doubleClicked(int Frame);

    const qov_hit_rank::Division_Ranges& ranges_;
};
