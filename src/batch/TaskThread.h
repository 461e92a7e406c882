#pragma once

#include <functional>

// Runs a task on a thread of its own, one set up differently from the caller's, while the
// caller waits for it. A batch runs its items that way on a thread that may rename regular
// files only (RegularFilesOnly). What must run on the caller's thread (the window's repaints,
// an operation the task's thread is refused) the task hands back with onStartingThread(): the
// caller runs it while the task waits. Otherwise the caller sleeps, so the task has to itself
// the processor core that the two may share.
namespace TaskThread {

// Runs onStart(), then task(), on a new thread, and returns once they have ended; an exception
// either throws is thrown again here. Where no thread can be started, runs task() here and never
// onStart().
void run(const std::function<void()>& task, const std::function<void()>& onStart);

// From within a task: runs `f` on the thread that started the task and returns once it has;
// an exception `f` throws is thrown again here. On any other thread: runs `f` at once.
void onStartingThread(const std::function<void()>& f);

} // namespace TaskThread
