#include "support/IconPress.h"
#include "support/TestSupport.h"
#include "tray/SisTray.h"

#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

using test::FormFixture;
using test::pressIcon;
using test::RecordingNotificationArea;
using test::TempFolder;
using test::WatchingStore;
using Call = RecordingNotificationArea::Call;
using Choice = RecordingNotificationArea::Choice;

int count(const RecordingNotificationArea& area, Call::Kind kind) {
    return int(std::count_if(area.calls.begin(), area.calls.end(),
                             [&](const Call& c) { return c.kind == kind; }));
}

TEST(Hide, AddsTheIconMinimizesAndHides) {
    TempFolder folder;
    FormFixture f(folder.path());
    f.start();
    f.notificationArea.calls.clear();
    f->Command16->click();
    ASSERT_EQ(f.notificationArea.calls.size(), 1u);
    const Call& add = f.notificationArea.calls[0];
    EXPECT_EQ(add.kind, Call::Add);
    EXPECT_TRUE(add.accepted);
    EXPECT_TRUE(f->windowMinimized());
    EXPECT_TRUE(f->isHidden());

    const NotifyIconData& r = add.record;
    EXPECT_EQ(r.cbSize, 88u);
    EXPECT_EQ(r.hWnd, std::uint32_t(f->winId()));
    EXPECT_NE(r.uId, 0u);
    EXPECT_EQ(r.hIcon, r.uId);
    EXPECT_EQ(r.uFlags, 7u);
    EXPECT_EQ(r.uCallbackMessage, 512u);
    // The caption, one NUL, then spaces up to 64 characters.
    const std::string tip(r.szTip.begin(), r.szTip.end());
    EXPECT_EQ(tip, std::string("Tavelo 3.05b") + '\0' + std::string(64 - 13, ' '));
    EXPECT_EQ(r.tipText(), "Tavelo 3.05b");
    EXPECT_EQ(f->TrayIconData, r);
}

TEST(Hide, LongCaptionIsCutAtSixtyFourCharactersWithoutItsNul) {
    TempFolder folder;
    FormFixture f(folder.path());
    f.start();
    const QString caption = QString(70, u'x');
    // Set before the click, because hiding takes the tip from the title at that moment.
    f->setWindowTitle(caption);
    f->Command16->click();
    const std::string tip(f->TrayIconData.szTip.begin(), f->TrayIconData.szTip.end());
    EXPECT_EQ(tip, std::string(64, 'x'));
}

TEST(Hide, WithoutANotificationAreaOnlyMinimizes) {
    TempFolder folder;
    FormFixture f(folder.path());
    f.notificationArea.isAvailable = false;
    f.start();
    f.notificationArea.calls.clear();
    f->Command16->click();
    // Lets pending window events run first, so that a hide that came late would be seen by the
    // checks below.
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->isMinimized());
    EXPECT_FALSE(f->isHidden());
    EXPECT_EQ(count(f.notificationArea, Call::Add), 0);
}

TEST(IconPress, OnlyLeftAndRightButtonPressesOpenTheMenu) {
    struct Case {
        const char* name;
        double x;
        bool opens;
    };
    for (const Case& c : {
             Case{"left press", 513 * 15.0, true},
             Case{"right press", 516 * 15.0, true},
             Case{"move", 512 * 15.0, false},
             Case{"left release", 514 * 15.0, false},
             Case{"left double-click", 515 * 15.0, false},
             Case{"right release", 517 * 15.0, false},
             Case{"middle press", 519 * 15.0, false},
             Case{"left press, twips not whole", 513 * 15.0 + 7.4, true},
             Case{"just below a left press", 513 * 15.0 - 0.6, false},
             // Halves go to the even number: 7694.5 becomes 7694, which is 512 pixels.
             Case{"half below a left press", 513 * 15.0 - 0.5, false},
             Case{"half above a left press", 513 * 15.0 + 0.5, true},
         }) {
        TempFolder folder;
        FormFixture f(folder.path());
        f.start();
        f->Command16->click();
        f.notificationArea.calls.clear();
        f->Form1_MouseMove(0, 0, c.x, 0);
        EXPECT_EQ(count(f.notificationArea, Call::Popup), c.opens ? 1 : 0) << c.name;
        // The add is repeated on every report and has no effect while the icon is there.
        ASSERT_FALSE(f.notificationArea.calls.empty()) << c.name;
        EXPECT_EQ(f.notificationArea.calls[0].kind, Call::Add) << c.name;
        EXPECT_FALSE(f.notificationArea.calls[0].accepted) << c.name;
        // Dismissed or never opened: nothing changes.
        EXPECT_TRUE(f->isHidden()) << c.name;
        EXPECT_TRUE(f->windowMinimized()) << c.name;
        EXPECT_EQ(count(f.notificationArea, Call::Remove), 0) << c.name;
        EXPECT_TRUE(f.notificationArea.present) << c.name;
    }
}

