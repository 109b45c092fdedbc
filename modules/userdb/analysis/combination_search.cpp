/*
 * Searches the user database's entries for the combinations of a chosen size that they hold, on up
 * to two tabs, one per number set, each with a size combo, a result list and a Range Limits frame.
 * SetupSearch decides which tabs show and fills the size combos; picking a size calls SearchTab,
 * and startCount copies the set's numbers of every entry into a finder and runs it as a background
 * job. A 30 ms timer polls the jobs for the shared progress bar and Cancel button, and each job's
 * end is posted back to countEnded, which drops stale results by a per-tab generation, hands the
 * listing to the list model and shows the count's limits in the frame. Re-List lists the shown
 * result within a range and starts a new count only when counts below 2 are asked for. Choosing a
 * row selects in the host's entry list the entries that hold that combination.
 */
#include "modules/userdb/analysis/combination_search.h"
#include "platform/qov_pending_paint.h"

#include "modules/shared/finder/combination_count.h"
#include "modules/shared/finder/combination_list_model.h"
#include "modules/shared/finder/combination_list_view.h"
#include "framework/lotto.h"
#include "framework/set_numbers.h"
#include "host/shared/qov_error_report.h"
#include "framework/ui/number_text.h"
#include "framework/ui/qt_text.h"
#include "framework/ui/group_box.h"
#include "framework/ui/window_geometry.h"
#include "modules/common/module_kit.h"
#include "framework/user_dbase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace qov_analysis {

namespace {

QString formatted(int64_t Value)
{
    return qov_text::Grouped_Number(Value);
}


// The bottom row: the progress bar, and Cancel at its right while a count
// runs. Placed by hand: Cancel shows and hides at every search, and in a
// layout that lays the whole window out again, on the window thread, while
// the count wants both processors. The row is as tall as Cancel when it is
// hidden too, so the window keeps its size.
class Progress_Row : public QWidget {
public:
    // Both widgets become children of this row, placed by place() rather than by a layout; the
    // filter reports Cancel's showing and hiding.
    Progress_Row(QProgressBar& Bar, QPushButton& Cancel) : bar_(Bar), cancel_(Cancel)
    {
        bar_.setParent(this);
        cancel_.setParent(this);
        cancel_.installEventFilter(this);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const QSize button = cancel_.sizeHint();
        // Cancel's width is counted even while it is hidden, so the hint does not change with it.
        return {bar_.sizeHint().width() + gap() + button.width(), std::max(button.height(), bar_.sizeHint().height())};
    }
    QSize minimumSizeHint() const override
    {
        const QSize button = cancel_.sizeHint();
        // The minimum height equals the hint's, so the row never gets shorter than Cancel.
        return {bar_.minimumSizeHint().width() + gap() + button.width(), sizeHint().height()};
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Watched == &cancel_ && (Event->type() == QEvent::ShowToParent || Event->type() == QEvent::HideToParent))
            place();
        // The events still reach Cancel; the filter only watches them.
        return false;
    }

private:
    int gap() const
    {
        const int spacing = style()->layoutSpacing(QSizePolicy::DefaultType, QSizePolicy::PushButton, Qt::Horizontal);
        // A negative spacing means the style names none; 6 pixels are used then.
        return spacing >= 0 ? spacing : 6;
    }
    void place()
    {
        const QSize button = cancel_.sizeHint();
        // Example at width 300, gap 6 and a button 80 wide: the bar gets 214 while Cancel shows,
        // and all 300 while it is hidden.
        const int barWidth = cancel_.isHidden() ? width() : std::max(0, width() - gap() - button.width());
        // The bar is no taller than its maximum height (12, set by the window) and is centred in
        // the row's height.
        const int barHeight = std::min(height(), bar_.maximumHeight());
        bar_.setGeometry(0, (height() - barHeight) / 2, barWidth, barHeight);
        cancel_.setGeometry(width() - button.width(), (height() - button.height()) / 2, button.width(),
                            button.height());
    }

    QProgressBar& bar_;
    QPushButton& cancel_;
};

} // namespace

// ---------------------------------------------------------------------------
// Range Limits

