/*
 * Checks the round trip between the settings store and the form: values put under LastLogin and
 * Setting before start() come back in the controls, and close() writes the LastLogin ones again.
 * The restore tests fill realSettings through put, start the fixture and read the widgets. Where
 * the exit writes are counted, f.settings is swapped for a recording store before start() and its
 * record is cleared just before close(). The order matters, because the restore runs once per run
 * and would not see a value put later.
 */
#include "names/FileName.h"
#include "settings/SettingsSupport.h"
#include "support/IconPress.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using test::chooseTab;
using test::FailingSettingsStore;
using test::FormFixture;
using test::TempFolder;

const QString LastLogin = QStringLiteral("LastLogin");
const QString SettingSection = QStringLiteral("Setting");

// The keys close() has to write, in this order. The tests compare the whole list with the recorded
// keys, so a missing, extra or reordered write fails them.
const std::vector<QString> ExitKeys = {"Lastdrive",       "LastDir",     "LastExt Mass",
                                       "LastNormal Mass", "LastExt One", "LastSelection",
                                       "LastSubSelection"};

// Writes straight to realSettings, past any FailingSettingsStore, so preparing a test is not
// counted among the form's writes. The assertion only leaves this helper: after a failure the
// calling test still runs on.
void put(FormFixture& f, const QString& section, const QString& key, const QString& value) {
    ASSERT_TRUE(f.realSettings.SaveSetting(test::SettingsApp, section, key, value));
}

// A last run that ended on the Massive page in extension mode with its files shown, "txt" and
// "key" typed there and "doc" on the Single page.
void putLastRun(FormFixture& f) {
    put(f, LastLogin, "LastExt Mass", "txt");
    put(f, LastLogin, "LastNormal Mass", "key");
    put(f, LastLogin, "LastExt One", "doc");
    // The stored page number counts from 1 while the tab bar counts from 0: "1" is tab 0, the
    // Massive page, and "2" is tab 1, the Single page.
    put(f, LastLogin, "LastSelection", "1");
    put(f, LastLogin, "LastSubSelection", "1");
    put(f, SettingSection, "Mass File Display", "1");
}

TEST(Restore, FirstRunWithNothingStoredShowsTheSinglePageInKeywordMode) {
    TempFolder folder;
    folder.file("a.txt");
    FormFixture f(folder.path());
    f.start();
    EXPECT_EQ(f->Dir1->Path(), folder.path());
    EXPECT_EQ(f->Drive1->Drive(), "/");
    EXPECT_EQ(f->Text1->text(), "");
    EXPECT_EQ(f->Text5->text(), "");
    EXPECT_EQ(f->onefile_ext_text->text(), "");
    EXPECT_FALSE(f->Check1->isChecked());
    EXPECT_TRUE(f->Check2->isChecked());
    EXPECT_FALSE(f->Check3->isChecked());
    EXPECT_EQ(f->TabStrip1->currentIndex(), 1);
    EXPECT_TRUE(f->Frame4->isVisible());
    EXPECT_EQ(f->status->text(), "Status: Not Ready");
    EXPECT_EQ(f->CurrentSelection.text(), "2");
    EXPECT_EQ(f->CurrentSubSelection.text(), "0");
    // The tab is changed before Frame7 is looked at, because isVisible() is also false for a
    // widget whose parent is hidden.
    chooseTab(f.form(), 0);
    EXPECT_EQ(f->Label9->text(), "Keyword");
    EXPECT_TRUE(f->Frame7->isVisible());
    // Restoring reads only.
    EXPECT_FALSE(QFile::exists(f.settingsFile()));
}

