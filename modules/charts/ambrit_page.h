// The hit-rank plug-in's windows: the main window with a hit-rank list for
// main set 0 and, when set 1 is drawn on its own, one for set 1; the
// progress window shown while a list is filled.
#pragma once

#include "modules/charts/ambrit_list.h"
#include "modules/charts/division_hits.h"
#include "modules/charts/hit_rank.h"
#include "platform/qov_cells.h"
#include "framework/user_dbase.h"

#include <QWidget>

#include <array>
#include <memory>

class QLabel;
class QProgressBar;
class QStatusBar;
class QTabWidget;
class TQOV_Lotto_Ambrit_WinningTypes_Page;

namespace qov_kit {
class Module_Frame;
}

class TQOV_Lotto_Ambrit_Progress_Page : public QWidget {
public:
    TQOV_Lotto_Ambrit_Progress_Page();
    QLabel* Panel1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
};

class TQOV_Lotto_Ambrit_Page : public QWidget, public Ambrit_Send_Store {
public:
    explicit TQOV_Lotto_Ambrit_Page(qov_kit::Module_Frame& Frame);
    ~TQOV_Lotto_Ambrit_Page() override;

    // The division and progress windows, made after the main window; both
    // owned by the frame.
    void Create_Companions();
    // After the cells are open: the lists' columns, the tabs, the division
    // rows and the outgoing user database published in QOV_Mem_Map_Ambrit.
    void Initialise();
    void Closing();

    // "Setup The Stats": both lists at once, then the division view.
    void Setup_The_Stats();
    // "Highlight Entries" of a list.
    void Highlight_Entries(TMainFrame_Lotto_Ambrit_List* List);
    // The drag and "Send To" of a list: the outgoing entries and their indexes.
    bool Store_Send_Selection(TMainFrame_Lotto_Ambrit_List* List) override;
    // A double-click in the division view.
    void Select_Division_Draws(int Range, int Division);

    const TQOV_User_Lotto_DBase* Outgoing() const { return outgoing_.get(); }

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    TMainFrame_Lotto_Ambrit_List* Frame_Lotto_Ambrit_List1 = nullptr;
    TMainFrame_Lotto_Ambrit_List* Frame_Lotto_Ambrit_List2 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    TQOV_Lotto_Ambrit_WinningTypes_Page* Divisions = nullptr; // owned by the frame
    TQOV_Lotto_Ambrit_Progress_Page* Progress = nullptr;      // owned by the frame

private:
    TMainFrame_Lotto_Ambrit_List* makeList(int32_t Tag, QWidget* Sheet);
    bool bonusShown() const;
    void selectionChanged();
    void trackSet(int32_t SetIndex, const TQOV_Lotto& Lotto);

    qov_kit::Module_Frame& frame_;
    qov_hit_rank::Hit_Rank_Tracking tracking_;
    qov_hit_rank::Division_Ranges divisions_;
    std::unique_ptr<TQOV_User_Lotto_DBase> outgoing_;
    std::array<int32_t, 2> tabSelectedDraw_{-1, -1};
    bool filled_ = false;
    bool secondList_ = false;

    // The list frames read the host's tables through handles of their own;
    // the module's own cell is held here too, so it can be emptied at closing.
    qov_platform::SharedCell dragDrop_, plugins_, buttons_, menu_, ownCell_;
};
