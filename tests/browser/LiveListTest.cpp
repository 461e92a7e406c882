// The lists follow the shown folder while other programs change it: files and folders made,
// removed and renamed by a second process, the folder itself removed; bursts cost one or two
// refreshes, a batch's own renames none; a refused watch leaves the program working.

#include "support/TestSupport.h"

#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>

namespace {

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
    // As without a watch: a batch runs, and its end reads the folder.
    f->Text2->setText(QStringLiteral("bak"));
    f->Command1->click();
    EXPECT_EQ(f->status->text(), "Status: Completed");
    EXPECT_TRUE(folder.exists("a.bak"));
}

} // namespace
