// Keyboard use of the real window (offscreen): Alt keys choose tabs, Tab walks the shown page,
// Enter presses Save where Qt's rules for a default button say so.
#include "support/TestSupport.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {
using test::FormFixture;
using test::TempFolder;

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override {
        folder.file("a.txt");
        folder.file("b.txt");
        folder.folder("sub");
        fixture = std::make_unique<FormFixture>(folder.path());
        fixture->start();
        form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    }

    Form1& form() { return fixture->form(); }

    // Presses a key where the focus is, as the keyboard would.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &form();
        QTest::keyClick(target, key, modifiers);
    }

    // The controls that Tab visits from Drive1 until it comes back to Drive1.
    std::vector<QString> tabChain() {
        form().Drive1->setFocus(Qt::TabFocusReason);
        std::vector<QString> names;
        for (int i = 0; i < 60; ++i) {
            QWidget* w = QApplication::focusWidget();
            if (!w)
                break;
            // The tab strip's bar stands for the strip.
            if (w->parentWidget() == form().TabStrip1)
                w = form().TabStrip1;
            if (!names.empty() && w == form().Drive1)
                break;
            names.push_back(w->objectName());
            press(Qt::Key_Tab);
        }
        return names;
    }

    TempFolder folder;
    std::unique_ptr<FormFixture> fixture;
};

TEST_F(Keyboard, AltKeysChooseTheTabsWithAccessKeys) {
    struct Case {
        Qt::Key key;
        int tab;
        Frame* Form1::*shownFrame;
    };
    for (const Case& c : {Case{Qt::Key_M, 0, &Form1::Frame2}, Case{Qt::Key_A, 3, &Form1::Frame3},
                          Case{Qt::Key_S, 1, &Form1::Frame4}, Case{Qt::Key_M, 0, &Form1::Frame1}}) {
        press(c.key, Qt::AltModifier);
        EXPECT_EQ(form().TabStrip1->currentIndex(), c.tab) << "Alt+" << char(c.key);
        EXPECT_TRUE((form().*c.shownFrame)->isVisible()) << "Alt+" << char(c.key);
    }
    // "Setting" has no access key: Alt+T leaves the page as it is.
    press(Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(form().TabStrip1->currentIndex(), 0);
}

TEST_F(Keyboard, TabWalksTheShownPageInReadingOrder) {
    using Chain = std::vector<QString>;
    const Chain browser = {"Drive1", "Dir1"};
    // The status line last, for its menu.
    const Chain end = {"Command16", "Command3", "status"};
    const auto join = [](Chain a, const Chain& b, const Chain& c) {
        a.insert(a.end(), b.begin(), b.end());
        a.insert(a.end(), c.begin(), c.end());
        return a;
    };

    // First start: the Single page, with the file list below the tree.
    EXPECT_EQ(tabChain(),
              join({"Drive1", "Dir1", "File1", "TabStrip1"},
                   {"onefile_ext_text", "OneRenameFrom", "OneRenameTo", "Command6", "singlefileok"},
                   end));

    // Keyword mode covers the extension controls: Tab must not reach them unseen.
    form().TabStrip1->setCurrentIndex(0);
    ASSERT_TRUE(form().Frame7->isVisible());
    EXPECT_EQ(tabChain(),
              join(browser, {"TabStrip1", "Text5", "Text6", "Command8", "Label41"}, end));

    form().Label41_Click();
    EXPECT_EQ(
        tabChain(),
        join(browser, {"TabStrip1", "Text1", "Text2", "Command7", "Command1", "Label40"}, end));

    form().TabStrip1->setCurrentIndex(2);
    EXPECT_EQ(tabChain(),
              join(browser,
                   {"TabStrip1", "Check1", "Check2", "Check3", "reset_setting", "settingok"}, end));

    form().TabStrip1->setCurrentIndex(3);
    EXPECT_EQ(tabChain(), join(browser, {"TabStrip1", "Label17", "Label16"}, end));
}

TEST_F(Keyboard, LinksAnswerEnterAndSpaceAndFocusFollowsTheMode) {
    form().TabStrip1->setCurrentIndex(0);
    ASSERT_TRUE(form().Frame7->isVisible());
    form().Label41->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    EXPECT_FALSE(form().Frame7->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form().Text1);

    form().Label40->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    EXPECT_TRUE(form().Frame7->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form().Text5);

    // The About page's links hand their addresses to the desktop.
    form().TabStrip1->setCurrentIndex(3);
    form().Label16->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(fixture->shell.opened.size(), 1u);
    EXPECT_EQ(fixture->shell.opened[0], Form1::WebAddress);
}

TEST_F(Keyboard, ModeChangedByMouseTakesTheFocusOutOfTheCoveredBox) {
    form().TabStrip1->setCurrentIndex(0);
    form().Label41_Click();
    form().Text1->setFocus(Qt::MouseFocusReason);
    const QString filter = form().Text1->text();
    form().Label40_Click();
    ASSERT_TRUE(form().Frame7->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form().Text5);
    QTest::keyClicks(QApplication::focusWidget(), "x");
    EXPECT_EQ(form().Text5->text(), "x");
    EXPECT_EQ(form().Text1->text(), filter);
}

TEST_F(Keyboard, FocusHiddenByAPageOrModeChangeGoesWhereTypingContinues) {
    form().TabStrip1->setCurrentIndex(0);
    ASSERT_TRUE(form().Frame7->isVisible());
    form().Text6->setFocus(Qt::MouseFocusReason);
    form().Label41_Click();
    EXPECT_EQ(QApplication::focusWidget(), form().Text1);

    // Chosen with the mouse from a text box: the tab strip has the focus, not Hide or Quit, so
    // Enter presses Save on the Setting page and Tab leads into the page.
    form().TabStrip1->setCurrentIndex(2);
    EXPECT_EQ(QApplication::focusWidget(), form().TabStrip1->tabBar());
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form().Check1);
    press(Qt::Key_Return);
    EXPECT_EQ(form().Label26->text(), "Setting Saved...");
    EXPECT_TRUE(form().isVisible());
}

