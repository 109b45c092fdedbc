/*
 * Builds the winning-division window: three tabs, one per band of the ranking, each a two-column
 * list of division names and draw totals, above a two-panel status bar. Show_Totals fills every
 * tab from the module's ranges. Refresh_Status asks the main window, through the two callbacks,
 * for its set tab and selected draw, then shows the band text and that draw's division. A
 * double-click on the one selected row emits the range number (1..3) and the row index. The width
 * is fixed once, in the constructor, from the tab row and the caption.
 */
#include "modules/charts/ambrit_divisions.h"

#include "framework/ui/number_text.h"
#include "framework/ui/qt_text.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

TMainFrame_Lotto_Ambrit_WinningTypes::TMainFrame_Lotto_Ambrit_WinningTypes(QWidget* parent) : QWidget(parent)
{
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setColumnCount(2);
    ListView1->setHeaderHidden(true);
    ListView1->setRootIsDecorated(false);
    ListView1->setFrameShape(QFrame::NoFrame);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setMouseTracking(true);
    ListView1->viewport()->setCursor(Qt::PointingHandCursor);
    // The window's width is fixed: the names take what the totals leave.
    ListView1->header()->setStretchLastSection(false);
    ListView1->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    ListView1->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    // The totals column is the wider of a grouped 88888 cell and the width of "00,000" plus 8,
    // capped at 75; the name column stretches over the rest.
    ListView1->header()->resizeSection(1, std::max(qov_text::Cell_Width(*ListView1, qov_text::Grouped_Number(88888)),
                                                   std::min(75, fontMetrics().horizontalAdvance(QStringLiteral("00,000")) + 8)));
    QPalette palette = ListView1->palette();
    // The list's background uses the palette's button colour.
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    ListView1->setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ListView1);
}

void TMainFrame_Lotto_Ambrit_WinningTypes::Show_Rows(const qov_hit_rank::Division_Range* Range)
{
    const int rows = Range ? static_cast<int>(Range->Rows.size()) : 0;
    // Items are rebuilt only when the row count changes; otherwise the same items are reused and
    // only their texts change, so a selected row stays selected. A null Range empties the list.
    if (ListView1->topLevelItemCount() != rows) {
        ListView1->clear();
        for (int i = 0; i < rows; ++i) {
            auto* item = new QTreeWidgetItem(ListView1);
            // Set only when an item is created, because reused items keep it.
            item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    // Range is dereferenced only when rows > 0, and that needs a non-null Range.
    for (int i = 0; i < rows; ++i) {
        const qov_hit_rank::Winning_Division_Hits_Framework& row = Range->Rows[static_cast<std::size_t>(i)];
        QTreeWidgetItem* item = ListView1->topLevelItem(i);
        item->setText(0, qov_text::FromLatin1(row.Name));
        item->setText(1, qov_text::Grouped_Number(row.Count));
    }
}

TQOV_Lotto_Ambrit_WinningTypes_Page::TQOV_Lotto_Ambrit_WinningTypes_Page(
    const qov_hit_rank::Division_Ranges& Ranges)
    : ranges_(Ranges)
{
    setObjectName(QStringLiteral("TQOV_Lotto_Ambrit_WinningTypes_Page"));
    setWindowTitle(QStringLiteral("Winning Divisions  (Quarvel)"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The small font the fixed width was laid out for.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    setMinimumHeight(330);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    const char* const captions[] = {"Top Range", "Middle Range", "Bottom Range"};
    for (int i = 0; i < 3; ++i) {
        Frames[i] = new TMainFrame_Lotto_Ambrit_WinningTypes(PageControl1);
        Frames[i]->setObjectName(QStringLiteral("Frame_Lotto_Ambrit_WinningTypes%1").arg(i + 1));
        PageControl1->addTab(Frames[i], QString::fromLatin1(captions[i]));
        // i is captured by value, so each list reports its own tab.
        connect(Frames[i]->ListView1, &QTreeWidget::itemDoubleClicked, this,
                [this, i](QTreeWidgetItem*, int) { doubleClicked(i); });
    }
    // A new tab is a new band, so both status panels are refreshed.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int) { Refresh_Status(); });

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    Panel0 = new QLabel(QStringLiteral("(00 - 00)"), StatusBar1);
    Panel0->setObjectName(QStringLiteral("Panel0"));
    Panel0->setAlignment(Qt::AlignCenter);
    Panel0->setMinimumWidth(50);
    Panel1 = new QLabel(StatusBar1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setTextFormat(Qt::PlainText);
    Panel1->setMinimumWidth(50);
    StatusBar1->addWidget(Panel0);
    StatusBar1->addWidget(Panel1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(StatusBar1);

    // Fixed, but never so narrow that a tab or the caption is cut.
    const QTabBar* bar = PageControl1->findChild<QTabBar*>();
    const int frame = PageControl1->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, PageControl1);
    // The tab bar's hint plus the frame on both sides and 4 spare pixels; 0 when no tab bar is
    // found, leaving the other bounds to decide.
    const int tabs = bar ? bar->sizeHint().width() + 2 * frame + 4 : 0;
    // The window manager's title bar: its font is the desktop's, beside an icon and three buttons.
    const int title = QFontMetrics(QApplication::font()).horizontalAdvance(windowTitle()) +
                      4 * style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    setFixedWidth(std::max({236, tabs, title}));
}

int TQOV_Lotto_Ambrit_WinningTypes_Page::Active_Range() const
{
    // currentIndex runs 0..2; ranges are numbered 1..3.
    return PageControl1->currentIndex() + 1;
}

void TQOV_Lotto_Ambrit_WinningTypes_Page::Show_Totals()
{
    // i + 1 because ranges are numbered from 1.
    for (int i = 0; i < 3; ++i)
        Frames[i]->Show_Rows(ranges_.Range(i + 1));
}

void TQOV_Lotto_Ambrit_WinningTypes_Page::Refresh_Status()
{
    // With no callbacks set, tab 0 and draw -1 (none) are used.
    const int tab = Main_Tab ? Main_Tab() : 0;
    const int range = Active_Range();
    Panel0->setText(QString::fromLatin1(ranges_.Band_Text(range, tab).c_str()));
    const int32_t draw = Selected_Draw ? Selected_Draw(tab) : -1;
    const int32_t division = ranges_.Division_Of_Draw(range, draw);
    const qov_hit_rank::Division_Range* r = ranges_.Range(range);
    // The name is shown only when the division indexes a row of this range; a negative or
    // too-large value clears the panel.
    if (r && division >= 0 && division < static_cast<int32_t>(r->Rows.size()))
        Panel1->setText(qov_text::FromLatin1(r->Rows[static_cast<std::size_t>(division)].Name));
    else
        Panel1->clear();
}

void TQOV_Lotto_Ambrit_WinningTypes_Page::doubleClicked(int Frame)
{
    QTreeWidget* list = Frames[Frame]->ListView1;
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    // Exactly one selected row is needed; with none, nothing is emitted.
    if (selected.size() != 1)
        return;
    // Frame + 1 turns the tab index into the range number; the row index matches Range->Rows, the
    // order Show_Rows filled them in.
    emit Division_Chosen(Frame + 1, list->indexOfTopLevelItem(selected.front()));
}
