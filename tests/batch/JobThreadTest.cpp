// The thread that runs a batch's renames while the next item is checked.

#include "batch/JobThread.h"
#include "support/Processors.h"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <thread>
#include <vector>

namespace {

using test::OneProcessor;
using test::processors;

struct JobsRun {
    // Where the thread's start-up ran, if anywhere.
    std::optional<std::thread::id> startedOn;
    std::vector<size_t> indexes;
    std::vector<std::thread::id> threads;
    std::vector<int> results;
};

// Posts `count` jobs and waits for each. `slowJob` and `slowCaller` make one side take longer
// than the other spins, so that it falls asleep and must be woken.
JobsRun runJobs(size_t count, bool slowJob, bool slowCaller) {
    JobsRun run;
    JobThread thread(
        [&](size_t index) {
            if (slowJob && index % 16 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            run.indexes.push_back(index);
            run.threads.push_back(std::this_thread::get_id());
            return int(index % 7);
        },
        [&] { run.startedOn = std::this_thread::get_id(); });
    for (size_t i = 0; i < count; ++i) {
        thread.post(i);
        if (slowCaller && i % 16 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        run.results.push_back(thread.wait());
    }
    return run;
}

void expectEveryJobInOrder(const JobsRun& run, size_t count) {
    ASSERT_EQ(run.indexes.size(), count);
    for (size_t i = 0; i < count; ++i) {
        EXPECT_EQ(run.indexes[i], i);
        EXPECT_EQ(run.results[i], int(i % 7)) << "the result of job " << i;
    }
}

TEST(JobThread, RunsEveryJobOnceInOrderAndHandsBackItsResult) {
    if (processors() < 2)
        GTEST_SKIP() << "this machine lets the process use only one processor";
    const struct {
        const char* name;
        bool slowJob;
        bool slowCaller;
    } cases[] = {{"both quick", false, false},
                 {"job outlasts the caller's spinning", true, false},
                 {"caller outlasts the thread's spinning", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const JobsRun run = runJobs(2000, c.slowJob, c.slowCaller);
        expectEveryJobInOrder(run, 2000);
        for (std::thread::id id : run.threads)
            ASSERT_NE(id, std::this_thread::get_id()) << "a job ran on the caller's thread";
        EXPECT_EQ(run.startedOn, run.threads.front()) << "the start-up ran on the job thread";
    }
}

TEST(JobThread, OnOneProcessorRunsTheJobsInThePostingThread) {
    OneProcessor one;
    const JobsRun run = runJobs(100, false, false);
    expectEveryJobInOrder(run, 100);
    for (std::thread::id id : run.threads)
        ASSERT_EQ(id, std::this_thread::get_id());
    // What sets the job thread up must never reach the caller's.
    EXPECT_FALSE(run.startedOn);
}

} // namespace
