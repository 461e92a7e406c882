#include "batch/TaskThread.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <system_error>
#include <thread>

namespace {

// What a task and the thread that started it share. The task asks one thing at a time and
// waits for it, so each change of `posted` is either one request or the task's end.
struct Session {
    // Counts the task's requests, and its end; written by the task's thread only.
    std::atomic<std::uint32_t> posted{0};
    // The request last served; written by the starting thread only.
    std::atomic<std::uint32_t> served{0};
    // Written before `posted` moves on, read after: the counters order them.
    const std::function<void()>* request = nullptr;
    std::exception_ptr requestError;
    bool ended = false;
};

// The session of the task running on this thread, if it is a task's thread.
thread_local Session* currentSession = nullptr;

// Waits, asleep, until `counter` holds `value`.
void awaitValue(const std::atomic<std::uint32_t>& counter, std::uint32_t value) {
    for (std::uint32_t now; (now = counter.load(std::memory_order_acquire)) != value;)
        counter.wait(now, std::memory_order_acquire);
}

} // namespace

void TaskThread::run(const std::function<void()>& task, const std::function<void()>& onStart) {
    Session session;
    std::exception_ptr taskError;
    std::thread thread;
    try {
        thread = std::thread([&] {
            currentSession = &session;
            try {
                if (onStart)
                    onStart();
                task();
            } catch (...) {
                taskError = std::current_exception();
            }
            session.ended = true;
            session.posted.fetch_add(1, std::memory_order_release);
            session.posted.notify_one();
        });
    } catch (const std::system_error&) {
        task();
        return;
    }
    for (std::uint32_t seen = 0;;) {
        session.posted.wait(seen, std::memory_order_acquire);
        seen = session.posted.load(std::memory_order_acquire);
        if (session.ended)
            break;
        try {
            (*session.request)();
        } catch (...) {
            session.requestError = std::current_exception();
        }
        session.served.store(seen, std::memory_order_release);
        session.served.notify_one();
    }
    thread.join();
    if (taskError)
        std::rethrow_exception(taskError);
}

void TaskThread::onStartingThread(const std::function<void()>& f) {
    Session* session = currentSession;
    if (!session) {
        f();
        return;
    }
    session->request = &f;
    session->requestError = nullptr;
    const std::uint32_t ticket = session->posted.fetch_add(1, std::memory_order_release) + 1;
    session->posted.notify_one();
    awaitValue(session->served, ticket);
    if (session->requestError)
        std::rethrow_exception(session->requestError);
}
