#pragma once

#include <sched.h>

namespace test {

// Pins the calling thread to its first `count` processors for the lifetime of the object, as on
// a machine that has only those.
class FewProcessors {
public:
    explicit FewProcessors(int count) {
        sched_getaffinity(0, sizeof before_, &before_);
        cpu_set_t few;
        CPU_ZERO(&few);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < count; ++cpu) {
            if (CPU_ISSET(cpu, &before_)) {
                CPU_SET(cpu, &few);
                ++taken;
            }
        }
        sched_setaffinity(0, sizeof few, &few);
    }
    ~FewProcessors() { sched_setaffinity(0, sizeof before_, &before_); }
    FewProcessors(const FewProcessors&) = delete;
    FewProcessors& operator=(const FewProcessors&) = delete;

private:
    cpu_set_t before_;
};

// As on a machine that has only one processor.
class OneProcessor : public FewProcessors {
public:
    OneProcessor()
        : FewProcessors(1) {}
};

} // namespace test
