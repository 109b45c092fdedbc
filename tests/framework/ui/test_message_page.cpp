/*
 * Tests a message page opened through ShowPage by driving it from timers while its modal loop
 * runs. A polling timer waits until the page is visible and the active modal widget, records its
 * title, label, geometry, visible buttons, window flags and a picture into a Seen record, then
 * lets the test answer it by clicking, closing or pressing Escape. A guard timer ends the page
 * with -1000 after qov_test::kWaitMs, so a page that never shows or is never answered fails
 * instead of blocking. Tests compare the record with fixed figures: 13-pixel margins, a 32-pixel
 * icon, 75 by 25 buttons 80 apart. One page per test is reused across calls, so later calls can be
 * checked for leftovers of earlier ones.
 */
#include "framework/ui/message_page.h"
#include "tests/support/qt_test_environment.h"
#include "tests/support/test_waits.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One QApplication for the whole test program.
qov_test::QtTestOptions options()
{
    qov_test::QtTestOptions o;
    o.Name = "framework_ui";
    return o;
}

// Registering at static initialization lets gtest set up the Qt application before any test runs;
// the variable exists only so the call is made.
[[maybe_unused]] ::testing::Environment* const qtEnvironment = qov_test::AddQtTestEnvironment(options());

// What the page showed while it was open.
struct Seen {
    // Stays false unless the poll found the page visible and modal; tests assert it first because
    // every other field is otherwise left at its default.
    bool shown = false;
    QString title;
    QString labelText;
    QRect outer;      // frame geometry: the page's outer size
    QRect client;     // client geometry
    QRect label;      // in client coordinates
    QRect strip;      // in client coordinates
    // Only visible buttons are recorded, in the order findChildren returns them, and the two lists
    // stay index-aligned.
    QList<QRect> buttonRects; // in strip coordinates
    QStringList buttonTexts;
    Qt::WindowFlags flags;
    QImage picture;
};

// Opens the page with ShowPage and lets `act` look at it and answer it as a
// user would. A page that never shows, or is never answered, is closed after
// a generous wait so the test fails instead of hanging.
int showPage(TQOV_Message_Page& page, Seen& seen, const QString& msg, const QString& caption, int icon,
             const QList<int>& results, const QStringList& buttons,
             const std::function<void(TQOV_Message_Page&)>& act)
{
    bool acted = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Waiting for the page to be the active modal widget means ShowPage has finished its
        // layout and entered its loop, so the geometry read below is final.
        if (acted || !page.isVisible() || QApplication::activeModalWidget() != &page)
            return;
        // Set before stopping and before act runs, so the recording and the answer happen once per
        // showPage call.
        acted = true;
        poll.stop();
        seen.shown = true;
        seen.title = page.windowTitle();
        seen.labelText = page.Label1->text();
        seen.outer = page.frameGeometry();
        seen.client = page.geometry();
        seen.label = page.Label1->geometry();
        seen.strip = page.Panel1->geometry();
        for (QPushButton* b : page.Panel1->findChildren<QPushButton*>()) {
            if (!b->isVisible())
                continue;
            seen.buttonRects.append(b->geometry());
            seen.buttonTexts.append(b->text());
        }
        seen.flags = page.windowFlags();
        // grab renders the page into a pixmap in device pixels; iconArea scales its rectangle by
        // the same ratio.
        seen.picture = page.grab().toImage();
        // Runs inside the page's modal loop, so a click or close here is what makes ShowPage
        // return.
        act(page);
    });
    bool timedOut = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        timedOut = true;
        // -1000 ends the modal loop with a result no test expects, and timedOut turns the hang
        // into a reported failure.
        page.done(-1000);
    });
    poll.start();
    // Both timers are started before ShowPage because ShowPage blocks until the page closes; their
    // timeouts fire from within its event loop.
    guard.start(qov_test::kWaitMs);
    const int result = page.ShowPage(msg, caption, icon, results, buttons);
    EXPECT_FALSE(timedOut) << "the page was not answered";
    return result;
}

// A button with matching text but hidden is passed over; nullptr when no visible button matches.
QPushButton* buttonNamed(TQOV_Message_Page& page, const QString& text)
{
    for (QPushButton* b : page.Panel1->findChildren<QPushButton*>())
        if (b->text() == text && b->isVisible())
            return b;
    return nullptr;
}

std::function<void(TQOV_Message_Page&)> press(const QString& text)
{
    return [text](TQOV_Message_Page& page) {
        QPushButton* b = buttonNamed(page, text);
        // An ASSERT inside the lambda returns only from the lambda, leaving the page unanswered
        // until the guard timer closes it.
        ASSERT_NE(b, nullptr) << text.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    };
}

