#include "batch/JobThread.h"

#include <cerrno>
#include <new>
#include <sched.h>

namespace {

// About 50-200 microseconds of spinning, a few renames' worth: longer waits mean the other
// side is held up (a repaint, a slow disk), and then sleeping costs nothing.
constexpr int SpinLimit = 500;
// Pauses between two looks at the counter. A thread that looks after every pause takes so much
// of the processor core its partner shares that the partner's rename took half as long again
// (measured with two threads of one core); a much longer pause delays the hand-over instead.
constexpr int PausesPerLook = 8;

void pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// Returns once `done(counter)` holds.
template <typename Done> void await(const std::atomic<std::uint32_t>& counter, Done done) {
    for (int spin = 0; spin < SpinLimit; ++spin) {
        if (done(counter.load(std::memory_order_acquire)))
            return;
        for (int i = 0; i < PausesPerLook; ++i)
            pause();
    }
    for (;;) {
        const std::uint32_t now = counter.load(std::memory_order_acquire);
        if (done(now))
            return;
        counter.wait(now, std::memory_order_acquire);
    }
}

// Whether this process may run on more than one processor at once.
bool hasSecondProcessor() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return CPU_COUNT(&set) > 1;
    return std::thread::hardware_concurrency() > 1;
}

} // namespace

JobThread::JobThread(std::function<int(size_t)> job, std::function<void()> onStart)
    : job_(std::move(job)) {
    if (hasSecondProcessor())
        thread_ = std::thread([this, onStart = std::move(onStart)] {
            if (onStart)
                onStart();
            run();
        });
}

JobThread::~JobThread() {
    if (!thread_.joinable())
        return;
    stop_ = true;
    posted_.store(++postedCount_, std::memory_order_release);
    posted_.notify_one();
    thread_.join();
}

void JobThread::post(size_t index) {
    if (!thread_.joinable()) {
        result_ = job_(index);
        return;
    }
    index_ = index;
    posted_.store(++postedCount_, std::memory_order_release);
    posted_.notify_one();
}

int JobThread::wait() {
    if (thread_.joinable())
        await(finished_, [this](std::uint32_t finished) { return finished == postedCount_; });
    return result_;
}

void JobThread::run() {
    std::uint32_t seen = 0;
    for (;;) {
        await(posted_, [seen](std::uint32_t posted) { return posted != seen; });
        seen = posted_.load(std::memory_order_acquire);
        if (stop_)
            return;
        try {
            result_ = job_(index_);
        } catch (const std::bad_alloc&) {
            result_ = ENOMEM;
        }
        finished_.store(seen, std::memory_order_release);
        finished_.notify_one();
    }
}
