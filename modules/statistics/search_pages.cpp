#include "search_pages.h"
#include "tab_rows.h"

#include "combination_list_model.h"
#include "number_text.h"
#include "qov_error_report.h"
#include "qt_text.h"
#include "range_limits.h"
#include "search_values.h"
#include "statistics_page.h"
#include "message_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

constexpr int kMachineTab = 0, kEvenOddTab = 1, kSumTab = 2, kSum2Tab = 3, kOffsetTab = 4, kCombinationTab = 5,
              kCombination2Tab = 6;
const QString kNoCombinations = QStringLiteral("No Combinations Found");

// A count that ends this soon is shown at once; a small one (a few hundred
// thousand subsets, milliseconds of work) is always waited for.
constexpr int32_t kQuickCountMs = 15;
constexpr int32_t kSmallCountMs = 250;
constexpr qov_finder::Count128 kSmallCount = 1 << 18;

} // namespace

// ---------------------------------------------------------------------------
// Spin edit

TQOV_Spin_Edit::TQOV_Spin_Edit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

int32_t TQOV_Spin_Edit::clamp(int64_t value) const
{
    if (min_ == 0 && max_ == 0)
        return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
    return static_cast<int32_t>(std::clamp<int64_t>(value, min_, std::max(min_, max_)));
}

void TQOV_Spin_Edit::Set_Limits(int32_t Min, int32_t Max)
{
    min_ = Min;
    max_ = Max;
}

int32_t TQOV_Spin_Edit::Value() const
{
    int32_t v = 0;
    if (!qov_statistics::Text_To_Integer(text().toStdString(), v))
        return min_;
    return clamp(v);
}

void TQOV_Spin_Edit::Set_Value(int32_t Value)
{
    setText(QString::number(clamp(Value)));
}

void TQOV_Spin_Edit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        Set_Value(static_cast<int32_t>(std::clamp<int64_t>(
            static_cast<int64_t>(Value()) + (event->key() == Qt::Key_Up ? 1 : -1), INT32_MIN, INT32_MAX)));
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// ---------------------------------------------------------------------------
// One combinations tab

struct TMainFrame_Stats_SearchPages::Combination_List {
    int Number = 1; // 1 or 2
    int Set = 0;    // the main set it counts
    QComboBox* Sizes = nullptr;
    QListView* Box = nullptr;
    TQOV_Combination_List_Model* Model = nullptr; // the shown count and its rows
    QPushButton* Cancel = nullptr;
    QMenu* Popup = nullptr;
    std::vector<int32_t> Thresholds;
    int32_t Minimum = 0, Maximum = 0;
    int32_t Size = 0; // k of the shown count
    uint64_t Memory_Limit = qov_finder::kDefaultMemoryLimit;

    // The running count, and what it lists when it ends.
    qov_finder::FinderJob Job;
    int32_t Counted_K = 0;
    int32_t Keep = 2;
    After Then = After::Threshold;
    int32_t Low = 0, High = 0;
    uint64_t Fingerprint = 0; // of the draws it copied
};

// ---------------------------------------------------------------------------
// Pages

