// A ball graph: the bar graph of one number set or group with its menu
// ("Organize Graph", "Specific Entry/Ball", "Reset Graphs"). Bars are counts
// per number, in number order or organized; a left click marks the number
// under it with hints held off meanwhile. The statistics add-on's ball graphs
// and the editor's frequency graphs are built on it and say what a click, a
// hint and the menu's items do.
#pragma once

#include "modules/shared/chart_frame/bar_graph.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QMenu;

class TQOV_Ball_Graph_Frame : public QWidget {
public:
    // Chart_Tag names the graph to the code that finds it: the set shown
    // (0 or more), or -(g + 1) for number group g.
    TQOV_Ball_Graph_Frame(int Chart_Tag, QWidget* parent);
    ~TQOV_Ball_Graph_Frame() override;

    TQOV_Bar_Graph* Chart1;  // a child
    QMenu* PopupMenu1;       // a child
    QAction* OrganizeGraph1;
    QMenu* SpecificBalls1;
    QAction* ResetGraphs1;

    bool Organized() const { return organized_; }

    // " (Ball: n)" for a position from 1, empty for any order.
    static QString Ball_Text(int Position);

protected:
    void Set_Organized(bool Organized) { organized_ = Organized; }
    // Head, then whether the graph is organized, then Extra after a blank.
    void Set_Graph_Title(const QString& Head, const QString& Extra);
    // One bar per number Lowest .. First + Counts.size() - 1 (Counts[n - First]
    // is number n's; a game from 5 has counts for 1..4 it never shows, one
    // from 0 a count for 0): in number order under the numbers, or when
    // organized in Order under Label(n). Values are written on organized
    // bars, axes shown on the others.
    void Show_Counts(const std::vector<int32_t>& Counts, const std::vector<int32_t>& Order,
                     const std::function<QString(int)>& Label, int32_t First = 1, int32_t Lowest = 1);
    // "Any Order", then "<Set_Title> 1" up to Positions; the submenu is off and
    // hidden unless Offered. Chosen gets the position picked.
    void Build_Ball_Menu(bool Offered, const QString& Set_Title, int Positions,
                         const std::function<void(int)>& Chosen);
    // The bar showing Number; -1 for none (or a negative number).
    int Bar_Of(int Number) const;

    // The click on bar Bar: the hint goes, hints stay off and the cursor busy
    // while Number_Clicked runs. A graph calls it from Bar_Clicked.
    void Click_Bar(int Bar);

    virtual void Bar_Clicked(int Bar) { Click_Bar(Bar); }
    virtual void Number_Clicked(int Number, int Bar) = 0;
    // A click that threw: true when the graph reported it; otherwise it goes on.
    virtual bool Click_Failed() { return false; }
    // The hint of bar Bar, plain text; empty for none.
    virtual QString Bar_Hint(int Bar) const = 0;
    // The menu is about to show: the hint is gone and the organize item named.
    virtual void Menu_Opening() {}

private:
    bool organized_ = false;
};
