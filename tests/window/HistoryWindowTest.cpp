// The history of operations as the real window offers it (offscreen): the redo keys beside
// Ctrl+Z, in a text box and outside one; the status line's menu, opened by the right button and
// by the keyboard, saying what Undo and Redo would do and doing it; the status line's tip after
// a batch. Real renames and deletes in a temporary folder.
#include "support/TestSupport.h"
#include "window/Texts.h"

#include <QAccessible>
#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {
using test::FormFixture;
using test::Snapshot;
using test::TempFolder;

const Snapshot Before{{"a.txt", "a"}, {"b.txt", "b"}, {"c.doc", "c"}};
const Snapshot Renamed{{"a.bak", "a"}, {"b.bak", "b"}, {"c.doc", "c"}};

// A key with its modifiers, as a case of a table.
struct Keys {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
const Keys redoKeys[] = {{"CtrlShiftZ", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
                         {"CtrlY", Qt::Key_Y, Qt::ControlModifier}};
std::string nameOf(const testing::TestParamInfo<Keys>& info) {
    return info.param.name;
}
void PrintTo(const Keys& keys, std::ostream* os) {
    *os << keys.name;
}

// The window on a folder of two text files and a document, on the Massive page in extension
// mode, active, with the focus on Rename: not in a text box.
class HistoryWindow : public testing::Test {
protected:
    void SetUp() override {
        for (const auto& [name, content] : Before)
            folder.file(name, content);
        fixture = std::make_unique<FormFixture>(folder.path());
        fixture->start();
        form().TabStrip1->setCurrentIndex(Form1::MassiveTab);
        form().Label41_Click();
        ASSERT_TRUE(form().Frame1->isVisible());
        form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
        form().Command1->setFocus(Qt::TabFocusReason);
    }

    void TearDown() override {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }

    Form1& form() { return fixture->form(); }

    // Presses keys where the focus is, as the keyboard would.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &form();
        QTest::keyClick(target, key, modifiers);
    }

    // Renames *.txt to *.bak with Rename; the time just before it, for the menu's words.
    QDateTime renameTextFiles() {
        const QDateTime began = QDateTime::currentDateTime();
        form().Text1->setText(QStringLiteral("txt"));
        form().Text2->setText(QStringLiteral("bak"));
        form().Command1->click();
        EXPECT_EQ(form().status->text(), "Status: Completed");
        EXPECT_EQ(folder.snapshot(), Renamed);
        form().Command1->setFocus(Qt::TabFocusReason);
        return began;
    }

    // Deletes *.txt with Delete, the question answered Yes.
    QDateTime deleteTextFiles() {
        const QDateTime began = QDateTime::currentDateTime();
        form().Text1->setText(QStringLiteral("txt"));
        form().Command7->click();
        EXPECT_EQ(form().status->text(), "Status: Completed");
        EXPECT_EQ(folder.snapshot(), (Snapshot{{"c.doc", "c"}}));
        form().Command7->setFocus(Qt::TabFocusReason);
        return began;
    }

    // The status line's menu by the right button, as the window system delivers the click.
    QMenu* openMenuByMouse() {
        const QPoint at = form().status->mapTo(&form(), form().status->rect().center());
        QTest::mouseClick(form().windowHandle(), Qt::RightButton, {}, at);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    // The status line's menu by a key, the focus brought to the line by Tab from Quit.
    QMenu* openMenuByKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        form().Command3->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), form().status);
        press(key, modifiers);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    // Chooses `entry` of the open `menu` by the keyboard: highlighted, then Enter.
    static void choose(QMenu* menu, QAction* entry) {
        menu->setActiveAction(entry);
        QTest::keyClick(menu, Qt::Key_Return);
    }

    TempFolder folder;
    std::unique_ptr<FormFixture> fixture;
};

