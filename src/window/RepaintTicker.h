#pragma once

#include <atomic>

// Tells a long operation when the window is due a repaint. An operation asks several times
// per file; after each file operation the processor's caches have forgotten the clock's code
// and data, and reading even the coarse clock there costs a few per cent of the whole batch. A
// flag in memory the batch touches anyway costs nothing: a timer of the window's thread sets it.
class RepaintTicker {
public:
    // True when a tick has come since it last answered true.
    bool due() {
        return due_.load(std::memory_order_relaxed) &&
               due_.exchange(false, std::memory_order_relaxed);
    }
    // The window is due a repaint; any thread may say so.
    void tick() { due_.store(true, std::memory_order_relaxed); }

private:
    std::atomic<bool> due_ = false;
};
