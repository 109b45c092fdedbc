// The search pages under the statistics add-on's graphs, one kind of search
// per file: machine and ball set, even/odd split, the two sum searches, the
// matrix offset and the two combination finder tabs. Each kind hands the
// window its search as an Active_Search.
#pragma once

#include "modules/statistics/search_host.h"

#include <QFrame>

#include <memory>
#include <vector>

class QTabWidget;
class TQOV_Search_Kind;
class TQOV_Tab_Rows;

class TMainFrame_Stats_SearchPages : public QFrame {
public:
    TMainFrame_Stats_SearchPages(QOV_Search_Host& Host, QWidget* parent);
    ~TMainFrame_Stats_SearchPages() override;

    // Lays the tabs out for the open draw database.
    void SetupPages();

    QTabWidget* PageControl1 = nullptr;
    TQOV_Tab_Rows* TabRows = nullptr; // the tabs of PageControl1, on several lines

private:
    QOV_Search_Host& host_;
    // In the order of their tabs. They go before their tabs do, so a tab
    // closing never reaches a kind half gone.
    std::vector<std::unique_ptr<TQOV_Search_Kind>> kinds_;
};
