// Opening and closing a module again and again in a real host must not make
// the host grow: whatever a module makes while it is open goes with it.
#include "tests/host/host_fixture.h"
#include "generators/sample_db/sample_db.h"

#include <QCoreApplication>
#include <QThread>
#include <QObject>

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own count; its header is not always installed.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

// Qt's hook table for tools that follow every QObject (its layout is fixed by
// the hook-data version in slot 0).
extern Q_CORE_EXPORT quintptr qtHookData[];

using namespace host_test;

namespace {

enum Hook_Index { Hook_Add_QObject = 3, Hook_Remove_QObject = 4 };

std::atomic<long> live_qobjects{0};
void addedQObject(QObject*) { ++live_qobjects; }
void removedQObject(QObject*) { --live_qobjects; }

// Bytes the process holds on its heap now.
std::int64_t heapBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
#endif
}

struct Module_Case {
    const char* Name;
    const char* Library;
};

void PrintTo(const Module_Case& c, std::ostream* out) { *out << c.Name; }

class ModuleRounds : public HostFixture, public ::testing::WithParamInterface<Module_Case> {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        TQOV_Lotto db;
        qov_sample::MakeSampleDatabase(db, 200);
        db.File_Name = folder_.File("Databases/default.qvx");
        std::string location;
        ASSERT_TRUE(db.SaveToFile(location));
        folder_.Write_Module_List({addModule(GetParam().Library, GetParam().Name)});
        Start();
        savedAdd_ = qtHookData[Hook_Add_QObject];
        savedRemove_ = qtHookData[Hook_Remove_QObject];
        qtHookData[Hook_Add_QObject] = reinterpret_cast<quintptr>(&addedQObject);
        qtHookData[Hook_Remove_QObject] = reinterpret_cast<quintptr>(&removedQObject);
    }
    void TearDown() override
    {
        qtHookData[Hook_Add_QObject] = savedAdd_;
        qtHookData[Hook_Remove_QObject] = savedRemove_;
        HostFixture::TearDown();
    }

    // Opens the module (the only one listed) from wherever the host put it, then closes every
    // module and reads the module list again, as a reload of the database does.
    bool round()
    {
        bool opened = false;
        for (qov_host::Plugin_Entry_List* list :
             {&plugins()->Button_List(), &plugins()->Menu_List(), &plugins()->Background_List()}) {
            for (int32_t i = 0; i < list->Length(); ++i) {
                QOV_Plugin_Data_Framework* entry = entryOf(*list, i);
                if (!entry)
                    continue;
                manager()->Run_Entry((*list)[i]);
                pump();
                opened = entry->Window != 0 && qov_platform::WidgetOf(entry->Window) != nullptr;
            }
        }
        plugins()->RestartPlugins();
        pump();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pump();
        return opened;
    }

    quintptr savedAdd_ = 0;
    quintptr savedRemove_ = 0;
};

TEST_P(ModuleRounds, OpeningAndClosingKeepsNothing)
{
    // The first rounds fill Qt's own caches (fonts, styles, glyphs, type registry).
    constexpr int warm = 8;
    constexpr int rounds = 24;
    for (int r = 0; r < warm; ++r)
        ASSERT_TRUE(round()) << "round " << r << " opens the module";

    const long objects = live_qobjects.load();
    const std::int64_t bytes = heapBytes();
    for (int r = 0; r < rounds; ++r)
        ASSERT_TRUE(round());
    const long grownObjects = live_qobjects.load() - objects;
    const std::int64_t grownBytes = heapBytes() - bytes;

    // Qt's pooled threads (a thread and its event dispatcher each) come and
    // go on their own, up to one per core; a kept window is dozens of objects
    // a round.
    const long pooled = 4 + 2L * std::max(1, QThread::idealThreadCount());
    EXPECT_LE(grownObjects, pooled) << grownObjects << " QObjects more after " << rounds << " rounds";
    // A kept chart or frame is tens of kilobytes a round; malloc's own
    // bookkeeping drifts by a few.
    EXPECT_LT(grownBytes / rounds, 8192) << grownBytes << " bytes more after " << rounds << " rounds";
}

INSTANTIATE_TEST_SUITE_P(EveryModule, ModuleRounds,
                         ::testing::Values(Module_Case{"Statistics", QOV_ROUNDS_STATISTICS},
                                           Module_Case{"Tessaly", QOV_ROUNDS_TESSALY},
                                           Module_Case{"Vintrel", QOV_ROUNDS_VINTREL},
                                           Module_Case{"Orbels", QOV_ROUNDS_ORBELS},
                                           Module_Case{"Prellis", QOV_ROUNDS_PRELLIS},
                                           Module_Case{"Calvory", QOV_ROUNDS_CALVORY},
                                           Module_Case{"Ambrit", QOV_ROUNDS_AMBRIT}),
                         [](const ::testing::TestParamInfo<Module_Case>& info) { return std::string(info.param.Name); });

} // namespace