TEST(Restore, EveryStoredValueComesBackThroughTheUsersHandlers) {
    // The form opens in `start`, so finding Dir1 in data/sub proves that the stored folder was
    // applied and not that the first folder was simply kept.
    TempFolder start;
    TempFolder data;
    data.folder("sub");
    // One folder serves three filters: *.txt finds a.txt and b.txt, *.doc finds only c.doc and
    // *key* finds key.bin. The differing counts, 2 and 1, tell which filter is in force.
    for (const char* name : {"sub/a.txt", "sub/b.txt", "sub/c.doc", "sub/key.bin"})
        data.file(name);
    FormFixture f(start.path());
    // The volumes have to be known before start(), since the stored drive is looked for among
    // them. A volume with a label is listed as its path, a blank and the label in brackets; one
    // without a label is just its path.
    f.volumes.volumes = {{"/", QString(), true}, {data.pathBytes(), QStringLiteral("Data"), true}};
    const QString sub = data.path() + QStringLiteral("/sub");
    put(f, LastLogin, "Lastdrive", data.path() + QStringLiteral(" [Data]"));
    put(f, LastLogin, "LastDir", sub);
    putLastRun(f);
    put(f, SettingSection, "Single File Display", "0");
    put(f, SettingSection, "Single File Display Only", "1");
    f.start();

    EXPECT_EQ(f->Drive1->Drive(), data.path() + QStringLiteral(" [Data]"));
    EXPECT_EQ(f->Dir1->Path(), sub);
    EXPECT_EQ(f->Label2->text(), sub);
    EXPECT_EQ(f->Text1->text(), "txt");
    EXPECT_EQ(f->Text5->text(), "key");
    EXPECT_EQ(f->onefile_ext_text->text(), "doc");
    EXPECT_TRUE(f->Check1->isChecked());
    EXPECT_FALSE(f->Check2->isChecked());
    EXPECT_TRUE(f->Check3->isChecked());
    // The Massive page in extension mode, laid out from the restored options.
    EXPECT_EQ(f->TabStrip1->currentIndex(), 0);
    EXPECT_TRUE(f->Frame1->isVisible());
    EXPECT_FALSE(f->Frame7->isVisible());
    EXPECT_EQ(f->Label9->text(), "Files");
    EXPECT_EQ(f->Label5->text(), "*.txt");
    EXPECT_EQ(f->File1->Pattern(), "*.txt");
    EXPECT_EQ(f->Label3->text(), "2");
    EXPECT_EQ(f->status->text(), "Status: Ready");
    EXPECT_TRUE(f->File1->isVisible());
    EXPECT_EQ(f->CurrentSelection.text(), "1");
    EXPECT_EQ(f->CurrentSubSelection.text(), "1");

    // The other page and mode come from the same restore.
    chooseTab(f.form(), 1);
    EXPECT_EQ(f->File1->Pattern(), "*.doc");
    EXPECT_EQ(f->Label23->text(), "1");
    // With the restored options, Check2 off and Check3 on, the Single page comes without its
    // folder list.
    EXPECT_FALSE(f->Dir1->isVisible());
    // The handler is called straight from the Single page, with no return to tab 0 first. Keyword
    // mode puts stars on both sides, "key" to "*key*", where extension mode turns "txt" into
    // "*.txt".
    f->Label40_Click();
    EXPECT_EQ(f->File1->Pattern(), "*key*");
}

TEST(Restore, LastSelectionChoosesThePage) {
    struct Case {
        const char* stored;
        int tab;
    };
    // Only a text that reads as the number 1 opens the Massive page. 65537 is 65536 + 1, so a
    // number cut to 16 bits would become 1 and open the wrong page; " 1" shows that a leading
    // blank does not spoil the number.
    for (const Case& c : {Case{"1", 0}, Case{"2", 1}, Case{"junk", 1}, Case{"", 1}, Case{"0", 1},
                          Case{"-1", 1}, Case{"70000", 1}, Case{"65537", 1}, Case{" 1", 0}}) {
        TempFolder folder;
        FormFixture f(folder.path());
        put(f, LastLogin, "LastSelection", QString::fromUtf8(c.stored));
        f.start();
        EXPECT_EQ(f->TabStrip1->currentIndex(), c.tab) << c.stored;
        EXPECT_EQ(f->Frame2->isVisible(), c.tab == 0) << c.stored;
        EXPECT_EQ(f->Frame4->isVisible(), c.tab == 1) << c.stored;
        // CurrentSelection follows the page that is shown, not the stored text: after "junk" or
        // "70000" it reads "2".
        EXPECT_EQ(f->CurrentSelection.text(), c.tab == 0 ? "1" : "2") << c.stored;
    }
}