TEST(IconPress, MenuOpensWithTavelosItemAsDefaultAndBothMarksCleared) {
    TempFolder folder;
    FormFixture f(folder.path());
    f.start();
    f->Command16->click();
    // Marks left over from an earlier choice must not decide this one.
    f->ppShow_Click();
    f->ppEnd_Click();
    // Both start as true, so the checks fail if duringPopup never runs, not only if a mark was
    // left set.
    bool showMarked = true, endMarked = true;
    f.notificationArea.duringPopup = [&] {
        showMarked = f->ppShow->data().toBool();
        endMarked = f->ppEnd->data().toBool();
    };
    pressIcon(f.form(), 516);
    EXPECT_FALSE(showMarked);
    EXPECT_FALSE(endMarked);
    EXPECT_EQ(f.notificationArea.lastDefaultItem, f->ppShow);
    // The menu: "Tavelo", a separator, "Quit".
    const QList<QAction*> items = f->ppMenu->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0], f->ppShow);
    EXPECT_EQ(items[0]->text(), "Tavelo");
    EXPECT_TRUE(items[0]->font().bold());
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2], f->ppEnd);
    EXPECT_EQ(items[2]->text(), "Quit");
    // Dismissed: the window stays away.
    EXPECT_TRUE(f->isHidden());
}

TEST(IconPress, ChoosingTavelosItemBringsTheWindowBackAndRemovesTheIcon) {
    for (int code : {513, 516}) {
        TempFolder folder;
        FormFixture f(folder.path());
        f.start();
        f->Command16->click();
        f.notificationArea.calls.clear();
        f.notificationArea.choice = Choice::Show;
        pressIcon(f.form(), code);
        // Within the same event.
        EXPECT_TRUE(f->isVisible()) << code;
        EXPECT_FALSE(f->windowMinimized()) << code;
        EXPECT_FALSE(f->isMinimized()) << code;
        ASSERT_FALSE(f.notificationArea.calls.empty()) << code;
        const Call& last = f.notificationArea.calls.back();
        EXPECT_EQ(last.kind, Call::Remove) << code;
        EXPECT_TRUE(last.accepted) << code;
        EXPECT_EQ(last.record, f->TrayIconData) << code;
        EXPECT_FALSE(f.notificationArea.present) << code;
        EXPECT_TRUE(f->ppShow->data().toBool()) << code;

        // And it can go away again.
        f->Command16->click();
        EXPECT_TRUE(f.notificationArea.calls.back().accepted) << code;
        EXPECT_TRUE(f->isHidden()) << code;
    }
}

