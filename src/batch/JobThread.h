#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <thread>

// Runs one job at a time on a thread of its own, one that may be set up differently from the
// caller's. A batch hands over a job every ten microseconds or so, sooner than the system wakes
// a sleeping thread, so both sides spin for a while before they sleep. On a machine with one
// processor the jobs run in post() itself.
class JobThread {
public:
    // `job(index)`: the job for `index`, an errno value (0 for success). `onStart` runs first
    // on the thread of its own, never on the caller's.
    explicit JobThread(std::function<int(size_t)> job, std::function<void()> onStart = {});
    ~JobThread();
    JobThread(const JobThread&) = delete;
    JobThread& operator=(const JobThread&) = delete;

    // Starts job(index); the job posted before must have been waited for.
    void post(size_t index);
    // The result of the job posted last, once it has ended.
    int wait();

private:
    void run();

    std::function<int(size_t)> job_;
    // Jobs posted and jobs finished, counted; the one posted last runs while they differ.
    std::atomic<std::uint32_t> posted_{0};
    std::atomic<std::uint32_t> finished_{0};
    // Jobs posted so far; only the posting thread uses it.
    std::uint32_t postedCount_ = 0;
    // Written before posted_ moves on, read after: the counters order them.
    size_t index_ = 0;
    int result_ = 0;
    bool stop_ = false;
    std::thread thread_;
};
