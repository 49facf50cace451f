/*
 * Tests ParaResult, which splits an index range into contiguous, inclusive chunks and calls a job
 * for each index. The job gets the index, its chunk and a running flag, and returning false ends
 * the run early without an error. A thrown exception leaves hasError set until the next run. run's
 * first argument selects waiting for the end (0), a background run (-1) or a positive wait that
 * may end first. run returns true when it is refused or the run is still going when it returns.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "modules/raster/pararesult.h"

namespace {

// lastStart and lastEnd describe the final chunk. Ends are inclusive, so an empty range gives the
// single chunk 0..−1.
struct ChunkCase {
    const char* name;
    int count;
    int threads;
    int chunks;
    int lastStart;
    int lastEnd;
};

class ChunkingTest : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(ChunkingTest, SplitsIntoContiguousChunks) {
    const ChunkCase& c = GetParam();
    std::vector<int> starts, ends;
    EXPECT_EQ(ParaResult::computeChunks(c.count, c.threads, starts, ends), c.chunks);
    ASSERT_EQ(starts.size(), std::size_t(c.chunks));
    ASSERT_EQ(ends.size(), starts.size());
    EXPECT_EQ(starts.front(), 0);
    EXPECT_EQ(starts.back(), c.lastStart);
    EXPECT_EQ(ends.back(), c.lastEnd);
    for (std::size_t i = 1; i < starts.size(); ++i)
        EXPECT_EQ(starts[i], ends[i - 1] + 1) << "chunk " << i << " does not follow on";
}

// The cases show the split at its edges. 100 indices over 8 threads give 8 chunks, the last being
// 84..99. 20 indices give 10 chunks of two. Up to 8 indices give one chunk. Zero threads is taken
// as one, and −5 gives the chunk 0..4.
INSTANTIATE_TEST_SUITE_P(
    Ranges, ChunkingTest,
    ::testing::Values(ChunkCase{"hundred", 100, 8, 8, 84, 99},
                      ChunkCase{"moreChunksThanThreads", 20, 8, 10, 18, 19},
                      ChunkCase{"fewerThanThreads", 5, 8, 1, 0, 4},
                      ChunkCase{"empty", 0, 8, 1, 0, -1},
                      ChunkCase{"negative", -5, 8, 1, 0, 4},
                      ChunkCase{"zeroThreadsCountAsOne", 7, 0, 1, 0, 6},
                      ChunkCase{"equalToThreads", 8, 8, 1, 0, 7}),
    [](const ::testing::TestParamInfo<ChunkCase>& info) { return std::string(info.param.name); });

TEST(ParaResultTest, EveryIndexRunsExactlyOnce) {
    const int n = 1003;
    std::vector<std::atomic<int>> hits(n);
    ParaResult runner(n);
    EXPECT_FALSE(runner.run(0, [&](int i, int, const std::atomic<bool>*) {
        hits[std::size_t(i)]++;
        return true;
    }));
    EXPECT_FALSE(runner.isBusy());
    EXPECT_FALSE(runner.hasError());
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(hits[std::size_t(i)].load(), 1) << "index " << i;
    // The chunks stay: a second run over the same range needs no new split.
    runner.run(0, [&](int i, int, const std::atomic<bool>*) {
        hits[std::size_t(i)]++;
        return true;
    });
    EXPECT_EQ(hits[0].load(), 2);
    EXPECT_EQ(hits[std::size_t(n - 1)].load(), 2);
}

TEST(ParaResultTest, ChunkIndicesRunInIncreasingOrder) {
    const int n = 500;
    ParaResult runner(n);
    std::mutex m;
    // seen is sized from chunkCount before any run, which relies on the constructor having already
    // split the range.
    std::vector<std::vector<int>> seen(std::size_t(runner.chunkCount()));
    runner.run(0, [&](int i, int chunk, const std::atomic<bool>*) {
        std::lock_guard<std::mutex> lock(m);
        seen[std::size_t(chunk)].push_back(i);
        return true;
    });
    for (int c = 0; c < runner.chunkCount(); ++c) {
        const auto& s = seen[std::size_t(c)];
        ASSERT_FALSE(s.empty());
        EXPECT_EQ(s.front(), runner.chunkStart[std::size_t(c)]);
        EXPECT_EQ(s.back(), runner.chunkEnd[std::size_t(c)]);
        for (std::size_t k = 1; k < s.size(); ++k)
            EXPECT_EQ(s[k], s[k - 1] + 1);
    }
}

TEST(ParaResultTest, EmptyRangeFinishesWithoutCallingTheJob) {
    ParaResult runner(0);
    std::atomic<int> calls{0};
    EXPECT_FALSE(runner.run(0, [&](int, int, const std::atomic<bool>*) {
        ++calls;
        return true;
    }));
    EXPECT_EQ(calls.load(), 0);
    EXPECT_FALSE(runner.isBusy());
}

TEST(ParaResultTest, JobReturningFalseStopsWithoutError) {
    const int n = 100000;
    ParaResult runner(n);
    std::atomic<int> calls{0};
    runner.run(0, [&](int i, int, const std::atomic<bool>*) {
        ++calls;
        // Only index 0 returns false. Fewer than n calls shows that the other chunks stop too, and
        // hasError shows that a false return is not an error.
        return i != 0;
    });
    EXPECT_FALSE(runner.isBusy());
    EXPECT_FALSE(runner.hasError());
    EXPECT_LT(calls.load(), n);
}

TEST(ParaResultTest, ThrowingJobSetsErrorUntilNextRun) {
    ParaResult runner(64);
    runner.run(0, [&](int i, int, const std::atomic<bool>*) -> bool {
        if (i == 5)
            throw std::runtime_error("bad cell");
        return true;
    });
    EXPECT_TRUE(runner.hasError());
    EXPECT_FALSE(runner.isBusy());
    runner.run(0, [](int, int, const std::atomic<bool>*) { return true; });
    EXPECT_FALSE(runner.hasError());
}

TEST(ParaResultTest, BusyRunnerRefusesRunAndSplit) {
    ParaResult runner(1);
    std::atomic<bool> release{false};
    std::atomic<int> calls{0};
    // The job spins until it is released or the running flag clears, so stop can end it either
    // way.
    auto blocking = [&](int, int, const std::atomic<bool>* running) {
        ++calls;
        while (!release.load() && running->load()) {
        }
        return true;
    };
    EXPECT_FALSE(runner.run(-1, blocking)); // background run
    EXPECT_TRUE(runner.isBusy());
    // Waiting for the first call makes sure the background run is inside the job when the second
    // run and splitRange are tried.
    while (calls.load() == 0) {
    }
    EXPECT_TRUE(runner.run(0, blocking)); // refused
    EXPECT_EQ(runner.splitRange(10), 0);
    EXPECT_EQ(runner.chunkCount(), 1);
    release = true;
    runner.stop();
    EXPECT_FALSE(runner.isBusy());
    // One call in total shows that the refused run never started the job.
    EXPECT_EQ(calls.load(), 1);
}

TEST(ParaResultTest, StopEndsALongJobThroughTheRunningFlag) {
    ParaResult runner(1);
    runner.run(-1, [](int, int, const std::atomic<bool>* running) {
        while (running->load()) {
        }
        return true;
    });
    runner.stop();
    EXPECT_FALSE(runner.isBusy());
    EXPECT_FALSE(runner.hasError());
}

TEST(ParaResultTest, PositiveTimeoutReportsAStillRunningRun) {
    ParaResult runner(1);
    std::atomic<bool> release{false};
    // A wait of 1 ends while the job is still spinning, so run returns true. release has to come
    // before stop because this job ignores the running flag.
    EXPECT_TRUE(runner.run(1, [&](int, int, const std::atomic<bool>*) {
        while (!release.load()) {
        }
        return true;
    }));
    EXPECT_TRUE(runner.isBusy()); // the time-out does not stop the run
    release = true;
    runner.stop();
    EXPECT_FALSE(runner.isBusy());
}

TEST(ParaResultTest, NestedRunsOnOtherInstances) {
    ParaResult outer(4);
    std::atomic<int> total{0};
    outer.run(0, [&](int, int, const std::atomic<bool>*) {
        ParaResult inner(50);
        inner.run(0, [&](int, int, const std::atomic<bool>*) {
            ++total;
            return true;
        });
        return true;
    });
    // Four outer indices each run an inner ParaResult of 50, so the total is 200 calls.
    EXPECT_EQ(total.load(), 200);
}

TEST(ParaResultTest, DestructorEndsABackgroundRun) {
    std::atomic<bool> started{false};
    std::atomic<bool> sawStop{false};
    {
        ParaResult runner(1);
        runner.run(-1, [&](int, int, const std::atomic<bool>* running) {
            started = true;
            while (running->load()) {
            }
            sawStop = true;
            return true;
        });
        // The spin makes sure the job is running before the runner leaves scope. sawStop being
        // true afterwards shows that the destructor cleared the flag and waited for the job to
        // return.
        while (!started.load()) {
        }
    }
    EXPECT_TRUE(sawStop.load());
}

} // namespace