TEST_F(Keyboard, EnterPressesSaveOnlyWhereItIsShown) {
    // On the Massive page, Enter in a text box saves nothing.
    form().TabStrip1->setCurrentIndex(0);
    form().Label41_Click();
    form().Text1->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    EXPECT_EQ(fixture->stored("Setting", "Mass File Display"), "");
    EXPECT_FALSE(form().Label26->isVisibleTo(form().Frame5));

    // On the Setting page, Enter on a check box presses Save.
    form().TabStrip1->setCurrentIndex(2);
    form().Check1->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    ASSERT_TRUE(form().Check1->isChecked());
    press(Qt::Key_Return);
    EXPECT_EQ(fixture->stored("Setting", "Mass File Display"), "1");
    EXPECT_EQ(fixture->stored("Setting", "Single File Display"), "1");
    EXPECT_EQ(fixture->stored("Setting", "Single File Display Only"), "0");
    EXPECT_TRUE(form().Label26->isVisible());
    EXPECT_EQ(form().Label26->text(), "Setting Saved...");

    // A focused button answers Enter itself: Default, not Save.
    form().reset_setting->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(form().Check1->isChecked());
    EXPECT_EQ(form().Label26->text(), "Default setting loaded...");
    EXPECT_EQ(fixture->stored("Setting", "Mass File Display"), "1");
}

TEST_F(Keyboard, EnterInTheFolderTreeOpensTheFolderWithoutSaving) {
    form().TabStrip1->setCurrentIndex(2);
    form().Dir1->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_EQ(form().Dir1->Path(), folder.path() + "/sub");
    EXPECT_EQ(fixture->stored("Setting", "Mass File Display"), "");
    EXPECT_FALSE(form().Label26->isVisible());
}

} // namespace
