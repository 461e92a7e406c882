// What the system asks of a running Tavelo: a termination signal ends it the way Quit does, but
// never in the middle of a batch or of an open question; the desktop's logout saves the
// last-used values; a later start brings the window back to the front.

#include "desktop/TerminationSignals.h"
#include "support/FaultyFileSystem.h"
#include "support/IconPress.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSessionManager>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>

namespace {

using test::FormFixture;
using test::RecordingNotificationArea;
using test::TempFolder;
using test::WatchingStore;
using Call = RecordingNotificationArea::Call;

// The window in `folder` on the "&Massive" page in extension mode, with the termination
// signals wired as the program wires them.
struct Running {
    explicit Running(const TempFolder& folder)
        : f(folder.path())
        , store(f.realSettings, f.notificationArea) {
        f.settings = &store;
        // A hook before each file operation of a batch (a signal arriving, the window handling
        // its events while a slow disk works).
        fileSystem.before = [this](test::FaultyFileSystem::Call call, int, const QByteArray&) {
            if (call == test::FaultyFileSystem::Rename ||
                call == test::FaultyFileSystem::MoveToTrash)
                beforeEach();
        };
        f.fileSystem = &fileSystem;
    }
    void start() {
        f.start();
        f->TabStrip1->setCurrentIndex(0);
        f->Label41_Click();
    }
    bool unloaded() const { return store.callsAtWrite.size() == 7; }
    QString stored(const char* key) {
        return f.stored(QStringLiteral("LastLogin"), QString::fromLatin1(key));
    }

    PosixFileSystem realFileSystem;
    test::FaultyFileSystem fileSystem{realFileSystem};
    std::function<void()> beforeEach = [] {};
    FormFixture f;
    WatchingStore store;
    TerminationSignals endSignals{[this](int) { f->Form1_EndRequested(); }};
};

// Unload ran as after Quit: the icon's removal first, then the seven values, nothing after.
void expectEndedAsByQuit(Running& r) {
    ASSERT_EQ(r.store.callsAtWrite.size(), 7u);
    const size_t before = r.store.callsAtWrite.front();
    ASSERT_GE(before, 1u);
    EXPECT_EQ(r.f.notificationArea.calls[before - 1].kind, Call::Remove);
    EXPECT_EQ(r.f.notificationArea.calls.size(), r.store.callsAtWrite.back());
    EXPECT_FALSE(r.f->isVisible());
}

TEST(EndRequest, EachSignalEndsTheProgramAsQuitDoes) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        TempFolder folder;
        folder.file("a.txt");
        Running r(folder);
        r.start();
        r.f->Text1->setText(QStringLiteral("txt"));
        r.f.notificationArea.calls.clear();
        ASSERT_EQ(std::raise(signal), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return r.unloaded(); }, 10000)) << signal;
        expectEndedAsByQuit(r);
        EXPECT_EQ(r.stored("LastDir"), folder.path()) << signal;
        EXPECT_EQ(r.stored("LastExt Mass"), "txt") << signal;
    }
}

TEST(EndRequest, HiddenWindowEndsAndItsIconGoes) {
    TempFolder folder;
    Running r(folder);
    r.start();
    r.f->Command16->click();
    ASSERT_TRUE(r.f.notificationArea.present);
    std::raise(SIGTERM);
    ASSERT_TRUE(QTest::qWaitFor([&] { return r.unloaded(); }, 10000));
    expectEndedAsByQuit(r);
    EXPECT_FALSE(r.f.notificationArea.present);
}

// Five .txt files, the window started on them with From Extension "txt" and To "bak".
void startOnFiveTxtFiles(TempFolder& folder, Running& r) {
    for (const char* name : {"a1.txt", "a2.txt", "a3.txt", "a4.txt", "a5.txt"})
        folder.file(name, name);
    r.start();
    r.f->Text1->setText(QStringLiteral("txt"));
    r.f->Text2->setText(QStringLiteral("bak"));
}

