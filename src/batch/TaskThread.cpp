#include "batch/TaskThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <exception>
#include <system_error>
#include <thread>

namespace {

// On a task's thread: an object of the thread that started it, where its requests are sent.
thread_local QObject* startingThread = nullptr;

} // namespace

void TaskThread::run(const std::function<void()>& task, const std::function<void()>& onStart) {
    if (!QCoreApplication::instance()) {
        task();
        return;
    }
    QObject home;
    QEventLoop loop;
    bool ended = false;
    std::exception_ptr taskError;
    std::thread thread;
    try {
        thread = std::thread([&] {
            startingThread = &home;
            try {
                if (onStart)
                    onStart();
                task();
            } catch (...) {
                taskError = std::current_exception();
            }
            // Queued behind every request and every event the task has posted to this thread.
            QMetaObject::invokeMethod(
                &home,
                [&] {
                    ended = true;
                    loop.quit();
                },
                Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        task();
        return;
    }
    loop.exec();
    // The loop also ends when the application is told to quit, and an event loop that a handler
    // started inside this one may have taken the end: it is waited for here without an exec(),
    // which an application about to quit leaves at once.
    while (!ended)
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    thread.join();
    if (taskError)
        std::rethrow_exception(taskError);
}

void TaskThread::onStartingThread(const std::function<void()>& f) {
    QObject* home = startingThread;
    if (!home) {
        f();
        return;
    }
    std::exception_ptr error;
    QMetaObject::invokeMethod(
        home,
        [&] {
            try {
                f();
            } catch (...) {
                error = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (error)
        std::rethrow_exception(error);
}