TEST(Restore, LastSubSelectionChoosesTheMode) {
    struct Case {
        const char* stored;
        bool extensionMode;
        // The number that was read is saved again, not the mode it led to: "2" shows keyword mode
        // and still goes back as "2", while an empty stored text is saved as "0".
        const char* savedAtExit;
    };
    // A text that is not a number is skipped: keyword mode, and nothing to save back.
    for (const Case& c : {Case{"1", true, "1"}, Case{"0", false, "0"}, Case{"", false, "0"},
                          Case{"2", false, "2"}, Case{"x", false, ""}}) {
        TempFolder folder;
        FormFixture f(folder.path());
        // The mode can be seen only on the Massive page, so that page is restored along with it.
        put(f, LastLogin, "LastSelection", "1");
        put(f, LastLogin, "LastSubSelection", QString::fromUtf8(c.stored));
        f.start();
        EXPECT_EQ(f->Label9->text(), c.extensionMode ? "Files" : "Keyword") << c.stored;
        EXPECT_EQ(f->Frame7->isVisible(), !c.extensionMode) << c.stored;
        f->close();
        EXPECT_EQ(f.stored(LastLogin, "LastSubSelection"), c.savedAtExit) << c.stored;
    }
}

TEST(Restore, CheckBoxValueThatIsNotZeroOrOneIsSkipped) {
    struct Case {
        const char* mass;
        const char* single;
        const char* only;
        bool check1, check2, check3;
    };
    // Each case gives the three stored texts and then the boxes expected from them. A skipped text
    // leaves its box at the default, which is off, on, off: "yes" and "2" leave Check1 off, "abc"
    // and "-1" leave Check2 on. Blanks around the digit do no harm, as " 1 " and "0 " show.
    for (const Case& c :
         {Case{"yes", "0", "1", false, false, true}, Case{"1", "abc", "1", true, true, true},
          Case{"1", "0", "", true, false, false}, Case{"2", "-1", "1", false, true, true},
          Case{" 1 ", "0 ", "1", true, false, true}}) {
        TempFolder folder;
        FormFixture f(folder.path());
        put(f, SettingSection, "Mass File Display", QString::fromUtf8(c.mass));
        put(f, SettingSection, "Single File Display", QString::fromUtf8(c.single));
        put(f, SettingSection, "Single File Display Only", QString::fromUtf8(c.only));
        put(f, LastLogin, "LastExt One", "after");
        f.start();
        const std::string what = std::string(c.mass) + "/" + c.single + "/" + c.only;
        EXPECT_EQ(f->Check1->isChecked(), c.check1) << what;
        EXPECT_EQ(f->Check2->isChecked(), c.check2) << what;
        EXPECT_EQ(f->Check3->isChecked(), c.check3) << what;
        // The steps around it still ran.
        EXPECT_EQ(f->onefile_ext_text->text(), "after") << what;
        EXPECT_EQ(f->TabStrip1->currentIndex(), 1) << what;
    }
}

