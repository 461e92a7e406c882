// The lists follow the shown folder while other programs change it: files and folders made,
// removed and renamed by a second process, the folder itself removed; bursts cost one or two
// refreshes, a batch's own renames none; a refused watch leaves the program working.

#include "support/FaultyFileSystem.h"
#include "support/TestSupport.h"
#include "window/Texts.h"

#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>

namespace {

using test::FaultyFileSystem;
using test::FormFixture;
using test::TempFolder;

// Counts what the folder watch logs: each refresh it asks for, and each refusal.
class WatchLog {
public:
    WatchLog() {
        QLoggingCategory::setFilterRules(QStringLiteral("tavelo.files.watch.debug=true"));
        instance_ = this;
        previous_ = qInstallMessageHandler(&WatchLog::handle);
    }
    ~WatchLog() {
        qInstallMessageHandler(previous_);
        instance_ = nullptr;
        QLoggingCategory::setFilterRules(QString());
    }
    int refreshes() const { return refreshes_; }
    int refusals() const { return refusals_; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (!instance_)
            return;
        if (context.category && QByteArrayView(context.category) == "tavelo.files.watch") {
            if (text.contains(QStringLiteral("the folder changed")))
                ++instance_->refreshes_;
            else if (type == QtWarningMsg)
                ++instance_->refusals_;
            return;
        }
        if (instance_->previous_)
            instance_->previous_(type, context, text);
    }
    static inline WatchLog* instance_ = nullptr;
    QtMessageHandler previous_ = nullptr;
    int refreshes_ = 0;
    int refusals_ = 0;
};

// Another program at work in the folder: a shell run to its end.
void otherProgram(const QString& folder, const QString& script) {
    QProcess shell;
    shell.setWorkingDirectory(folder);
    shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), script});
    ASSERT_TRUE(shell.waitForFinished(60000));
    ASSERT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
}

std::vector<QString> treeChildren(Form1& form) {
    std::vector<QString> names;
    QTreeWidgetItem* current = form.Dir1->currentItem();
    for (int i = 0; current && i < current->childCount(); ++i)
        names.push_back(current->child(i)->text(0));
    return names;
}

// Waits until every change the watch has seen is shown.
bool settled(FormFixture& f) {
    return QTest::qWaitFor([&] { return !f->folderWatch().changesPending(); }, 20000);
}

// The Massive page in extension mode, listing the .txt files.
void listTxt(FormFixture& f) {
    test::chooseTab(f.form(), test::MassiveTab);
    if (f->Frame7->isVisible())
        f->Label41_Click();
    f->Text1->setText(QStringLiteral("txt"));
}

TEST(LiveList, FollowsAnotherProgramKeepingTheSelectionAndTheTexts) {
    TempFolder folder;
    for (const char* name : {"a.txt", "b.txt", "c.txt", "keep.doc"})
        folder.file(name);
    FormFixture f(folder.path());
    f.start();
    listTxt(f);
    ASSERT_EQ(f->File1->ListCount(), 3);
    f->File1->setCurrentIndex(f->File1->model()->index(1, 0));
    ASSERT_EQ(f->File1->FileName(), "b.txt");

    struct Step {
        const char* name;
        const char* script;
        std::vector<QString> files;
        std::vector<QString> folders;
    };
    const Step steps[] = {
        {"files made",
         "touch 0.txt d.txt e.doc",
         {"0.txt", "a.txt", "b.txt", "c.txt", "d.txt"},
         {}},
        {"a file removed", "rm a.txt", {"0.txt", "b.txt", "c.txt", "d.txt"}, {}},
        {"a file renamed", "mv c.txt f.txt", {"0.txt", "b.txt", "d.txt", "f.txt"}, {}},
        {"renamed into the filter",
         "mv keep.doc keep.txt",
         {"0.txt", "b.txt", "d.txt", "f.txt", "keep.txt"},
         {}},
        {"folders made",
         "mkdir sub2 sub10",
         {"0.txt", "b.txt", "d.txt", "f.txt", "keep.txt"},
         {"sub2", "sub10"}},
        {"a folder renamed",
         "mv sub2 sub3",
         {"0.txt", "b.txt", "d.txt", "f.txt", "keep.txt"},
         {"sub3", "sub10"}},
    };
    for (const Step& step : steps) {
        otherProgram(folder.path(), QString::fromUtf8(step.script));
        EXPECT_TRUE(QTest::qWaitFor([&] { return test::listOf(*f->File1) == step.files; }, 10000))
            << step.name;
        EXPECT_TRUE(QTest::qWaitFor([&] { return treeChildren(f.form()) == step.folders; }, 10000))
            << step.name;
        EXPECT_EQ(f->Label3->text(), QString::number(step.files.size())) << step.name;
        EXPECT_EQ(f->File1->FileName(), "b.txt") << step.name << ": the selection was lost";
        EXPECT_EQ(f->Text1->text(), "txt") << step.name;
        EXPECT_EQ(f->Dir1->Path(), folder.path()) << step.name;
    }
}

