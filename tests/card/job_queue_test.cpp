// The synthesizer's worker: jobs run in order, a failing job is reported and the next ones run, and
// a caller that posts faster than the worker runs waits for room instead of piling up jobs (each
// holds the SoundFont data of an upload, so a long burst would grow the card's memory without end).
#include "card/synth/job_queue.h"
#include "tests/support/wait_until.h"

#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using card::synth::JobQueue;

// Holds the worker in a job until opened.
class Latch {
public:
    void Wait() {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [this] { return open_; });
    }
    void Open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

struct BoundCase {
    const char* name;
    size_t bytesEach;
    size_t mostWaiting; // jobs waiting when the caller is held
};

class JobQueueBound : public ::testing::TestWithParam<BoundCase> {};

TEST_P(JobQueueBound, ACallerAheadOfTheWorkerWaitsForRoomAndEveryJobRunsInOrder) {
    const BoundCase& bound = GetParam();
    JobQueue queue;
    Latch latch;
    std::atomic<bool> started = false;
    queue.Post([&] {
        started = true;
        latch.Wait();
    });
    ASSERT_TRUE(testsupport::WaitUntil([&] { return started.load(); }));
    const size_t total = bound.mostWaiting * 3;
    std::vector<size_t> ran;
    std::atomic<size_t> posted = 0;
    std::thread caller([&] {
        for (size_t job = 0; job < total; ++job) {
            queue.Post([&ran, job] { ran.push_back(job); }, bound.bytesEach);
            ++posted;
        }
    });
    ASSERT_TRUE(testsupport::WaitUntil([&] { return queue.Waiting() == bound.mostWaiting || posted == total; }));
    EXPECT_EQ(queue.Waiting(), bound.mostWaiting);
    EXPECT_LT(posted.load(), total) << "the caller is held while the worker is busy";
    latch.Open();
    caller.join();
    queue.Flush();
    ASSERT_EQ(ran.size(), total);
    for (size_t job = 0; job < total; ++job) {
        EXPECT_EQ(ran[job], job);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Worker, JobQueueBound,
    ::testing::Values(BoundCase{"SmallJobsByCount", 0, JobQueue::kMaxJobs},
                      BoundCase{"LargeJobsByBytes", JobQueue::kMaxBytes / 4, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JobQueue, AFailingJobIsReportedAndTheNextOnesRun) {
    std::vector<std::string> failures;
    JobQueue queue([&](const std::string& why) { failures.push_back(why); });
    bool ranAfter = false;
    queue.Post([] { throw std::runtime_error("out of sample memory"); });
    queue.Post([&] { ranAfter = true; });
    queue.Flush();
    EXPECT_EQ(failures, std::vector<std::string>{"out of sample memory"});
    EXPECT_TRUE(ranAfter);
}

} // namespace