TMainFrame_Stats_SearchPages::TMainFrame_Stats_SearchPages(TQOV_Statistics_Page& Page, QWidget* parent)
    : QFrame(parent), page_(Page)
{
    setObjectName(QStringLiteral("Frame_Stats_SearchPages"));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setUsesScrollButtons(true);
    for (int i = 0; i < 2; ++i) {
        lists_[i] = std::make_unique<Combination_List>();
        lists_[i]->Number = i + 1;
        lists_[i]->Set = i;
    }
    PageControl1->addTab(buildMachinePage(), QStringLiteral("Machines && Sets"));
    PageControl1->addTab(buildEvenOddPage(), QStringLiteral("Even / Odd"));
    PageControl1->addTab(buildSumPage(QStringLiteral("tsSumLimits"), SpinEdit1, SpinEdit2, Button2, &CheckBox1),
                         QStringLiteral("Sum Limits"));
    PageControl1->addTab(buildSumPage(QStringLiteral("tsSumLimits2"), SpinEdit5, SpinEdit6, Button3, nullptr),
                         QStringLiteral("Sum Limits 2"));
    PageControl1->addTab(buildSumPage(QStringLiteral("tsOffsetLimits"), SpinEdit3, SpinEdit4, Button1, nullptr),
                         QStringLiteral("Offset Limits"));
    PageControl1->addTab(buildCombinationPage(1), QStringLiteral("Combinations"));
    PageControl1->addTab(buildCombinationPage(2), QStringLiteral("Combinations 2"));
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit2->setObjectName(QStringLiteral("SpinEdit2"));
    SpinEdit3->setObjectName(QStringLiteral("SpinEdit3"));
    SpinEdit4->setObjectName(QStringLiteral("SpinEdit4"));
    SpinEdit5->setObjectName(QStringLiteral("SpinEdit5"));
    SpinEdit6->setObjectName(QStringLiteral("SpinEdit6"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3->setObjectName(QStringLiteral("Button3"));
    for (TQOV_Spin_Edit* e : {SpinEdit1, SpinEdit2, SpinEdit5, SpinEdit6}) {
        e->Set_Limits(1, 343);
    }
    for (TQOV_Spin_Edit* e : {SpinEdit3, SpinEdit4})
        e->Set_Limits(1, 13983816);
    SpinEdit1->Set_Value(1);
    SpinEdit2->Set_Value(343);
    SpinEdit5->Set_Value(1);
    SpinEdit6->Set_Value(343);
    SpinEdit3->Set_Value(1);
    SpinEdit4->Set_Value(13983816);
    connect(Button2, &QPushButton::clicked, this, [this] { sumClick(); });
    connect(Button3, &QPushButton::clicked, this, [this] { secondSumClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { offsetClick(); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if ((index == kCombinationTab || index == kCombination2Tab) && rangeLimits_ && rangeLimits_->isVisible())
            ShowRangeLimits();
    });

    // Seven tabs do not fit one row of this width: they wrap.
    TabRows = new TQOV_Tab_Rows(PageControl1, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(TabRows);
    layout->addWidget(PageControl1, 1);
    countTimer_ = new QTimer(this);
    countTimer_->setInterval(30);
    connect(countTimer_, &QTimer::timeout, this, [this] { pollCounts(); });

    auto limits = std::make_unique<TQOV_Statistics_Search_Sensitivity_Page>(this, &Page);
    rangeLimits_ = static_cast<TQOV_Statistics_Search_Sensitivity_Page*>(Page.Frame().Own_Window(std::move(limits)));
}

TMainFrame_Stats_SearchPages::~TMainFrame_Stats_SearchPages() = default;

const TQOV_Lotto* TMainFrame_Stats_SearchPages::lotto() const
{
    return page_.Lotto();
}

TMainFrame_Stats_SearchPages::Combination_List& TMainFrame_Stats_SearchPages::list(int List)
{
    return *lists_[List == 2 ? 1 : 0];
}

const TMainFrame_Stats_SearchPages::Combination_List& TMainFrame_Stats_SearchPages::list(int List) const
{
    return *lists_[List == 2 ? 1 : 0];
}

QString TMainFrame_Stats_SearchPages::setTitle(int Set) const
{
    const TQOV_Lotto* l = lotto();
    return l && l->Main_Number_Sets.InRange(Set) ? qov_text::FromShort(l->Main_Number_Sets[Set].Title) : QString();
}

QWidget* TMainFrame_Stats_SearchPages::buildMachinePage()
{
    auto* tab = new QWidget();
    tab->setObjectName(QStringLiteral("tsMachines"));
    auto* grid = new QGridLayout(tab);
    auto* label16 = new QLabel(QStringLiteral("Machines && Sets"), tab);
    label16->setObjectName(QStringLiteral("Label16"));
    label16->setTextFormat(Qt::PlainText);
    label16->setText(QStringLiteral("Machines & Sets"));
    auto* label17 = new QLabel(QStringLiteral("Machines / Sets"), tab);
    label17->setObjectName(QStringLiteral("Label17"));
    ComboBox1 = new QComboBox(tab);
    ComboBox2 = new QComboBox(tab);
    ComboBox3 = new QComboBox(tab);
    int tag = 1;
    for (QComboBox* combo : {ComboBox1, ComboBox2, ComboBox3}) {
        combo->setObjectName(QStringLiteral("ComboBox%1").arg(tag));
        combo->setProperty("Tag", tag++);
        connect(combo, &QComboBox::activated, this, [this, combo] { machineChange(combo); });
    }
    // Captions beside their lists: the page lies under wrapped tabs.
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(4);
    grid->addWidget(label16, 0, 0);
    grid->addWidget(ComboBox1, 0, 1);
    grid->addWidget(label17, 1, 0);
    grid->addWidget(ComboBox2, 1, 1);
    grid->addWidget(ComboBox3, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    return tab;
}

QWidget* TMainFrame_Stats_SearchPages::buildEvenOddPage()
{
    auto* tab = new QWidget();
    tab->setObjectName(QStringLiteral("tsEvenOdd"));
    auto* grid = new QGridLayout(tab);
    Label14 = new QLabel(QStringLiteral("Without Bonus Ball"), tab);
    Label14->setObjectName(QStringLiteral("Label14"));
    Label14->setTextFormat(Qt::PlainText);
    Label15 = new QLabel(QStringLiteral("With Bonus Ball"), tab);
    Label15->setObjectName(QStringLiteral("Label15"));
    Label15->setTextFormat(Qt::PlainText);
    ComboBox13 = new QComboBox(tab);
    ComboBox13->setObjectName(QStringLiteral("ComboBox13"));
    ComboBox13->setProperty("Tag", 0);
    ComboBox4 = new QComboBox(tab);
    ComboBox4->setObjectName(QStringLiteral("ComboBox4"));
    ComboBox4->setProperty("Tag", 1);
    for (QComboBox* combo : {ComboBox13, ComboBox4})
        connect(combo, &QComboBox::activated, this, [this, combo] { evenOddChange(combo); });
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(4);
    grid->addWidget(Label14, 0, 0);
    grid->addWidget(ComboBox13, 0, 1);
    grid->addWidget(Label15, 1, 0);
    grid->addWidget(ComboBox4, 1, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);
    return tab;
}

QWidget* TMainFrame_Stats_SearchPages::buildSumPage(const QString& Name, TQOV_Spin_Edit*& Start, TQOV_Spin_Edit*& End,
                                                    QPushButton*& Search, QCheckBox** Include)
{
    auto* tab = new QWidget();
    tab->setObjectName(Name);
    auto* grid = new QGridLayout(tab);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(4);
    grid->addWidget(new QLabel(QStringLiteral("Start"), tab), 0, 0);
    Start = new TQOV_Spin_Edit(tab);
    grid->addWidget(Start, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("End"), tab), 1, 0);
    End = new TQOV_Spin_Edit(tab);
    grid->addWidget(End, 1, 1);
    int row = 2;
    if (Include) {
        *Include = new QCheckBox(QStringLiteral("Incl. Bonus Balls"), tab);
        (*Include)->setObjectName(QStringLiteral("CheckBox1"));
        grid->addWidget(*Include, row++, 0, 1, 2);
    }
    Search = new QPushButton(QStringLiteral("&Search"), tab);
    grid->addWidget(Search, row++, 1);
    grid->setRowStretch(row, 1);
    return tab;
}

QWidget* TMainFrame_Stats_SearchPages::buildCombinationPage(int List)
{
    Combination_List& l = list(List);
    auto* tab = new QWidget();
    tab->setObjectName(List == 1 ? QStringLiteral("tsCombinations") : QStringLiteral("tsCombinations2"));
    auto* layout = new QVBoxLayout(tab);
    l.Sizes = new QComboBox(tab);
    l.Sizes->setObjectName(List == 1 ? QStringLiteral("ComboBox5") : QStringLiteral("ComboBox6"));
    l.Sizes->setEditable(true);
    l.Sizes->setInsertPolicy(QComboBox::NoInsert);
    l.Box = new QListView(tab);
    l.Box->setObjectName(List == 1 ? QStringLiteral("ListBox1") : QStringLiteral("ListBox2"));
    l.Box->setUniformItemSizes(true);
    l.Box->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l.Model = new TQOV_Combination_List_Model(l.Box);
    l.Box->setModel(l.Model);
    l.Cancel = new QPushButton(QStringLiteral("Cancel"), tab);
    l.Cancel->setObjectName(List == 1 ? QStringLiteral("CancelButton1") : QStringLiteral("CancelButton2"));
    l.Cancel->hide();
    connect(l.Cancel, &QPushButton::clicked, this, [this, List] { Cancel_Count(List); });
    l.Box->setContextMenuPolicy(Qt::CustomContextMenu);
    l.Popup = new QMenu(l.Box);
    l.Popup->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* setRange = l.Popup->addAction(QStringLiteral("Set Range Limits"));
    setRange->setObjectName(QStringLiteral("SetRangeLimits1"));
    connect(setRange, &QAction::triggered, this, [this] { ShowRangeLimits(); });
    connect(l.Popup, &QMenu::aboutToShow, this, [this, setRange] {
        const int active = PageControl1->currentIndex() == kCombination2Tab ? 2 : 1;
        setRange->setEnabled(list(active).Sizes->currentIndex() >= 0);
    });
    connect(l.Box, &QWidget::customContextMenuRequested, this,
            [this, List](const QPoint& pos) { list(List).Popup->popup(list(List).Box->mapToGlobal(pos)); });
    connect(l.Sizes, &QComboBox::activated, this, [this, List] { sizeChange(List); });
    connect(l.Box, &QListView::clicked, this,
            [this, List](const QModelIndex& item) { showCombinationDraws(List, item); });
    layout->addWidget(l.Sizes);
    layout->addWidget(l.Box, 1);
    layout->addWidget(l.Cancel);
    if (List == 1) {
        ComboBox5 = l.Sizes;
        ListBox1 = l.Box;
    } else {
        ComboBox6 = l.Sizes;
        ListBox2 = l.Box;
    }
    return tab;
}

void TMainFrame_Stats_SearchPages::SetupPages()
{
    page_.Location("QOV Statistics 008001");
    const TQOV_Lotto* l = lotto();
    if (!l)
        return;
    try {
        const DynArray<Lotto_Numbers_Framework>& sets = l->Main_Number_Sets;
        const Static_Stats_Framework* record = page_.Record();
        // The defaults only when the record holds them.
        const bool defaults = record && qov_statistics::Sum_Defaults_Fit(*record);
        auto sumDefault = [&](int32_t element, int32_t fallback) {
            return defaults ? record->Sum_Defaults[element] : fallback;
        };
        ComboBox13->clear();
        ComboBox4->clear();
        auto fillEvenOdd = [](QComboBox* combo, int32_t n) {
            for (const std::string& item : qov_statistics::Even_Odd_Items(n))
                combo->addItem(QString::fromStdString(item));
            combo->setCurrentIndex(-1);
        };
        for (int i = 0; i < PageControl1->count(); ++i)
            PageControl1->setTabVisible(i, true);
        Label14->show();
        Label15->show();
        ComboBox4->show();
        CheckBox1->show();
        CheckBox1->setChecked(false);
        PageControl1->setTabText(kSumTab, QStringLiteral("Sum Limits"));
        PageControl1->setTabText(kSum2Tab, QStringLiteral("Sum Limits 2"));
        PageControl1->setTabText(kCombinationTab, QStringLiteral("Combinations"));
        PageControl1->setTabText(kCombination2Tab, QStringLiteral("Combinations 2"));
        if (sets.Empty()) {
            for (int i = 0; i < PageControl1->count(); ++i)
                PageControl1->setTabVisible(i, false);
            TabRows->Sync();
            return;
        }
        const Lotto_Numbers_Framework& s0 = sets[0];
        const int64_t s0Sum = qov_statistics::Sum_Limit(s0);
        int64_t firstMax = s0Sum;
        const Lotto_Numbers_Framework* s1 = sets.Length() >= 2 ? &sets[1] : nullptr;
        int32_t endDefault = sumDefault(0, static_cast<int32_t>(s0Sum));
        if (!s1 || (s1->Separate_Draw && s1->Multiplier)) {
            Label14->setText(setTitle(0));
            Label15->hide();
            CheckBox1->hide();
            ComboBox4->hide();
            PageControl1->setTabVisible(kSum2Tab, false);
            fillEvenOdd(ComboBox13, s0.Total_Selections);
        } else if (s1->Separate_Draw) {
            Label14->setText(setTitle(0));
            Label15->setText(setTitle(1));
            const int64_t s1Sum = qov_statistics::Sum_Limit(*s1);
            SpinEdit5->Set_Limits(1, static_cast<int32_t>(s1Sum));
            SpinEdit6->Set_Limits(1, static_cast<int32_t>(s1Sum));
            SpinEdit5->Set_Value(sumDefault(9, 1));
            SpinEdit6->Set_Value(sumDefault(8, static_cast<int32_t>(s1Sum)));
            CheckBox1->hide();
            PageControl1->setTabText(kSumTab, QStringLiteral("Sum Limits (") + setTitle(0) + QStringLiteral(")"));
            PageControl1->setTabText(kSum2Tab, QStringLiteral("Sum Limits (") + setTitle(1) + QStringLiteral(")"));
            fillEvenOdd(ComboBox13, s0.Total_Selections);
            fillEvenOdd(ComboBox4, s1->Total_Selections);
        } else {
            Label14->setText(QStringLiteral("Without ") + setTitle(1));
            Label15->setText(QStringLiteral("With ") + setTitle(1));
            CheckBox1->setText(QStringLiteral("Incl. ") + setTitle(1));
            PageControl1->setTabVisible(kSum2Tab, false);
            firstMax = qov_statistics::Clamp_To_Int32(s0Sum + qov_statistics::Sum_Limit(*s1));
            endDefault = sumDefault(8, static_cast<int32_t>(firstMax));
            fillEvenOdd(ComboBox13, s0.Total_Selections);
            fillEvenOdd(ComboBox4, s0.Total_Selections + s1->Total_Selections);
        }
        SpinEdit1->Set_Limits(1, static_cast<int32_t>(firstMax));
        SpinEdit2->Set_Limits(1, static_cast<int32_t>(firstMax));
        SpinEdit1->Set_Value(sumDefault(1, 1));
        SpinEdit2->Set_Value(endDefault);

        ComboBox1->clear();
        ComboBox2->clear();
        ComboBox3->clear();
        const bool machines = l->Has_Machine_BallSet && !l->Machine_BallSets.Empty();
        if (machines) {
            auto fill = [](QComboBox* combo, const DynArray<Draw_Machines_BallSet_Framework>& names) {
                QStringList items;
                for (const Draw_Machines_BallSet_Framework& e : names)
                    items << qov_text::FromLatin1(e.Name.View());
                items.sort();
                combo->addItems(items);
                combo->setCurrentIndex(-1);
            };
            fill(ComboBox1, l->Machine_BallSets);
            fill(ComboBox2, l->Machines);
            fill(ComboBox3, l->BallSets);
        }
        PageControl1->setTabVisible(kMachineTab, machines);

        // The stored offsets are 32-bit: a larger game's total is cut to the largest of them.
        const int32_t total = qov_statistics::Offset_Limit(*l);
        SpinEdit3->Set_Limits(1, total);
        SpinEdit4->Set_Limits(1, total);
        SpinEdit3->Set_Value(record ? record->Offset_Start_Default : 1);
        SpinEdit4->Set_Value(record ? record->Offset_End_Default : total);

        // The combination tabs.
        auto fillSizes = [this, l](int List, int32_t Set) {
            page_.Location("QOV Statistics 008021");
            Combination_List& c = list(List);
            c.Set = Set;
            c.Sizes->clear();
            const Lotto_Numbers_Framework& set = l->Main_Number_Sets[Set];
            const QString title = qov_text::FromShort(set.Title);
            for (int32_t k = 2; k <= std::min(set.Total_Selections, qov_finder::kMaxHighest); ++k)
                c.Sizes->addItem(QStringLiteral("%1 ").arg(k) + title);
            c.Sizes->setCurrentIndex(-1);
            c.Thresholds.assign(static_cast<std::size_t>(c.Sizes->count()), 2);
            c.Job.Cancel();
            c.Cancel->hide();
            c.Model->Set_Result(nullptr);
            c.Size = 0;
            c.Minimum = c.Maximum = 0;
        };
        if (s0.Total_Selections >= 2)
            fillSizes(1, 0);
        else
            PageControl1->setTabVisible(kCombinationTab, false);
        if (s1 && s1->Separate_Draw && !s1->Multiplier && s1->Total_Selections >= 2) {
            fillSizes(2, 1);
            PageControl1->setTabText(kCombinationTab, QStringLiteral("Combo's (") + setTitle(0) + QStringLiteral(")"));
            PageControl1->setTabText(kCombination2Tab, QStringLiteral("Combo's (") + setTitle(1) + QStringLiteral(")"));
        } else {
            PageControl1->setTabVisible(kCombination2Tab, false);
        }
        for (int i = 0; i < PageControl1->count(); ++i) {
            if (PageControl1->isTabVisible(i)) {
                PageControl1->setCurrentIndex(i);
                break;
            }
        }
        TabRows->Sync();
    } catch (const std::exception&) {
        page_.Report(QStringLiteral("Error while setting up Statistics."));
    }
}

// ---------------------------------------------------------------------------
// The searches

void TMainFrame_Stats_SearchPages::runSearch(int Mode, const std::function<bool(int32_t)>& Matches,
                                             const QString& ValueText, const QString& SubCaption,
                                             bool MachineCaptions)
{
    const TQOV_Lotto* l = lotto();
    if (!l)
        return;
    page_.Frame_Stats_Display->Reset_Display(false);
    page_.Set_Progress(0);
    TMainFrame_LottoList* drawList = page_.Frame_LottoList;
    drawList->Clear_Draw_List();
    qov_statistics::Draw_Rows& rows = drawList->Model()->Rows();
    const int32_t draws = l->Draws.Length();
    for (int32_t i = 0; i < draws; ++i) {
        if (Matches(i))
            rows.Add(i);
        page_.Set_Progress(l->Percent(i, draws - 1));
    }
    page_.Set_Progress(0);
    page_.Location("QOV Statistics 008020");
    drawList->Finish_Draw_List();
    page_.Frame_Stats_Display->Show_Statistics(
        Mode, SubCaption, true, true, MachineCaptions ? QStringLiteral("Last Used") : QStringLiteral("Last Occurrences"),
        MachineCaptions ? QStringLiteral("First Used") : QStringLiteral("First Occurrences"),
        MachineCaptions ? QStringLiteral("Total Times Used") : QStringLiteral("Total Occurrences"), ValueText);
}

void TMainFrame_Stats_SearchPages::machineChange(QComboBox* Combo)
{
    page_.Location("QOV Statistics 008004");
    QCoreApplication::processEvents();
    if (Combo->currentText().isEmpty() || !lotto())
        return;
    try {
        QOV_Busy_Cursor busy;
        page_.Location("QOV Statistics 008005");
        machine_.Text = Combo->currentText();
        machine_.Tag = Combo->property("Tag").toInt();
        static const char* const prefixes[] = {"", "(Machine/Ball Set: ", "(Draw Machine: ", "(Ball Set: "};
        machine_.Description = QString::fromLatin1(prefixes[std::clamp(machine_.Tag, 1, 3)]) + machine_.Text +
                               QStringLiteral(")");
        const int mode = machine_.Tag + 1;
        runSearch(mode, [this, mode](int32_t d) { return matches(mode, d); }, machine_.Text, QString(), true);
    } catch (const std::exception&) {
        page_.Report(QStringLiteral("Error while displaying Statistics."));
    }
}

void TMainFrame_Stats_SearchPages::evenOddChange(QComboBox* Combo)
{
    page_.Location("QOV Statistics 008007");
    QCoreApplication::processEvents();
    const TQOV_Lotto* l = lotto();
    if (Combo->currentText().isEmpty() || !l || Combo->currentIndex() < 0)
        return;
    try {
        page_.Location("QOV Statistics 008008");
        const int tag = Combo->property("Tag").toInt();
        const int32_t i = Combo->currentIndex();
        const int32_t j = Combo->count() - 1 - i;
        const DynArray<Lotto_Numbers_Framework>& sets = l->Main_Number_Sets;
        if (tag == 1) {
            if (sets.Length() < 2)
                return;
            if (sets[1].Multiplier) {
                // Nothing to search: the panel shows the last result again.
                page_.Frame_Stats_Display->Show_Statistics(page_.Search_Mode(), QString(), true, true,
                                                           QStringLiteral("Last Occurrences"),
                                                           QStringLiteral("First Occurrences"),
                                                           QStringLiteral("Total Occurrences"), evenOdd_.Text);
                return;
            }
        }
        evenOdd_.Text = Combo->currentText();
        evenOdd_.Tag = tag;
        evenOdd_.Even = i;
        evenOdd_.Odd = j;
        evenOdd_.Combined = tag == 1 && !sets[1].Separate_Draw;
        evenOdd_.Description = QStringLiteral("(Even/Odd: %1 / %2)").arg(i).arg(j);
        const int mode = tag == 0 ? 8 : 9;
        runSearch(mode, [this, mode](int32_t d) { return matches(mode, d); }, QStringLiteral("%1 / %2").arg(i).arg(j),
                  QString(), false);
    } catch (const std::exception&) {
        page_.Report(QStringLiteral("Error while displaying Statistics."));
    }
}

bool TMainFrame_Stats_SearchPages::validate(TQOV_Spin_Edit* Edit, Validation& State)
{
    page_.Location("QOV Statistics 008010");
    if (!State.Valid)
        return false;
    int32_t v = 0;
    if (!qov_statistics::Text_To_Integer(Edit->text().toStdString(), v)) {
        State = {false, 1};
    } else {
        const bool unlimited = Edit->MinValue() == 0 && Edit->MaxValue() == 0;
        if (v < 0 || (!unlimited && (v < Edit->MinValue() || v > Edit->MaxValue())))
            State = {false, 2};
    }
    if (!State.Valid) {
        page_.Location("QOV Statistics 008012");
        Edit->setText(QString());
        Edit->setFocus();
        QCoreApplication::processEvents();
    }
    return State.Valid;
}

void TMainFrame_Stats_SearchPages::warn(int ErrorKind)
{
    page_.Location("QOV Statistics 008013");
    const QString text = ErrorKind == 1 ? QStringLiteral("Value entered is not Valid, Please Recheck Values")
                                        : QStringLiteral("Value entered not within limits, Please Recheck Values");
    if (TQOV_Message_Page* messages = page_.Frame().Message_Page())
        messages->ShowPage(text, QStringLiteral("Warning"), 0, {1}, {QStringLiteral("&OK")});
}

bool TMainFrame_Stats_SearchPages::validatePair(TQOV_Spin_Edit* Start, TQOV_Spin_Edit* End, int32_t& From,
                                                int32_t& To)
{
    Validation state;
    validate(Start, state);
    validate(End, state);
    if (state.Valid) {
        qov_statistics::Text_To_Integer(Start->text().toStdString(), From);
        qov_statistics::Text_To_Integer(End->text().toStdString(), To);
        if (From > To)
            state = {false, 2};
    }
    if (!state.Valid) {
        warn(state.Error_Kind);
        return false;
    }
    return true;
}

void TMainFrame_Stats_SearchPages::sumClick()
{
    page_.Location("QOV Statistics 008015");
    QCoreApplication::processEvents();
    try {
        int32_t from = 0, to = 0;
        if (!validatePair(SpinEdit1, SpinEdit2, from, to))
            return;
        page_.Location("QOV Statistics 008016");
        QOV_Busy_Cursor busy;
        sum_.Start = from;
        sum_.End = to;
        sum_.Include = !CheckBox1->isHidden() && CheckBox1->isChecked();
        sum_.Description = QStringLiteral("(Sum Limits: %1 - %2)").arg(from).arg(to);
        const QString sub = PageControl1->isTabVisible(kSum2Tab)
                                ? QStringLiteral("(") + setTitle(0) + QStringLiteral(")")
                                : QString();
        runSearch(5, [this](int32_t d) { return matches(5, d); }, QStringLiteral("%1 - %2").arg(from).arg(to), sub,
                  false);
    } catch (const std::exception&) {
        page_.Report(QStringLiteral("Error while displaying Statistics."));
    }
}

void TMainFrame_Stats_SearchPages::secondSumClick()
{
    page_.Location("QOV Statistics 008017");
    QCoreApplication::processEvents();
    try {
        int32_t from = 0, to = 0;
        if (!validatePair(SpinEdit5, SpinEdit6, from, to))
            return;
        QOV_Busy_Cursor busy;
        sum2_.Start = from;
        sum2_.End = to;
        sum2_.Description = QStringLiteral("(Sum Limits: %1 - %2)").arg(from).arg(to);
        runSearch(6, [this](int32_t d) { return matches(6, d); }, QStringLiteral("%1 - %2").arg(from).arg(to),
                  QStringLiteral("(") + setTitle(1) + QStringLiteral(")"), false);
    } catch (const std::exception&) {
        page_.Report(QStringLiteral("Error while displaying Statistics."));
    }
}

void TMainFrame_Stats_SearchPages::offsetClick()
{
    page_.Location("QOV Statistics 008009");
    QCoreApplication::processEvents();
    try {
        int32_t from = 0, to = 0;
        if (!validatePair(SpinEdit3, SpinEdit4, from, to))
            return;
        page_.Location("QOV Statistics 008014");
        QOV_Busy_Cursor busy;
        offset_.Start = from;
        offset_.End = to;
        offset_.Description = QStringLiteral("(Offset Limits: %1 - %2)").arg(from).arg(to);
        runSearch(7, [this](int32_t d) { return matches(7, d); }, QStringLiteral("%1 - %2").arg(from).arg(to),
                  QString(), false);
    } catch (const std::exception&) {
        page_.Report(QStringLiteral("Error while displaying Statistics."));
    }
}

bool TMainFrame_Stats_SearchPages::matches(int Mode, int32_t Draw) const
{
    const TQOV_Lotto* l = lotto();
    if (!l || !l->Draws.InRange(Draw))
        return false;
    const TQOV_Database_Structure& d = l->Draws[Draw];
    const DynArray<Lotto_Numbers_Framework>& sets = l->Main_Number_Sets;
    auto split = [&] { return qov_statistics::Split_Of(page_.Record(), *l, Draw); };
    switch (Mode) {
    case 2:
    case 3:
    case 4: {
        const QString machine = qov_text::FromShort(d.Machine), ballSet = qov_text::FromShort(d.BallSet);
        const QString value = machine_.Tag == 1 ? machine + QStringLiteral(":") + ballSet
                              : machine_.Tag == 2 ? machine
                                                  : ballSet;
        return value == machine_.Text;
    }
    case 5: {
        if (sets.Empty())
            return false;
        const qov_statistics::Draw_Split s = split();
        int64_t sum = s.Sum[0];
        if (sum_.Include && sets.Length() >= 2)
            sum += s.Sum[1];
        return sum >= sum_.Start && sum <= sum_.End;
    }
    case 6: {
        if (sets.Length() < 2)
            return false;
        const int64_t sum = split().Sum[1];
        return sum >= sum2_.Start && sum <= sum2_.End;
    }
    case 7:
        return d.Matrix_Offset >= offset_.Start && d.Matrix_Offset <= offset_.End;
    case 8:
    case 9: {
        if (sets.Empty())
            return false;
        const qov_statistics::Draw_Split s = split();
        if (Mode == 8 || evenOdd_.Tag == 0)
            return s.Even[0] == evenOdd_.Even && s.Odd[0] == evenOdd_.Odd;
        if (sets.Length() < 2)
            return false;
        if (evenOdd_.Combined)
            return s.Even[0] + s.Even[1] == evenOdd_.Even && s.Odd[0] + s.Odd[1] == evenOdd_.Odd;
        return s.Even[1] == evenOdd_.Even && s.Odd[1] == evenOdd_.Odd;
    }
    case 10:
    case 11:
        return chosen_.List == Mode - 9 && drawHasCombination(Draw);
    default:
        return false;
    }
}

bool TMainFrame_Stats_SearchPages::DrawMatchesSearch(int32_t DrawIndex) const
{
    page_.Location("QOV Statistics 008019");
    const int mode = page_.Search_Mode();
    return mode >= 2 && mode <= 11 && matches(mode, DrawIndex);
}

QString TMainFrame_Stats_SearchPages::Describe_Search() const
{
    page_.Location("QOV Statistics 008019");
    const bool sum2Visible = PageControl1->isTabVisible(kSum2Tab);
    const bool combo2Visible = PageControl1->isTabVisible(kCombination2Tab);
    switch (page_.Search_Mode()) {
    case 2:
    case 3:
    case 4:
        return machine_.Description;
    case 5:
        if (sum2Visible)
            return sum_.Description + QStringLiteral(" [") + setTitle(0) + QStringLiteral("]");
        if (sum_.Include)
            return sum_.Description + QStringLiteral(" incl. ") + setTitle(1);
        return sum_.Description;
    case 6:
        return sum2_.Description + (sum2Visible ? QStringLiteral(" [") + setTitle(1) + QStringLiteral("]") : QString());
    case 7:
        return offset_.Description;
    case 8:
        return evenOdd_.Description + QStringLiteral(" [") + Label14->text() + QStringLiteral("]");
    case 9:
        return evenOdd_.Description + QStringLiteral(" [") + Label15->text() + QStringLiteral("]");
    case 10:
        return chosen_.Description +
               (combo2Visible ? QStringLiteral(" [") + setTitle(0) + QStringLiteral("]") : QString());
    case 11:
        return chosen_.Description +
               (combo2Visible ? QStringLiteral(" [") + setTitle(1) + QStringLiteral("]") : QString());
    default:
        return QString();
    }
}

void TMainFrame_Stats_SearchPages::RepeatSearch(int Mode)
{
    page_.Location("QOV Statistics 008018");
    auto reselect = [](QComboBox* combo, const QString& text) {
        const int index = combo->findText(text);
        combo->setCurrentIndex(index);
        return index >= 0;
    };
    switch (Mode) {
    case 2:
    case 3:
    case 4: {
        QComboBox* combo = Mode == 2 ? ComboBox1 : Mode == 3 ? ComboBox2 : ComboBox3;
        if (reselect(combo, machine_.Text))
            machineChange(combo);
        break;
    }
    case 5:
        SpinEdit1->setText(QString::number(sum_.Start));
        SpinEdit2->setText(QString::number(sum_.End));
        CheckBox1->setChecked(sum_.Include);
        sumClick();
        break;
    case 6:
        SpinEdit5->setText(QString::number(sum2_.Start));
        SpinEdit6->setText(QString::number(sum2_.End));
        secondSumClick();
        break;
    case 7:
        SpinEdit3->setText(QString::number(offset_.Start));
        SpinEdit4->setText(QString::number(offset_.End));
        offsetClick();
        break;
    case 8:
    case 9: {
        QComboBox* combo = Mode == 8 ? ComboBox13 : ComboBox4;
        if (reselect(combo, evenOdd_.Text))
            evenOddChange(combo);
        break;
    }
    case 10:
    case 11: {
        Combination_List& c = list(Mode - 9);
        if (chosen_.Item >= 0 && chosen_.Item < c.Model->rowCount()) {
            const QModelIndex item = c.Model->index(chosen_.Item, 0);
            c.Box->setCurrentIndex(item);
            showCombinationDraws(Mode - 9, item);
        }
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// The combination finder

void TMainFrame_Stats_SearchPages::sizeChange(int List)
{
    page_.Location(List == 1 ? "QOV Statistics 008022" : "QOV Statistics 008023");
    if (list(List).Sizes->currentIndex() < 0)
        return;
    FindCombinations(List);
}

void TMainFrame_Stats_SearchPages::refused(int List, qov_finder::FinderStatus Status, int32_t K,
                                           const qov_finder::SearchEstimate& Estimate, uint64_t Limit)
{
    (void)List;
    QString text;
    if (Status == qov_finder::FinderStatus::kMemoryLimit) {
        text = QStringLiteral("Searching for combinations of %1 numbers would need about %2 of memory, more than "
                              "the %3 it may use.\r\rPlease choose fewer numbers or a higher threshold.")
                   .arg(K)
                   .arg(qov_text::Megabytes_Text(Estimate.memory_bytes), qov_text::Megabytes_Text(Limit));
    } else if (Status == qov_finder::FinderStatus::kUnsupportedHighest) {
        text = QStringLiteral("Combinations can only be searched in number sets of up to %1 numbers.")
                   .arg(qov_finder::kMaxHighest);
    } else {
        return; // cancelled or nothing to count: no message
    }
    if (TQOV_Message_Page* messages = page_.Frame().Message_Page())
        messages->ShowPage(text, QStringLiteral("Combinations"), 2, {1}, {QStringLiteral("&OK")});
}

uint64_t TMainFrame_Stats_SearchPages::drawsFingerprint(int Set) const
{
    // FNV-1a over the draws' numbers of the set: a reload that changes them
    // changes this, so a count of the old draws is never shown.
    uint64_t h = 1469598103934665603ULL;
    auto mix = [&h](uint64_t v) {
        h ^= v;
        h *= 1099511628211ULL;
    };
    const TQOV_Lotto* l = lotto();
    if (!l)
        return 0;
    mix(static_cast<uint64_t>(l->Draws.Length()));
    for (const TQOV_Database_Structure& d : l->Draws) {
        if (!d.Numbers.InRange(Set)) {
            mix(0xFFFF);
            continue;
        }
        mix(static_cast<uint64_t>(d.Numbers[Set].Length()) | 0x100);
        for (uint8_t n : d.Numbers[Set])
            mix(n);
    }
    return h;
}

bool TMainFrame_Stats_SearchPages::Counting(int List) const
{
    return list(List).Job.Active();
}

void TMainFrame_Stats_SearchPages::Cancel_Count(int List)
{
    Combination_List& c = list(List);
    if (!c.Job.Active())
        return;
    c.Job.Cancel();
    c.Cancel->hide();
    page_.Set_Progress(0);
    // Nothing of a stopped count is shown.
    c.Model->Set_Result(nullptr);
    c.Minimum = c.Maximum = 0;
    c.Size = 0;
    page_.Finish_Search();
}

void TMainFrame_Stats_SearchPages::startCount(int List, int32_t KeepFrom, After Then)
{
    page_.Location("QOV Statistics 208031");
    Combination_List& c = list(List);
    c.Job.Cancel();
    const TQOV_Lotto* l = lotto();
    const int32_t k = c.Sizes->currentIndex() + 2;
    if (!l || !l->Main_Number_Sets.InRange(c.Set))
        return;
    page_.Location("QOV Statistics 208032");
    const Lotto_Numbers_Framework& set = l->Main_Number_Sets[c.Set];
    if (set.Highest_Value < 1 || set.Highest_Value > qov_finder::kMaxHighest) {
        refused(List, qov_finder::FinderStatus::kUnsupportedHighest, k, {}, 0);
        c.Model->Set_Result(nullptr);
        fillBox(List, {}, true);
        return;
    }
    // The worker counts its own copy of the draws.
    auto result = std::make_unique<qov_finder::FinderResult>();
    result->finder.Reset(set.Highest_Value);
    static const DynArray<uint8_t> none;
    for (const TQOV_Database_Structure& d : l->Draws) {
        const DynArray<uint8_t>& numbers = d.Numbers.InRange(c.Set) ? d.Numbers[c.Set] : none;
        result->finder.AddDraw(std::span<const uint8_t>(numbers.Data(), static_cast<std::size_t>(numbers.Length())));
    }
    c.Fingerprint = drawsFingerprint(c.Set);
    c.Keep = KeepFrom;
    c.Then = Then;
    c.Counted_K = k;
    qov_finder::SearchOptions options;
    options.keep_from = KeepFrom;
    options.memory_limit = c.Memory_Limit;
    options.listing_bytes = qov_finder::kListingBytes;
    const qov_finder::Count128 each = qov_finder::SaturatingBinomial(set.Total_Selections, k);
    const bool small = each <= kSmallCount && each * static_cast<qov_finder::Count128>(l->Draws.Length()) <= kSmallCount;
    c.Job.Start(std::move(result), k, options);
    if (c.Job.Wait_For(small ? kSmallCountMs : kQuickCountMs)) {
        countEnded(List);
        return;
    }
    c.Cancel->show();
    page_.Set_Progress(0);
    countTimer_->start();
}

void TMainFrame_Stats_SearchPages::pollCounts()
{
    bool running = false;
    for (int List = 1; List <= 2; ++List) {
        Combination_List& c = list(List);
        if (!c.Job.Active())
            continue;
        if (drawsFingerprint(c.Set) != c.Fingerprint) {
            // The draws changed under the count: count the new ones instead.
            c.Job.Cancel();
            c.Cancel->hide();
            FindCombinations(List);
            running = running || c.Job.Active();
            continue;
        }
        if (c.Job.Finished()) {
            countEnded(List);
            running = running || c.Job.Active();
            continue;
        }
        page_.Set_Progress(c.Job.Percent());
        running = true;
    }
    if (!running)
        countTimer_->stop();
}

void TMainFrame_Stats_SearchPages::countEnded(int List)
{
    Combination_List& c = list(List);
    std::unique_ptr<qov_finder::FinderResult> result = c.Job.Take();
    c.Cancel->hide();
    page_.Set_Progress(0);
    if (!result)
        return;
    try {
        const qov_finder::FinderStatus status = result->status;
        const int index = c.Sizes->currentIndex();
        if (status != qov_finder::FinderStatus::kOk) {
            if (status == qov_finder::FinderStatus::kMemoryLimit && c.Keep < 2 && c.Then == After::Threshold &&
                index >= 0 && index < static_cast<int>(c.Thresholds.size())) {
                // Single draws too were refused: the size goes back to the default threshold.
                refused(List, status, c.Counted_K, result->finder.LastEstimate(), c.Memory_Limit);
                c.Thresholds[static_cast<std::size_t>(index)] = 2;
                startCount(List, 2, After::Threshold);
                return;
            }
            refused(List, status, c.Counted_K, result->finder.LastEstimate(), c.Memory_Limit);
            c.Model->Set_Result(nullptr);
            c.Minimum = c.Maximum = 0;
            c.Size = 0;
            fillBox(List, {}, status != qov_finder::FinderStatus::kCancelled);
            page_.Finish_Search();
            return;
        }
        // A listing after a count of every subset keeps the limits it had.
        const bool again = c.Keep < 2 && c.Size == c.Counted_K;
        const int32_t minimum = c.Minimum, maximum = c.Maximum;
        c.Size = c.Counted_K;
        c.Model->Set_Result(std::shared_ptr<const qov_finder::FinderResult>(std::move(result)));
        if (again) {
            c.Minimum = minimum;
            c.Maximum = maximum;
        } else {
            c.Minimum = c.Model->Result()->finder.Minimum();
            c.Maximum = c.Model->Result()->finder.Maximum();
        }
        if (c.Then == After::Range) {
            ListCombinationsInRange(c.Low, c.High, List);
            if (rangeLimits_)
                rangeLimits_->Show_Relisted(Listed_Count(List));
        } else {
            ListCombinations(List);
            page_.Finish_Search();
            if (rangeLimits_ && rangeLimits_->isVisible())
                ShowRangeLimits();
        }
    } catch (const std::exception&) {
        page_.Report(QStringLiteral("Error while Searching for Possible Combinations."));
    }
}

void TMainFrame_Stats_SearchPages::FindCombinations(int List)
{
    page_.Location("QOV Statistics 208030");
    page_.Set_Progress(0);
    Combination_List& c = list(List);
    try {
        c.Job.Cancel();
        c.Model->Set_Result(nullptr);
        c.Size = 0;
        c.Minimum = c.Maximum = 0;
        const int index = c.Sizes->currentIndex();
        if (index < 0 || index >= static_cast<int>(c.Thresholds.size()))
            return;
        // Subsets of one draw are kept only when the listing reaches them.
        const int32_t threshold = c.Thresholds[static_cast<std::size_t>(index)];
        startCount(List, threshold < 2 ? 1 : 2, After::Threshold);
    } catch (const std::exception&) {
        page_.Set_Progress(0);
        page_.Report(QStringLiteral("Error while Searching for Possible Combinations."));
    }
}

void TMainFrame_Stats_SearchPages::fillBox(int List, const std::vector<int32_t>& Found, bool NoneItem)
{
    Combination_List& c = list(List);
    // Found follows the text order, so the rows read as a sorted list.
    c.Model->Set_Rows(Found, NoneItem);
}

bool TMainFrame_Stats_SearchPages::fullTableFits(int List)
{
    Combination_List& c = list(List);
    const qov_finder::FinderResult* shown = c.Model->Result();
    if (!shown)
        return false;
    // The shown count already holds the draws; keeping every subset is
    // planned without the pairs of draws, so this estimate is quick.
    qov_finder::SearchOptions options;
    options.keep_from = 1;
    options.memory_limit = c.Memory_Limit;
    options.listing_bytes = qov_finder::kListingBytes;
    const qov_finder::SearchEstimate e = shown->finder.Estimate(c.Size, options);
    if (e.status == qov_finder::FinderStatus::kOk)
        return true;
    refused(List, e.status, c.Size, e, c.Memory_Limit);
    return false;
}

void TMainFrame_Stats_SearchPages::ListCombinations(int List)
{
    page_.Location("QOV Statistics 208034");
    Combination_List& c = list(List);
    const int index = c.Sizes->currentIndex();
    const qov_finder::FinderResult* shown = c.Model->Result();
    if (index < 0 || index >= static_cast<int>(c.Thresholds.size()) || c.Size == 0 || !shown) {
        fillBox(List, {}, true);
        return;
    }
    int32_t& threshold = c.Thresholds[static_cast<std::size_t>(index)];
    std::vector<int32_t> found;
    qov_finder::CountLimits limits{c.Minimum, c.Maximum};
    qov_finder::FinderStatus status = shown->finder.ListAtThreshold(threshold, found, limits, shown->text_order);
    if (status == qov_finder::FinderStatus::kNeedsFullTable) {
        // The table keeps repeated subsets only; this threshold reaches the others.
        if (fullTableFits(List)) {
            startCount(List, 1, After::Threshold);
            return;
        }
        // Refused: the size keeps the default threshold and its table.
        threshold = 2;
        status = shown->finder.ListAtThreshold(threshold, found, limits, shown->text_order);
    }
    if (status != qov_finder::FinderStatus::kOk)
        found.clear();
    c.Minimum = limits.minimum;
    c.Maximum = limits.maximum;
    if (found.empty())
        c.Minimum = c.Maximum = 0;
    fillBox(List, found, true);
}

void TMainFrame_Stats_SearchPages::ListCombinationsInRange(int32_t Low, int32_t High, int List)
{
    page_.Location("QOV Statistics 208037");
    Combination_List& c = list(List);
    if (c.Job.Active())
        return;
    const qov_finder::FinderResult* shown = c.Model->Result();
    if (c.Size == 0 || !shown) {
        fillBox(List, {}, false);
        return;
    }
    std::vector<int32_t> found;
    qov_finder::FinderStatus status = shown->finder.ListInRange(Low, High, found, shown->text_order);
    if (status == qov_finder::FinderStatus::kNeedsFullTable) {
        if (fullTableFits(List)) {
            c.Low = Low;
            c.High = High;
            startCount(List, 1, After::Range);
            return;
        }
        found.clear();
        status = qov_finder::FinderStatus::kOk;
    }
    if (status != qov_finder::FinderStatus::kOk)
        found.clear();
    fillBox(List, found, false);
    page_.Finish_Search();
}

void TMainFrame_Stats_SearchPages::SetThreshold(int32_t Value, int ItemIndex, int List)
{
    page_.Location("QOV Statistics 208036");
    Combination_List& c = list(List);
    if (ItemIndex < 0 || ItemIndex >= static_cast<int>(c.Thresholds.size()) || c.Job.Active())
        return;
    c.Thresholds[static_cast<std::size_t>(ItemIndex)] = Value;
    ListCombinations(List);
    page_.Finish_Search();
}

int32_t TMainFrame_Stats_SearchPages::Listed_Count(int List) const
{
    return list(List).Model->Listed();
}

void TMainFrame_Stats_SearchPages::ShowRangeLimits()
{
    page_.Location("QOV Statistics 208035");
    if (!rangeLimits_)
        return;
    try {
        const int active = PageControl1->currentIndex() == kCombination2Tab ? 2 : 1;
        const Combination_List& c = list(active);
        const int index = c.Sizes->currentIndex();
        const int32_t threshold =
            index >= 0 && index < static_cast<int>(c.Thresholds.size()) ? c.Thresholds[static_cast<std::size_t>(index)] : 0;
        const TQOV_Lotto* l = lotto();
        const int32_t highest =
            l && l->Main_Number_Sets.InRange(c.Set) ? l->Main_Number_Sets[c.Set].Highest_Value : 0;
        rangeLimits_->Setup(Listed_Count(active), c.Maximum, active, c.Size, index, threshold, c.Minimum, highest);
        rangeLimits_->setWindowTitle(PageControl1->tabText(active == 2 ? kCombination2Tab : kCombinationTab) +
                                     QStringLiteral(" Range Limits"));
        rangeLimits_->show();
        rangeLimits_->raise();
        QCoreApplication::processEvents();
    } catch (const std::exception&) {
        page_.Report(QStringLiteral("Error while setting up Range Limits page info."));
    }
}

bool TMainFrame_Stats_SearchPages::drawHasCombination(int32_t Draw) const
{
    const TQOV_Lotto* l = lotto();
    const int set = list(chosen_.List).Set;
    if (!l || !l->Draws.InRange(Draw) || !l->Draws[Draw].Numbers.InRange(set) || chosen_.Numbers.empty())
        return false;
    const DynArray<uint8_t>& numbers = l->Draws[Draw].Numbers[set];
    // Every number of the combination, each counted once.
    for (int32_t wanted : chosen_.Numbers) {
        bool held = false;
        for (uint8_t n : numbers)
            held = held || n == wanted;
        if (!held)
            return false;
    }
    return true;
}

void TMainFrame_Stats_SearchPages::showCombinationDraws(int List, const QModelIndex& Item)
{
    page_.Location("QOV Statistics 008035");
    QCoreApplication::processEvents();
    Combination_List& c = list(List);
    const qov_finder::FoundCombination* combination = Item.isValid() ? c.Model->Combination(Item.row()) : nullptr;
    if (!combination || c.Job.Active())
        return;
    const TQOV_Lotto* l = lotto();
    if (!l)
        return;
    try {
        const QString text = Item.data().toString();
        page_.Frame_Stats_Display->Reset_Display(false);
        chosen_.List = List;
        chosen_.Text = text;
        chosen_.Description = QStringLiteral("(Combinations: ") + text + QStringLiteral(")");
        chosen_.Numbers = combination->Numbers();
        chosen_.Item = Item.row();

        page_.Location("QOV Statistics 008036");
        page_.Set_Progress(0);
        TMainFrame_LottoList* drawList = page_.Frame_LottoList;
        drawList->Clear_Draw_List();
        qov_statistics::Draw_Rows& rows = drawList->Model()->Rows();
        std::vector<uint8_t> marks(static_cast<std::size_t>(std::max(0, rows.Stride())));
        const int32_t offset = rows.Position_Offset(c.Set);
        const int32_t draws = l->Draws.Length();
        for (int32_t i = 0; i < draws; ++i) {
            if (drawHasCombination(i)) {
                std::fill(marks.begin(), marks.end(), 0);
                const DynArray<uint8_t>& numbers = l->Draws[i].Numbers[c.Set];
                for (int32_t p = 0; p < numbers.Length(); ++p) {
                    const bool marked =
                        std::find(chosen_.Numbers.begin(), chosen_.Numbers.end(), numbers[p]) != chosen_.Numbers.end();
                    const std::size_t at = static_cast<std::size_t>(offset + p);
                    if (marked && offset >= 0 && at < marks.size())
                        marks[at] = 1;
                }
                rows.Add(i, marks.empty() ? nullptr : marks.data());
            }
            page_.Set_Progress(l->Percent(i, draws - 1));
        }
        page_.Set_Progress(0);
        drawList->Finish_Draw_List();
        const QString sub = PageControl1->isTabVisible(kCombination2Tab)
                                ? QStringLiteral("\n(") + setTitle(c.Set) + QStringLiteral(")")
                                : QString();
        page_.Frame_Stats_Display->Show_Statistics(List == 1 ? 10 : 11, sub, true, true,
                                                   QStringLiteral("Last Occurrences"),
                                                   QStringLiteral("First Occurrences"),
                                                   QStringLiteral("Total Occurrences"), text);
    } catch (const std::exception&) {
        page_.Report(QStringLiteral("Error while displaying Statistics."));
    }
}