TMainFrame_UDBase_Combo_Sensitivity::TMainFrame_UDBase_Combo_Sensitivity(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frame_UDBase_Combo_Sensitivity"));
    auto* box = new qov_ui::Group_Box(QStringLiteral("Range Limits"), this);
    auto* grid = new QGridLayout(box);
    // Each figure starts at "0", right aligned, and carries the object name given.
    auto value = [this](const char* name) {
        auto* l = new QLabel(QStringLiteral("0"), this);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    Label4 = value("Label4");
    Label5 = value("Label5");
    Label6 = value("Label6");
    Label9 = value("Label9");
    Label11 = value("Label11");
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // The range is checked against the search's limits, not clamped to them.
    SpinEdit1->setRange(0, INT_MAX);
    SpinEdit1->setValue(2);
    // The filter turns Return or Enter in the edit into a click on Re-List.
    SpinEdit1->installEventFilter(this);
    int row = 0;
    // Rows in order: Found, Minimum, Maximum, Set Value, Combo's; the edit fills its cell while
    // the figures keep to the right.
    for (auto [caption, widget] : {std::pair<const char*, QWidget*>{"Found", Label4}, {"Minimum", Label5},
                                   {"Maximum", Label6}, {"Set Value", SpinEdit1}, {"Combo's", Label11}}) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), this), row, 0);
        if (widget == SpinEdit1)
            grid->addWidget(widget, row++, 1);
        else
            grid->addWidget(widget, row++, 1, Qt::AlignRight | Qt::AlignVCenter);
    }
    RadioButton1 = new QRadioButton(QStringLiteral("List All Below Value"), this);
    RadioButton2 = new QRadioButton(QStringLiteral("List All Equal to Value"), this);
    RadioButton3 = new QRadioButton(QStringLiteral("List All Above Value"), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    // By default the range is the value and everything above it.
    RadioButton3->setChecked(true);
    CheckBox1 = new QCheckBox(QStringLiteral("incl. Value"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    for (QWidget* w : {static_cast<QWidget*>(RadioButton1), static_cast<QWidget*>(RadioButton2),
                       static_cast<QWidget*>(RadioButton3), static_cast<QWidget*>(CheckBox1)})
        grid->addWidget(w, row++, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Found"), this), row, 0);
    grid->addWidget(Label9, row++, 1, Qt::AlignRight | Qt::AlignVCenter);
    Button2 = new QPushButton(QStringLiteral("Re-&List"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    // Stays disabled until SetupRangeFrame gives limits that the value fits.
    Button2->setEnabled(false);
    grid->addWidget(Button2, row++, 0, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
    Fit_Figures();

    // textChanged, so that every keystroke enables or disables Re-List at once.
    connect(SpinEdit1, &QSpinBox::textChanged, this, [this] { Update_Relist_Button(); });
    connect(Button2, &QPushButton::clicked, this, [this] {
        // The text may have changed since the button was enabled, so the check is made again.
        if (!Relist_Allowed())
            return;
        const int32_t v = SpinEdit1->value();
        // Example with value 5: Above gives 5 up to Range_Maximum with the value included and 6
        // without; Below gives 0 to 5 or 0 to 4; Equal gives 5 to 5 whatever the check box says.
        const int32_t x = CheckBox1->isChecked() ? 0 : 1;
        int32_t low = v + x, high = Range_Maximum;
        if (RadioButton1->isChecked()) {
            low = 0;
            high = v - x;
        } else if (RadioButton2->isChecked()) {
            low = high = v;
        }
        emit Relist_Requested(low, high);
    });
}

bool TMainFrame_UDBase_Combo_Sensitivity::Relist_Allowed() const
{
    bool whole = false;
    // The typed text is read, not value(), because the edit's value need not follow the text yet;
    // text that is no whole number refuses the re-list, as does a Range_Size_Index below 0, which
    // SetupRangeFrame receives as the size combo's current index when no size is chosen.
    const int v = SpinEdit1->cleanText().toInt(&whole);
    return whole && Range_Size_Index >= 0 && v >= Range_Minimum && v <= Range_Maximum;
}

void TMainFrame_UDBase_Combo_Sensitivity::Update_Relist_Button()
{
    Button2->setEnabled(Relist_Allowed());
}

void TMainFrame_UDBase_Combo_Sensitivity::SetupRangeFrame(int32_t Found, int32_t Maximum, int Tab, int32_t K,
                                                          int SizeIndex, int32_t Value, int32_t Minimum,
                                                          const QString& Possible)
{
    // Relist_Allowed reads these limits, and the window's Re-List handler reads Range_Tab.
    Range_Maximum = Maximum;
    Range_Minimum = Minimum;
    Range_Value = Value;
    Range_Size_Index = SizeIndex;
    Range_Tab = Tab;
    Range_K = K;
    Label4->setText(formatted(Found));
    // Both Found figures show the count until a re-list replaces the lower one through
    // Show_Listed.
    Label9->setText(formatted(Found));
    Label5->setText(formatted(Minimum));
    Label6->setText(formatted(Maximum));
    Label11->setText(Possible);
    Fit_Figures();
    // The value is held between the search's limits (as a spin edit holds
    // it), so a minimum above 2 does not leave "Re-&List" waiting for typing.
    SpinEdit1->setValue(Minimum == 0 && Maximum == 0 ? Value : std::clamp(Value, Minimum, std::max(Minimum, Maximum)));
    Update_Relist_Button();
}

void TMainFrame_UDBase_Combo_Sensitivity::Show_Listed(int32_t Listed)
{
    Label9->setText(formatted(Listed));
    Fit_Figures();
}

void TMainFrame_UDBase_Combo_Sensitivity::Fit_Figures()
{
    // The figures share one fixed size, at least the value edit's width that
    // their column has anyway. A label of a fixed size tells no layout of a
    // new text, so a search's new figures repaint the figures alone; a change
    // of their layout would repaint the whole tab. The size changes only with
    // the widest figure, where that is wider than the edit; the column is as
    // wide as it was with labels sized to their texts.
    const std::array<QLabel*, 5> figures{Label4, Label5, Label6, Label9, Label11};
    // The size starts at the edit's width and grows to the widest and tallest figure.
    QSize size(SpinEdit1->sizeHint().width(), 0);
    for (const QLabel* figure : figures) {
        // Measured as the label measures its text: its own hint would be
        // held at the fixed size, so it could never narrow again.
        const QFontMetrics metrics = figure->fontMetrics();
        const QMargins margins = figure->contentsMargins();
        const int margin = 2 * figure->margin();
        const QSize text = metrics.size(0, figure->text());
        size = size.expandedTo(
            QSize(text.width() + margins.left() + margins.right() + margin,
                  std::max(text.height(), metrics.height()) + margins.top() + margins.bottom() + margin));
    }
    // Labels already at the size are left alone, so an unchanged size asks for no new layout.
    for (QLabel* figure : figures)
        if (figure->minimumSize() != size || figure->maximumSize() != size)
            figure->setFixedSize(size);
}

void TMainFrame_UDBase_Combo_Sensitivity::changeEvent(QEvent* Event)
{
    QWidget::changeEvent(Event);
    // The labels learn of a new font or style in their own time; the figures
    // are measured once they all have.
    if (Event->type() == QEvent::FontChange || Event->type() == QEvent::StyleChange)
        QMetaObject::invokeMethod(
            this, [this] { Fit_Figures(); }, Qt::QueuedConnection);
}

bool TMainFrame_UDBase_Combo_Sensitivity::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == SpinEdit1 && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        // While Re-List is disabled the key goes on to the spin box; otherwise it is consumed
        // here.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && Button2->isEnabled()) {
            Button2->click();
            return true;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

// ---------------------------------------------------------------------------
// Window

TQOV_Tessaly_ComboSearch_Page::TQOV_Tessaly_ComboSearch_Page(UDBase_Analysis_Host& Host, QWidget* parent)
    : QWidget(parent),
      host_(Host)
{
    setObjectName(QStringLiteral("TQOV_Tessaly_ComboSearch_Page"));
    setWindowTitle(QStringLiteral("Combination Search"));
    qov_kit::Make_Companion_Window(*this, qov_platform::Companion_Role::Tool);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    const char* captions[] = {"Combinations", "Combinations 2"};
    // Both tabs are built alike; tab numbers 1 and 2 index every per-tab array at tab - 1.
    for (int t = 0; t < 2; ++t) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QStringLiteral("TabSheet%1").arg(t + 1));
        auto* combo = new QComboBox(sheet);
        combo->setObjectName(QStringLiteral("ComboBox%1").arg(t + 1));
        auto* list = new TQOV_Combination_List_View(sheet);
        list->setObjectName(QStringLiteral("ListBox%1").arg(t + 1));
        list->setMinimumSize(200, 260);
        auto* lines = new TQOV_Combination_List_Model(list);
        lines->Show_In(*list);
        Lines[static_cast<std::size_t>(t)] = lines;
        auto* frame = new TMainFrame_UDBase_Combo_Sensitivity(sheet);
        frame->setObjectName(QStringLiteral("Frame_UDBase_Combo_Sensitivity%1").arg(t + 1));
        auto* left = new QVBoxLayout;
        left->addWidget(combo);
        left->addWidget(list);
        auto* row = new QHBoxLayout(sheet);
        row->addLayout(left, 1);
        row->addWidget(frame, 0, Qt::AlignTop);
        const int tab = t + 1;
        // An index below 0 (combo cleared or left unchosen) starts nothing, nor does a host that
        // is closing.
        connect(combo, &QComboBox::currentIndexChanged, this, [this, tab](int item) {
            host_.Location(tab == 1 ? "QOV User DBase Combination Search 010003"
                                    : "QOV User DBase Combination Search 010004");
            if (host_.Closing() || item < 0)
                return;
            SearchTab(tab);
            UpdateRangeFrames();
        });
        connect(list, &TQOV_Combination_List_View::Row_Chosen, this, [this, tab] {
            if (!host_.Closing())
                ShowEntriesWithCombination(tab);
        });
        // With the frame as context the connection ends with the frame.
        connect(frame, &TMainFrame_UDBase_Combo_Sensitivity::Relist_Requested, frame,
                [this, frame](int32_t low, int32_t high) {
            QOV_Busy_Cursor busy;
            qov_platform::Paint_Pending();
            // RelistRange either lists at once or starts a count; in the second case countEnded
            // shows the figure when the count ends.
            RelistRange(low, high, frame->Range_Tab);
            // A re-list that needs a new count shows its figure when that ends.
            if (!Counting(frame->Range_Tab))
                frame->Show_Listed(Lines[static_cast<std::size_t>(frame->Range_Tab - 1)]->Listed());
        });
        TabSheet[static_cast<std::size_t>(t)] = sheet;
        ComboBox[static_cast<std::size_t>(t)] = combo;
        ListBox[static_cast<std::size_t>(t)] = list;
        Frame_Sensitivity[static_cast<std::size_t>(t)] = frame;
        PageControl1->addTab(sheet, QString::fromLatin1(captions[t]));
    }
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    // At 0 from the start, as each search sets it: a bar's first value is
    // painted at once, before the search may start its count.
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    // Progress_Row centres the bar at this height.
    ProgressBar1->setMaximumHeight(12);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->hide();
    connect(CancelButton, &QPushButton::clicked, this, [this] { Cancel_Counts(); });
    timer_ = new QTimer(this);
    timer_->setInterval(30);
    connect(timer_, &QTimer::timeout, this, [this] { pollCounts(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addWidget(new Progress_Row(*ProgressBar1, *CancelButton));
    // The window takes its contents' size hint and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TQOV_Tessaly_ComboSearch_Page::~TQOV_Tessaly_ComboSearch_Page() = default;

void TQOV_Tessaly_ComboSearch_Page::setVisible(bool Visible)
{
    // The window is placed at the host's main window corner only when it goes from hidden to
    // shown.
    if (Visible && !isVisible())
        qov_ui::Open_At(*this, host_.Main_Window_Position());
    QWidget::setVisible(Visible);
}

void TQOV_Tessaly_ComboSearch_Page::SetupSearch()
{
    host_.Location("QOV User DBase Combination Search 010001");
    try {
        const TQOV_Lotto_Misc* lotto = host_.Lotto();
        const int32_t sets = lotto ? lotto->User_Number_Sets.Length() : 0;
        // Every job is cancelled and each list emptied before the tabs are decided again.
        used_ = {false, false};
        for (int tab = 1; tab <= 2; ++tab) {
            jobs_[static_cast<std::size_t>(tab - 1)].Cancel();
            Lines[static_cast<std::size_t>(tab - 1)]->Set_Result(nullptr);
        }
        CancelButton->hide();
        for (QComboBox* combo : ComboBox)
            combo->clear();
        // Tab 1 needs a set of at least 2 selections, the smallest combination size; sets >= 1
        // also means lotto is not null here.
        if (sets >= 1 && lotto->User_Number_Sets[0].Total_Selections >= 2) {
            FillSizes(0, 1);
            used_[0] = true;
        }
        if (sets >= 2) {
            const Lotto_Numbers_Framework& second = lotto->User_Number_Sets[1];
            // Tab 2 appears only for a second set of at least 2 selections that has a separate
            // draw and no multiplier.
            used_[1] = second.Total_Selections >= 2 && second.Separate_Draw && !second.Multiplier;
        }
        if (used_[1]) {
            FillSizes(1, 2);
            // With both tabs shown each caption names its set; otherwise tab 1 keeps the plain
            // caption and tab 2 is hidden.
            PageControl1->setTabText(0, qov_text::Caption_Text(QStringLiteral("Combo's (") + qov_text::FromShort(lotto->User_Number_Sets[0].Title) + QStringLiteral(")")));
            PageControl1->setTabText(1, qov_text::Caption_Text(QStringLiteral("Combo's (") + qov_text::FromShort(lotto->User_Number_Sets[1].Title) + QStringLiteral(")")));
        } else {
            PageControl1->setTabText(0, QStringLiteral("Combinations"));
        }
        PageControl1->setTabVisible(0, used_[0]);
        PageControl1->setTabVisible(1, used_[1]);
    } catch (...) {
        host_.Report_Error(QStringLiteral("Error while Creating Combination Search Page"));
    }
}

void TQOV_Tessaly_ComboSearch_Page::FillSizes(int32_t SetIndex, int Tab)
{
    host_.Location("QOV User DBase Combination Search 010002");
    const TQOV_Lotto_Misc* lotto = host_.Lotto();
    QComboBox* combo = ComboBox[static_cast<std::size_t>(Tab - 1)];
    // Blocking the combo's signals keeps clear, addItem and setCurrentIndex from starting a
    // search.
    const QSignalBlocker block(combo);
    combo->clear();
    const Lotto_Numbers_Framework& set = lotto->User_Number_Sets[SetIndex];
    const QString title = qov_text::FromShort(set.Title);
    // Item i stands for size i + 2, as SearchTab reads it back; a set of 6 selections gives the
    // five sizes 2 to 6, unless kMaxHighest is lower.
    for (int32_t k = 2; k <= set.Total_Selections && k <= qov_finder::kMaxHighest; ++k)
        combo->addItem(QStringLiteral("%1 ").arg(k) + title);
    // No size is chosen until the user picks one.
    combo->setCurrentIndex(-1);
}

bool TQOV_Tessaly_ComboSearch_Page::refusedMemory(const qov_finder::SearchEstimate& Estimate)
{
    // Only the memory-limit status is reported; any other status returns false without a word.
    if (Estimate.status != qov_finder::FinderStatus::kMemoryLimit)
        return false;
    host_.Report_Error(QStringLiteral("This search counts %1 combinations and would need about %2 of memory, more "
                                      "than the memory can hold (%3). Choose a smaller size.")
                           .arg(qov_text::Grouped_Digits(qov_text::FromLatin1(qov_finder::FormatCount(Estimate.subsets, ""))),
                                qov_text::Megabytes_Text(Estimate.memory_bytes), qov_text::Megabytes_Text(Memory_Limit)));
    return true;
}

void TQOV_Tessaly_ComboSearch_Page::startCount(int Tab, int32_t KeepFrom, bool Relist, int32_t Low, int32_t High)
{
    const std::size_t t = static_cast<std::size_t>(Tab - 1);
    // The tab's running job is dropped before anything else, since its state is replaced below.
    jobs_[t].Cancel();
    // countEnded reads back whether this count is a re-list and its bounds.
    pending_[t] = {Relist, Low, High};
    const TQOV_User_Lotto_DBase* db = host_.Database();
    const int32_t set = setOf(Tab);
    const qov_numbers::Set_Numbers numbers =
        db && db->Number_Sets.InRange(set) ? qov_numbers::NumbersOf(db->Number_Sets[set]) : qov_numbers::Set_Numbers{};
    // The worker counts its own copy of the entries, so edits may go on.
    auto result = std::make_unique<qov_finder::FinderResult>();
    qov_finder::CombinationFinder& finder = result->finder;
    // A finder that cannot be set up for the set's number range also lists nothing; a new search
    // then shows its none line.
    if (numbers.Count() < 1 || finder.Reset(numbers.Highest, numbers.Lowest) != qov_finder::FinderStatus::kOk) {
        fillList(Tab, {}, !Relist);
        return;
    }
    host_.Location("QOV User DBase Combination Search 010006");
    const int32_t entries = db ? db->Entries.Length() : 0;
    finder.Reserve(entries);
    // Each entry's numbers lie two blocks away, scattered over the heap, which
    // the caches seldom hold by the time of a search: each level is fetched
    // some entries ahead.
    constexpr int32_t kAhead = 8;
    for (int32_t e = 0; e < entries; ++e) {
        // The entry 16 ahead has its array of sets fetched and the entry 8 ahead its set's
        // numbers, so both levels are likely cached when each entry is reached.
        if (e + 2 * kAhead < entries)
            __builtin_prefetch(db->Entries[e + 2 * kAhead].Numbers.Data());
        if (e + kAhead < entries) {
            const auto& later = db->Entries[e + kAhead].Numbers;
            if (later.InRange(set))
                __builtin_prefetch(later[set].Data());
        }
        const auto& sets = db->Entries[e].Numbers;
        if (sets.InRange(set))
            finder.AddDraw(std::span<const uint8_t>(sets[set].begin(), sets[set].end()));
        else
            finder.AddDraw(std::span<const uint8_t>());
    }
    qov_finder::SearchOptions options;
    // 2 for a new search, 1 for a re-list that needs counts below 2.
    options.keep_from = KeepFrom;
    options.memory_limit = Memory_Limit;
    options.listing_bytes = qov_finder::kListingBytes;
    // The worker lists as well: a re-list by range, else at 2.
    qov_finder::FinderListing listing;
    listing.range = Relist;
    listing.low = Low;
    listing.high = High;
    // The generation is captured by the end callback; countEnded ignores an end whose generation
    // is no longer the tab's.
    const uint64_t generation = ++generation_[t];
    // The end is posted to this window, so it is dropped with it; the jobs
    // are joined before the window goes.
    jobs_[t].Start(std::move(result), size_[t], options, listing, [this, Tab, generation] {
        // The end callback only posts countEnded, queued to this window, so the result is handled
        // on the window's thread.
        QMetaObject::invokeMethod(this, [this, Tab, generation] { countEnded(Tab, generation); },
                                  Qt::QueuedConnection);
    });
    // Cancel shows from the first tick: most counts end before it, and each
    // show and hide lays out and paints the bar's row again.
    timer_->start();
}

void TQOV_Tessaly_ComboSearch_Page::pollCounts()
{
    bool running = false;
    int percent = 0;
    // The bar shows the highest percent of the running jobs; a closing host cancels each job
    // instead.
    for (int tab = 1; tab <= 2; ++tab) {
        qov_finder::FinderJob& job = jobs_[static_cast<std::size_t>(tab - 1)];
        if (!job.Active())
            continue;
        if (host_.Closing()) {
            job.Cancel();
            continue;
        }
        running = true;
        percent = std::max(percent, job.Percent());
    }
    ProgressBar1->setValue(running ? percent : 0);
    CancelButton->setVisible(running);
    // With nothing left running the timer stops and the controls go back to rest.
    if (!running) {
        CancelButton->hide();
        timer_->stop();
    }
}

void TQOV_Tessaly_ComboSearch_Page::Cancel_Counts()
{
    for (int tab = 1; tab <= 2; ++tab) {
        const std::size_t t = static_cast<std::size_t>(tab - 1);
        // Only running counts are stopped; a tab with a shown result keeps it.
        if (!jobs_[t].Active())
            continue;
        jobs_[t].Cancel();
        // Nothing of a stopped count is shown.
        Lines[t]->Set_Result(nullptr);
        // Empty limits leave the tab's range frame with no minimum or maximum.
        limits_[t] = {};
    }
    CancelButton->hide();
    ProgressBar1->setValue(0);
    UpdateRangeFrames();
}

void TQOV_Tessaly_ComboSearch_Page::countEnded(int Tab, uint64_t Generation)
{
    host_.Location("QOV User DBase Combination Search 010007");
    const std::size_t t = static_cast<std::size_t>(Tab - 1);
    // A count cancelled or replaced since its worker posted this.
    if (Generation != generation_[t] || !jobs_[t].Active() || !jobs_[t].Finished())
        return;
    if (host_.Closing()) {
        jobs_[t].Cancel();
        return;
    }
    std::unique_ptr<qov_finder::FinderResult> result = jobs_[t].Take();
    // The controls rest only once neither tab is counting; a count still running on the other tab
    // keeps them.
    if (!jobs_[0].Active() && !jobs_[1].Active()) {
        CancelButton->hide();
        ProgressBar1->setValue(0);
        timer_->stop();
    }
    // Take may yield nothing, and then there is nothing to show.
    if (!result)
        return;
    try {
        const Pending pending = pending_[t];
        // A failed count empties the list; only a memory limit is reported, and only a new search
        // clears the limits, so a failed re-list keeps those of the count before.
        if (result->status != qov_finder::FinderStatus::kOk) {
            refusedMemory(result->finder.LastEstimate());
            Lines[t]->Set_Result(nullptr);
            if (!pending.Relist)
                limits_[t] = {};
            fillList(Tab, {}, !pending.Relist);
        } else {
            // Listed on the worker: the rows are only taken over here.
            if (result->listing_status != qov_finder::FinderStatus::kOk)
                result->rows.clear();
            const qov_finder::CountLimits limits = result->limits;
            Lines[t]->Show_Listing(std::move(result), !pending.Relist);
            // A re-list changes only the listed figure; UpdateRangeFrames is skipped because it
            // would reset the Found figure and the value to the count's.
            if (pending.Relist) {
                Frame_Sensitivity[t]->Show_Listed(Lines[t]->Listed());
                return;
            }
            // Stored for UpdateRangeFrames below, which shows them in the frame.
            limits_[t] = limits;
        }
        UpdateRangeFrames();
    } catch (...) {
        host_.Report_Error(QStringLiteral("Error while Searching for Possible Combinations."));
    }
}

void TQOV_Tessaly_ComboSearch_Page::fillList(int Tab, std::vector<int32_t>&& Found, bool NoneLine)
{
    host_.Location("QOV User DBase Combination Search 010007");
    // Found follows the text order the count made: ascending numbers.
    Lines[static_cast<std::size_t>(Tab - 1)]->Set_Rows(std::move(Found), NoneLine);
}

void TQOV_Tessaly_ComboSearch_Page::SearchTab(int Tab)
{
    host_.Location("QOV User DBase Combination Search 010005");
    const std::size_t t = static_cast<std::size_t>(Tab - 1);
    ProgressBar1->setValue(0);
    jobs_[t].Cancel();
    Lines[t]->Set_Result(nullptr);
    // Combo item i is size i + 2, so item 0 searches pairs.
    size_[t] = ComboBox[t]->currentIndex() + 2;
    limits_[t] = {};
    try {
        // A new search keeps counts from 2 and lists at 2, not by range.
        startCount(Tab, 2, false, 0, 0);
    } catch (...) {
        host_.Report_Error(QStringLiteral("Error while Searching for Possible Combinations."));
    }
}

void TQOV_Tessaly_ComboSearch_Page::RelistRange(int32_t Low, int32_t High, int Tab)
{
    host_.Location("QOV User DBase Combination Search 010018");
    const std::size_t t = static_cast<std::size_t>(Tab - 1);
    // A re-list waits for the tab's count: its result is not the one shown yet.
    if (jobs_[t].Active())
        return;
    try {
        const qov_finder::FinderResult* shown = Lines[t]->Result();
        std::vector<int32_t> found;
        qov_finder::FinderStatus status =
            shown ? shown->finder.ListInRange(Low, High, found, shown->text_order) : qov_finder::FinderStatus::kOk;
        if (status == qov_finder::FinderStatus::kNeedsFullTable) {
            // Counts below 2 need the combinations of single entries as well;
            // that plan needs no pairs of entries, so it is quick to judge.
            qov_finder::SearchOptions options;
            options.keep_from = 1;
            options.memory_limit = Memory_Limit;
            options.listing_bytes = qov_finder::kListingBytes;
            // shown is not null here, since only its finder can return kNeedsFullTable.
            if (!refusedMemory(shown->finder.Estimate(size_[t], options))) {
                startCount(Tab, 1, true, Low, High);
                return;
            }
            // A refused count leaves the list empty.
            status = qov_finder::FinderStatus::kMemoryLimit;
        }
        if (status != qov_finder::FinderStatus::kOk)
            found.clear();
        fillList(Tab, std::move(found), false);
    } catch (...) {
        host_.Report_Error(QStringLiteral("Error while setting up Searching within Range Limits."));
    }
    // Covers the path that listed at once, where no count ran.
    ProgressBar1->setValue(0);
}

void TQOV_Tessaly_ComboSearch_Page::UpdateRangeFrames()
{
    host_.Location("QOV User DBase Combination Search 010019");
    try {
        const TQOV_Lotto_Misc* lotto = host_.Lotto();
        for (int tab = 1; tab <= 2; ++tab) {
            const std::size_t t = static_cast<std::size_t>(tab - 1);
            if (!used_[t])
                continue;
            // The frame's Found figure is the count of rows the list now holds.
            const int found = Lines[t]->Listed();
            const int32_t set = setOf(tab);
            QString possible;
            if (lotto && lotto->User_Number_Sets.InRange(set)) {
                host_.Location("QOV UDBase Combination Range Limits 010001");
                // The set's own numbers, whatever it starts at.
                if (const auto c = qov_numbers::NumbersOf(lotto->User_Number_Sets[set]).Combinations(size_[t]))
                    possible = qov_text::Grouped_Digits(qov_text::FromLatin1(qov_finder::FormatCount(*c, "")));
            }
            // The value passed is always 2, held between the count's limits by SetupRangeFrame; a
            // combo index of -1 keeps Re-List disabled.
            Frame_Sensitivity[t]->SetupRangeFrame(found, limits_[t].maximum, tab, size_[t], ComboBox[t]->currentIndex(),
                                                  2, limits_[t].minimum, possible);
        }
        qov_platform::Paint_Pending();
    } catch (...) {
        host_.Report_Error(QStringLiteral("Error while setting up Range Limits page info."));
    }
}

void TQOV_Tessaly_ComboSearch_Page::RefreshSearch()
{
    host_.Location("QOV User DBase Combination Search 010016");
    if (host_.Closing())
        return;
    // Each search starts on a copy of the entries and the edit goes on; a
    // search still running on the old entries is dropped first.
    bool searched = false;
    for (int tab = 1; tab <= 2; ++tab) {
        // Only tabs that show and have a size chosen are searched again; the frames are updated
        // once after both.
        if (used_[static_cast<std::size_t>(tab - 1)] && ComboBox[static_cast<std::size_t>(tab - 1)]->currentIndex() >= 0) {
            SearchTab(tab);
            searched = true;
        }
    }
    if (searched)
        UpdateRangeFrames();
}

void TQOV_Tessaly_ComboSearch_Page::ShowEntriesWithCombination(int Tab)
{
    host_.Location("QOV User DBase Combination Search 010013");
    try {
        qov_platform::Paint_Pending();
        const std::size_t t = static_cast<std::size_t>(Tab - 1);
        const QModelIndex current = ListBox[t]->currentIndex();
        const std::optional<qov_finder::FoundCombination> combination =
            current.isValid() ? Lines[t]->Combination(current.row()) : std::nullopt;
        // The shown list always counts the entries as they are: every change empties it first.
        if (!combination || jobs_[t].Active())
            return;
        ProgressBar1->setValue(0);
        host_.Location("QOV User DBase Combination Search 010014");
        // DrawsHolding returns draw positions, which equal entry positions since startCount added
        // one draw per entry.
        host_.Select_Entries(Lines[t]->Result()->finder.DrawsHolding(*combination));
        ProgressBar1->setValue(0);
    } catch (...) {
        host_.Report_Error(QStringLiteral("Error while displaying Statistics."));
    }
}

} // namespace qov_analysis
