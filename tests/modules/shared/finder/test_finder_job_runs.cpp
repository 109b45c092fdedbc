// One job counting run after run, as a window's searches do: each count hands
// over its own draws' table and tells its own end, whether the one before it
// was taken, cancelled at once, or replaced; and a job that goes while it
// counts stops.
#include "modules/shared/finder/finder_job.h"
#include "tests/modules/shared/finder/random_draws.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

using namespace qov_finder;

namespace {

using qov_finder_test::Random_Draws;

// What one count of these draws gives, counted on this thread.
struct Expected {
    std::size_t kept = 0;
    int32_t maximum = 0;
    Count128 subsets = 0;
};

Expected countHere(int32_t Highest, int32_t Picks, int32_t Count, unsigned Seed, int32_t K)
{
    std::unique_ptr<FinderResult> r = Random_Draws(Highest, Picks, Count, Seed);
    EXPECT_EQ(r->finder.Search(K), FinderStatus::kOk);
    return {r->finder.TableSize(), r->finder.Maximum(), r->finder.Subsets()};
}

// How the count before the checked one ends.
enum class Before { kTaken, kCancelledAtOnce, kReplaced };

} // namespace

TEST(FinderJobRuns, EachCountHandsOverItsOwnDrawsAndTellsItsOwnEnd)
{
    struct Game {
        int32_t highest, picks, count, k;
    };
    const Game games[] = {{49, 6, 400, 2}, {80, 20, 120, 3}, {39, 5, 900, 3}, {49, 6, 60, 4}};
    FinderJob job;
    unsigned seed = 1;
    for (const Before before : {Before::kTaken, Before::kCancelledAtOnce, Before::kReplaced, Before::kTaken,
                                Before::kReplaced, Before::kCancelledAtOnce}) {
        for (const Game& g : games) {
            SCOPED_TRACE(::testing::Message() << "before " << static_cast<int>(before) << ", " << g.picks << " of "
                                              << g.highest << ", size " << g.k);
            // The count before: other draws, another size.
            std::atomic<int> earlierEnds{0};
            job.Start(Random_Draws(80, 20, 200, seed++), 3, {}, {}, [&] { ++earlierEnds; });
            if (before == Before::kTaken) {
                const std::unique_ptr<FinderResult> earlier = job.Take();
                ASSERT_NE(earlier, nullptr);
                EXPECT_EQ(earlier->status, FinderStatus::kOk);
                EXPECT_EQ(earlierEnds.load(), 1);
            } else if (before == Before::kCancelledAtOnce) {
                job.Cancel();
                EXPECT_FALSE(job.Active());
                EXPECT_EQ(job.Take(), nullptr);
            }

            const unsigned mine = seed++;
            const Expected expected = countHere(g.highest, g.picks, g.count, mine, g.k);
            std::unique_ptr<FinderResult> given = Random_Draws(g.highest, g.picks, g.count, mine);
            const FinderResult* address = given.get();
            std::atomic<int> ends{0};
            job.Start(std::move(given), g.k, {}, {}, [&] { ++ends; });
            EXPECT_TRUE(job.Active());
            ASSERT_TRUE(job.Wait_For(60000));
            const std::unique_ptr<FinderResult> r = job.Take();
            EXPECT_FALSE(job.Active());
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r.get(), address) << "the result of the count started last";
            ASSERT_EQ(r->status, FinderStatus::kOk);
            EXPECT_EQ(r->finder.Size(), g.k);
            EXPECT_EQ(r->finder.TableSize(), expected.kept);
            EXPECT_EQ(r->finder.Maximum(), expected.maximum);
            EXPECT_TRUE(r->finder.Subsets() == expected.subsets);
            EXPECT_EQ(r->text_order.size(), r->finder.TableSize());
            EXPECT_EQ(ends.load(), 1) << "told once, when taken";
            EXPECT_EQ(job.Take(), nullptr) << "taken once";
        }
    }
}

TEST(FinderJobRuns, AJobThatGoesWhileItCountsStopsAndTellsNoEnd)
{
    std::atomic<int> ends{0};
    {
        FinderJob job;
        // A quick count first, so that the job's thread waits for the next.
        job.Start(Random_Draws(49, 6, 50, 3), 2, {});
        ASSERT_NE(job.Take(), nullptr);
        // Five of 3,000 draws of twenty takes seconds.
        job.Start(Random_Draws(80, 20, 3000, 9), 5, {}, {}, [&] { ++ends; });
        while (job.Percent() == 0 && !job.Finished())
            std::this_thread::yield();
        ASSERT_FALSE(job.Finished());
    }
    EXPECT_EQ(ends.load(), 0);
}
