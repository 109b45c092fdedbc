// "Offset Limits": the draws whose matrix offset lies between two limits.
#pragma once

#include "modules/statistics/search_kind.h"

class QLabel;

class TQOV_Offset_Search : public TQOV_Search_Kind {
public:
    TQOV_Offset_Search(QOV_Search_Host& Host, QTabWidget& Tabs);

    void Setup(const qov_statistics::Search_Setup& Setup) override;

private:
    void click();
    bool matches(int32_t Draw) const;

    TQOV_Spin_Edit *SpinEdit3 = nullptr, *SpinEdit4 = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* Hint = nullptr; // why the search is off, for a game past the offsets' exact range
    bool searchable_ = true;
    // The stored inputs of the last search.
    int32_t start_ = 0, end_ = 0;
    QString description_;
};