TEST(LiveList, ShownFolderRemovedGoesToTheNearestFolderAbove) {
    TempFolder parent;
    parent.folder("outer");
    parent.folder("outer/inner");
    parent.file("outer/inner/a.txt");
    FormFixture f(parent.path() + QStringLiteral("/outer/inner"));
    f.start();
    otherProgram(parent.path(), QStringLiteral("rm -r outer"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return f->Dir1->Path() == parent.path(); }, 10000))
        << f->Dir1->Path().toStdString();
    EXPECT_EQ(f->File1->Path(), parent.path());
    EXPECT_EQ(f->status->text(),
              QStringLiteral("Status: %1/outer/inner does not exist").arg(parent.path()));
}

// The shown folder's path comes to name another folder, or none: the window goes to the nearest
// folder above that still exists and says the folder does not exist, as for a removed one; it
// never lists the files of what is at the old path now.
TEST(LiveList, ShownFolderMovedOrReplacedGoesToTheNearestFolderAbove) {
    struct Case {
        const char* name;
        const char* script;
    };
    const Case cases[] = {
        {"moved away", "mv outer/inner outer/moved"},
        {"replaced by a link", "mv outer/inner outer/moved && ln -s ../other outer/inner"},
        {"replaced by a folder", "mv outer/inner outer/moved && mkdir outer/inner && "
                                 "echo new >outer/inner/new.txt"},
        {"a folder above replaced by a link",
         "mv outer outer-old && mkdir -p elsewhere/inner && echo theirs >elsewhere/inner/x.txt "
         "&& ln -s elsewhere outer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder parent;
        parent.folder("outer");
        parent.folder("outer/inner");
        parent.file("outer/inner/a.txt", "a");
        parent.file("outer/up.txt", "up");
        parent.folder("other");
        parent.file("other/theirs.txt", "theirs");
        const QString inner = parent.path() + QStringLiteral("/outer/inner");
        FormFixture f(inner);
        f.start();
        listTxt(f);
        ASSERT_EQ(test::listOf(*f->File1), (std::vector<QString>{"a.txt"}));
        otherProgram(parent.path(), QString::fromUtf8(c.script));
        EXPECT_TRUE(QTest::qWaitFor([&] { return f->Dir1->Path() != inner; }, 10000));
        EXPECT_TRUE(settled(f));
        const QString outer = parent.path() + QStringLiteral("/outer");
        EXPECT_EQ(f->Dir1->Path(), outer);
        EXPECT_EQ(f->File1->Path(), outer);
        EXPECT_EQ(f->status->text(), "Status: " + inner + " does not exist");
        // What the path "outer" names now: the folder itself, or what the link leads to.
        const std::vector<QString> expected = QByteArrayView(c.script).startsWith("mv outer ")
                                                  ? std::vector<QString>{}
                                                  : std::vector<QString>{QStringLiteral("up.txt")};
        EXPECT_EQ(test::listOf(*f->File1), expected);
    }
}

TEST(LiveList, ABurstOfTenThousandFilesCostsOneOrTwoRefreshes) {
    TempFolder folder;
    FormFixture f(folder.path());
    f.start();
    listTxt(f);
    WatchLog log;
    // One process, making each file with a redirection of its own: a burst with no pauses.
    otherProgram(folder.path(), QStringLiteral("for i in $(seq -w 1 10000); do : >f$i.txt; done"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return f->File1->ListCount() == 10000; }, 20000));
    ASSERT_TRUE(settled(f));
    EXPECT_GE(log.refreshes(), 1);
    EXPECT_LE(log.refreshes(), 2);
    EXPECT_EQ(f->Label3->text(), "10000");
}

