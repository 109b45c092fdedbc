// The search pages under the statistics add-on's graphs: machine and ball
// set, even/odd split, the two sum searches, the matrix offset and the two
// combination finder tabs; with the services the main window and the draw
// list use for the active search (run it again, describe it, test one draw).
#pragma once

#include "combination_finder.h"
#include "finder_job.h"

#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QListView;
class QModelIndex;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;
class TQOV_Lotto;
class TQOV_Statistics_Page;
class TQOV_Statistics_Search_Sensitivity_Page;
class TQOV_Tab_Rows;

// A number edit with limits. What is typed stays as typed (the searches read
// and check it); a value set in code is held between the limits, unless both
// are 0. Up and Down step by one.
class TQOV_Spin_Edit : public QLineEdit {
public:
    explicit TQOV_Spin_Edit(QWidget* parent = nullptr);

    int32_t MinValue() const { return min_; }
    int32_t MaxValue() const { return max_; }
    void Set_Limits(int32_t Min, int32_t Max);
    // The typed value held between the limits; the minimum when the text is no number.
    int32_t Value() const;
    void Set_Value(int32_t Value);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int32_t clamp(int64_t value) const;
    int32_t min_ = 1;
    int32_t max_ = 1;
};

class TMainFrame_Stats_SearchPages : public QFrame {
public:
    TMainFrame_Stats_SearchPages(TQOV_Statistics_Page& Page, QWidget* parent);
    ~TMainFrame_Stats_SearchPages() override;

    // Lays the tabs out for the open draw database.
    void SetupPages();
    void RepeatSearch(int Mode);
    QString Describe_Search() const;
    bool DrawMatchesSearch(int32_t DrawIndex) const;
    // Combination counts run off the window thread on their own copy of the
    // draws, so a database change never has to wait for one.
    bool Searching() const { return false; }
    // A count of that list is running (its Cancel button shows).
    bool Counting(int List) const;
    void Cancel_Count(int List);

    // The combination finder, also for the "Range Limits" window.
    void FindCombinations(int List);
    void ListCombinations(int List);
    void ListCombinationsInRange(int32_t Low, int32_t High, int List);
    void SetThreshold(int32_t Value, int ItemIndex, int List);
    void ShowRangeLimits();
    int32_t Listed_Count(int List) const;

    QTabWidget* PageControl1 = nullptr;
    TQOV_Tab_Rows* TabRows = nullptr; // the tabs of PageControl1, on several lines
    QComboBox *ComboBox1 = nullptr, *ComboBox2 = nullptr, *ComboBox3 = nullptr;
    QComboBox *ComboBox13 = nullptr, *ComboBox4 = nullptr;
    QLabel *Label14 = nullptr, *Label15 = nullptr;
    TQOV_Spin_Edit *SpinEdit1 = nullptr, *SpinEdit2 = nullptr, *SpinEdit3 = nullptr, *SpinEdit4 = nullptr,
                   *SpinEdit5 = nullptr, *SpinEdit6 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr;
    QComboBox *ComboBox5 = nullptr, *ComboBox6 = nullptr;
    QListView *ListBox1 = nullptr, *ListBox2 = nullptr;

private:
    struct Combination_List;
    struct Validation {
        bool Valid = true;
        int Error_Kind = 0;
    };

    const TQOV_Lotto* lotto() const;
    Combination_List& list(int List);
    const Combination_List& list(int List) const;
    QWidget* buildMachinePage();
    QWidget* buildEvenOddPage();
    QWidget* buildSumPage(const QString& Name, TQOV_Spin_Edit*& Start, TQOV_Spin_Edit*& End, QPushButton*& Search,
                          QCheckBox** Include);
    QWidget* buildCombinationPage(int List);

    void machineChange(QComboBox* Combo);
    void evenOddChange(QComboBox* Combo);
    void sumClick();
    void secondSumClick();
    void offsetClick();
    bool validate(TQOV_Spin_Edit* Edit, Validation& State);
    bool validatePair(TQOV_Spin_Edit* Start, TQOV_Spin_Edit* End, int32_t& From, int32_t& To);
    void warn(int ErrorKind);
    // Lists the matching draws, then shows the result in the ball statistics panel.
    void runSearch(int Mode, const std::function<bool(int32_t)>& Matches, const QString& ValueText,
                   const QString& SubCaption, bool MachineCaptions);
    bool matches(int Mode, int32_t Draw) const;
    void sizeChange(int List);
    // Starts a count of the list's size on a copy of the draws; Then says what
    // is listed when it ends.
    enum class After { Threshold, Range };
    void startCount(int List, int32_t KeepFrom, After Then);
    void pollCounts();
    void countEnded(int List);
    uint64_t drawsFingerprint(int Set) const;
    // Whether a count keeping single draws too would fit; the refusal otherwise.
    bool fullTableFits(int List);
    void fillBox(int List, const std::vector<int32_t>& Found, bool NoneItem);
    void showCombinationDraws(int List, const QModelIndex& Item);
    bool drawHasCombination(int32_t Draw) const;
    void refused(int List, qov_finder::FinderStatus Status, int32_t K, const qov_finder::SearchEstimate& Estimate,
                 uint64_t Limit);
    QString setTitle(int Set) const;

    TQOV_Statistics_Page& page_;
    std::unique_ptr<Combination_List> lists_[2];
    QPointer<TQOV_Statistics_Search_Sensitivity_Page> rangeLimits_;
    QTimer* countTimer_ = nullptr;

    // The stored inputs of each kind of search.
    struct {
        QString Text, Description;
        int Tag = 0;
    } machine_;
    struct {
        QString Text, Description;
        int Tag = 0;
        int32_t Even = 0, Odd = 0;
        bool Combined = false;
    } evenOdd_;
    struct {
        int32_t Start = 0, End = 0;
        bool Include = false;
        QString Description;
    } sum_, sum2_, offset_;
    struct {
        int List = 0;
        int Item = -1;
        std::vector<int32_t> Numbers;
        QString Text, Description;
    } chosen_;
};