// The words of an entry that names this folder and a time between `began` and now (the minute
// may turn meanwhile).
testing::AssertionResult wordsOf(const QString& entry, const QString& head, const QString& folder,
                                 const QDateTime& began) {
    for (const QDateTime& when : {began, QDateTime::currentDateTime()}) {
        const QString expected = head + QStringLiteral(" in ") + folder + QStringLiteral(", ") +
                                 when.toString(QStringLiteral("HH:mm"));
        if (entry == expected)
            return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "the entry reads \"" << entry.toStdString() << "\", not \"" << head.toStdString()
           << " in " << folder.toStdString() << ", " << began.toString("HH:mm").toStdString()
           << "\"";
}

class RedoKeys : public HistoryWindow, public testing::WithParamInterface<Keys> {};

// Outside a text box either key asks the history to do something again; with nothing taken
// back, the status line says so and no file changes.
TEST_P(RedoKeys, OutsideATextBoxReachRedo) {
    press(GetParam().key, GetParam().modifiers);
    EXPECT_EQ(form().status->text(), "Status: Nothing to redo");
    EXPECT_EQ(folder.snapshot(), Before);
}

// In a text box either key redoes the typing Ctrl+Z took back there, and the window's redo
// stays out of it.
TEST_P(RedoKeys, InATextBoxRedoTheTyping) {
    const QString status = form().status->text();
    form().Text2->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(form().Text2, "bak");
    press(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_NE(form().Text2->text(), "bak");
    press(GetParam().key, GetParam().modifiers);
    EXPECT_EQ(form().Text2->text(), "bak");
    EXPECT_EQ(form().status->text(), status);
    EXPECT_EQ(folder.snapshot(), Before);
}

// After Ctrl+Z took a rename back, either key renames the files again.
TEST_P(RedoKeys, DoAgainWhatCtrlZTookBack) {
    renameTextFiles();
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form().status->text(), "Status: Undo completed");
    EXPECT_EQ(folder.snapshot(), Before);
    press(GetParam().key, GetParam().modifiers);
    EXPECT_EQ(form().status->text(), "Status: Redo completed");
    EXPECT_EQ(folder.snapshot(), Renamed);
}

INSTANTIATE_TEST_SUITE_P(Keys, RedoKeys, testing::ValuesIn(redoKeys), nameOf);

// How the menu is asked for: the right button, or a key while the status line has the focus.
struct Opener {
    const char* name;
    bool mouse;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
void PrintTo(const Opener& opener, std::ostream* os) {
    *os << opener.name;
}
class MenuOpener : public HistoryWindow, public testing::WithParamInterface<Opener> {
protected:
    QMenu* open() {
        return GetParam().mouse ? openMenuByMouse()
                                : openMenuByKey(GetParam().key, GetParam().modifiers);
    }
};

// With nothing done, the menu opens with both entries greyed, saying there is nothing, each
// with its keys beside it; a screen reader reads the same words.
TEST_P(MenuOpener, OpensWithNothingToUndoOrRedo) {
    QMenu* menu = open();
    ASSERT_EQ(menu, form().statusMenu);
    ASSERT_EQ(menu->actions(), (QList<QAction*>{form().statusUndo, form().statusRedo}));
    EXPECT_EQ(form().statusUndo->text(), "Nothing to undo");
    EXPECT_EQ(form().statusRedo->text(), "Nothing to redo");
    EXPECT_FALSE(form().statusUndo->isEnabled());
    EXPECT_FALSE(form().statusRedo->isEnabled());
    EXPECT_EQ(form().statusUndo->shortcut().toString(), "Ctrl+Z");
    EXPECT_EQ(form().statusRedo->shortcut().toString(), "Ctrl+Shift+Z");
    QAccessibleInterface* items = QAccessible::queryAccessibleInterface(menu);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->childCount(), 2);
    EXPECT_EQ(items->child(0)->text(QAccessible::Name), "Nothing to undo");
    EXPECT_EQ(items->child(1)->text(QAccessible::Name), "Nothing to redo");
    EXPECT_TRUE(items->child(0)->state().disabled);
}

INSTANTIATE_TEST_SUITE_P(Openers, MenuOpener,
                         testing::Values(Opener{"RightButton", true, Qt::Key_unknown, {}},
                                         Opener{"MenuKey", false, Qt::Key_Menu, {}},
                                         Opener{"ShiftF10", false, Qt::Key_F10, Qt::ShiftModifier}),
                         [](const testing::TestParamInfo<Opener>& info) {
                             return std::string(info.param.name);
                         });

// What was done in the window before the menu opens.
struct HistoryCase {
    const char* name;
    enum Done { Rename, RenameOneFile, Delete, RenameTakenBack } done;
    // The words before " in <folder>, <time>", or none for the entry that says there is nothing.
    const char* undo;
    const char* redo;
};
void PrintTo(const HistoryCase& c, std::ostream* os) {
    *os << c.name;
}
class MenuWords : public HistoryWindow, public testing::WithParamInterface<HistoryCase> {};

// The entries say what Undo and Redo would do after real operations in the window: which
// operation, of how many files, in which folder (its last part), when.
TEST_P(MenuWords, SayWhatUndoAndRedoWouldDo) {
    const HistoryCase& c = GetParam();
    QDateTime began;
    switch (c.done) {
    case HistoryCase::Rename:
        began = renameTextFiles();
        break;
    case HistoryCase::RenameOneFile:
        began = QDateTime::currentDateTime();
        form().Text1->setText(QStringLiteral("doc"));
        form().Text2->setText(QStringLiteral("md"));
        form().Command1->click();
        ASSERT_EQ(folder.snapshot(), (Snapshot{{"a.txt", "a"}, {"b.txt", "b"}, {"c.md", "c"}}));
        break;
    case HistoryCase::Delete:
        began = deleteTextFiles();
        break;
    case HistoryCase::RenameTakenBack:
        began = renameTextFiles();
        form().Form1_Undo();
        ASSERT_EQ(folder.snapshot(), Before);
        break;
    }
    const QString name = QFileInfo(folder.path()).fileName();
    QMenu* menu = openMenuByMouse();
    ASSERT_EQ(menu, form().statusMenu);
    EXPECT_EQ(form().statusUndo->isEnabled(), c.undo != nullptr);
    EXPECT_EQ(form().statusRedo->isEnabled(), c.redo != nullptr);
    if (c.undo)
        EXPECT_TRUE(wordsOf(form().statusUndo->text(), c.undo, name, began));
    else
        EXPECT_EQ(form().statusUndo->text(), "Nothing to undo");
    if (c.redo)
        EXPECT_TRUE(wordsOf(form().statusRedo->text(), c.redo, name, began));
    else
        EXPECT_EQ(form().statusRedo->text(), "Nothing to redo");
}

INSTANTIATE_TEST_SUITE_P(
    Histories, MenuWords,
    testing::Values(HistoryCase{"Rename", HistoryCase::Rename, "Undo: rename of 2 files", nullptr},
                    HistoryCase{"RenameOneFile", HistoryCase::RenameOneFile,
                                "Undo: rename of 1 file", nullptr},
                    HistoryCase{"Delete", HistoryCase::Delete, "Undo: delete of 2 files", nullptr},
                    HistoryCase{"RenameTakenBack", HistoryCase::RenameTakenBack, nullptr,
                                "Redo: rename of 2 files"}),
    [](const testing::TestParamInfo<HistoryCase>& info) { return std::string(info.param.name); });

// Undo chosen in the menu takes the rename back, as Ctrl+Z does; Redo chosen then renames the
// files again.
TEST_F(HistoryWindow, ChoosingUndoTakesTheRenameBack) {
    renameTextFiles();
    QMenu* menu = openMenuByMouse();
    ASSERT_EQ(menu, form().statusMenu);
    choose(menu, form().statusUndo);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(form().status->text(), "Status: Undo completed");
    EXPECT_EQ(folder.snapshot(), Before);
}

TEST_F(HistoryWindow, ChoosingRedoRenamesAgain) {
    renameTextFiles();
    form().Form1_Undo();
    ASSERT_EQ(folder.snapshot(), Before);
    QMenu* menu = openMenuByKey(Qt::Key_Menu);
    ASSERT_EQ(menu, form().statusMenu);
    ASSERT_TRUE(form().statusRedo->isEnabled());
    choose(menu, form().statusRedo);
    EXPECT_EQ(form().status->text(), "Status: Redo completed");
    EXPECT_EQ(folder.snapshot(), Renamed);
}

// While a batch runs, the menu does not open, and its entries, reached some other way (a screen
// reader's action), take nothing back, then or later.
TEST_F(HistoryWindow, MenuAndEntriesAreRefusedDuringABatch) {
    renameTextFiles();
    {
        const Form1::BatchInProgress running(form());
        Q_EMIT form().status->ContextMenu(form().status->keyboardMenuPosition());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        form().statusUndo->trigger();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(form().status->text(), "Status: Completed");
    EXPECT_EQ(folder.snapshot(), Renamed);
}

// A screen reader finds the status line a status bar whose action opens the menu.
TEST_F(HistoryWindow, ScreenReaderOpensTheMenuFromTheStatusLine) {
    QAccessibleInterface* line = QAccessible::queryAccessibleInterface(form().status);
    ASSERT_TRUE(line && line->actionInterface());
    EXPECT_EQ(line->role(), QAccessible::StatusBar);
    EXPECT_EQ(line->text(QAccessible::Name), form().status->text());
    line->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_EQ(QApplication::activePopupWidget(), form().statusMenu);
}

// After a batch that changed a file, the status line's tip tells the keys that take it back, or
// after an undo, those that do it again.
TEST_F(HistoryWindow, TipAfterABatchTellsTheKeys) {
    const QString undoKeys = "Ctrl+Z undoes it. Right-click here for Undo and Redo.";
    const QString redoKeys = "Ctrl+Shift+Z or Ctrl+Y does it again. Right-click here for Undo "
                             "and Redo.";
    EXPECT_EQ(form().status->toolTip(), "");
    renameTextFiles();
    EXPECT_EQ(form().status->toolTip(), undoKeys);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form().status->text(), "Status: Undo completed");
    EXPECT_EQ(form().status->toolTip(), redoKeys);
    deleteTextFiles();
    EXPECT_EQ(form().status->toolTip(), undoKeys);
    // A new text of the page takes the tip away.
    form().Text1->setText(QStringLiteral("doc"));
    EXPECT_EQ(form().status->toolTip(), "");
    // The Single page's rename of one file.
    test::chooseTab(form(), test::SingleTab);
    form().onefile_ext_text->setText(QStringLiteral("doc"));
    form().OneRenameFrom->setText(QStringLiteral("c.doc"));
    form().OneRenameTo->setText(QStringLiteral("d.doc"));
    form().singlefileok->click();
    EXPECT_EQ(form().status->text(), "Status: Rename completed");
    EXPECT_EQ(folder.snapshot(), (Snapshot{{"d.doc", "c"}}));
    EXPECT_EQ(form().status->toolTip(), undoKeys);
}

} // namespace
