/*
 * Drives the window's Setting page by clicks and key presses, then compares the check boxes, the
 * message label and the settings on disk. Each test makes a temporary folder, builds the window
 * fixture on it, puts any starting values or files in place and calls start() before acting. The
 * helpers read and write the three settings in one shared order, and a counting store can stand in
 * for the real one to record or refuse writes.
 */
#include "settings/SettingsSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTabBar>
#include <QTest>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using test::FailingSettingsStore;
using test::FormFixture;
using test::TempFolder;

const QString Section = QStringLiteral("Setting");
// Position matters: store(), stored() and the expected lists all pair values with these keys by
// index, and the order is also the one in which a save must write them.
const QStringList Keys = {QStringLiteral("Mass File Display"),
                          QStringLiteral("Single File Display"),
                          QStringLiteral("Single File Display Only")};

// Needs three values. It goes straight to realSettings, so a store put in its place neither counts
// nor refuses these writes. A failed ASSERT leaves this helper, not the test that called it.
void store(FormFixture& f, const QStringList& values) {
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(f.realSettings.SaveSetting(test::SettingsApp, Section, Keys[i], values[i]));
}

// A key never written reads as an empty string, so the result has three entries even before the
// first save.
QStringList stored(FormFixture& f) {
    QStringList values;
    for (const QString& key : Keys)
        values.append(f.stored(Section, key));
    return values;
}

// Clicks the middle of the third tab, index 2, as a user would. ASSERT needs a void function,
// hence no result.
void showSettingPage(Form1& form) {
    QTabBar* bar = form.TabStrip1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    ASSERT_TRUE(form.Frame5->isVisible());
}

// The window started with `values` stored, its later writes counted by `writes` (which fails
// the ones asked of it).
struct WatchedWindow {
    explicit WatchedWindow(const QStringList& values)
        : f(folder.path()) {
        // The values go in before start(), so the window opens with them, and before the swap
        // below, so they are not among the counted writes.
        store(f, values);
        f.settings = &writes;
        f.start();
    }
    TempFolder folder;
    FormFixture f;
    // Declared after f because it wraps f.realSettings; it is already built when the constructor's
    // body takes its address.
    FailingSettingsStore writes{f.realSettings};
};

// Nothing is stored beforehand, so 0, 1, 0 are the window's own defaults.
TEST(SettingSave, UntouchedBoxesWriteZeroOneZeroToTheFile) {
    TempFolder folder;
    FormFixture f(folder.path());
    f.start();
    showSettingPage(f.form());
    f->settingok->click();
    EXPECT_EQ(stored(f), (QStringList{"0", "1", "0"}));
    EXPECT_TRUE(f->Label26->isVisible());
    EXPECT_EQ(f->Label26->text(), "Setting Saved...");
    // Readable by hand: one group, the keys as written.
    const QByteArray ini = test::fileText(f.settingsFile());
    EXPECT_TRUE(ini.contains("[Setting]\n")) << ini.constData();
    EXPECT_TRUE(ini.contains("Mass%20File%20Display=0\n")) << ini.constData();
    EXPECT_TRUE(ini.contains("Single%20File%20Display=1\n")) << ini.constData();
    EXPECT_TRUE(ini.contains("Single%20File%20Display%20Only=0\n")) << ini.constData();
}

TEST(SettingSave, WritesAllThreeEvenWhenNothingChanged) {
    WatchedWindow w({"1", "0", "1"});
    FormFixture& f = w.f;
    ASSERT_TRUE(f->Check1->isChecked());
    // Drops whatever was recorded up to here, leaving the keys written by the click alone.
    w.writes.writtenKeys.clear();
    f->settingok->click();
    // Compares order as well as content: a save that skipped unchanged values or shuffled the keys
    // would fail here.
    EXPECT_EQ(w.writes.writtenKeys, (std::vector<QString>(Keys.begin(), Keys.end())));
    EXPECT_EQ(stored(f), (QStringList{"1", "0", "1"}));
    EXPECT_EQ(f->Label26->text(), "Setting Saved...");
}

