// "Machines && Sets": the draws of one draw machine and ball set, one machine
// or one ball set.
#pragma once

#include "modules/statistics/search_kind.h"

class QComboBox;

class TQOV_Machine_Search : public TQOV_Search_Kind {
public:
    TQOV_Machine_Search(QOV_Search_Host& Host, QTabWidget& Tabs);

    void Setup(const qov_statistics::Search_Setup& Setup) override;

private:
    void change(QComboBox* Combo);
    bool matches(int32_t Draw) const;

    QWidget* page_ = nullptr;
    // Both, machines, ball sets; their Tag is 1, 2, 3.
    QComboBox *ComboBox1 = nullptr, *ComboBox2 = nullptr, *ComboBox3 = nullptr;
    // The stored inputs of the last search.
    QString text_, description_;
    int tag_ = 0;
};
