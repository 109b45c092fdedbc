// "Sum Limits" and "Sum Limits 2": the draws whose numbers add up to a sum
// between two limits, in the first set (with the bonus balls if asked) or in
// a separately drawn second set.
#pragma once

#include "modules/statistics/search_kind.h"

class TQOV_Sum_Search : public TQOV_Search_Kind {
public:
    TQOV_Sum_Search(QOV_Search_Host& Host, QTabWidget& Tabs);

    void Reset() override;
    void Setup(const qov_statistics::Search_Setup& Setup) override;

private:
    void firstClick();
    void secondClick();
    // The second set's search, or the first's.
    bool matches(bool Second, int32_t Draw) const;
    QString describe(bool Second) const;

    QWidget *first_ = nullptr, *second_ = nullptr; // the two pages
    TQOV_Spin_Edit *SpinEdit1 = nullptr, *SpinEdit2 = nullptr, *SpinEdit5 = nullptr, *SpinEdit6 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton *Button2 = nullptr, *Button3 = nullptr;
    // The stored inputs of the last search of each page.
    struct Limits {
        int32_t Start = 0, End = 0;
        bool Include = false;
        QString Description;
    } sum_, sum2_;
};
