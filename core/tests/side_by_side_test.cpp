// core/tests/side_by_side_test.cpp — the jobs of a step, and of many steps on
// kept threads, each done once, with the failures handed back.
#include "core/side_by_side.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace calvix {
namespace {

// What a thread's state saw: the jobs it ran, over every step.
struct Tally {
    std::size_t jobs = 0;
    std::thread::id thread = std::this_thread::get_id();
};

TEST(SideBySideCrew, EveryJobOfEveryStepRunsOnceOnTheCrewsThreads) {
    for (const unsigned threads : {1u, 2u, 3u, 8u}) {
        SCOPED_TRACE(threads);
        SideBySideCrew<Tally> crew(threads);
        std::mutex seen_mutex;
        std::set<std::thread::id> seen;
        std::size_t total = 0;
        // Steps of no job, one, fewer than the threads and many more.
        for (std::size_t step = 0; step < 300; ++step) {
            const std::size_t count = step % 7 == 0 ? 0 : step % 50;
            std::vector<std::atomic<int>> runs(count);
            crew.run(count, [&](Tally& tally, std::size_t job) {
                // A state is only ever used by its own thread.
                EXPECT_EQ(tally.thread, std::this_thread::get_id());
                ++tally.jobs;
                runs[job].fetch_add(1);
                const std::lock_guard lock(seen_mutex);
                seen.insert(std::this_thread::get_id());
            });
            for (std::size_t job = 0; job < count; ++job)
                ASSERT_EQ(runs[job].load(), 1) << "step " << step << " job " << job;
            total += count;
        }
        EXPECT_GT(total, 0u);
        // The same threads from step to step, never more than asked for.
        EXPECT_LE(seen.size(), threads);
        EXPECT_TRUE(seen.contains(std::this_thread::get_id()));
    }
}

TEST(SideBySideCrew, AFailureIsRethrownAndTheNextStepRunsWhole) {
    SideBySideCrew<NoJobState> crew(4);
    for (int round = 0; round < 20; ++round) {
        std::atomic<std::size_t> ran{0};
        EXPECT_THROW(crew.run(1000,
                              [&](NoJobState&, std::size_t job) {
                                  if (job == 17) throw std::runtime_error("job 17");
                                  ++ran;
                              }),
                     std::runtime_error);
        // The jobs not yet started were left out.
        EXPECT_LT(ran.load(), 1000u);
        std::vector<std::atomic<int>> runs(100);
        crew.run(runs.size(), [&](NoJobState&, std::size_t job) { runs[job].fetch_add(1); });
        for (const std::atomic<int>& r : runs) ASSERT_EQ(r.load(), 1);
    }
}

TEST(RunSideBySide, EveryJobRunsOnceAndAFailureIsRethrown) {
    std::vector<std::atomic<int>> runs(500);
    run_side_by_side<NoJobState>(runs.size(), 4,
                                 [&](NoJobState&, std::size_t job) { runs[job].fetch_add(1); });
    for (const std::atomic<int>& r : runs) ASSERT_EQ(r.load(), 1);
    EXPECT_THROW(run_side_by_side<NoJobState>(50, 3,
                                              [](NoJobState&, std::size_t job) {
                                                  if (job == 3) throw std::runtime_error("job 3");
                                              }),
                 std::runtime_error);
}

}  // namespace
}  // namespace calvix