TEST(IconPress, ChoosingQuitEndsThroughUnloadRemovingTheIconBeforeTheSave) {
    TempFolder folder;
    FormFixture f(folder.path());
    WatchingStore store(f.realSettings, f.notificationArea);
    // Must be set before start(), which hands the store to the window.
    f.settings = &store;
    f.start();
    f->Text1->setText(QStringLiteral("quit"));
    f->Command16->click();
    f.notificationArea.calls.clear();
    f.notificationArea.choice = Choice::Quit;
    pressIcon(f.form(), 513);

    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(f->ppEnd->data().toBool());
    ASSERT_EQ(store.callsAtWrite.size(), 7u);
    // add (no effect), popup, then the unload's remove before the first write.
    const size_t before = store.callsAtWrite.front();
    ASSERT_GE(before, 1u);
    // The first write noted how many requests came before it, so the one at that count minus 1 is
    // the last before saving. With add, popup and remove the count is 3 and the index 2. A count
    // of 0 would wrap around, hence the ASSERT above.
    const Call& remove = f.notificationArea.calls[before - 1];
    EXPECT_EQ(remove.kind, Call::Remove);
    EXPECT_TRUE(remove.accepted);
    EXPECT_FALSE(f.notificationArea.present);
    EXPECT_EQ(f.stored(QStringLiteral("LastLogin"), QStringLiteral("LastExt Mass")), "quit");
    // Nothing runs after the close: no further request once the values were saved.
    EXPECT_EQ(f.notificationArea.calls.size(), store.callsAtWrite.back());
}

TEST(Close, WithoutEverHidingSendsOneDeleteWithAnAllZeroRecord) {
    for (const char* way : {"Quit button", "close box"}) {
        TempFolder folder;
        FormFixture f(folder.path());
        f.start();
        // Compared as std::string, since == on two char pointers compares addresses. The other
        // branch closes the window itself through ->, not the fixture, whose close() would also
        // destroy it.
        if (std::string(way) == "Quit button")
            f->Command3->click();
        else
            f->close();
        // The list was not cleared after start(), so a single call also shows that starting sends
        // no request.
        ASSERT_EQ(f.notificationArea.calls.size(), 1u) << way;
        const Call& remove = f.notificationArea.calls[0];
        EXPECT_EQ(remove.kind, Call::Remove) << way;
        EXPECT_EQ(remove.record, NotifyIconData{}) << way;
        EXPECT_FALSE(remove.accepted) << way;
    }
}

TEST(MouseMove, OverTheVisibleWindowSendsADeleteOnEveryMove) {
    TempFolder folder;
    FormFixture f(folder.path());
    f.start();
    f.notificationArea.calls.clear();
    // A spot of the window's own surface, away from its controls.
    QTest::mouseMove(&f.form(), QPoint(5, 300));
    QTest::mouseMove(&f.form(), QPoint(6, 301));
    // One removal for each move, although no icon was ever added.
    EXPECT_EQ(count(f.notificationArea, Call::Remove), 2);
    EXPECT_EQ(count(f.notificationArea, Call::Add), 0);
    EXPECT_EQ(count(f.notificationArea, Call::Popup), 0);
    EXPECT_TRUE(f->isVisible());
}

TEST(MenuItems, EachClickSetsOnlyItsOwnMark) {
    TempFolder folder;
    FormFixture f(folder.path());
    f.start();
    f->ppShow->setData(false);
    f->ppEnd->setData(false);
    f->ppShow->trigger();
    EXPECT_TRUE(f->ppShow->data().toBool());
    EXPECT_FALSE(f->ppEnd->data().toBool());
    // Cleared again so that a mark set by the second click could not be mistaken for the first
    // one's.
    f->ppShow->setData(false);
    f->ppEnd->trigger();
    EXPECT_FALSE(f->ppShow->data().toBool());
    EXPECT_TRUE(f->ppEnd->data().toBool());
    // The choice is carried out later, once the caller that triggered the item has returned.
    EXPECT_TRUE(f->isVisible());
}