// A stored folder that no longer exists is passed over: Dir1 and Label2 stay on the start folder,
// and the text, check box, page and mode stored beside it are still applied.
TEST(Restore, StoredFolderThatIsGoneLeavesTheTreeAndTheLaterStepsRun) {
    TempFolder folder;
    folder.file("a.txt");
    FormFixture f(folder.path());
    put(f, LastLogin, "LastDir", folder.path() + QStringLiteral("/removed-since"));
    put(f, LastLogin, "LastExt Mass", "txt");
    put(f, LastLogin, "LastSelection", "1");
    put(f, LastLogin, "LastSubSelection", "1");
    put(f, SettingSection, "Mass File Display", "1");
    f.start();
    EXPECT_EQ(f->Dir1->Path(), folder.path());
    EXPECT_EQ(f->Label2->text(), folder.path());
    EXPECT_EQ(f->Text1->text(), "txt");
    EXPECT_TRUE(f->Check1->isChecked());
    EXPECT_EQ(f->TabStrip1->currentIndex(), 0);
    // The one file counted is a.txt in the start folder, which shows that the restored *.txt
    // filter was applied to the folder that stayed.
    EXPECT_EQ(f->Label3->text(), "1");
}

TEST(Restore, StoredVolumeThatIsGoneLeavesTheDriveListAndTheFolderStepRuns) {
    TempFolder work;
    work.folder("sub");
    work.file("sub/x.doc");
    FormFixture f(work.path());
    // The drive stored below is in neither of these entries, so there is nothing in the list to
    // select for it.
    f.volumes.volumes = {{"/", QString(), true}, {work.pathBytes(), QStringLiteral("Work"), true}};
    put(f, LastLogin, "Lastdrive", "/media/tavelo-unplugged [Old]");
    put(f, LastLogin, "LastDir", work.path() + QStringLiteral("/sub"));
    put(f, LastLogin, "LastExt One", "doc");
    f.start();
    // Both volumes contain the start folder; the form stands on the closer one, the work folder,
    // and the unknown drive does not move it from there.
    EXPECT_EQ(f->Drive1->Drive(), work.path() + QStringLiteral(" [Work]"));
    EXPECT_EQ(f->Dir1->Path(), work.path() + QStringLiteral("/sub"));
    // The count needs both later steps: the folder, because x.doc lies in sub, and the extension
    // "doc" that lets it through the filter.
    EXPECT_EQ(f->Label23->text(), "1");
}

TEST(Restore, StoredVolumeWithoutMediumFallsBackAndTheFolderStepStillRuns) {
    TempFolder work;
    work.folder("sub");
    FormFixture f(work.path());
    // Unlike an unplugged volume, the card is in the list, but its path does not exist. Choosing
    // it therefore gets as far as trying to open it and fails there.
    f.volumes.volumes = {{"/", QString(), true},
                         {work.pathBytes(), QString(), true},
                         {"/nonexistent/tavelo-card", QStringLiteral("Card"), true}};
    put(f, LastLogin, "Lastdrive", "/nonexistent/tavelo-card [Card]");
    put(f, LastLogin, "LastExt Mass", "txt");
    f.start();
    // The fallback is "/", although the start folder lies on the volume listed second. The error
    // stays readable in Label2, and the restored Text1 shows that the steps after the drive still
    // ran.
    EXPECT_EQ(f->Drive1->Drive(), "/");
    EXPECT_EQ(f->Label2->text(), " ERROR: No media in drive /nonexistent/tavelo-card [Card]");
    EXPECT_EQ(f->Text1->text(), "txt");
}