TEST(SettingSave, RefusedSecondWriteKeepsTheFirstNewTheOthersOldAndSaysSo) {
    WatchedWindow w({"0", "1", "0"});
    FormFixture& f = w.f;
    showSettingPage(f.form());
    f->Check1->setChecked(true);
    f->Check2->setChecked(false);
    f->Check3->setChecked(true);
    const QRect dir = f->Dir1->geometry(), file = f->File1->geometry();
    // Counting restarts here, so the 2 below means the second write of this save and not one made
    // during the start.
    w.writes.writes = 0;
    w.writes.writtenKeys.clear();
    w.writes.failingWrites = {2};
    f->settingok->click();
    // The boxes ask for 1, 0, 1 over the stored 0, 1, 0. The first write lands, the second is
    // refused and keeps its old 1, and the third keeps its old 0.
    EXPECT_EQ(stored(f), (QStringList{"1", "1", "0"}));
    // The refused key is recorded too, and the missing third key shows that the save stops at the
    // first failure.
    EXPECT_EQ(w.writes.writtenKeys, (std::vector<QString>{Keys[0], Keys[1]}));
    EXPECT_TRUE(f->Label26->isVisible());
    EXPECT_EQ(f->Label26->text(), "Error during saving...");
    // Nothing else changes: the boxes keep their values, the column is not laid out again.
    EXPECT_TRUE(f->Check1->isChecked());
    EXPECT_FALSE(f->Check2->isChecked());
    EXPECT_TRUE(f->Check3->isChecked());
    EXPECT_EQ(f->Dir1->geometry(), dir);
    EXPECT_EQ(f->File1->geometry(), file);
}

TEST(SettingSave, StoreThatCannotBeWrittenShowsTheErrorText) {
    TempFolder folder;
    FormFixture f(folder.path());
    // The window starts while the path is still free, so the obstacle is met by the save.
    f.start();
    // A folder where the settings file should be: no write can reach the disk.
    ASSERT_TRUE(QDir().mkpath(f.settingsFile()));
    showSettingPage(f.form());
    f->settingok->click();
    EXPECT_EQ(f->Label26->text(), "Error during saving...");
    EXPECT_TRUE(f->Label26->isVisible());
}

TEST(SettingDefault, PutsZeroOneZeroBackAndWritesNothing) {
    // Each stored value is the opposite of its default, so all three boxes have to change.
    WatchedWindow w({"1", "0", "1"});
    FormFixture& f = w.f;
    showSettingPage(f.form());
    const QByteArray before = test::fileText(f.settingsFile());
    w.writes.writes = 0;
    f->reset_setting->click();
    EXPECT_FALSE(f->Check1->isChecked());
    EXPECT_TRUE(f->Check2->isChecked());
    EXPECT_FALSE(f->Check3->isChecked());
    EXPECT_TRUE(f->Label26->isVisible());
    EXPECT_EQ(f->Label26->text(), "Default setting loaded...");
    EXPECT_EQ(w.writes.writes, 0);
    // Comparing the bytes also catches a write that went round the counting store.
    EXPECT_EQ(test::fileText(f.settingsFile()), before);

    // The file pages follow the defaults at once; the store keeps the saved values for the next
    // start.
    f->TabStrip1->setCurrentIndex(0);
    EXPECT_FALSE(f->File1->isVisible());
    f->TabStrip1->setCurrentIndex(1);
    EXPECT_TRUE(f->Dir1->isVisible());
    EXPECT_TRUE(f->File1->isVisible());
    f->close();
    // A second start on the same folder plays the next run and must bring back 1, 0, 1.
    f.start();
    EXPECT_TRUE(f->Check1->isChecked());
    EXPECT_FALSE(f->Check2->isChecked());
    EXPECT_TRUE(f->Check3->isChecked());
}

