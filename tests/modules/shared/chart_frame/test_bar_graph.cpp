// The bar graph on its own, shown offscreen: what its title, its hints, the
// values on its bars and its axis show a user, and that it keeps one chart.
#include "modules/shared/chart_frame/bar_graph.h"
#include "tests/support/qt_test_environment.h"
#include "tests/support/test_waits.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QHelpEvent>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>

#include <set>

// Qt's object hooks (exported for debugging tools): every QObject made and
// destroyed is told to them.
extern quintptr Q_CORE_EXPORT qtHookData[];

namespace {

// Names the Qt environment that this executable's chart tests share. kEnvironment registers it
// while namespace-scope objects are initialized, before any test runs.
qov_test::QtTestOptions options()
{
    qov_test::QtTestOptions o;
    o.Name = "chart_frame_tests";
    return o;
}
const auto* const kEnvironment = qov_test::AddQtTestEnvironment(options());

// Slots of Qt's hook table that receive a callback for each QObject constructed and for each one
// destroyed.
constexpr int kAddQObjectHook = 3, kRemoveQObjectHook = 4;
// The hooks are plain functions, so they reach the live census's set through this pointer.
std::set<QObject*>* g_alive = nullptr;

// Called from QObject's constructor, before any derived part exists, so the object can't yet be
// told apart as a QChart here.
void added(QObject* o)
{
    g_alive->insert(o);
}
void removed(QObject* o)
{
    g_alive->erase(o);
}

// Counts the charts made and not destroyed while it lives.
class Chart_Census {
public:
    // Installs both hooks for the census's lifetime. Since they share one global pointer, only one
    // census can be live at a time.
    Chart_Census()
    {
        g_alive = &alive_;
        qtHookData[kAddQObjectHook] = reinterpret_cast<quintptr>(&added);
        qtHookData[kRemoveQObjectHook] = reinterpret_cast<quintptr>(&removed);
    }
    // Removes the hooks before the set is destroyed, so objects made or destroyed later don't
    // reach a dead set.
    ~Chart_Census()
    {
        qtHookData[kAddQObjectHook] = 0;
        qtHookData[kRemoveQObjectHook] = 0;
        g_alive = nullptr;
    }
    // The cast runs at count time, when each object is fully built, which is why the hooks store
    // plain QObjects.
    int Charts() const
    {
        int n = 0;
        for (QObject* o : alive_)
            n += qobject_cast<QChart*>(o) != nullptr;
        return n;
    }

private:
    std::set<QObject*> alive_;
};

// Bar i has number i + 1, value firstValue - i and label "i + 1": numberedBars(3, 20) gives 1 with
// 20, 2 with 19 and 3 with 18.
std::vector<TQOV_Bar_Graph::Bar> numberedBars(int count, int firstValue)
{
    std::vector<TQOV_Bar_Graph::Bar> bars;
    for (int i = 0; i < count; ++i)
        bars.push_back({i + 1, static_cast<double>(firstValue - i), QString::number(i + 1)});
    return bars;
}

QBarSet* barSet(TQOV_Bar_Graph& graph)
{
    return static_cast<QBarSeries*>(graph.chart()->series().front())->barSets().front();
}

struct Shown_Text {
    QString Text;
    QRectF Box; // in the scene
};

// The texts of the chart as they are drawn.
std::vector<Shown_Text> shownTexts(TQOV_Bar_Graph& graph)
{
    // Gathers both kinds of text item. Hidden items and empty texts are skipped so only what is
    // drawn counts, and each box is in scene coordinates.
    std::vector<Shown_Text> texts;
    for (QGraphicsItem* item : graph.scene()->items()) {
        if (!item->isVisible())
            continue;
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && !text->toPlainText().isEmpty())
            texts.push_back({text->toPlainText(), text->sceneBoundingRect()});
        if (auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item); text && !text->text().isEmpty())
            texts.push_back({text->text(), text->sceneBoundingRect()});
    }
    return texts;
}

// Qt's tool tip is a top-level label named qtooltip_label. A hidden one is treated as no tip at
// all.
QLabel* tipLabel()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible())
            return qobject_cast<QLabel*>(w);
    }
    return nullptr;
}

// The lines a label shows, as its text format makes them.
QString shownLines(const QLabel* label)
{
    // Renders the text the way the label would: rich text is parsed so its tags vanish, plain text
    // is kept as it is, and line separators from breaks become newlines.
    QTextDocument doc;
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (rich)
        doc.setHtml(label->text());
    else
        doc.setPlainText(label->text());
    QString text = doc.toPlainText();
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

class BarGraph : public ::testing::Test {
protected:
    // A fixed size and a real exposure give the chart a layout before any test reads it.
    void SetUp() override
    {
        graph_ = std::make_unique<TQOV_Bar_Graph>();
        graph_->resize(600, 220);
        graph_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(graph_.get(), qov_test::kWaitMs));
    }
    void TearDown() override
    {
        // Hides any tip this test left, so tipLabel finds none in the next test.
        QToolTip::hideText();
        graph_.reset();
    }
    // The chart lays itself out from posted events: a few passes of them, however long each takes.
    static void settle()
    {
        for (int pass = 0; pass < 5; ++pass) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    std::unique_ptr<TQOV_Bar_Graph> graph_;
};

} // namespace