TEST(ExitSave, WritesTheSevenValuesInOrderFromAnyPage) {
    struct Case {
        const char* name;
        // filePage is the file page visited last, lastPage the tab that is open at the close. Tabs
        // 2 and 3 are not file pages, so they leave the saved selection alone: tab 0 followed by
        // tab 2 saves "1", tab 1 followed by tab 3 saves "2".
        int filePage;
        int lastPage;
        const char* selection;
    };
    for (const Case& c :
         {Case{"Massive then Setting", 0, 2, "1"}, Case{"Massive then About", 0, 3, "1"},
          Case{"Single then Setting", 1, 2, "2"}, Case{"Single then About", 1, 3, "2"},
          Case{"Massive", 0, 0, "1"}}) {
        TempFolder folder;
        folder.folder("inner");
        FormFixture f(folder.path());
        // No write is asked to fail here, so the store serves as a log of the keys. It passes the
        // values on to realSettings, where f.stored finds them.
        FailingSettingsStore recording(f.realSettings);
        f.settings = &recording;
        f.start();
        ASSERT_TRUE(f->Dir1->setPath(folder.path() + QStringLiteral("/inner")));
        f->Text1->setText(QStringLiteral("ext"));
        f->Text5->setText(QStringLiteral("word"));
        f->onefile_ext_text->setText(QStringLiteral("one"));
        chooseTab(f.form(), 0);
        // Switches the Massive page to extension mode, which is where the saved LastSubSelection
        // of "1" comes from.
        f->Label41_Click();
        chooseTab(f.form(), c.filePage);
        if (c.lastPage != c.filePage)
            chooseTab(f.form(), c.lastPage);
        // Whatever was written up to here is dropped, so that the list compared with ExitKeys
        // holds the exit writes alone.
        recording.writtenKeys.clear();
        f->close();
        EXPECT_FALSE(f->isVisible()) << c.name;
        EXPECT_EQ(recording.writtenKeys, ExitKeys) << c.name;
        EXPECT_EQ(f.stored(LastLogin, "Lastdrive"), "/") << c.name;
        EXPECT_EQ(f.stored(LastLogin, "LastDir"), folder.path() + QStringLiteral("/inner"))
            << c.name;
        EXPECT_EQ(f.stored(LastLogin, "LastExt Mass"), "ext") << c.name;
        EXPECT_EQ(f.stored(LastLogin, "LastNormal Mass"), "word") << c.name;
        EXPECT_EQ(f.stored(LastLogin, "LastExt One"), "one") << c.name;
        EXPECT_EQ(f.stored(LastLogin, "LastSelection"), c.selection) << c.name;
        EXPECT_EQ(f.stored(LastLogin, "LastSubSelection"), "1") << c.name;
        // The check boxes are saved only by Save.
        EXPECT_EQ(f.stored(SettingSection, "Mass File Display"), "") << c.name;
    }
}

TEST(ExitSave, TheFileOnDiskHoldsTheLastLoginGroupAsWritten) {
    TempFolder folder;
    FormFixture f(folder.path());
    f.start();
    f->Text1->setText(QStringLiteral("jpg"));
    // The button has to lead to the same exit save as close(), which this test does not call
    // itself.
    f->Command3->click();
    // The raw bytes are compared, because reading the values back through the store would hide how
    // they are written. A blank in a key stands in the file as %20, so "LastExt Mass" becomes
    // LastExt%20Mass.
    const QByteArray ini = test::fileText(f.settingsFile());
    EXPECT_TRUE(ini.contains("[LastLogin]\n")) << ini.constData();
    EXPECT_TRUE(ini.contains("LastExt%20Mass=jpg\n")) << ini.constData();
    EXPECT_TRUE(ini.contains("LastSelection=2\n")) << ini.constData();
    EXPECT_TRUE(ini.contains("LastSubSelection=0\n")) << ini.constData();
    EXPECT_TRUE(ini.contains("LastDir=" + folder.pathBytes() + "\n")) << ini.constData();
}

TEST(ExitSave, FailingWritesDoNotStopTheOthersNorTheEnd) {
    TempFolder folder;
    FormFixture f(folder.path());
    FailingSettingsStore failing(f.realSettings);
    f.settings = &failing;
    f.start();
    f->Text5->setText(QStringLiteral("kept"));
    // The counter is put back to zero so that failingWrites counts from the first exit write: 1, 2
    // and 3 are then Lastdrive, LastDir and LastExt Mass.
    failing.writes = 0;
    failing.writtenKeys.clear();
    failing.failingWrites = {1, 2, 3};
    f->close();
    EXPECT_FALSE(f->isVisible());
    // A refused write is recorded as well, so all seven keys appear although three of them never
    // reach realSettings.
    EXPECT_EQ(failing.writtenKeys, ExitKeys);
    EXPECT_EQ(f.stored(LastLogin, "LastExt Mass"), "");
    EXPECT_EQ(f.stored(LastLogin, "LastNormal Mass"), "kept");
    EXPECT_EQ(f.stored(LastLogin, "LastSelection"), "2");
}

