#pragma once

#include <functional>

// Runs a task on a thread of its own, one set up differently from the caller's, while the
// caller's thread goes on handling its events: a batch goes through its items on a thread that
// may rename regular files only (RegularFilesOnly) or, for the other batches, on a plain one,
// and the window stays live meanwhile. What must run on the caller's thread (an operation the
// task's thread is refused) the task hands over with onStartingThread(), and waits for it.
namespace TaskThread {

// Runs onStart(), then task(), on a new thread, and returns once they have ended; an exception
// either throws is thrown again here. Meanwhile this thread handles its events in an event loop
// of its own, so that whatever they start runs here, between the task's steps. Without an
// application (no event loop to run) or where no thread can be started, runs task() here and
// never onStart().
void run(const std::function<void()>& task, const std::function<void()>& onStart);

// From within a task: runs `f` on the thread that started the task, as one of its events, and
// returns once it has; an exception `f` throws is thrown again here. On any other thread: runs
// `f` at once.
void onStartingThread(const std::function<void()>& f);

} // namespace TaskThread
