// The editor's combination search: the k-number combinations (k from 2 to the
// set's picks) held by several entries of the working user database, counted
// by the shared combination finder, with a Range Limits frame per tab that
// re-lists them by count. A click on a combination selects its entries.
#pragma once

#include "modules/userdb/analysis/analysis_host.h"
#include "modules/shared/finder/combination_finder.h"
#include "modules/shared/finder/finder_job.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class TQOV_Combination_List_View;
class QTimer;
class TQOV_Combination_List_Model;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace qov_analysis {

class TMainFrame_UDBase_Combo_Sensitivity : public QWidget {
    Q_OBJECT

public:
    explicit TMainFrame_UDBase_Combo_Sensitivity(QWidget* parent = nullptr);

    // Possible: C(H, K) as shown, or empty when it cannot be counted.
    void SetupRangeFrame(int32_t Found, int32_t Maximum, int Tab, int32_t K, int SizeIndex, int32_t Value,
                         int32_t Minimum, const QString& Possible);
    // Whether "Re-&List" may run now.
    bool Relist_Allowed() const;
    void Update_Relist_Button();
    // Label9: the combinations a re-list showed.
    void Show_Listed(int32_t Listed);

    QLabel *Label4, *Label5, *Label6, *Label9, *Label11;
    QSpinBox* SpinEdit1;
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3;
    QCheckBox* CheckBox1;
    QPushButton* Button2;

    int32_t Range_Maximum = 0, Range_Minimum = 0, Range_Value = 2, Range_Size_Index = -1, Range_K = 0;
    int Range_Tab = 1;

signals:
    // "Re-&List" with the range of counts to list, both ends included.
    void Relist_Requested(int32_t Low, int32_t High);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    // Sizes the figure labels to what they show.
    void Fit_Figures();
};

class TQOV_Tessaly_ComboSearch_Page : public QWidget {
public:
    explicit TQOV_Tessaly_ComboSearch_Page(UDBase_Analysis_Host& Host, QWidget* parent = nullptr);
    ~TQOV_Tessaly_ComboSearch_Page() override;

    void SetupSearch();
    void FillSizes(int32_t SetIndex, int Tab);
    void SearchTab(int Tab);
    void RelistRange(int32_t Low, int32_t High, int Tab);
    void UpdateRangeFrames();
    void RefreshSearch();
    void ShowEntriesWithCombination(int Tab);

    QTabWidget* PageControl1;
    std::array<QWidget*, 2> TabSheet{};
    std::array<QComboBox*, 2> ComboBox{};
    // In ascending order of their numbers, over the finder's own table.
    std::array<TQOV_Combination_List_View*, 2> ListBox{};
    std::array<TQOV_Combination_List_Model*, 2> Lines{};
    std::array<TMainFrame_UDBase_Combo_Sensitivity*, 2> Frame_Sensitivity{};
    QProgressBar* ProgressBar1;
    // Stops the running counts; shown while one runs.
    QPushButton* CancelButton;

    // Room a search may take, its list included; beyond it the search is refused with a warning.
    uint64_t Memory_Limit = qov_finder::kDefaultMemoryLimit;
    // A count runs off the window thread on a copy of the entries.
    bool Counting(int Tab) const { return jobs_[static_cast<std::size_t>(Tab - 1)].Active(); }
    void Cancel_Counts();
    // Limits of each tab's last search.
    qov_finder::CountLimits Limits(int Tab) const { return limits_[static_cast<std::size_t>(Tab - 1)]; }
    bool Tab_Used(int Tab) const { return used_[static_cast<std::size_t>(Tab - 1)]; }

    // Opens at the editor's corner, before the window is mapped.
    void setVisible(bool Visible) override;

private:
    // Starts a count of the tab's size; a range re-list (Low .. High) follows
    // it when Relist is set, else the listing at 2.
    void startCount(int Tab, int32_t KeepFrom, bool Relist, int32_t Low, int32_t High);
    void pollCounts();
    void countEnded(int Tab, uint64_t Generation);
    bool refusedMemory(const qov_finder::SearchEstimate& Estimate);
    void fillList(int Tab, std::vector<int32_t>&& Found, bool NoneLine);
    int32_t setOf(int Tab) const { return Tab - 1; }

    struct Pending {
        bool Relist = false;
        int32_t Low = 0, High = 0;
    };

    UDBase_Analysis_Host& host_;
    std::array<qov_finder::FinderJob, 2> jobs_;
    std::array<Pending, 2> pending_{};
    std::array<qov_finder::CountLimits, 2> limits_{};
    std::array<bool, 2> used_{};
    std::array<int32_t, 2> size_{};
    std::array<uint64_t, 2> generation_{};
    QTimer* timer_;
};

} // namespace qov_analysis
