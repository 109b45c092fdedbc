// The statistics add-on's main window: one ball graph per number group of
// several sets and per main set, the ball statistics panel, the draw list and
// the place of the search pages, with the search state that decides whether
// the graphs count every draw or only the listed ones.
#pragma once

#include "modules/statistics/active_search.h"
#include "modules/shared/chart_frame/ball_graph_frame.h"
#include "modules/statistics/lotto_list.h"
#include "modules/common/module_kit.h"
#include "platform/qov_cells.h"
#include "modules/statistics/search_host.h"
#include "modules/statistics/stats_data.h"

#include <QFrame>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QHBoxLayout;
class QLabel;
class QMenu;
class QProgressBar;
class QTabWidget;
class TQOV_Lotto;
class TQOV_Statistics_Page;
class TMainFrame_Stats_SearchPages;
class TQOV_Statistics_StatsSummary_Page;

// The ball statistics panel.
class TMainFrame_Stats_Display : public QFrame {
public:
    TMainFrame_Stats_Display(TQOV_Statistics_Page& Page, QWidget* parent);

    // Search: the search whose result is shown, under its title; none for a ball.
    void Show_Statistics(const Active_Search* Search, const QString& ValueText, bool RunSearchAgain, bool ClearBars,
                         const QString& LastCaption, const QString& FirstCaption, const QString& TotalCaption,
                         const QString& Subject);
    void Reset_Display(bool WithTitles);
    QString Draws_Ago_Text(int64_t DrawNumber) const;
    QString Text(const char* Label) const;

private:
    TQOV_Statistics_Page& page_;
    QLabel* labels_[12] = {}; // Label1 .. Label11; children
    QMenu* PopupMenu1;
};

// One ball graph on its tab.
class TMainFrame_Stats_Graph : public TQOV_Ball_Graph_Frame {
public:
    TMainFrame_Stats_Graph(TQOV_Statistics_Page& Page, int FrameIndex, const qov_statistics::Graph_Target& Target,
                           const QString& TitleBase, QWidget* parent);

    const qov_statistics::Graph_Target& Target() const { return target_; }
    int Frame_Index() const { return frameIndex_; }
    // -(g+1) for group g, s for set s.
    int Chart_Tag() const { return Tag_Of(target_); }
    static int Tag_Of(const qov_statistics::Graph_Target& Target)
    {
        return Target.Is_Group ? -(Target.Index + 1) : Target.Index;
    }

    void Draw_Graph(int Position, bool Filtered, bool Highlight, bool Organized);
    void Select_Ball(int Ball);
    void Reselect_Ball();
    void Highlight_Bar(int Bar);
    void Clear_Bar_Highlight();
    int Bar_Of_Selected_Ball() const;
    void Build_Position_Menu();

    bool Has_Selection() const { return hasSelection_; }
    void Set_Selection(bool Selected) { hasSelection_ = Selected; }
    int Selected_Ball() const { return selectedBall_; }
    int Position() const { return target_.Position; }

protected:
    void Bar_Clicked(int Bar) override;
    void Number_Clicked(int Ball, int Bar) override;
    QString Bar_Hint(int Bar) const override;
    void Menu_Opening() override;

private:
    QString positionText() const;
    void setGraphTitle(const QString& Suffix);
    void organizeClick();

    TQOV_Statistics_Page& page_;
    int frameIndex_;
    qov_statistics::Graph_Target target_;
    QString titleBase_;
    bool filtered_ = false;
    int selectedBall_ = -1;
    bool hasSelection_ = false;
};

class TQOV_Statistics_Page : public QWidget, public QOV_Search_Host {
public:
    explicit TQOV_Statistics_Page(qov_kit::Module_Frame& Frame);
    ~TQOV_Statistics_Page() override;

    qov_kit::Module_Frame& Frame() const { return frame_; }
    const TQOV_Lotto* Lotto() const override;
    void Report(const QString& Text) const override;
    void Location(const char* Code) const override;

    // Module steps 8 and 10.
    void Prepare_Lists();
    void Setup_Graph_Tabs(bool Full);
    // WM_DATABASE_CHANGED_1 .. _3.
    void Database_Changed();

    // The search state: the active search (none while the graphs count every draw).
    void Clear_Search();
    bool Is_Filtered() const { return search_.Active(); }
    int Refresh_Kind() const { return refreshKind_; }
    void Set_Refresh_Kind(bool RunSearchAgain);
    void Redraw_Filtered_Graphs();
    QString Search_Description() const;
    void Mark_Graph_Selected(int Index);
    void Clear_Graph_Selections();
    void Clear_Bar_Highlights(int Index, bool Remember, bool AllFrames);

    // The counts the graphs show: the listed draws' or the whole database's.
    const Static_Stats_Framework& Stats(bool Filtered) const;
    // The published record, whatever its shape (each reader checks what it reads).
    const Static_Stats_Framework* Record() const override;
    void Compute_Listed_Statistics();

    TMainFrame_Stats_Display* Frame_Stats_Display = nullptr;
    TMainFrame_LottoList* Frame_LottoList = nullptr;
    TMainFrame_Stats_SearchPages* Frame_Stats_SearchPages = nullptr;
    // Whether a draw passes the active search (every draw while none is active).
    bool Passes_Search(int32_t Draw) const;
    void Set_Progress(int Percent) override;

    // For the search pages.
    TQOV_Message_Page* Message_Page() const override;
    QWidget* Window() override { return this; }
    QWidget* Own_Window(std::unique_ptr<QWidget> Window) override;
    void Run_Search(Active_Search Search, const Search_Shown& Shown) override;
    void Show_Again(const QString& Subject) override;

    // Settings of the summary window, kept for it.
    qov_ui::Frame_Geometry Summary_Geometry = qov_kit::Summary_Default_Geometry;
    // The frame width the player gave the window (0: its own). A game whose
    // draw list needs more widens the window; the player's width is what it
    // keeps for a game that needs less.
    int Player_Width = 0;
    // The width to save: the player's while the window is only as wide as
    // the game's list made it.
    int Width_To_Save() const;

private:
    void fitListWidth();
    int leastFrameWidth() const;
    void freeGraphTabs();
    void buildGroupTabs();
    void buildSetTabs();
    void addGraph(const qov_statistics::Graph_Target& Target, const QString& Caption);
    void refreshOwnCounts();
    void highlightSummaryRows(const std::vector<int>& Rows);

    qov_kit::Module_Frame& frame_;
    QTabWidget* PageControl1;
    QPointer<TQOV_Statistics_StatsSummary_Page> summary_; // a window the frame owns
    QProgressBar* ProgressBar1;
    QWidget* listPlace_;
    QHBoxLayout* lower_; // the panel, the list and the search pages
    std::vector<TMainFrame_Stats_Graph*> Graph_Frames; // children of the tabs
    std::vector<qov_statistics::Number_Group> Group_Names;
    Active_Search search_;
    int refreshKind_ = 1;
    int Selected_Graph = -1;
    Static_Stats_Framework listed_;
    // The whole database's counts when the published record does not fit it.
    Static_Stats_Framework own_;
    bool useOwn_ = false;
    qov_statistics::Database_Shape shape_;
    bool built_ = false;
    // Handles the list frame reads the host's tables through.
    qov_platform::SharedCell pluginArray_, addonButtons_, pluginsMenu_, dragDrop_;
};
