// Files dropped from the desktop on a module window.
#include "platform/qov_dropfiles.h"
#include "platform/qov_window.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QUrl>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace qov_platform;

namespace {

// One WM_DROPFILES message as the hook saw it: the count, each name from DroppedFileName (nullopt
// when it is not handed out) and the full length DragQueryFile reports for a null buffer.
struct Drop {
    MessageRecord Record;
    uint32_t Count = 0;
    std::vector<std::optional<std::string>> Names;
    std::vector<uint32_t> Lengths;
};

// A module's main window with an entry list registered for dropped files.
class DropTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_ = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(main_.get());
        list_ = new QListWidget();
        layout->addWidget(list_);
        // The list is registered for drops, and the hook returns false for every message, so
        // WM_DROPFILES still reaches the dispatcher on main_.
        AcceptDroppedFiles(list_);
        AcceptDroppedFiles(list_); // registering again changes nothing
        hook_ = std::make_unique<MessageHook>([this](MessageRecord& record) {
            if (record.Message != WM_DROPFILES)
                return false;
            // The names are read while the message is handled, as the host does.
            Drop d{record, DroppedFileCount(record.wParam), {}, {}};
            for (uint32_t i = 0; i < d.Count; ++i) {
                d.Names.push_back(DroppedFileName(record.wParam, i));
                d.Lengths.push_back(DragQueryFile(record.wParam, i, nullptr, 0));
            }
            drops_.push_back(d);
            return false;
        });
        // windowGot_ counts the WM_DROPFILES messages that reach the main window after the hook.
        auto* dispatch = new MessageDispatcher(main_.get());
        dispatch->On(WM_DROPFILES, [this](const MessageRecord&) {
            ++windowGot_;
            return LResult(0);
        });
    }

    // Drags the URLs over the list's viewport and drops them; whether the drag
    // was accepted and whether the drop was.
    std::pair<bool, bool> dropUrls(const QList<QUrl>& urls)
    {
        QMimeData data;
        data.setUrls(urls);
        QWidget* at = list_->viewport();
        // Both events go straight to the viewport with sendEvent, so their accepted flags are
        // final on return; the message they cause is posted and needs sendPostedEvents.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(at, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(at, &drop);
        return {enter.isAccepted(), drop.isAccepted()};
    }

    std::unique_ptr<QWidget> main_;
    QListWidget* list_ = nullptr;
    std::unique_ptr<MessageHook> hook_;
    std::vector<Drop> drops_;
    int windowGot_ = 0;
};

TEST_F(DropTest, ADropOfFilesBecomesAPostedMessageToTheMainWindow)
{
    EXPECT_TRUE(list_->viewport()->acceptDrops());
    // Of the three URLs only the two local files are counted, in their original order; the web URL
    // is left out.
    const auto [entered, dropped] = dropUrls({QUrl::fromLocalFile("/home/user/Lotto 6.qd5"),
                                              QUrl("https://example.org/not-a-file.qd5"),
                                              QUrl::fromLocalFile("/tmp/other.qd4")});
    EXPECT_TRUE(entered);
    EXPECT_TRUE(dropped);
    EXPECT_TRUE(drops_.empty()) << "posted, not sent";
    QCoreApplication::sendPostedEvents();

    ASSERT_EQ(drops_.size(), 1u);
    const Drop& d = drops_[0];
    EXPECT_EQ(d.Record.Window, HandleOf(main_.get())) << "the record names the module's main window";
    EXPECT_EQ(d.Record.lParam, 0);
    ASSERT_EQ(d.Count, 2u);
    EXPECT_EQ(d.Names[0], std::optional<std::string>("/home/user/Lotto 6.qd5"));
    EXPECT_EQ(d.Names[1], std::optional<std::string>("/tmp/other.qd4"));
    EXPECT_EQ(windowGot_, 1) << "the hook leaves it to the window";
}

TEST_F(DropTest, DragsWithoutLocalFilesAreLeftToTheWidget)
{
    // With no local file the enter is refused, and even after the queue is flushed there is no
    // message.
    const auto [entered, dropped] = dropUrls({QUrl("https://example.org/list.qd5")});
    EXPECT_FALSE(entered);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(drops_.empty());
    EXPECT_EQ(windowGot_, 0);
}

TEST_F(DropTest, NamesLongerThanTheReaderTakesAreNotHandedOutCut)
{
    const std::string longName = "/tmp/" + std::string(300, 'x') + ".qd5";
    // limitName is kMaxDroppedName characters long and comes back whole; longName is 309
    // characters, gives nullopt, yet its full length is still reported.
    const std::string limitName = "/" + std::string(kMaxDroppedName - 1, 'y');
    dropUrls({QUrl::fromLocalFile(QString::fromStdString(longName)),
              QUrl::fromLocalFile(QString::fromStdString(limitName))});
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(drops_.size(), 1u);
    ASSERT_EQ(drops_[0].Count, 2u);
    EXPECT_EQ(drops_[0].Names[0], std::nullopt);
    EXPECT_EQ(drops_[0].Lengths[0], longName.size());
    EXPECT_EQ(drops_[0].Names[1], std::optional<std::string>(limitName));
}

TEST(DropReader, FollowsTheBufferContract)
{
    DropFiles files;
    files.Names.Append(DynString("/a/first.qd5"));
    files.Names.Append(DynString("/b.qd3"));
    const auto drop = reinterpret_cast<WParam>(&files);
    char buffer[8];
    // With kDropCountQuery the call returns the count. A null buffer gives the full length (12 for
    // "/a/first.qd5"), and an 8-byte buffer takes 7 characters plus the terminator and returns 7.
    // An index past the end or a zero-size buffer returns 0.
    EXPECT_EQ(DragQueryFile(drop, kDropCountQuery, nullptr, 0), 2u);
    EXPECT_EQ(DragQueryFile(drop, 0, nullptr, 0), 12u);
    EXPECT_EQ(DragQueryFile(drop, 0, buffer, sizeof buffer), 7u);
    EXPECT_STREQ(buffer, "/a/firs");
    EXPECT_EQ(DragQueryFile(drop, 1, buffer, sizeof buffer), 6u);
    EXPECT_STREQ(buffer, "/b.qd3");
    EXPECT_EQ(DragQueryFile(drop, 2, buffer, sizeof buffer), 0u);
    EXPECT_EQ(DragQueryFile(drop, 0, buffer, 0), 0u);
    EXPECT_EQ(DroppedFileName(drop, 2), std::nullopt);

    // A null handle and a DropFiles whose Magic does not match both count as no files.
    EXPECT_EQ(DroppedFileCount(0), 0u);
    DropFiles notADrop;
    notADrop.Magic = 0;
    EXPECT_EQ(DroppedFileCount(reinterpret_cast<WParam>(&notADrop)), 0u);
}

} // namespace
