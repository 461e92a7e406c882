/*
 * Runs a thread that calls tick() about every 50 ms; a stop request ends the wait at once, without
 * another tick.
 */
#include "window/RepaintTicker.h"

#include <chrono>
#include <mutex>
#include <stop_token>

PeriodicTicks::PeriodicTicks(RepaintTicker& ticker)
    : thread_([this, &ticker](std::stop_token stop) {
        std::mutex mutex;
        std::unique_lock lock(mutex);
        while (!wake_.wait_for(lock, stop, std::chrono::milliseconds(50),
                               [&stop] { return stop.stop_requested(); }))
            ticker.tick();
    }) {}
