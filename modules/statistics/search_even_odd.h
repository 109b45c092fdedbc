// "Even / Odd": the draws with a given split of even and odd numbers, in the
// first set, or in the second set or both together.
#pragma once

#include "modules/statistics/search_kind.h"

class QComboBox;
class QLabel;

class TQOV_Even_Odd_Search : public TQOV_Search_Kind {
public:
    TQOV_Even_Odd_Search(QOV_Search_Host& Host, QTabWidget& Tabs);

    void Reset() override;
    void Setup(const qov_statistics::Search_Setup& Setup) override;

private:
    void change(QComboBox* Combo);
    // The second list's split, or the first's.
    bool matches(bool Second, int32_t Draw) const;

    QLabel *Label14 = nullptr, *Label15 = nullptr;
    // Tag 0: the first set; tag 1: the second set, or both sets.
    QComboBox *ComboBox13 = nullptr, *ComboBox4 = nullptr;
    // The stored inputs of the last search.
    QString text_, description_;
    int tag_ = 0;
    int32_t even_ = 0, odd_ = 0;
    bool combined_ = false;
};
