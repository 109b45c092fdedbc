// A count on the worker thread and the list model over its table: the rows
// and counts of the old sorted text list, the memory the list adds, and a
// cancel of a long count.
#include "modules/shared/finder/combination_list_model.h"
#include "modules/shared/finder/finder_job.h"
#include "tests/modules/shared/finder/random_draws.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <dlfcn.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <numeric>
#include <optional>
#include <random>
#include <thread>
#include <vector>

using namespace qov_finder;

namespace {

// Set while a test plays a system that starts no more threads.
std::atomic<bool> g_refuseThreads{false};

} // namespace

// Stands in for the system's thread start in this test program, so a test can
// have it refuse as a process at its thread limit sees it refuse.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*), void* arg)
{
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    if (g_refuseThreads.load())
        return EAGAIN;
    return real(thread, attr, start, arg);
}

namespace {

using qov_finder_test::Random_Draws;

std::unique_ptr<FinderResult> run(std::unique_ptr<FinderResult> Draws, int32_t K, SearchOptions Options = {})
{
    FinderJob job;
    job.Start(std::move(Draws), K, Options);
    return job.Take();
}

struct ListCase {
    int32_t highest, picks, count, k;
};

class ModelRows : public ::testing::TestWithParam<ListCase> {};

// What the list showed before: every text at threshold 2, sorted as text.
TEST_P(ModelRows, ListTheSameTextsAndCountsInTheSameOrderAsTheSortedTexts)
{
    const ListCase c = GetParam();
    std::shared_ptr<const FinderResult> result = run(Random_Draws(c.highest, c.picks, c.count, 77), c.k);
    ASSERT_EQ(result->status, FinderStatus::kOk);
    const CombinationFinder& f = result->finder;

    std::vector<int32_t> found;
    CountLimits limits{f.Minimum(), f.Maximum()};
    ASSERT_EQ(f.ListAtThreshold(2, found, limits), FinderStatus::kOk);
    ASSERT_GT(found.size(), 10u) << "a fixture that lists something";
    std::vector<std::pair<QString, int32_t>> before;
    for (int32_t i : found)
        before.emplace_back(QString::fromStdString(f.At(static_cast<std::size_t>(i)).Text()),
                            f.At(static_cast<std::size_t>(i)).count);
    std::sort(before.begin(), before.end()); // texts are distinct

    TQOV_Combination_List_Model model;
    model.Set_Result(result);
    std::vector<int32_t> rows;
    CountLimits again{f.Minimum(), f.Maximum()};
    ASSERT_EQ(f.ListAtThreshold(2, rows, again, result->text_order), FinderStatus::kOk);
    model.Set_Rows(std::move(rows), true);
    ASSERT_EQ(model.rowCount(), static_cast<int>(before.size()));
    EXPECT_EQ(model.Listed(), static_cast<int32_t>(before.size()));
    for (int r = 0; r < model.rowCount(); ++r) {
        const QModelIndex at = model.index(r, 0);
        ASSERT_EQ(at.data().toString(), before[static_cast<std::size_t>(r)].first) << "row " << r;
        ASSERT_EQ(at.data(TQOV_Combination_List_Model::CountRole).toInt(), before[static_cast<std::size_t>(r)].second);
    }
    EXPECT_EQ(again.minimum, limits.minimum);
    EXPECT_EQ(again.maximum, limits.maximum);
}

INSTANTIATE_TEST_SUITE_P(Games, ModelRows,
                         ::testing::Values(ListCase{49, 6, 400, 2}, ListCase{80, 20, 300, 3},
                                           // far more possible combinations than found: sorted, not placed
                                           ListCase{80, 20, 100, 5},
                                           // three-digit numbers: "100" sorts between "10" and "11"
                                           ListCase{120, 30, 200, 2}, ListCase{128, 40, 60, 3}));

TEST(ModelRows, NothingFoundIsOneLineThatIsNoCombination)
{
    std::shared_ptr<const FinderResult> result = run(Random_Draws(49, 6, 2, 1), 6);
    ASSERT_EQ(result->status, FinderStatus::kOk);
    TQOV_Combination_List_Model model;
    model.Set_Result(result);
    model.Set_Rows({}, true);
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.index(0, 0).data().toString(), "No Combinations Found");
    EXPECT_EQ(model.Listed(), 0);
    EXPECT_FALSE(model.Combination(0).has_value());
    model.Set_Rows({}, false);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(FinderMemory, TheLimitCoversTheListAsWellAsTheCount)
{
    SearchOptions counting;
    counting.listing_bytes = 0;
    const SearchEstimate alone = Random_Draws(80, 20, 300, 3)->finder.Estimate(4, counting);
    ASSERT_EQ(alone.status, FinderStatus::kOk);

    SearchOptions listing = counting;
    listing.listing_bytes = kListingBytes;
    const SearchEstimate both = Random_Draws(80, 20, 300, 3)->finder.Estimate(4, listing);
    EXPECT_GE(both.memory_bytes, alone.memory_bytes + both.result_bound * kListingBytes);

    // Just too little room for the kept combinations and their rows: enough
    // to count them in passes without a list, refused with one.
    const std::unique_ptr<FinderResult> counted = run(Random_Draws(80, 20, 300, 3), 4);
    ASSERT_EQ(counted->status, FinderStatus::kOk);
    const uint64_t kept = counted->finder.TableSize();
    ASSERT_GT(kept, 0u);
    counting.memory_limit = kept * (counted->finder.EntryBytes(4) + kListingBytes) - 1;
    listing.memory_limit = counting.memory_limit;
    EXPECT_EQ(run(Random_Draws(80, 20, 300, 3), 4, counting)->status, FinderStatus::kOk);
    const std::unique_ptr<FinderResult> refused = run(Random_Draws(80, 20, 300, 3), 4, listing);
    EXPECT_EQ(refused->status, FinderStatus::kMemoryLimit);
    EXPECT_EQ(refused->finder.TableSize(), 0u);
    EXPECT_GT(refused->finder.LastEstimate().memory_bytes, listing.memory_limit) << "what the message names";
    EXPECT_TRUE(refused->text_order.empty());
}

TEST(FinderJobs, CancelStopsALongCountAndLeavesNothing)
{
    FinderJob job;
    job.Start(Random_Draws(80, 20, 3000, 9), 5, {});
    // Let it get under way; the count of five of 3,000 draws of twenty takes seconds.
    while (job.Percent() == 0 && !job.Finished())
        std::this_thread::yield();
    ASSERT_FALSE(job.Finished());
    job.Cancel();
    EXPECT_FALSE(job.Active());
    EXPECT_FALSE(job.Finished());
    EXPECT_EQ(job.Take(), nullptr) << "a stopped count hands nothing over";

    // The same job counts again afterwards.
    job.Start(Random_Draws(49, 6, 50, 2), 2, {});
    const std::unique_ptr<FinderResult> r = job.Take();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->status, FinderStatus::kOk);
    EXPECT_EQ(r->text_order.size(), r->finder.TableSize());
}