TEST(ExitSave, NextStartBringsEverythingBack) {
    TempFolder folder;
    folder.folder("photos");
    folder.file("photos/a.JPG");
    folder.file("photos/b.jpg");
    folder.file("photos/c.png");
    FormFixture f(folder.path());
    f.start();
    ASSERT_TRUE(f->Dir1->setPath(folder.path() + QStringLiteral("/photos")));
    f->onefile_ext_text->setText(QStringLiteral("png"));
    chooseTab(f.form(), 2);
    f->Check1->setChecked(true);
    // The check boxes are not part of the exit save. Without this click Check1 would come back
    // unchecked on the second start.
    f->settingok->click();
    chooseTab(f.form(), 0);
    f->Label41_Click();
    f->Text1->setText(QStringLiteral("jpg"));
    // Keyword mode is chosen last, so the next start has to show the pattern *a*, which fits only
    // a.JPG. The "jpg" typed in extension mode before it must survive all the same.
    f->Label40_Click();
    f->Text5->setText(QStringLiteral("a"));
    // The form is closed from a page that is not a file page, yet the next start has to open tab
    // 0, the file page used last.
    chooseTab(f.form(), 3);
    f->close();

    // The same fixture is started a second time and plays the next run, with the store as close()
    // left it.
    f.start();
    EXPECT_EQ(f->Dir1->Path(), folder.path() + QStringLiteral("/photos"));
    EXPECT_EQ(f->Text1->text(), "jpg");
    EXPECT_EQ(f->Text5->text(), "a");
    EXPECT_EQ(f->onefile_ext_text->text(), "png");
    EXPECT_TRUE(f->Check1->isChecked());
    EXPECT_EQ(f->TabStrip1->currentIndex(), 0);
    EXPECT_EQ(f->Label9->text(), "Keyword");
    EXPECT_EQ(f->File1->Pattern(), "*a*");
    EXPECT_EQ(f->Label3->text(), "1");
    EXPECT_EQ(f->status->text(), "Status: Ready");
}

TEST(ExitSave, TypedTextsComeBackExactlyWhateverTheyHold) {
    // Texts that an INI file has to quote or escape.
    for (const char* text :
         {"txt, doc", "a;b", " padded ", "\"quoted\"", "@Variant(x)", "back\\slash", "#hash",
          "key=value", "[group]", "caf\u00e9 \u65e5\u672c", "%20"}) {
        // Each text gets a fixture of its own, so a value left by the text before it cannot pass
        // for this one.
        TempFolder folder;
        FormFixture f(folder.path());
        f.start();
        f->Text5->setText(QString::fromUtf8(text));
        f->close();
        f.start();
        EXPECT_EQ(f->Text5->text(), QString::fromUtf8(text)) << text;
    }
}

