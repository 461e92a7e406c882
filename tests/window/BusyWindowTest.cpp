// The window while a batch goes through its files: it handles its events, but what a person does
// meanwhile is dropped, nothing starts a second batch, and what would change the lists, the
// folder or the window waits until the batch has ended.

#include "names/FileName.h"
#include "support/FaultyFileSystem.h"
#include "support/IconPress.h"
#include "support/TestSupport.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

using test::FormFixture;
using test::TempFolder;

const std::vector<QByteArray> Renamed = {"a1.bak", "a2.bak", "a3.bak", "a4.bak", "a5.bak"};

// Five .txt files on the "&Massive" page in extension mode, From "txt", To "bak"; `during` runs
// on the window's thread while the batch renames its second file.
struct BatchWithAHook {
    BatchWithAHook() {
        for (const char* name : {"a1.txt", "a2.txt", "a3.txt", "a4.txt", "a5.txt"})
            folder.file(name, name);
        fileSystem.before = [this](test::FaultyFileSystem::Call call, int number,
                                   const QByteArray&) {
            if (call == test::FaultyFileSystem::Rename && number == 2 && during)
                during(f.form());
        };
        f.fileSystem = &fileSystem;
        f.start();
        f->TabStrip1->setCurrentIndex(Form1::MassiveTab);
        f->Label41_Click();
        f->Text1->setText(QStringLiteral("txt"));
        f->Text2->setText(QStringLiteral("bak"));
    }
    // Rename clicked as a person clicks it.
    void run() { QTest::mouseClick(f->Command1, Qt::LeftButton); }

    TempFolder folder;
    TempFolder other;
    PosixFileSystem realFileSystem;
    test::FaultyFileSystem fileSystem{realFileSystem};
    std::function<void(Form1&)> during;
    FormFixture f{folder.path()};
};

// Where `target` is in the window: input is sent to the window, as the display server sends it,
// and Qt finds the control under the pointer or with the keyboard focus.
QPoint centreOf(Form1& w, QWidget* target) {
    return target->mapTo(&w, target->rect().center());
}

// Clicks and keys made during the batch reach no control: the batch runs once, the page, the
// boxes and the list stay as they were.
TEST(BusyWindow, InputMadeDuringABatchIsDropped) {
    const struct {
        const char* name;
        std::function<void(Form1&)> input;
    } cases[] = {
        {"a click on Rename",
         [](Form1& w) {
             QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, centreOf(w, w.Command1));
         }},
        {"a double-click on Rename",
         [](Form1& w) {
             QTest::mouseDClick(w.windowHandle(), Qt::LeftButton, {}, centreOf(w, w.Command1));
         }},
        {"Space on Rename",
         [](Form1& w) {
             w.Command1->setFocus();
             QTest::keyClick(w.windowHandle(), Qt::Key_Space);
         }},
        {"Alt+S, the Single tab's access key",
         [](Form1& w) { QTest::keyClick(w.windowHandle(), Qt::Key_S, Qt::AltModifier); }},
        {"typing into To Extension",
         [](Form1& w) {
             w.Text2->setFocus();
             QTest::keyClick(w.windowHandle(), Qt::Key_X);
         }},
        {"a click on Quit",
         [](Form1& w) {
             QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, centreOf(w, w.Command3));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BatchWithAHook b;
        b.during = c.input;
        b.run();
        EXPECT_EQ(b.folder.names(), Renamed);
        EXPECT_EQ(b.f->status->text(), "Status: Completed");
        EXPECT_EQ(b.f->TabStrip1->currentIndex(), Form1::MassiveTab);
        EXPECT_EQ(b.f->Text2->text(), "bak");
        EXPECT_TRUE(b.f->isVisible());
        // Nothing was left to be handled once the batch had ended.
        QCoreApplication::processEvents();
        EXPECT_EQ(b.folder.names(), Renamed);
        EXPECT_TRUE(b.f->isVisible());
    }
}

// What reaches the window without input during the batch (an accessibility client pressing a
// button or setting a text, a press on the notification-area icon, a later start, a close
// request) starts no second batch and opens no menu, and changes the list, the folder or the
// window only once the batch has ended.
TEST(BusyWindow, RequestsDuringABatchWaitForItsEndOrDoNothing) {
    const struct {
        const char* name;
        std::function<void(BatchWithAHook&)> request;
        // Checked right after the request, during the batch, and once the batch has ended.
        std::function<bool(BatchWithAHook&)> during;
        std::function<bool(BatchWithAHook&)> after;
    } cases[] = {
        {"Rename pressed again", [](BatchWithAHook& b) { b.f->Command1->click(); },
         [](BatchWithAHook& b) { return b.f->batchRunning(); },
         [](BatchWithAHook& b) { return b.f->status->text() == "Status: Completed"; }},
        {"the filter set to .bak",
         [](BatchWithAHook& b) { b.f->Text1->setText(QStringLiteral("bak")); },
         [](BatchWithAHook& b) { return b.f->File1->ListCount() == 5; },
         [](BatchWithAHook& b) {
             return b.f->Label5->text() == "*.bak" && b.f->File1->ListCount() == 5 &&
                    b.f->File1->List(0) == "a1.bak";
         }},
        {"a press on the notification-area icon",
         [](BatchWithAHook& b) {
             b.f->Command16->click();
             test::pressIcon(b.f.form(), 513);
         },
         [](BatchWithAHook& b) { return b.f.notificationArea.lastDefaultItem == nullptr; },
         [](BatchWithAHook& b) { return b.f.notificationArea.lastDefaultItem == nullptr; }},
        {"a later start with another folder",
         [](BatchWithAHook& b) { b.f->Form1_SecondStart(b.other.pathBytes()); },
         [](BatchWithAHook& b) {
             return FileNames::toBytes(b.f->Dir1->Path()) != b.other.pathBytes();
         },
         [](BatchWithAHook& b) {
             return FileNames::toBytes(b.f->Dir1->Path()) == b.other.pathBytes();
         }},
        {"a folder dropped on the window",
         [](BatchWithAHook& b) { b.f->Form1_DragDrop(b.other.pathBytes()); },
         [](BatchWithAHook& b) {
             return FileNames::toBytes(b.f->Dir1->Path()) != b.other.pathBytes();
         },
         // Refused, not kept for later: the person sees the batch running and drops again.
         [](BatchWithAHook& b) {
             return FileNames::toBytes(b.f->Dir1->Path()) != b.other.pathBytes() &&
                    b.f->status->text() == "Status: Completed";
         }},
        {"Quit chosen in a panel's menu", [](BatchWithAHook& b) { b.f->ppEnd->trigger(); },
         [](BatchWithAHook& b) { return b.f->isVisible(); },
         [](BatchWithAHook& b) { return !b.f->isVisible(); }},
        {"the window closed", [](BatchWithAHook& b) { b.f->close(); },
         [](BatchWithAHook& b) { return b.f->isVisible(); },
         [](BatchWithAHook& b) { return !b.f->isVisible(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BatchWithAHook b;
        bool duringHeld = false;
        b.during = [&](Form1&) {
            c.request(b);
            // The window handles its events meanwhile.
            QCoreApplication::processEvents();
            duringHeld = c.during(b);
        };
        b.run();
        EXPECT_TRUE(duringHeld);
        EXPECT_EQ(b.folder.names(), Renamed);
        EXPECT_TRUE(QTest::qWaitFor([&] { return c.after(b); }, 10000));
        EXPECT_EQ(b.folder.names(), Renamed);
    }
}

} // namespace