// Once a window manager has withdrawn the hidden window it no longer manages it, and reports it
// in the normal state; Qt takes that for the window's state. The window must still count as
// minimized: the icon stays until the window is back, whatever the menu's answer.
TEST(IconPress, AWindowReportedNormalAfterItWasWithdrawnStaysAwayUntilChosenBack) {
    struct Case {
        const char* name;
        int code;
        Choice choice;
        bool back;
    };
    for (const Case& c : {
             Case{"left press, dismissed", 513, Choice::Dismiss, false},
             Case{"right press, dismissed", 516, Choice::Dismiss, false},
             Case{"left press, Tavelo", 513, Choice::Show, true},
             Case{"right press, Tavelo", 516, Choice::Show, true},
         }) {
        TempFolder folder;
        FormFixture f(folder.path());
        f.start();
        f->Command16->click();
        // The platform window's state changes under the widget, as a window manager's report
        // changes it.
        f->windowHandle()->setWindowStates(Qt::WindowNoState);
        QCoreApplication::processEvents();
        ASSERT_FALSE(f->isMinimized()) << c.name << ": the report did not reach the window";
        f.notificationArea.choice = c.choice;
        pressIcon(f.form(), c.code);
        EXPECT_EQ(count(f.notificationArea, Call::Popup), 1) << c.name;
        EXPECT_EQ(f->isVisible(), c.back) << c.name;
        EXPECT_EQ(f->windowMinimized(), !c.back) << c.name;
        EXPECT_EQ(f.notificationArea.present, !c.back) << c.name;
        // Moving over the icon again changes nothing while the window is away.
        f->Form1_MouseMove(0, 0, 512 * 15.0, 0);
        EXPECT_EQ(f.notificationArea.present, !c.back) << c.name;
        // And it goes away again.
        if (c.back) {
            f->Command16->click();
            EXPECT_TRUE(f->isHidden()) << c.name;
            EXPECT_TRUE(f.notificationArea.present) << c.name;
        }
    }
}

// A panel that draws the icon's menu itself triggers the item chosen, with no popup of the
// window open: the choice is carried out once the panel's call has returned.
TEST(PanelMenu, AnItemChosenInThePanelsMenuIsCarriedOutAfterTheCall) {
    struct Case {
        const char* name;
        bool quit;
    };
    for (const Case& c : {Case{"Tavelo", false}, Case{"Quit", true}}) {
        TempFolder folder;
        FormFixture f(folder.path());
        f.start();
        f->Text1->setText(QStringLiteral("panel"));
        f->Command16->click();
        (c.quit ? f->ppEnd : f->ppShow)->trigger();
        // Not yet: the panel waits for its call's answer.
        EXPECT_TRUE(f->isHidden()) << c.name;
        EXPECT_TRUE(f.notificationArea.present) << c.name;
        QCoreApplication::processEvents();
        EXPECT_FALSE(f.notificationArea.present) << c.name;
        EXPECT_EQ(f->isVisible(), !c.quit) << c.name;
        EXPECT_EQ(count(f.notificationArea, Call::Popup), 0) << c.name;
        // The marks are cleared for the next choice.
        EXPECT_FALSE(f->ppShow->data().toBool()) << c.name;
        EXPECT_FALSE(f->ppEnd->data().toBool()) << c.name;
        if (c.quit)
            EXPECT_EQ(f.stored(QStringLiteral("LastLogin"), QStringLiteral("LastExt Mass")),
                      "panel");
    }
}

TEST(SisTrayRemove, SendsTheRecordAsLastFilled) {
    TempFolder folder;
    FormFixture f(folder.path());
    f.start();
    SisTray::AddTrayIcon(f.form());
    // A copy, so that the last check would notice if removing the icon changed the window's own
    // record.
    const NotifyIconData filled = f->TrayIconData;
    SisTray::RemoveTrayIcon(f.form());
    SisTray::RemoveTrayIcon(f.form());
    ASSERT_EQ(f.notificationArea.calls.size(), 3u);
    EXPECT_EQ(f.notificationArea.calls[1].record, filled);
    EXPECT_TRUE(f.notificationArea.calls[1].accepted);
    // A second delete finds no icon and fails silently.
    EXPECT_EQ(f.notificationArea.calls[2].record, filled);
    EXPECT_FALSE(f.notificationArea.calls[2].accepted);
    EXPECT_EQ(f->TrayIconData, filled);
}

} // namespace