TEST(FinderJobs, ACancelWhileOrderingTheTextsStopsToo)
{
    // A progress that cancels on the first call of the ordering.
    const std::unique_ptr<FinderResult> r = run(Random_Draws(80, 20, 300, 4), 3);
    ASSERT_EQ(r->status, FinderStatus::kOk);
    Positions order;
    EXPECT_EQ(r->finder.TextOrder(order, [](int32_t) { return false; }), FinderStatus::kCancelled);
    EXPECT_EQ(r->finder.TextOrder(order), FinderStatus::kOk);
    EXPECT_EQ(order, r->text_order);
}

// The worker lists as asked and then says so; the model takes the rows over.
// Listing every combination keeps no second copy of the order.
TEST(FinderJobs, TheWorkerListsAndTellsTheEnd)
{
    struct Case {
        FinderListing listing;
        bool all;
    };
    FinderListing atTwo, atThree, range;
    atThree.threshold = 3;
    range.range = true;
    range.low = 3;
    range.high = 4;
    for (const Case c : {Case{atTwo, true}, Case{atThree, false}, Case{range, false}}) {
        FinderJob job;
        std::atomic<int> ended{0};
        std::thread::id endedOn;
        job.Start(Random_Draws(80, 20, 300, 12), 3, {}, c.listing, [&] {
            endedOn = std::this_thread::get_id();
            ++ended;
        });
        std::unique_ptr<FinderResult> r = job.Take();
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(r->status, FinderStatus::kOk);
        EXPECT_EQ(ended.load(), 1);
        EXPECT_NE(endedOn, std::this_thread::get_id()) << "told from the worker";
        ASSERT_EQ(r->listing_status, FinderStatus::kOk);
        EXPECT_EQ(r->all_listed, c.all);

        // What the window thread would have listed.
        std::vector<int32_t> expected;
        CountLimits limits{r->finder.Minimum(), r->finder.Maximum()};
        if (c.listing.range)
            r->finder.ListInRange(c.listing.low, c.listing.high, expected, r->text_order);
        else
            r->finder.ListAtThreshold(c.listing.threshold, expected, limits, r->text_order);
        ASSERT_FALSE(expected.empty());
        if (c.all)
            EXPECT_TRUE(r->rows.empty()) << "the rows are the order itself";
        else
            EXPECT_EQ(r->rows, expected);
        if (!c.listing.range) {
            EXPECT_EQ(r->limits.minimum, limits.minimum);
            EXPECT_EQ(r->limits.maximum, limits.maximum);
        }
        TQOV_Combination_List_Model model;
        model.Show_Listing(std::move(r), true);
        ASSERT_EQ(model.rowCount(), static_cast<int>(expected.size()));
        const CombinationFinder& shown = model.Result()->finder;
        for (std::size_t i = 0; i < expected.size(); i += 97) {
            const std::optional<FoundCombination> row = model.Combination(static_cast<int>(i));
            ASSERT_TRUE(row.has_value());
            const FoundCombination at = shown.At(static_cast<std::size_t>(expected[i]));
            EXPECT_EQ(row->Text(), at.Text());
            EXPECT_EQ(row->count, at.count);
            EXPECT_EQ(row->first_draw, at.first_draw);
        }
        if (!c.all)
            EXPECT_EQ(model.Result()->rows.data(), nullptr) << "moved out, not copied";
    }
}

