/*
 * Carries a signal out of the handler, which can interrupt code at nearly any point, to an
 * ordinary callback run by the Qt event loop. The constructor makes the pipe, publishes its write
 * end and only then installs the handler; the destructor restores the old handling before it
 * closes the pipe. In between, a caught signal travels as one byte.
 */
#include "desktop/TerminationSignals.h"

#include "logging/Logging.h"

#include <QLoggingCategory>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The pipe's write end, for the handler: a signal handler reaches nothing but globals.
std::atomic<int> wakeFd = -1;
static_assert(std::atomic<int>::is_always_lock_free, "read inside a signal handler");

} // namespace

TerminationSignals::TerminationSignals(std::function<void(int)> onSignal)
    : onSignal_(std::move(onSignal)) {
    Q_ASSERT(wakeFd.load() == -1);
    // Both ends non-blocking: a burst of signals must never block the handler, and reading
    // stops when the pipe is empty. Close-on-exec: programs started from here do not get them.
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        qCWarning(lcSignals) << "no pipe for signals:" << strerror(errno);
        return;
    }
    wakeFd.store(pipe_[1]);
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);

    struct sigaction action {};
    action.sa_handler = &TerminationSignals::handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < Handled.size(); ++i) {
        const int signal = Handled[i];
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0)
            continue;
        // SIGTERM is taken over even when it was ignored before; for the other two, installed_
        // stays false and handles() reports that.
        if (signal != SIGTERM && current.sa_handler == SIG_IGN)
            continue;
        installed_[i] = ::sigaction(signal, &action, &previous_[i]) == 0;
    }
}

TerminationSignals::~TerminationSignals() {
    for (std::size_t i = 0; i < Handled.size(); ++i)
        if (installed_[i])
            ::sigaction(Handled[i], &previous_[i], nullptr);
    // A handler that starts after this finds -1 and writes nothing, instead of using a descriptor
    // number that may be reused once closed.
    wakeFd.store(-1);
    delete notifier_;
    for (int fd : pipe_)
        if (fd >= 0)
            ::close(fd);
}

bool TerminationSignals::handles(int signal) const {
    for (std::size_t i = 0; i < Handled.size(); ++i)
        if (Handled[i] == signal)
            return installed_[i];
    return false;
}

void TerminationSignals::handler(int signal) {
    // write() can change errno, which the interrupted code may be about to check.
    const int savedErrno = errno;
    const int fd = wakeFd.load();
    const unsigned char number = static_cast<unsigned char>(signal);
    if (fd >= 0)
        (void)!::write(fd, &number, 1);
    errno = savedErrno;
}

void TerminationSignals::readPipe() {
    unsigned char numbers[16];
    ssize_t count;
    // One wake-up can bring several signals: SIGHUP then SIGINT are read as 1 and 2, giving two
    // calls in that order.
    while ((count = ::read(pipe_[0], numbers, sizeof numbers)) > 0)
        for (ssize_t i = 0; i < count; ++i)
            onSignal_(numbers[i]);
}