TEST(LiveList, ABatchsOwnRenamesCauseNoRefresh) {
    TempFolder folder;
    FormFixture f(folder.path());
    f.start();
    otherProgram(folder.path(), QStringLiteral("for i in $(seq -w 1 30000); do : >f$i.txt; done"));
    listTxt(f);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->File1->ListCount() == 30000; }, 20000));
    ASSERT_TRUE(settled(f));
    WatchLog log;
    f->Text2->setText(QStringLiteral("bak"));
    f->Command1->click();
    ASSERT_EQ(f->status->text(), "Status: Completed");
    EXPECT_EQ(f->File1->ListCount(), 0);
    ASSERT_TRUE(settled(f));
    EXPECT_EQ(log.refreshes(), 0);
    // The watch is back after the batch.
    otherProgram(folder.path(), QStringLiteral("touch new.txt"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return f->File1->ListCount() == 1; }, 10000));
}

// A pattern typed into one of the boxes that filter File1.
struct Typed {
    enum Box { Extension, Keyword, SingleExtension } box;
    const char* text;
};

// Types `typed` into its box, on its page, as the user does: the box's Change handler runs.
void type(FormFixture& f, const Typed& typed) {
    const QString text = QString::fromUtf8(typed.text);
    if (typed.box == Typed::SingleExtension) {
        test::chooseTab(f.form(), test::SingleTab);
        f->onefile_ext_text->setText(text);
        return;
    }
    test::chooseTab(f.form(), test::MassiveTab);
    if (typed.box == Typed::Extension) {
        if (f->Frame7->isVisible())
            f->Label41_Click();
        f->Text1->setText(text);
    } else {
        if (!f->Frame7->isVisible())
            f->Label40_Click();
        f->Text5->setText(text);
    }
}

// What a fresh reading of `folder` through the filter that `typed` puts on File1 lists.
std::vector<QString> freshListing(const TempFolder& folder, const Typed& typed) {
    PosixFileSystem fileSystem;
    FileList fresh(fileSystem);
    fresh.setPath(folder.path());
    const QString text = QString::fromUtf8(typed.text);
    switch (typed.box) {
    case Typed::Extension:
        fresh.setFilter(Texts::extensionFilter(text), WildcardPattern::extension(text));
        break;
    case Typed::Keyword:
        fresh.setFilter(u'*' + text + u'*', text == u"*" ? WildcardPattern(u'*' + text + u'*')
                                                         : WildcardPattern::containing(text));
        break;
    case Typed::SingleExtension:
        fresh.setPattern(Texts::extensionFilter(text));
        break;
    }
    return test::listOf(fresh);
}

// The count the page of `typed` shows.
QString shownCount(FormFixture& f, const Typed& typed) {
    return typed.box == Typed::SingleExtension ? f->Label23->text() : f->Label3->text();
}

