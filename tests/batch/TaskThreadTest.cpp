// The thread a batch goes through its items on, what it hands back to the thread that started
// it, and that thread's events meanwhile.

#include "batch/TaskThread.h"
#include "support/Processors.h"

#include <QObject>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using test::OneProcessor;

struct TaskRun {
    std::optional<std::thread::id> startedOn;
    std::optional<std::thread::id> taskOn;
    // Where each request ran, and what the task saw of its result.
    std::vector<std::thread::id> requestsOn;
    std::vector<int> results;
};

// A task that hands back `requests` requests, each of which answers its number; with
// `slowRequests`, some requests take long enough for the task to fall asleep waiting.
TaskRun runTask(int requests, bool slowRequests) {
    TaskRun run;
    TaskThread::run(
        [&] {
            run.taskOn = std::this_thread::get_id();
            for (int i = 0; i < requests; ++i) {
                int answer = -1;
                TaskThread::onStartingThread([&] {
                    if (slowRequests && i % 16 == 0)
                        std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    run.requestsOn.push_back(std::this_thread::get_id());
                    answer = i;
                });
                run.results.push_back(answer);
            }
        },
        [&] { run.startedOn = std::this_thread::get_id(); });
    return run;
}

TEST(TaskThread, RunsTheTaskOnItsOwnThreadAndItsRequestsOnTheCallers) {
    const struct {
        const char* name;
        bool oneProcessor;
        bool slowRequests;
    } cases[] = {{"quick requests", false, false},
                 {"slow requests, which the task falls asleep waiting for", false, true},
                 {"one processor", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<OneProcessor> one;
        if (c.oneProcessor)
            one.emplace();
        const TaskRun run = runTask(500, c.slowRequests);
        ASSERT_TRUE(run.taskOn);
        EXPECT_NE(*run.taskOn, std::this_thread::get_id());
        EXPECT_EQ(run.startedOn, run.taskOn) << "the start-up ran on the task's thread, first";
        ASSERT_EQ(run.results.size(), 500u);
        for (int i = 0; i < 500; ++i) {
            ASSERT_EQ(run.results[size_t(i)], i) << "the task went on before request " << i;
            ASSERT_EQ(run.requestsOn[size_t(i)], std::this_thread::get_id());
        }
    }
}

// While the task runs, the thread that started it handles its events: a timer of that thread
// fires, which the task waits for before it ends.
TEST(TaskThread, TheStartingThreadHandlesItsEventsMeanwhile) {
    QObject context;
    std::atomic<bool> fired = false;
    QTimer::singleShot(0, &context, [&] { fired = true; });
    bool seen = false;
    TaskThread::run(
        [&] {
            // A starting thread that only waited would never fire it: the test fails after a
            // while rather than hangs.
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!fired && std::chrono::steady_clock::now() < limit)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            seen = fired;
        },
        {});
    EXPECT_TRUE(seen);
}

TEST(TaskThread, OutsideATaskARequestRunsAtOnce) {
    std::optional<std::thread::id> ranOn;
    TaskThread::onStartingThread([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(TaskThread, ExceptionsReachTheThreadThatWaits) {
    // A request's exception reaches the task, which may go on.
    bool taskCaught = false;
    bool wentOn = false;
    TaskThread::run(
        [&] {
            try {
                TaskThread::onStartingThread([] { throw std::runtime_error("request"); });
            } catch (const std::runtime_error&) {
                taskCaught = true;
            }
            TaskThread::onStartingThread([&] { wentOn = true; });
        },
        {});
    EXPECT_TRUE(taskCaught);
    EXPECT_TRUE(wentOn);
    // The task's own exception, and the start-up's, reach the caller.
    EXPECT_THROW(TaskThread::run([] { throw std::runtime_error("task"); }, {}), std::runtime_error);
    bool taskRan = false;
    EXPECT_THROW(
        TaskThread::run([&] { taskRan = true; }, [] { throw std::runtime_error("start-up"); }),
        std::runtime_error);
    EXPECT_FALSE(taskRan);
}

} // namespace
