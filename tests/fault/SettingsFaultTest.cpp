// A settings file that cannot be read, cannot be parsed, cannot be written, or was edited by
// hand: the program starts with what it can use, reports a failed Save with its fixed text,
// still ends when closed, and never touches the folder it shows.

#include "support/BatchSupport.h"
#include "support/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using test::FormFixture;
using test::Snapshot;
using test::TempFolder;

void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// The state of a first run: nothing usable was stored.
void expectDefaults(FormFixture& f, const QString& folder) {
    EXPECT_EQ(f->TabStrip1->currentIndex(), 1);
    EXPECT_TRUE(f->Frame4->isVisible());
    EXPECT_FALSE(f->Check1->isChecked());
    EXPECT_TRUE(f->Check2->isChecked());
    EXPECT_FALSE(f->Check3->isChecked());
    EXPECT_EQ(f->Dir1->Path(), folder);
    EXPECT_EQ(f->Text1->text(), "");
    EXPECT_EQ(f->Text5->text(), "");
}

QString saveOnSettingPage(FormFixture& f) {
    f->TabStrip1->setCurrentIndex(2);
    f->settingok->click();
    EXPECT_TRUE(f->Label26->isVisible());
    return f->Label26->text();
}

// Closing ends the program even when the exit save cannot be written.
void expectCloseEnds(FormFixture& f) {
    EXPECT_TRUE(f.form().close());
    EXPECT_FALSE(f->isVisible());
}

TEST(SettingsFile, UnreadableStartsWithDefaultsAndSaveReportsTheError) {
    TempFolder folder;
    test::fillSettingsFolder(folder);
    const Snapshot before = folder.tree();
    FormFixture f(folder.path());
    // A folder where the file should be: it can be neither read nor written.
    ASSERT_TRUE(QDir().mkpath(f.settingsFile()));
    f.start();
    expectDefaults(f, folder.path());
    EXPECT_EQ(saveOnSettingPage(f), "Error during saving...");
    expectCloseEnds(f);
    EXPECT_TRUE(QFileInfo(f.settingsFile()).isDir());
    EXPECT_EQ(folder.tree(), before);
}

TEST(SettingsFile, UnwritableFolderStartsWithDefaultsAndSaveReportsTheError) {
    TempFolder folder;
    test::fillSettingsFolder(folder);
    const Snapshot before = folder.tree();
    FormFixture f(folder.path());
    // A file where the settings folder should be: nothing can be created below it.
    writeFile(QFileInfo(f.settingsFile()).absolutePath(), "not a folder");
    f.start();
    expectDefaults(f, folder.path());
    EXPECT_EQ(saveOnSettingPage(f), "Error during saving...");
    expectCloseEnds(f);
    EXPECT_EQ(folder.tree(), before);
}

TEST(SettingsFile, MalformedStartsWithDefaultsAndSaveReportsTheError) {
    const QByteArray junk[] = {
        QByteArray("\xff\xfe[LastLogin\n=\n[[[]]]\x01\x02 garbage\nLastDir\n", 38),
        QByteArray(100000, '['),
        QByteArray("[Setting]\nMass%20File%20Display=\"1\n") + QByteArray(5000, '\\'),
    };
    for (const QByteArray& content : junk) {
        TempFolder folder;
        test::fillSettingsFolder(folder);
        const Snapshot before = folder.tree();
        FormFixture f(folder.path());
        writeFile(f.settingsFile(), content);
        f.start();
        expectDefaults(f, folder.path());
        const QString saved = saveOnSettingPage(f);
        if (saved == "Setting Saved...") {
            // Only a store that really kept the values may say so.
            EXPECT_EQ(f.stored("Setting", "Mass File Display"), "0");
            EXPECT_EQ(f.stored("Setting", "Single File Display"), "1");
        } else {
            EXPECT_EQ(saved, "Error during saving...");
        }
        expectCloseEnds(f);
        EXPECT_EQ(folder.tree(), before);
    }
}

TEST(SettingsFile, JunkValuesEditedByHandAreSkipped) {
    TempFolder folder;
    test::fillSettingsFolder(folder);
    folder.file("settings-target", "a file, not a folder");
    const Snapshot before = folder.tree();
    FormFixture f(folder.path());
    writeFile(f.settingsFile(), "[Setting]\n"
                                "Mass%20File%20Display=yes\n"
                                "Single%20File%20Display=2\n"
                                "Single%20File%20Display%20Only=-1\n"
                                "[LastLogin]\n"
                                "Lastdrive=Z:\\\\nonsense\n"
                                "LastDir=" +
                                    folder.pathBytes() +
                                    "/settings-target\n"
                                    "LastExt%20Mass=*\n"
                                    "LastNormal%20Mass=" +
                                    QByteArray(5000, 'a') +
                                    "\n"
                                    "LastExt%20One=../../etc\n"
                                    "LastSelection=99999999999999999999\n"
                                    "LastSubSelection=one\n");
    f.start();
    EXPECT_EQ(f->Dir1->Path(), folder.path());
    EXPECT_FALSE(f->Check1->isChecked());
    EXPECT_TRUE(f->Check2->isChecked());
    EXPECT_FALSE(f->Check3->isChecked());
    EXPECT_EQ(f->TabStrip1->currentIndex(), 1);
    EXPECT_EQ(f->File1->ListCount(), 0); // "*.../../etc" names nothing here

    // The restored "*" is refused by the extension mode's guard.
    f->TabStrip1->setCurrentIndex(0);
    f->Label41_Click();
    EXPECT_EQ(f->Text1->text(), "*");
    f->Text2->setText(QStringLiteral("bak"));
    f->Command1->click();
    EXPECT_EQ(f->status->text(), "Status: not support *.* rename");
    f.confirmation.answer = true;
    f->Command7->click();
    EXPECT_EQ(f->status->text(), "Status: not support *.* delete");
    EXPECT_TRUE(f.confirmation.questions.empty());

    expectCloseEnds(f);
    EXPECT_EQ(folder.tree(), before);
}

// A stored folder whose text holds a NUL byte names no folder: the bytes before the NUL name a
// real one, which must be neither shown nor worked on. The start falls back as it does for a
// folder that cannot be opened.
TEST(SettingsFile, StoredFolderHoldingANulByteIsNotOpened) {
    TempFolder folder;
    test::fillSettingsFolder(folder);
    folder.folder("sub");
    folder.file("sub/x.txt", "inside");
    FormFixture f(folder.path());
    writeFile(f.settingsFile(), "[LastLogin]\n"
                                "LastDir=" +
                                    folder.pathBytes() +
                                    "/sub\\0/elsewhere\n"
                                    "LastExt%20Mass=txt\n"
                                    "LastSelection=1\n"
                                    "LastSubSelection=1\n");
    ASSERT_TRUE(f.stored(QStringLiteral("LastLogin"), QStringLiteral("LastDir")).contains(QChar(0)))
        << "the fixture must hold a NUL";
    f.start();
    EXPECT_EQ(f->Dir1->Path(), folder.path());
    EXPECT_EQ(f->Label2->text(), folder.path());
    EXPECT_EQ(f->File1->Path(), folder.path());
    const Snapshot before = folder.tree();
    ASSERT_EQ(f->Text1->text(), "txt");
    f.confirmation.answer = true;
    f->Command7->click();
    EXPECT_EQ(f->status->text(), "Status: Completed");
    Snapshot expected = before;
    expected.erase("a.txt");
    expected.erase("b.txt");
    EXPECT_EQ(folder.tree(), expected);
}

} // namespace
