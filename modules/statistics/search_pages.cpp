/*
 * Builds the statistics search panel: a tab widget into which each search kind, created in tab
 * order, adds its own pages, with a tab-rows strip above it that lays those tabs over several
 * lines. SetupPages is the pass run for an opened database. It shows every tab and resets each
 * kind. When the game has no main sets it hides every tab; otherwise it gives each kind a
 * Search_Setup built from the first set and the second, if any. Each kind hides the pages it does
 * not use, then the first visible tab is selected and the rows are resynced.
 */
#include "modules/statistics/search_pages.h"

#include "framework/lotto.h"
#include "modules/statistics/search_combinations.h"
#include "modules/statistics/search_even_odd.h"
#include "modules/statistics/search_machines.h"
#include "modules/statistics/search_offset.h"
#include "modules/statistics/search_sums.h"
#include "modules/statistics/tab_rows.h"

#include <QTabWidget>
#include <QVBoxLayout>

TMainFrame_Stats_SearchPages::TMainFrame_Stats_SearchPages(QOV_Search_Host& Host, QWidget* parent)
    : QFrame(parent), host_(Host)
{
    setObjectName(QStringLiteral("Frame_Stats_SearchPages"));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setUsesScrollButtons(true);
    // Each kind adds its tabs, and its search names itself in the panel:
    // a kind is one line here, and these lines are in the order of the tabs.
    kinds_.push_back(std::make_unique<TQOV_Machine_Search>(Host, *PageControl1));
    kinds_.push_back(std::make_unique<TQOV_Even_Odd_Search>(Host, *PageControl1));
    kinds_.push_back(std::make_unique<TQOV_Sum_Search>(Host, *PageControl1));
    kinds_.push_back(std::make_unique<TQOV_Offset_Search>(Host, *PageControl1));
    kinds_.push_back(std::make_unique<TQOV_Combination_Search>(Host, *PageControl1));

    // Seven tabs do not fit one row of this width: they wrap.
    TabRows = new TQOV_Tab_Rows(PageControl1, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(TabRows);
    // Stretch factor 1 gives the tab widget all spare height; the tab rows keep only their own.
    layout->addWidget(PageControl1, 1);
}

TMainFrame_Stats_SearchPages::~TMainFrame_Stats_SearchPages() = default;

void TMainFrame_Stats_SearchPages::SetupPages()
{
    host_.Location("QOV Statistics 008001");
    const TQOV_Lotto* l = host_.Lotto();
    // With no database open nothing changes: the tabs keep the state of the last setup.
    if (!l)
        return;
    try {
        const DynArray<Lotto_Numbers_Framework>& sets = l->Main_Number_Sets;
        // All tabs are shown first because Reset and Setup only hide. Without this, a tab hidden
        // for the previous database would stay hidden.
        for (int i = 0; i < PageControl1->count(); ++i)
            PageControl1->setTabVisible(i, true);
        // Each kind shows or hides only its own tabs.
        for (const std::unique_ptr<TQOV_Search_Kind>& kind : kinds_)
            kind->Reset();
        // With no main sets nothing can be searched, so every tab is hidden and no kind's Setup
        // runs.
        if (sets.Empty()) {
            for (int i = 0; i < PageControl1->count(); ++i)
                PageControl1->setTabVisible(i, false);
            TabRows->Sync();
            return;
        }
        // The second set is passed as a pointer, null when the game has one main set.
        const qov_statistics::Search_Setup setup{*l, host_.Record(), sets[0], sets.Length() >= 2 ? &sets[1] : nullptr};
        for (const std::unique_ptr<TQOV_Search_Kind>& kind : kinds_)
            kind->Setup(setup);
        // A kind may have hidden the current tab, so the first visible one is made current.
        for (int i = 0; i < PageControl1->count(); ++i) {
            if (PageControl1->isTabVisible(i)) {
                PageControl1->setCurrentIndex(i);
                break;
            }
        }
        TabRows->Sync();
    } catch (const std::exception&) {
        host_.Report(QStringLiteral("Error while setting up Statistics."));
    }
}