int expectedHeight(const Seen& s)
{
    // 26 is the strip's height; the label plus its top margin counts only when taller than the
    // 32-pixel icon plus margin. A 15-pixel label gives 26+55+max(28,45)=126; a 60-pixel label
    // gives 26+55+73=154.
    return 26 + 55 + std::max(s.label.height() + 13, 13 + 32);
}

class MessagePage : public ::testing::Test {
protected:
    // Each test gets a fresh page, but within a test every showPage call reuses it.
    TQOV_Message_Page page;
};

TEST_F(MessagePage, OneButtonWithoutIconStandsCentredUnderTheText)
{
    Seen s;
    const int r = showPage(page, s, "Saved.", "HTML Information", 4, {1}, {"&OK"}, press("&OK"));
    ASSERT_TRUE(s.shown);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(s.title, "HTML Information");
    // Kind 4 draws no icon, so the label starts at 25 instead of 64.
    EXPECT_EQ(s.label.topLeft(), QPoint(25, 13));
    ASSERT_EQ(s.buttonRects.size(), 1);
    EXPECT_EQ(s.buttonRects[0], QRect(0, 0, 75, 25));
    EXPECT_EQ(s.strip.size(), QSize(75, 26));
    const int w = s.label.width() + 25 + 32;
    // Width is label plus 25 plus 32 unless that does not exceed one button; then it is 75+37=112.
    // A 40-pixel label gives 97.
    EXPECT_EQ(s.outer.width(), w > 75 ? w : 75 + 37);
    EXPECT_EQ(s.outer.height(), expectedHeight(s));
    // Integer halves: a 75-wide strip sits 37 pixels left of the client centre.
    EXPECT_EQ(s.strip.x(), s.client.width() / 2 - 75 / 2);
    EXPECT_EQ(s.strip.y(), s.client.height() - 26 - 13);
}

TEST_F(MessagePage, ShortMessageWithThreeButtonsIsStripPlusHalfAButtonWide)
{
    Seen s;
    const int r = showPage(page, s, "Save?", "Confirm Save", 3, {6, 7, 2}, {"&Yes", "&No", "&Cancel"},
                           press("&Yes"));
    ASSERT_TRUE(s.shown);
    EXPECT_EQ(r, 6);
    EXPECT_EQ(s.label.topLeft(), QPoint(64, 13));
    // The premise is checked so that the strip, not the text, sets the width: 235 is three buttons
    // and two 5-pixel gaps, and 272 adds 37, half a button.
    ASSERT_LT(s.label.width() + 64 + 32, 235) << "the message must be shorter than the strip";
    EXPECT_EQ(s.outer.width(), 272);
    EXPECT_EQ(s.strip.size(), QSize(235, 26));
    EXPECT_EQ(s.buttonTexts, QStringList({"&Yes", "&No", "&Cancel"}));
    EXPECT_EQ(s.buttonRects, QList<QRect>({QRect(0, 0, 75, 25), QRect(80, 0, 75, 25), QRect(160, 0, 75, 25)}));
    EXPECT_EQ(s.strip.x(), s.client.width() / 2 - 235 / 2);
    EXPECT_EQ(s.strip.y(), s.client.height() - 26 - 13);
    EXPECT_EQ(s.outer.height(), expectedHeight(s));
}

TEST_F(MessagePage, LongMessageSetsTheWidth)
{
    Seen s;
    const QString msg = "The database file could not be read completely; the list stays as it was before.";
    showPage(page, s, msg, "Error", 1, {1}, {"&OK"}, press("&OK"));
    ASSERT_TRUE(s.shown);
    ASSERT_GT(s.label.width(), 200);
    // With an icon, a long message sets the width as label plus 64 plus 32.
    EXPECT_EQ(s.outer.width(), s.label.width() + 64 + 32);
    EXPECT_EQ(s.labelText, msg);
}

TEST_F(MessagePage, CarriageReturnBreaksTheLine)
{
    Seen three, four;
    showPage(page, three, "one\rtwo\rthree", "Error", 1, {1}, {"&OK"}, press("&OK"));
    showPage(page, four, "one\rtwo\rthree\rfour", "Error", 1, {1}, {"&OK"}, press("&OK"));
    ASSERT_TRUE(three.shown && four.shown);
    // Carriage returns reach the label as newlines.
    EXPECT_EQ(four.labelText, "one\ntwo\nthree\nfour");
    const int line = page.Label1->fontMetrics().lineSpacing();
    EXPECT_EQ(four.label.height() - three.label.height(), line);
    // Both texts must be taller than the icon, otherwise the icon would set the height and the
    // one-line difference would not show in the outer height.
    ASSERT_GT(three.label.height() + 13, 45) << "three lines are taller than the icon";
    EXPECT_EQ(four.outer.height() - three.outer.height(), line);
    EXPECT_EQ(four.outer.height(), expectedHeight(four));
    // The width follows the longest line, not the whole text.
    EXPECT_LT(four.label.width(), page.Label1->fontMetrics().horizontalAdvance("one two three four"));
}