TEST(BarGraphChart, EveryChartMadeIsGoneWithItsGraph)
{
    Chart_Census census;
    auto graph = std::make_unique<TQOV_Bar_Graph>();
    // QPointer turns null when the chart is destroyed, which the check after the reset relies on.
    QPointer<QChart> chart = graph->chart();
    EXPECT_EQ(census.Charts(), 1) << "the view made no chart of its own beside the graph's";
    graph.reset();
    EXPECT_TRUE(chart.isNull());
    EXPECT_EQ(census.Charts(), 0) << "no chart outlives its graph";
}

TEST_F(BarGraph, TheTitleShowsTheTextAsGiven)
{
    // Quotes, a tag and an ampersand must be drawn literally. The trimmed form is also accepted,
    // since the drawn title may lose its trailing space.
    const QString title = QStringLiteral("Main \"N\" <i>x</i> & Co - Not Organized ");
    graph_->Set_Title(title);
    settle();
    EXPECT_EQ(graph_->Title(), title);
    QStringList shown;
    for (const Shown_Text& text : shownTexts(*graph_))
        shown << text.Text;
    EXPECT_TRUE(shown.contains(title.trimmed()) || shown.contains(title)) << shown.join('|').toStdString();
}

TEST_F(BarGraph, AHintKeepsItsLinesAndTagsAndStaysWhileTheMouseRests)
{
    graph_->Set_Bars(numberedBars(10, 20));
    graph_->Set_Hint_Source([](int bar) {
        // The \r separates the hint's lines. bar + 1 is padded to two digits with '0', so bar 1
        // gives 02.
        return QStringLiteral("Main <i>x</i>: %1\rTotal Times Drawn: 7 Times ").arg(bar + 1, 2, 10, QLatin1Char('0'));
    });
    settle();
    const QPoint at = graph_->Bar_Point(1);
    QTest::mouseMove(graph_->viewport(), at);
    // Moving the mouse and emitting the set's hovered signal stand in for a real hover on bar 1.
    emit barSet(*graph_)->hovered(true, 1);
    QLabel* tip = tipLabel();
    ASSERT_NE(tip, nullptr) << "the hint shows";
    // The label shows the tag as text and the \r as a line break. Hint_Text keeps the trailing
    // space and uses \n for the break.
    EXPECT_EQ(shownLines(tip).trimmed().toStdString(), "Main <i>x</i>: 02\nTotal Times Drawn: 7 Times");
    EXPECT_EQ(graph_->Hint_Text().toStdString(), "Main <i>x</i>: 02\nTotal Times Drawn: 7 Times ");

    // What Qt sends once the mouse rests on the bar.
    QHelpEvent rest(QEvent::ToolTip, at, graph_->viewport()->mapToGlobal(at));
    QApplication::sendEvent(graph_->viewport(), &rest);
    // Waits long enough for anything the tool tip event does, such as hiding or replacing the tip,
    // to have happened.
    QTest::qWait(600);
    tip = tipLabel();
    ASSERT_NE(tip, nullptr) << "the hint stays while the mouse rests";
    EXPECT_EQ(shownLines(tip).trimmed().toStdString(), "Main <i>x</i>: 02\nTotal Times Drawn: 7 Times");

    QEvent leave(QEvent::Leave);
    // A Leave on the viewport clears the hint text at once, and the tip within the wait.
    QApplication::sendEvent(graph_->viewport(), &leave);
    EXPECT_TRUE(graph_->Hint_Text().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([] { return tipLabel() == nullptr; }, qov_test::kWaitMs))
        << "and goes when the mouse leaves";
}

// Qt narrows a short tool tip to look compact, which wrapped a hint's longer
// line in two ("...6" / "Times"): every line of a hint stays one line.
TEST_F(BarGraph, EachLineOfAHintIsShownOnOneLine)
{
    graph_->Set_Bars(numberedBars(10, 20));
    const QString second = QStringLiteral("Total Times Drawn: 1,234 Times in the draws from 1 January 1990 to 6 Times");
    graph_->Set_Hint_Source([&](int) { return QStringLiteral("Main: 02\r") + second; });
    settle();
    QTest::mouseMove(graph_->viewport(), graph_->Bar_Point(1));
    emit barSet(*graph_)->hovered(true, 1);
    QLabel* tip = tipLabel();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(shownLines(tip).trimmed(), QStringLiteral("Main: 02\n") + second);

    // The lines the label lays its text out in, at its own width.
    QTextDocument doc;
    // Lays out the label's text in its font with no document margin, at the label's content width
    // minus its margin on both sides. It then counts the layout lines over all blocks: 2 means
    // neither line wrapped.
    doc.setDefaultFont(tip->font());
    doc.setDocumentMargin(0);
    doc.setHtml(tip->text());
    doc.setTextWidth(tip->contentsRect().width() - 2 * tip->margin());
    doc.size(); // laid out
    int lines = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        lines += block.layout()->lineCount();
    EXPECT_EQ(lines, 2) << tip->text().toStdString();
}

