// "Combinations" and "Combinations 2": the repeated combinations of a chosen
// size in a main set, counted off the window thread, with the "Range Limits"
// window over the listing; a clicked combination lists the draws holding it.
#pragma once

#include "modules/shared/finder/combination_finder.h"
#include "modules/shared/finder/finder_job.h"
#include "modules/statistics/search_kind.h"

#include <QPointer>

#include <cstdint>
#include <memory>
#include <vector>

class QModelIndex;
class QTimer;
class TQOV_Statistics_Search_Sensitivity_Page;

class TQOV_Combination_Search : public TQOV_Search_Kind {
public:
    TQOV_Combination_Search(QOV_Search_Host& Host, QTabWidget& Tabs);
    ~TQOV_Combination_Search() override;

    void Reset() override;
    void Setup(const qov_statistics::Search_Setup& Setup) override;

private:
    struct Combination_List;
    enum class After { Threshold, Range };

    Combination_List& list(int List);
    const Combination_List& list(int List) const;
    // The list of the combinations tab in front (the first when neither is).
    int activeList() const;
    QWidget* buildPage(int List);

    void sizeChange(int List);
    // A count of that list is running (its Cancel button shows).
    bool Counting(int List) const;
    void Cancel_Count(int List);
    void FindCombinations(int List);
    void ListCombinations(int List);
    void ListCombinationsInRange(int32_t Low, int32_t High, int List);
    void SetThreshold(int32_t Value, int ItemIndex, int List);
    void ShowRangeLimits();
    int32_t Listed_Count(int List) const;
    // Starts a count of the list's size on a copy of the draws; Then says what
    // is listed when it ends.
    void startCount(int List, int32_t KeepFrom, After Then);
    void pollCounts();
    void countEnded(int List, uint64_t Generation);
    uint64_t drawsFingerprint(int Set) const;
    // Whether a count keeping single draws too would fit; the refusal otherwise.
    bool fullTableFits(int List);
    void fillBox(int List, std::vector<int32_t>&& Found, bool NoneItem);
    void showCombinationDraws(int List, const QModelIndex& Item);
    bool drawHasCombination(int32_t Draw) const;
    QString describe(int List) const;
    void refused(int List, qov_finder::FinderStatus Status, int32_t K, const qov_finder::SearchEstimate& Estimate,
                 uint64_t Limit);

    std::unique_ptr<Combination_List> lists_[2];
    QPointer<TQOV_Statistics_Search_Sensitivity_Page> rangeLimits_; // a window the module owns
    QTimer* countTimer_ = nullptr;
    // The combination whose draws are listed.
    struct {
        int List = 0;
        int Item = -1;
        std::vector<int32_t> Numbers;
        QString Text, Description;
    } chosen_;
};