TEST_F(MessagePage, PressedButtonGivesItsResult)
{
    Seen s;
    EXPECT_EQ(showPage(page, s, "Your Database have not been saved, Save it Now?", "Confirm Save", 3, {6, 7, 2},
                       {"&Yes", "&No", "&Cancel"}, press("&No")),
              7);
}

TEST_F(MessagePage, ClosedWithoutAButtonGivesCancel)
{
    Seen closed, escaped;
    // Closing or Escape gives 2 even though 2 is not among the given results {6, 7}.
    EXPECT_EQ(showPage(page, closed, "Question", "Confirm", 3, {6, 7}, {"&Yes", "&No"},
                       [](TQOV_Message_Page& p) { p.close(); }),
              2);
    EXPECT_EQ(showPage(page, escaped, "Question", "Confirm", 3, {6, 7}, {"&Yes", "&No"},
                       [](TQOV_Message_Page& p) { QTest::keyClick(&p, Qt::Key_Escape); }),
              2);
}

TEST_F(MessagePage, EachCallShowsOnlyItsOwnButtons)
{
    Seen first, second;
    QPointer<QPushButton> old;
    showPage(page, first, "First", "One", 2, {6, 7, 2}, {"&Yes", "&No", "&Cancel"}, [&](TQOV_Message_Page& p) {
        old = buttonNamed(p, "&Yes");
        QTest::mouseClick(old, Qt::LeftButton);
    });
    // QPointer turns null when the button is destroyed, so this proves the first call's buttons
    // are deleted once the page closes.
    EXPECT_TRUE(old.isNull()) << "the buttons of a closed page are destroyed";
    const int r = showPage(page, second, "Second", "Two", 2, {1}, {"&OK"}, press("&OK"));
    EXPECT_EQ(r, 1);
    EXPECT_EQ(second.buttonTexts, QStringList({"&OK"}));
    EXPECT_EQ(second.title, "Two");
    // After the second call returns, its own button is gone as well.
    EXPECT_TRUE(page.Panel1->findChildren<QPushButton*>().isEmpty());
}