TEST_F(BarGraph, ValuesOnManyBarsStandApart)
{
    // The values run from 406 down to 358. The filter keeps those, which the axis numbers 1 to 49
    // can't match.
    graph_->Set_Bars(numberedBars(49, 406));
    graph_->Set_Values_Visible(true);
    settle();
    std::vector<QRectF> values;
    for (const Shown_Text& text : shownTexts(*graph_)) {
        bool number = false;
        const int v = text.Text.toInt(&number);
        if (number && v >= 406 - 48 && v <= 406)
            values.push_back(text.Box);
    }
    ASSERT_EQ(values.size(), 49u) << "every bar shows its value";
    std::sort(values.begin(), values.end(), [](const QRectF& a, const QRectF& b) { return a.center().x() < b.center().x(); });
    for (std::size_t i = 1; i < values.size(); ++i) {
        // The glyphs of neighbours must not meet (the items carry a margin).
        const QRectF a = values[i - 1].adjusted(2, 2, -2, -2), b = values[i].adjusted(2, 2, -2, -2);
        EXPECT_FALSE(a.intersects(b)) << "values " << i << " and " << i + 1 << " run together " << a.x() << "," << a.y() << " " << a.width() << "x" << a.height() << " / " << b.x();
    }
}

TEST_F(BarGraph, EveryNumberUnderTheBarsShowsAtSmallWidths)
{
    // At each width the first and the last number must be drawn inside the viewport.
    for (int width : {300, 360, 420, 520, 600}) {
        SCOPED_TRACE(width);
        graph_->resize(width, 200);
        graph_->Set_Bars(numberedBars(49, 60));
        settle();
        std::set<QString> labels;
        for (const Shown_Text& text : shownTexts(*graph_)) {
            // A label counts only if its centre maps inside the viewport.
            if (graph_->viewport()->rect().contains(graph_->mapFromScene(text.Box.center())))
                labels.insert(text.Text);
        }
        EXPECT_TRUE(labels.count(QStringLiteral("1"))) << "first";
        EXPECT_TRUE(labels.count(QStringLiteral("49"))) << "last";
    }
}

TEST_F(BarGraph, NumbersThatDoNotFitAreThinnedNeverOverlaid)
{
    struct Case {
        int Bars, Width;
    };
    // 80 bars at several widths force thinning, 49 bars test a narrow and a wide graph, and 10
    // bars at 600 must all fit.
    for (const Case c : {Case{80, 1000}, Case{80, 700}, Case{80, 420}, Case{49, 300}, Case{49, 600}, Case{10, 600}}) {
        SCOPED_TRACE(std::to_string(c.Bars) + " bars at " + std::to_string(c.Width));
        graph_->resize(c.Width, 200);
        graph_->Set_Bars(numberedBars(c.Bars, 60));
        settle();
        // Texts that start at or below the bottom of the plot area are the numbers under the bars.
        const qreal plotBottom = graph_->chart()->plotArea().bottom();
        std::vector<Shown_Text> numbers;
        for (const Shown_Text& text : shownTexts(*graph_)) {
            if (text.Box.top() >= plotBottom)
                numbers.push_back(text);
        }
        std::sort(numbers.begin(), numbers.end(),
                  [](const Shown_Text& a, const Shown_Text& b) { return a.Box.center().x() < b.Box.center().x(); });
        ASSERT_GE(numbers.size(), 2u);
        EXPECT_EQ(numbers.front().Text, QStringLiteral("1"));
        EXPECT_EQ(numbers.back().Text, QString::number(c.Bars)) << "the last number shows";
        // The comparison is strict, so neighbouring numbers may not even touch.
        for (std::size_t i = 1; i < numbers.size(); ++i)
            EXPECT_LT(numbers[i - 1].Box.right(), numbers[i].Box.left())
                << numbers[i - 1].Text.toStdString() << " runs into " << numbers[i].Text.toStdString();
        if (c.Bars == 10)
            EXPECT_EQ(numbers.size(), 10u) << "numbers that fit all show";
        // Thinned evenly: what is left out is the same count between any two shown.
        if (numbers.size() > 3) {
            // The gap between the first two shown numbers sets the step; for example, 1 and 4 give
            // 3. Every later gap must match except the last, which ends at the last number, shown
            // in every case.
            const int step = numbers[1].Text.toInt() - numbers[0].Text.toInt();
            for (std::size_t i = 1; i + 1 < numbers.size(); ++i)
                EXPECT_EQ(numbers[i].Text.toInt() - numbers[i - 1].Text.toInt(), step) << i;
        }
    }
}