TEST(ExitSave, FolderWhoseNameIsNotUtf8ComesBackByItsBytes) {
    TempFolder folder;
    // The byte E9 is é in Latin-1 but not valid UTF-8 on its own, so an ordinary UTF-8 decoding
    // would lose it. FileNames::fromBytes and toBytes have to carry it through a QString and back
    // unchanged.
    folder.folder(QByteArray("caf\xe9"));
    const QString path = FileNames::fromBytes(folder.pathBytes() + "/caf\xe9");
    FormFixture f(folder.path());
    f.start();
    ASSERT_TRUE(f->Dir1->setPath(path));
    f->close();
    // This process keeps what it wrote in memory: the file itself is read through a copy
    // under another name, as the next run would read it.
    const QString copy = QFileInfo(f.settingsFile()).path() + QStringLiteral("-copy/") +
                         QFileInfo(f.settingsFile()).fileName();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(copy).path()));
    ASSERT_TRUE(QFile::copy(f.settingsFile(), copy));
    // The store is given the settings folder's name with "-copy" added, which has to agree with
    // the path built for the copy above; otherwise it would read some other, empty place.
    IniSettingsStore fresh(QFileInfo(f.settingsFile()).dir().dirName() + QStringLiteral("-copy"));
    EXPECT_EQ(FileNames::toBytes(fresh.GetSetting(QString::fromLatin1(Form1::SettingsApp),
                                                  QStringLiteral("LastLogin"),
                                                  QStringLiteral("LastDir"))),
              folder.pathBytes() + "/caf\xe9");
    f.start();
    EXPECT_EQ(FileNames::toBytes(f->Dir1->Path()), folder.pathBytes() + "/caf\xe9");
    EXPECT_EQ(f->File1->pathBytes(), folder.pathBytes() + "/caf\xe9");
    ::rmdir((folder.pathBytes() + "/caf\xe9").constData());
}

// Everything the restore would bring back, to see that a later activation leaves it alone.
struct Seen {
    QString folder, text1, text5, ext;
    bool check1;
    int tab;
    QString subSelection;
    // The defaulted comparison covers each member, so a member added to the struct is compared
    // without further code.
    bool operator==(const Seen&) const = default;
};

// The values are assigned by position and have to follow the order of the members. The first four
// are all QStrings, so swapping two of them would still compile.
Seen seen(Form1& form) {
    return {form.Dir1->Path(),
            form.Text1->text(),
            form.Text5->text(),
            form.onefile_ext_text->text(),
            form.Check1->isChecked(),
            form.TabStrip1->currentIndex(),
            form.CurrentSubSelection.text()};
}

TEST(Restore, RunsOncePerRunAndNotOnLaterActivations) {
    TempFolder folder;
    folder.folder("stored");
    folder.folder("chosen");
    FormFixture f(folder.path());
    put(f, LastLogin, "LastDir", folder.path() + QStringLiteral("/stored"));
    putLastRun(f);
    f.start();
    // These are assertions because the rest of the test means nothing unless the first restore
    // really took place.
    ASSERT_EQ(f->Dir1->Path(), folder.path() + QStringLiteral("/stored"));
    ASSERT_EQ(f->Text1->text(), "txt");

    // What the user did since the start.
    ASSERT_TRUE(f->Dir1->setPath(folder.path() + QStringLiteral("/chosen")));
    // Each value now differs from the stored one, so a second restore would show: "txt" against
    // "mine", Check1 on against off, extension mode against keyword mode, tab 0 against tab 3.
    f->Text1->setText(QStringLiteral("mine"));
    f->Text5->setText(QStringLiteral("own"));
    f->onefile_ext_text->setText(QStringLiteral("typed"));
    f->Check1->setChecked(false);
    f->Label40_Click();
    chooseTab(f.form(), 3);
    const Seen before = seen(f.form());

    // Another program, then back.
    f->activateWindow();
    // Lets the activation reach the form before the values are compared; without it the comparison
    // could pass simply because nothing had happened yet.
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->isActiveWindow());
    EXPECT_TRUE(seen(f.form()) == before) << "activated";

    // Hidden and shown again.
    f->hide();
    QCoreApplication::processEvents();
    f->show();
    f->activateWindow();
    QCoreApplication::processEvents();
    EXPECT_TRUE(seen(f.form()) == before) << "shown again";

    // Back from the notification area.
    f->Command16->click();
    // The choice is set before the icon is pressed, because the press is what asks for it.
    f.notificationArea.choice = test::RecordingNotificationArea::Choice::Show;
    test::pressIcon(f.form(), 513);
    QCoreApplication::processEvents();
    ASSERT_TRUE(f->isVisible());
    EXPECT_TRUE(seen(f.form()) == before) << "back from the notification area";
}

} // namespace