TEST_F(MessagePage, HasNoBorderIconsAndOpensCentred)
{
    Seen s;
    showPage(page, s, "Centred", "Error", 1, {1}, {"&OK"}, press("&OK"));
    ASSERT_TRUE(s.shown);
    EXPECT_FALSE(s.flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(s.flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(s.flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(s.flags & Qt::WindowContextHelpButtonHint);
    EXPECT_TRUE(s.flags & Qt::CustomizeWindowHint);
    const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
    // One pixel of slack allows for integer halving when centring.
    EXPECT_LE(std::abs(s.outer.center().x() - desk.center().x()), 1);
    EXPECT_LE(std::abs(s.outer.center().y() - desk.center().y()), 1);
}

// However long or tall the text, the box lies on the screen's work area, the
// whole text in it: a line too wide is broken (at blanks where it has any),
// a text too tall scrolls.
TEST_F(MessagePage, EveryTextFitsTheScreen)
{
    const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
    QStringList names;
    // Two thousand names joined into one line with blanks, so it can be broken at blanks.
    for (int i = 0; i < 2000; ++i)
        names << QStringLiteral("Databases/entry-%1.qvx (a link)").arg(i);
    QStringList rows;
    for (int i = 0; i < 3000; ++i)
        rows << QStringLiteral("Row %1").arg(i);
    // 1500 characters with no blank, so it can only be broken inside the word.
    const QString path = QStringLiteral("/") + QString(1500, QLatin1Char('p'));
    struct Case {
        const char* Name;
        QString Msg;
        QString Joined; // the label's text with its breaks taken out
        bool Scrolls;
    };
    const Case cases[] = {
        {"one long line", "No entry of the archive could be unpacked: " + names.join(", "), {}, true},
        {"one word wider than the screen", path, {}, false},
        {"many lines", rows.join("\r"), {}, true},
    };
    for (const Case& test : cases) {
        Seen s;
        QScrollArea* scroll = nullptr;
        int barMaximum = 0;
        showPage(page, s, test.Msg, "Error", 1, {1}, {"&OK"}, [&](TQOV_Message_Page& p) {
            scroll = p.findChild<QScrollArea*>("ScrollBox1");
            if (scroll && scroll->isVisible())
                barMaximum = scroll->verticalScrollBar()->maximum();
            press("&OK")(p);
        });
        ASSERT_TRUE(s.shown) << test.Name;
        EXPECT_TRUE(desk.contains(s.outer)) << test.Name << ": " << s.outer.x() << "," << s.outer.y() << " "
                                            << s.outer.width() << "x" << s.outer.height();
        QString shown = s.labelText;
        // Each case undoes the breaks its own way: the path had none to replace, the rows had
        // their carriage returns turned into newlines, and the long line had blanks turned into
        // newlines.
        if (QString(test.Name) == "one word wider than the screen")
            EXPECT_EQ(shown.remove('\n'), test.Msg) << test.Name;
        else if (QString(test.Name) == "many lines")
            EXPECT_EQ(shown, QString(test.Msg).replace('\r', '\n')) << test.Name;
        else
            EXPECT_EQ(shown.replace('\n', ' '), test.Msg) << test.Name;
        // More than ten breaks in every case shows the text was wrapped or kept its lines rather
        // than shown as one line.
        EXPECT_GT(s.labelText.count('\n'), 10) << test.Name << ": the text is broken into lines";
        if (test.Scrolls)
            ASSERT_NE(scroll, nullptr) << test.Name;
        // A positive scroll bar maximum is read only when the scroll box was visible, so it is
        // true exactly when the text overflowed and scrolls.
        EXPECT_EQ(barMaximum > 0, test.Scrolls) << test.Name;
        if (!test.Scrolls) {
            // The text stands whole inside the box.
            EXPECT_LE(s.label.right(), s.client.width()) << test.Name;
            EXPECT_LE(s.label.bottom(), s.strip.top()) << test.Name;
        } else {
            EXPECT_LE(scroll->geometry().right(), s.client.width()) << test.Name;
            EXPECT_LE(scroll->geometry().bottom(), s.strip.top()) << test.Name;
        }
        // The buttons stay inside the box.
        EXPECT_LE(s.strip.bottom(), s.client.height()) << test.Name;
        EXPECT_GE(s.strip.left(), 0) << test.Name;
    }

    // A short text afterwards is laid out as before, without the scroll box.
    Seen s;
    showPage(page, s, "Saved.", "HTML Information", 4, {1}, {"&OK"}, press("&OK"));
    ASSERT_TRUE(s.shown);
    EXPECT_EQ(s.label.topLeft(), QPoint(25, 13));
    EXPECT_EQ(s.labelText, "Saved.");
    EXPECT_EQ(s.outer.height(), expectedHeight(s));
    // The earlier cases created ScrollBox1; a short text must hide it and give the label back to
    // the page itself.
    EXPECT_FALSE(page.findChild<QScrollArea*>("ScrollBox1")->isVisible());
    EXPECT_EQ(page.Label1->parentWidget(), &page);
}

// The icon area of the page's picture (in device pixels).
QImage iconArea(const Seen& s)
{
    const qreal dpr = s.picture.devicePixelRatio();
    // The icon sits at 16,13 in logical pixels, 32 square, scaled by the picture's device pixel
    // ratio.
    return s.picture.copy(QRect(QPoint(16, 13) * dpr, QSize(32, 32) * dpr));
}

bool uniform(const QImage& img)
{
    // Every pixel is compared with the top-left one; any difference means something was painted.
    const QRgb first = img.pixel(0, 0);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != first)
                return false;
    return true;
}

TEST_F(MessagePage, IconKindsShowTheirSymbols)
{
    // Eight slots so kind 7 can be stored by index; slots 5 and 6 stay null images.
    QImage areas[8];
    for (int kind : {0, 1, 2, 3, 4, 7}) {
        Seen s;
        // An empty message keeps the text out of the picture, so only the icon area varies between
        // kinds.
        showPage(page, s, "", "Icon", kind, {1}, {"&OK"}, press("&OK"));
        ASSERT_TRUE(s.shown) << kind;
        areas[kind] = iconArea(s);
    }
    EXPECT_TRUE(uniform(areas[4])) << "kind 4 paints no icon";
    for (int kind : {0, 1, 2, 3})
        EXPECT_FALSE(uniform(areas[kind])) << "kind " << kind << " paints an icon";
    EXPECT_NE(areas[1], areas[2]);
    EXPECT_NE(areas[2], areas[3]);
    EXPECT_NE(areas[1], areas[0]);
    EXPECT_EQ(areas[7], areas[0]) << "kinds above 4 show the same image as kind 0";
}

} // namespace