TEST(SettingSave, EnterOnACheckBoxSaves) {
    TempFolder folder;
    FormFixture f(folder.path());
    f.start();
    showSettingPage(f.form());
    f->Check1->setChecked(true);
    f->Check1->setFocus();
    QTest::keyClick(f->Check1, Qt::Key_Return);
    // A stored 1 also shows that the key did not untick the box before saving.
    EXPECT_EQ(f.stored(Section, Keys[0]), "1");
    EXPECT_EQ(f->Label26->text(), "Setting Saved...");
}

TEST(SettingStore, ValueNeverWrittenReadsEmptyAndHandEditsAreRead) {
    TempFolder folder;
    FormFixture f(folder.path());
    EXPECT_EQ(f.stored(QStringLiteral("LastLogin"), QStringLiteral("LastExt Mass")), "");
    // QFile does not create missing parent folders, so the path is made first.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(f.settingsFile()).path()));
    QFile file(f.settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Setting]\nMass%20File%20Display=1\n\n[LastLogin]\nLastExt%20Mass=txt\n"
               "LastNormal%20Mass=txt, doc\nLastSelection=1\nLastSubSelection=1\n");
    file.close();
    f.start();
    EXPECT_TRUE(f->Check1->isChecked());
    EXPECT_EQ(f->Text1->text(), "txt");
    // A comma typed into the file without quotes still gives one text.
    EXPECT_EQ(f->Text5->text(), "txt, doc");
    // The file says 1 and the expected index is 0: stored selections count from one.
    EXPECT_EQ(f->TabStrip1->currentIndex(), 0);
    EXPECT_EQ(f->Label5->text(), "*.txt");
}

// The settings are the user's alone (the folder 0700, the file 0600), made so under any umask,
// and an earlier folder or file that others could read is closed to them at the next save.
TEST(SettingStore, FolderAndFileAreTheUsersAloneWhateverTheUmask) {
    struct Case {
        const char* name;
        mode_t umask;
        // Modes of a folder and a file made before, or 0 for none.
        mode_t folderBefore;
        mode_t fileBefore;
    };
    // A file made before needs a folder made before. Neither umask yields 0600 by itself: a file
    // created with 0666 stays 0666 under 000 and becomes 0644 under 022.
    const Case cases[] = {
        {"nothing there, umask 000", 0000, 0, 0},
        {"nothing there, umask 022", 0022, 0, 0},
        {"a folder open to all, umask 000", 0000, 0777, 0},
        {"a folder and a file others may read, umask 022", 0022, 0755, 0644},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        FormFixture f(folder.path());
        const QByteArray file = QFile::encodeName(f.settingsFile());
        const QByteArray settingsFolder = file.left(file.lastIndexOf('/'));
        if (c.folderBefore != 0) {
            ASSERT_EQ(::mkdir(settingsFolder.constData(), 0700), 0);
            // mkdir's mode is cut by the current umask, while chmod sets the bits exactly.
            ASSERT_EQ(::chmod(settingsFolder.constData(), c.folderBefore), 0);
        }
        if (c.fileBefore != 0) {
            const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            ASSERT_GE(fd, 0);
            ::close(fd);
            ASSERT_EQ(::chmod(file.constData(), c.fileBefore), 0);
        }
        // The umask belongs to the whole process, so the old one is put back before the ASSERTs
        // below can leave the test.
        const mode_t before = ::umask(c.umask);
        f.start();
        showSettingPage(f.form());
        f->settingok->click();
        ::umask(before);
        EXPECT_EQ(f->Label26->text(), "Setting Saved...");
        EXPECT_EQ(stored(f), (QStringList{"0", "1", "0"}));
        struct stat st;
        ASSERT_EQ(::stat(settingsFolder.constData(), &st), 0);
        // The mask drops the file type and keeps the permission, set-id and sticky bits: 040700
        // becomes 0700.
        EXPECT_EQ(st.st_mode & 07777, 0700u);
        ASSERT_EQ(::stat(file.constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
    }
}

} // namespace