TEST(LiveList, TypedPatternsListWhatAFreshListingDoesAfterAnotherProgramsChanges) {
    TempFolder folder;
    for (const QByteArray& name :
         {QByteArray("a.txt"), QByteArray("B.TXT"), QByteArray("report2.doc"),
          QByteArray("Report10.DOC"), QByteArray("[a].txt"), QByteArray("a;b.txt"),
          QByteArray("x?y.txt"), QByteArray("noext"), QByteArray("pack.tar.gz"),
          QByteArray("caf\xC3\xA9.txt"), QByteArray("bad\xE9.txt"), QByteArray("target")})
        folder.file(name);
    folder.folder("sub");
    FormFixture f(folder.path());
    FaultyFileSystem counting(f.realFileSystem);
    f.fileSystem = &counting;
    f.start();
    listTxt(f);
    ASSERT_TRUE(settled(f));

    const Typed patterns[] = {
        {Typed::Extension, "txt"},
        {Typed::Extension, "TXT"},
        {Typed::Extension, "t?t"},
        {Typed::Extension, "doc;txt"},
        {Typed::Extension, "*"},
        {Typed::Extension, ""},
        {Typed::Extension, "tar.*"},
        {Typed::Extension, "gz"},
        {Typed::Keyword, "a"},
        {Typed::Keyword, "[a]"},
        {Typed::Keyword, "?"},
        {Typed::Keyword, ";"},
        {Typed::Keyword, "*"},
        {Typed::Keyword, "report1"},
        {Typed::Keyword, "CAFÉ"},
        {Typed::Keyword, "e\xCC\x81"},
        {Typed::SingleExtension, "doc"},
        {Typed::SingleExtension, "*"},
        {Typed::SingleExtension, "t*;d*"},
        {Typed::SingleExtension, "txt"},
    };
    // Each step is what another program does while the window shows the folder: new names
    // (NFD, not UTF-8, '[' and ';' among them), removed ones, renamed ones, a link to a file of
    // a subfolder, then that file replaced by a folder, which the watch of the shown folder does
    // not hear of.
    struct Step {
        const char* script;
        bool linkListed;
    };
    const Step steps[] = {
        {"touch new.txt 'n[1].doc' 'cafe\\314\\201.TXT' && : >\"$(printf 'w\\351.txt')\" && rm "
         "a.txt",
         false},
        {"mv B.TXT b.doc && mv noext hasext.txt && touch 'z;.gz' sub/t && rm 'x?y.txt' && "
         "ln -s sub/t link.txt",
         true},
        {"rm sub/t && mkdir sub/t", true},
        {"rm link.txt && for i in $(seq 1 200); do : >f$i.txt; done && rm f1*.txt", false},
    };
    for (const Step& step : steps) {
        otherProgram(folder.path(), QString::fromUtf8(step.script));
        // Typed before the window has heard of the changes, then once it has shown them.
        for (const bool waited : {false, true}) {
            if (waited) {
                ASSERT_TRUE(settled(f)) << step.script;
            }
            for (const Typed& typed : patterns) {
                const int readsBefore = counting.calls[FaultyFileSystem::List];
                type(f, typed);
                const std::vector<QString> fresh = freshListing(folder, typed);
                EXPECT_EQ(test::listOf(*f->File1), fresh) << step.script << " / " << typed.text;
                EXPECT_EQ(shownCount(f, typed), QString::number(fresh.size()))
                    << step.script << " / " << typed.text;
                // Once the window has shown the changes, typing reads nothing from the disk,
                // unless the folder holds a link.
                if (waited && !step.linkListed) {
                    EXPECT_EQ(counting.calls[FaultyFileSystem::List], readsBefore)
                        << step.script << " / " << typed.text;
                }
            }
        }
    }
}

// The system's limit on watches, lowered for one test and put back after it.
class WatchLimit {
public:
    explicit WatchLimit(const char* value) {
        std::ifstream in(Path);
        if (!(in >> saved_))
            return;
        std::ofstream out(Path);
        lowered_ = bool(out << value << '\n') && bool(out.flush());
    }
    ~WatchLimit() {
        if (lowered_)
            std::ofstream(Path) << saved_ << '\n';
    }
    bool lowered() const { return lowered_; }

private:
    static constexpr const char* Path = "/proc/sys/fs/inotify/max_user_watches";
    std::string saved_;
    bool lowered_ = false;
};

TEST(LiveList, AWatchTheSystemRefusesLeavesTheProgramWorking) {
    TempFolder folder;
    folder.file("a.txt");
    WatchLog log;
    std::optional<WatchLimit> limit;
    limit.emplace("1");
    if (!limit->lowered())
        GTEST_SKIP() << "the watch limit cannot be lowered here (not root)";
    FormFixture f(folder.path());
    f.start();
    listTxt(f);
    otherProgram(folder.path(), QStringLiteral("mkdir sub && cd sub && touch x"));
    test::chooseTab(f.form(), test::SingleTab);
    test::chooseTab(f.form(), test::MassiveTab);
    limit.reset();
    EXPECT_EQ(log.refusals(), 1);
    // Without a watch nothing vouches for the names in memory: a pattern typed reads the folder.
    otherProgram(folder.path(), QStringLiteral("touch b.txt"));
    f->Text1->setText(QStringLiteral("tx"));
    f->Text1->setText(QStringLiteral("txt"));
    EXPECT_EQ(test::listOf(*f->File1), (std::vector<QString>{"a.txt", "b.txt"}));
    // As without a watch: a batch runs, and its end reads the folder.
    f->Text2->setText(QStringLiteral("bak"));
    f->Command1->click();
    EXPECT_EQ(f->status->text(), "Status: Completed");
    EXPECT_TRUE(folder.exists("a.bak"));
    EXPECT_TRUE(folder.exists("b.bak"));
}

} // namespace