TEST(EndRequest, SignalDuringABatchWaitsUntilTheBatchHasEnded) {
    TempFolder folder;
    Running r(folder);
    startOnFiveTxtFiles(folder, r);
    std::vector<bool> unloadedBefore;
    r.beforeEach = [&] {
        unloadedBefore.push_back(!r.store.callsAtWrite.empty() || !r.f->isVisible());
        if (unloadedBefore.size() == 2) {
            std::raise(SIGTERM);
            // A slow disk: the window handles its events while the batch waits.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        }
    };
    r.f->Command1->click();

    EXPECT_EQ(unloadedBefore, std::vector<bool>(5, false));
    const std::vector<QByteArray> renamed = {"a1.bak", "a2.bak", "a3.bak", "a4.bak", "a5.bak"};
    EXPECT_EQ(folder.names(), renamed);
    EXPECT_EQ(r.f->status->text(), "Status: Completed");
    // The click handler finished its work too before anything ended.
    EXPECT_EQ(r.f->Label3->text(), "0");
    EXPECT_TRUE(r.store.callsAtWrite.empty());

    ASSERT_TRUE(QTest::qWaitFor([&] { return r.unloaded(); }, 10000));
    expectEndedAsByQuit(r);
    EXPECT_EQ(r.stored("LastExt Mass"), "txt");
}

// The real question box; a signal arrives while it waits for the answer.
class SignalDuringQuestion : public Confirmation {
public:
    explicit SignalDuringQuestion(Running& r)
        : r_(r) {}
    bool ask(QWidget* parent, const QString& text, const QString& title,
             Default defaultAnswer) override {
        QTimer::singleShot(0, [] { std::raise(SIGTERM); });
        // Should the box never go, the test fails rather than hangs. The timer goes with this
        // object: a later test must not meet it.
        QTimer::singleShot(10000, &alive_, [this] {
            timedOut = true;
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        answer = real_.ask(parent, text, title, defaultAnswer);
        unloadedWhenAnswered = !r_.store.callsAtWrite.empty();
        return answer;
    }
    bool answer = true;
    bool unloadedWhenAnswered = true;
    bool timedOut = false;

private:
    Running& r_;
    MessageBoxConfirmation real_;
    QObject alive_;
};

TEST(EndRequest, SignalDuringTheDeleteQuestionAnswersNoAndEndsAfterwards) {
    TempFolder folder;
    folder.file("a.txt", "a");
    folder.file("b.txt", "b");
    Running r(folder);
    SignalDuringQuestion question(r);
    r.f.confirmationService = &question;
    r.start();
    r.f->Text1->setText(QStringLiteral("txt"));
    r.f->Command7->click();

    EXPECT_FALSE(question.timedOut);
    EXPECT_FALSE(question.answer);
    EXPECT_FALSE(question.unloadedWhenAnswered);
    EXPECT_EQ(folder.names(), (std::vector<QByteArray>{"a.txt", "b.txt"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return r.unloaded(); }, 10000));
    expectEndedAsByQuit(r);
}

TEST(EndRequest, SignalWhileTheTrayMenuIsOpenClosesItAndEndsAfterwards) {
    TempFolder folder;
    Running r(folder);
    r.start();
    r.f->Command16->click();
    bool menuClosed = false;
    bool unloadedInMenu = true;
    // The real menu with its own event loop, as the notification area shows it.
    r.f.notificationArea.duringPopup = [&] {
        QTimer::singleShot(0, [] { std::raise(SIGTERM); });
        QTimer::singleShot(10000, [] {
            if (QWidget* menu = QApplication::activePopupWidget())
                menu->close();
        });
        QElapsedTimer shown;
        shown.start();
        r.f->ppMenu->exec(QPoint(0, 0));
        menuClosed = shown.elapsed() < 10000;
        unloadedInMenu = !r.store.callsAtWrite.empty();
    };
    test::pressIcon(r.f.form(), 513);

    EXPECT_TRUE(menuClosed);
    EXPECT_FALSE(unloadedInMenu);
    ASSERT_TRUE(QTest::qWaitFor([&] { return r.unloaded(); }, 10000));
    expectEndedAsByQuit(r);
    EXPECT_FALSE(r.f.notificationArea.present);
}

TEST(Logout, SavesTheLastUsedValuesAndTheWindowStays) {
    auto* manager = qApp->findChild<QSessionManager*>();
    if (!manager)
        GTEST_SKIP() << "this Qt has no session manager";
    TempFolder folder;
    Running r(folder);
    r.start();
    r.f->Text1->setText(QStringLiteral("log"));
    r.f.notificationArea.calls.clear();
    Q_EMIT qApp->commitDataRequest(*manager);

    EXPECT_EQ(r.store.callsAtWrite.size(), 7u);
    EXPECT_EQ(r.stored("LastDir"), folder.path());
    EXPECT_EQ(r.stored("LastExt Mass"), "log");
    // The logout may still be cancelled: the window and its icon are left as they are.
    EXPECT_TRUE(r.f->isVisible());
    EXPECT_TRUE(r.f.notificationArea.calls.empty());
}

// A logout that comes while a batch's files are being done saves once they are all done.
TEST(Logout, DuringABatchSavesOnceItsFilesAreDone) {
    auto* manager = qApp->findChild<QSessionManager*>();
    if (!manager)
        GTEST_SKIP() << "this Qt has no session manager";
    TempFolder folder;
    Running r(folder);
    startOnFiveTxtFiles(folder, r);
    std::vector<bool> savedBefore;
    r.beforeEach = [&] {
        savedBefore.push_back(!r.store.callsAtWrite.empty());
        // The session manager's request arrives as the window's event, during the batch.
        if (savedBefore.size() == 2)
            QTimer::singleShot(0, &r.f.form(),
                               [manager] { Q_EMIT qApp->commitDataRequest(*manager); });
    };
    r.f->Command1->click();

    EXPECT_EQ(savedBefore, std::vector<bool>(5, false));
    EXPECT_EQ(folder.names(),
              (std::vector<QByteArray>{"a1.bak", "a2.bak", "a3.bak", "a4.bak", "a5.bak"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return r.store.callsAtWrite.size() == 7; }, 10000));
    EXPECT_EQ(r.stored("LastExt Mass"), "txt");
    EXPECT_TRUE(r.f->isVisible());
}

TEST(SecondStart, BringsTheWindowBackAndToTheFront) {
    struct Case {
        const char* name;
        bool notificationArea;
        bool hide;
        QByteArray token;
    };
    for (const Case& c : {Case{"hidden into the notification area", true, true, "token-1"},
                          Case{"minimized, no notification area", false, true, "token-2"},
                          Case{"shown", true, false, "token-3"},
                          Case{"hidden, no token", true, true, QByteArray()}}) {
        TempFolder folder;
        FormFixture f(folder.path());
        f.notificationArea.isAvailable = c.notificationArea;
        f.start();
        ASSERT_TRUE(f.instanceLock.laterStart) << c.name << ": the window does not listen";
        if (c.hide)
            f->Command16->click();
        ASSERT_EQ(f->isVisible() && !f->isMinimized(), !c.hide) << c.name;

        f.instanceLock.laterStart(QByteArray(), c.token);
        EXPECT_TRUE(f->isVisible()) << c.name;
        EXPECT_FALSE(f->isMinimized()) << c.name;
        EXPECT_FALSE(f.notificationArea.present) << c.name;
        EXPECT_FALSE(QFile::exists(f.settingsFile())) << c.name;
        // The token goes to the window system around the show, so that the show carries it.
        EXPECT_EQ(f.activation.tokens, std::vector<QByteArray>{c.token}) << c.name;
        EXPECT_EQ(f.activation.shownInside, std::vector<bool>{c.hide && c.notificationArea})
            << c.name;
    }
}

TEST(SecondStart, ReachesTheHiddenWindowThroughTheRealChannel) {
    TempFolder runtime;
    TempFolder folder;
    const QString lockPath = runtime.path() + QStringLiteral("/tavelo.lock");
    LockFileInstance lock(lockPath);
    FormFixture f(folder.path());
    f.instanceLockService = &lock;
    f.start();
    f->Command16->click();
    ASSERT_FALSE(f->isVisible());

    // A later start, as its Load does it.
    LockFileInstance second(lockPath);
    ASSERT_TRUE(second.anotherInstanceRunning());
    EXPECT_TRUE(second.raiseRunningInstance());
    EXPECT_TRUE(QTest::qWaitFor([&] { return f->isVisible(); }, 10000));
    EXPECT_FALSE(f.notificationArea.present);
}

TEST(SecondStart, NothingHappensOnceTheWindowIsClosing) {
    TempFolder folder;
    FormFixture f(folder.path());
    f.start();
    f->Command16->click();
    f->close();
    f.instanceLock.laterStart(QByteArray(), QByteArray());
    EXPECT_FALSE(f->isVisible());
}

// A later start given a folder: the window shows that folder, as if it were picked in the tree;
// one that cannot be opened leaves the window where it was.
TEST(SecondStart, ShowsTheFolderItWasGiven) {
    TempFolder folder;
    folder.file("a.txt", "a");
    TempFolder other;
    // Without an extension: the restored filter "*." lists those.
    other.file("b", "b");
    other.file("c", "c");
    FormFixture f(folder.path());
    f.start();
    f->Command16->click();

    f.instanceLock.laterStart(other.pathBytes(), QByteArray());
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->Dir1->Path(), other.path());
    EXPECT_EQ(f->File1->Path(), other.path());
    EXPECT_EQ(f->File1->ListCount(), 2);

    f.instanceLock.laterStart(other.pathBytes() + "/gone", QByteArray());
    EXPECT_EQ(f->Dir1->Path(), other.path());
    EXPECT_EQ(f->File1->ListCount(), 2);
}

} // namespace