TEST(FinderJobs, ACancelledCountNeverTellsAnEnd)
{
    FinderJob job;
    std::atomic<int> ended{0};
    job.Start(Random_Draws(80, 20, 3000, 9), 5, {}, {}, [&] { ++ended; });
    while (job.Percent() == 0 && !job.Finished())
        std::this_thread::yield();
    job.Cancel();
    EXPECT_EQ(ended.load(), 0);
}

// A shown count's result handed back when the list moves on is freed on a
// thread of the job, never the window's, also while the next count runs and
// when the window goes right after; a result still held elsewhere stays.
TEST(FinderJobs, AResultGivenBackIsFreedOffTheWindowThread)
{
    struct Case {
        const char* name;
        bool countMeanwhile; // a new count starts right after
        bool closeAtOnce;    // the job goes right after
    };
    for (const Case c : {Case{"then a count", true, false}, Case{"then the window closes", false, true},
                         Case{"a count, then the window closes", true, true}}) {
        SCOPED_TRACE(c.name);
        std::atomic<int> freed{0};
        std::thread::id freedOn;
        auto job = std::make_unique<FinderJob>();
        TQOV_Combination_List_Model model;
        model.Show_Listing(run(Random_Draws(80, 20, 300, 4), 3), true);
        ASSERT_GT(model.rowCount(), 0);
        // Watch the freeing of a result the list shows.
        auto watched = std::shared_ptr<const FinderResult>(run(Random_Draws(80, 20, 300, 5), 3).release(),
                                                           [&](const FinderResult* r) {
                                                               freedOn = std::this_thread::get_id();
                                                               delete r;
                                                               ++freed;
                                                           });
        const int32_t shownCount = static_cast<int32_t>(watched->finder.TableSize());
        std::shared_ptr<const FinderResult> before = model.Set_Result(std::move(watched));
        ASSERT_NE(before, nullptr) << "the earlier result is handed back";
        EXPECT_NE(before->finder.TableSize(), 0u);
        job->Release(std::move(before));
        model.Set_All_Rows();
        EXPECT_EQ(model.rowCount(), shownCount);

        job->Release(model.Set_Result(nullptr));
        EXPECT_EQ(model.rowCount(), 0);
        if (c.countMeanwhile)
            job->Start(Random_Draws(80, 20, 300, 6), 3, {});
        if (!c.closeAtOnce) {
            std::unique_ptr<FinderResult> next = job->Take();
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(next->status, FinderStatus::kOk);
        }
        job.reset();
        EXPECT_EQ(freed.load(), 1);
        EXPECT_NE(freedOn, std::this_thread::get_id());
    }

    // Given back while another owner still reads it: nothing is freed.
    auto shared = std::shared_ptr<const FinderResult>(run(Random_Draws(49, 6, 200, 7), 2));
    {
        FinderJob job;
        job.Release(shared);
    }
    EXPECT_EQ(shared.use_count(), 1);
    EXPECT_NE(shared->finder.TableSize(), 0u);
}

// Where the system starts no thread, a result given back is freed at once on
// the calling thread, and nothing is thrown at the window; the next release
// goes to a thread again.
TEST(FinderJobs, AResultGivenBackWhenNoThreadStartsIsFreedAtOnce)
{
    std::atomic<int> freed{0};
    std::thread::id freedOn;
    auto watched = [&](unsigned seed) {
        return std::shared_ptr<const FinderResult>(run(Random_Draws(49, 6, 200, seed), 2).release(),
                                                   [&](const FinderResult* r) {
                                                       freedOn = std::this_thread::get_id();
                                                       delete r;
                                                       ++freed;
                                                   });
    };
    auto job = std::make_unique<FinderJob>();
    std::shared_ptr<const FinderResult> first = watched(8);
    ASSERT_NE(first->finder.TableSize(), 0u);
    g_refuseThreads = true;
    EXPECT_NO_THROW(job->Release(std::move(first)));
    g_refuseThreads = false;
    EXPECT_EQ(freed.load(), 1);
    EXPECT_EQ(freedOn, std::this_thread::get_id());

    job->Release(watched(9));
    job.reset(); // waits for the release
    EXPECT_EQ(freed.load(), 2);
    EXPECT_NE(freedOn, std::this_thread::get_id());
}

} // namespace
