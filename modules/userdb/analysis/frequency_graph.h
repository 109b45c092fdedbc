// The number-frequency graphs of the editor's main window: one tab per user
// number set, each a bar per number showing how many entries hold it (over
// all positions or at one), in number order or organized by count. A click
// marks a number: its bar turns red and the entry list selects its entries.
#pragma once

#include "modules/userdb/analysis/analysis_host.h"
#include "modules/shared/chart_frame/ball_graph_frame.h"
#include "modules/userdb/analysis/entry_hits.h"

#include <QTabWidget>
#include <QWidget>

#include <functional>
#include <vector>

class QAction;
class QMenu;

namespace qov_analysis {

class TQOV_Tessaly_Graph_Tabs;

class TMainFrame_UDBase_Graph : public TQOV_Ball_Graph_Frame {
public:
    // Tag: the set shown (0 or more), or -(g + 1) for number group g.
    TMainFrame_UDBase_Graph(TQOV_Tessaly_Graph_Tabs& Tabs, int Tag, QWidget* parent = nullptr);

    void SetTitle(const QString& Caption, const QString& Suffix, const QString& Extra);
    void DrawGraph(int Ball, bool Mark, bool Organized);
    void BuildBallMenu();
    void MarkNumber(int Number);
    void HighlightBar(int BarIndex);
    void ClearHighlight();
    int MarkedBarIndex() const;
    QString TimesText(int BarIndex) const;
    void Organize();
    void Empty();

    QAction* CombinationSearch1;

    int Ball() const { return ball_; }
    int Marked_Number() const { return marked_; }
    bool Marking_Enabled = false;

protected:
    void Bar_Clicked(int Bar) override;
    void Number_Clicked(int Number, int Bar) override;
    bool Click_Failed() override;
    QString Bar_Hint(int Bar) const override;
    void Menu_Opening() override;

private:
    bool isGroup() const { return tag_ < 0; }
    int index() const { return isGroup() ? -tag_ - 1 : tag_; }
    const std::vector<int32_t>* counts() const;
    const std::vector<uint8_t>* order() const;
    QString label(int Number) const;

    TQOV_Tessaly_Graph_Tabs& tabs_;
    int tag_;
    QString title_, suffix_;
    int ball_ = 0;
    int marked_ = -1;
    mutable std::vector<int32_t> countCache_;
};

class TQOV_Tessaly_Graph_Tabs : public QTabWidget {
    Q_OBJECT

public:
    explicit TQOV_Tessaly_Graph_Tabs(UDBase_Analysis_Host& Host, QWidget* parent = nullptr);

    UDBase_Analysis_Host& Host() const { return host_; }
    const UDBase_Ball_Hit_FrameWork& Entry_Hit_Statistics() const { return stats_; }

    // At the editor's initialisation: one tab per user number set.
    void Setup();
    // After every change of the entries: counts once, every graph redrawn.
    void Refresh();
    TMainFrame_UDBase_Graph* Graph(int Tab) const;
    int Graph_Count() const { return count(); }
    int Clicked_Last() const { return clickedLast_; }
    void Clicked(TMainFrame_UDBase_Graph* Graph);
    // Clears the red bar of every graph but the one clicked last.
    void Clear_Other_Highlights();

signals:
    // The "Combination Search" item of every graph's menu.
    void Combination_Search_Requested();

private:
    UDBase_Analysis_Host& host_;
    UDBase_Ball_Hit_FrameWork stats_;
    int clickedLast_ = -1;
};

} // namespace qov_analysis
