#pragma once

#include <QObject>
#include <array>
#include <csignal>
#include <functional>

class QSocketNotifier;

// SIGTERM, SIGHUP and SIGINT, reported on the window's thread between handlers instead of
// ending the process. The signal handler itself only writes the signal's number into a pipe;
// a socket notifier reads it there. A signal that was ignored when the program started
// (SIGHUP under nohup, SIGINT of a background job) stays ignored. One object at a time.
class TerminationSignals : public QObject {
public:
    static constexpr std::array<int, 3> Handled = {SIGTERM, SIGHUP, SIGINT};

    explicit TerminationSignals(std::function<void(int signal)> onSignal);
    // Gives the signals back their earlier handling.
    ~TerminationSignals() override;

    // Whether `signal` now reaches the callback.
    bool handles(int signal) const;

private:
    static void handler(int signal);
    void readPipe();

    std::function<void(int)> onSignal_;
    int pipe_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
    std::array<struct sigaction, Handled.size()> previous_{};
    std::array<bool, Handled.size()> installed_{};
};
