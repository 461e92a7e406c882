// SIGTERM, SIGHUP and SIGINT reach the program as a call between handlers, never inside the
// signal handler; signals ignored at start stay ignored; the earlier handling comes back.

#include "desktop/TerminationSignals.h"

#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Sets a signal's handling for one test and gives the earlier one back.
class SignalHandling {
public:
    SignalHandling(int signal, void (*handler)(int))
        : signal_(signal) {
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, &previous_);
    }
    ~SignalHandling() { ::sigaction(signal_, &previous_, nullptr); }

private:
    int signal_;
    struct sigaction previous_ {};
};

volatile std::sig_atomic_t earlierHandlerRan = 0;
void earlierHandler(int) {
    earlierHandlerRan = 1;
}

TEST(TerminationSignals, EachSignalArrivesAsACallBetweenHandlers) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SignalHandling usual(signal, SIG_DFL);
        std::vector<int> received;
        TerminationSignals signals([&](int s) { received.push_back(s); });
        EXPECT_TRUE(signals.handles(signal)) << signal;
        ASSERT_EQ(std::raise(signal), 0) << signal;
        // Nothing was called from inside the signal handler.
        EXPECT_TRUE(received.empty()) << signal;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !received.empty(); }, 10000)) << signal;
        EXPECT_EQ(received, std::vector<int>{signal});
    }
}

TEST(TerminationSignals, SeveralSignalsAreAllReported) {
    std::vector<int> received;
    TerminationSignals signals([&](int s) { received.push_back(s); });
    for (int i = 0; i < 3; ++i)
        std::raise(SIGTERM);
    std::raise(SIGHUP);
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == 4; }, 10000));
    EXPECT_EQ(received, (std::vector<int>{SIGTERM, SIGTERM, SIGTERM, SIGHUP}));
}

TEST(TerminationSignals, HangupAndInterruptIgnoredAtStartStayIgnored) {
    // As under nohup, or for a background job of a script.
    SignalHandling hangup(SIGHUP, SIG_IGN);
    SignalHandling interrupt(SIGINT, SIG_IGN);
    SignalHandling terminate(SIGTERM, SIG_IGN);
    std::vector<int> received;
    TerminationSignals signals([&](int s) { received.push_back(s); });
    EXPECT_FALSE(signals.handles(SIGHUP));
    EXPECT_FALSE(signals.handles(SIGINT));
    // A polite kill is always answered.
    EXPECT_TRUE(signals.handles(SIGTERM));
    std::raise(SIGHUP);
    std::raise(SIGINT);
    std::raise(SIGTERM);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !received.empty(); }, 10000));
    QTest::qWait(20);
    EXPECT_EQ(received, std::vector<int>{SIGTERM});
}

TEST(TerminationSignals, EarlierHandlingComesBackAfterwards) {
    SignalHandling earlier(SIGTERM, &earlierHandler);
    {
        int received = 0;
        TerminationSignals signals([&](int) { ++received; });
        std::raise(SIGTERM);
        EXPECT_TRUE(QTest::qWaitFor([&] { return received == 1; }, 10000));
        EXPECT_EQ(earlierHandlerRan, 0);
    }
    std::raise(SIGTERM);
    EXPECT_EQ(earlierHandlerRan, 1);
}

} // namespace
