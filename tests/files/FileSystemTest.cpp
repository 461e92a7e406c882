#include "files/FileSystem.h"
#include "files/RegularFilesOnly.h"
#include "files/Trash.h"
#include "support/TestSupport.h"
#include "support/TrashSupport.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using test::TempFolder;

std::vector<QByteArray> listed(HeldFolder& folder) {
    PackedNames packed;
    EXPECT_EQ(folder.listFiles(packed), 0);
    std::vector<QByteArray> names;
    for (size_t i = 0; i < packed.size(); ++i)
        names.push_back(packed.at(i).toByteArray());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PosixFileSystem, ListsFilesAndLinksToFilesOnly) {
    TempFolder folder;
    folder.file("a.txt", "a");
    folder.file(".hidden");
    folder.file("bad\xff.txt");
    folder.folder("sub");
    folder.file("target");
    ASSERT_EQ(symlink("target", (folder.pathBytes() + "/link-to-file").constData()), 0);
    ASSERT_EQ(symlink("sub", (folder.pathBytes() + "/link-to-folder").constData()), 0);
    ASSERT_EQ(symlink("nowhere", (folder.pathBytes() + "/dangling").constData()), 0);

    const std::vector<QByteArray> expected = {"a.txt", "bad\xff.txt", "link-to-file", "target"};
    EXPECT_EQ(listed(*test::hold(folder)), expected);

    PosixFileSystem fs;
    std::vector<QByteArray> folders;
    EXPECT_EQ(fs.listFolders(folder.pathBytes(), folders), 0);
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(folders, (std::vector<QByteArray>{"link-to-folder", "sub"}));
    unlink((folder.pathBytes() + "/bad\xff.txt").constData());
}

// Every visible file of the folder at `path`, by a reading of its own, sorted.
std::vector<QByteArray> freshFiles(const QByteArray& path) {
    PosixFileSystem fresh;
    int error = 0;
    const std::shared_ptr<HeldFolder> held = fresh.holdFolder(path, error);
    return held ? listed(*held) : std::vector<QByteArray>{};
}

// Opening a folder lists its subfolders, then its files: the files met by the first reading
// serve the second only while nothing in the folder has changed, whatever another program
// did in between.
TEST(PosixFileSystem, FilesKeptFromTheFolderListingAreTheFolderAsItIsNow) {
    struct Case {
        const char* name;
        // What another program does between the two listings, in the parent folder.
        const char* script;
    };
    const Case cases[] = {
        {"nothing", ":"},
        {"a file made", "touch shown/new.txt"},
        {"a file removed", "rm shown/b.txt"},
        {"a file renamed", "mv shown/b.txt shown/c.txt"},
        {"a file made and removed again", "touch shown/tmp && rm shown/tmp"},
        {"another folder at the path", "mv shown old && mkdir shown && touch shown/other.txt"},
        {"a file in a subfolder made, which changes no listing", "touch shown/sub/x"},
    };
    for (const Case& c : cases) {
        TempFolder parent;
        parent.folder("shown");
        parent.folder("shown/sub");
        for (const char* name : {"shown/a.txt", "shown/b.txt", "shown/bad\xff.txt"})
            parent.file(name);
        const QByteArray shown = parent.pathBytes() + "/shown";
        PosixFileSystem fs;
        std::vector<QByteArray> folders;
        ASSERT_EQ(fs.listFolders(shown, folders), 0) << c.name;
        EXPECT_EQ(folders, std::vector<QByteArray>{"sub"}) << c.name;
        const QByteArray script = "cd '" + parent.pathBytes() + "' && " + c.script;
        ASSERT_EQ(std::system(script.constData()), 0) << c.name;
        int error = 0;
        const std::shared_ptr<HeldFolder> held = fs.holdFolder(shown, error);
        ASSERT_TRUE(held) << c.name;
        EXPECT_EQ(listed(*held), freshFiles(shown)) << c.name;
        // A second listing reads the folder itself.
        EXPECT_EQ(listed(*held), freshFiles(shown)) << c.name;
    }
}

TEST(PosixFileSystem, PathsThatNameNoFolderCannotBeOpened) {
    TempFolder folder;
    folder.folder("sub");
    folder.file("file");
    struct Case {
        const char* what;
        QByteArray path;
        int error;
    } cases[] = {
        {"missing", "/nonexistent/folder", ENOENT},
        {"empty", "", ENOENT},
        {"a file", folder.pathBytes() + "/file", ENOTDIR},
        // The bytes before the NUL name a real folder: it must not be the one opened.
        {"NUL inside", folder.pathBytes() + QByteArray("/sub\0/x", 7), EINVAL},
        {"NUL at the end", folder.pathBytes() + QByteArray("\0", 1), EINVAL},
    };
    PosixFileSystem fs;
    for (const Case& c : cases) {
        int error = 0;
        EXPECT_EQ(fs.holdFolder(c.path, error), nullptr) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_EQ(fs.openFolder(c.path), c.error) << c.what;
        std::vector<QByteArray> names{"stale"};
        EXPECT_EQ(fs.listFolders(c.path, names), c.error) << c.what;
        EXPECT_TRUE(names.empty()) << c.what;
    }
}

// A home trash in a temporary data folder.
struct TemporaryTrash {
    QByteArray files() const { return data.pathBytes() + "/Trash/files/"; }
    QByteArray info() const { return data.pathBytes() + "/Trash/info/"; }

    TempFolder data;
    FreedesktopTrash trash{data.pathBytes() + "/Trash", geteuid()};
};

TEST(HeldFolder, WorksInItsOwnFolderAndNeverReplaces) {
    TempFolder folder;
    TemporaryTrash t;
    folder.file("a", "a");
    folder.file("b", "b");
    folder.folder("sub");
    const auto held = test::hold(folder);
    const QByteArray path = folder.pathBytes();
    TrashedItem item;
    EXPECT_EQ(held->rename("a", "b"), EEXIST);
    EXPECT_EQ(held->rename("a", "a"), EEXIST);
    EXPECT_EQ(held->rename("a", "sub/a"), EINVAL);
    EXPECT_EQ(held->rename("a", ".."), EINVAL);
    EXPECT_EQ(held->rename("a", QByteArray("c\0d", 3)), EINVAL);
    EXPECT_EQ(held->moveToTrash(t.trash, path, "sub", item), EISDIR);
    EXPECT_EQ(held->moveToTrash(t.trash, path, "missing", item), ENOENT);
    EXPECT_EQ(held->moveToTrash(t.trash, path, "sub/a", item), EINVAL);
    EXPECT_EQ(held->rename("missing", "x"), ENOENT);
    EXPECT_EQ(held->rename("a", "c"), 0);
    EXPECT_EQ(held->moveToTrash(t.trash, path, "b", item), 0);
    EXPECT_EQ(folder.snapshot(),
              (std::map<QByteArray, QByteArray>{{"c", "a"}, {"sub", "<folder>"}}));

    // Back from the Trash only to a free name.
    folder.file("b", "newcomer");
    EXPECT_EQ(held->restoreFromTrash(t.trash, item, "b"), EEXIST);
    EXPECT_EQ(folder.content("b"), "newcomer");
    ASSERT_EQ(unlink((path + "/b").constData()), 0);
    EXPECT_EQ(held->restoreFromTrash(t.trash, item, "b"), 0);
    EXPECT_EQ(folder.content("b"), "b");
    EXPECT_EQ(held->restoreFromTrash(t.trash, item, "b"), ENOENT);
}

TEST(HeldFolder, MoveToTrashTakesTheLinkNeverItsTarget) {
    TempFolder folder;
    TemporaryTrash t;
    folder.file("target", "keep");
    ASSERT_EQ(symlink("target", (folder.pathBytes() + "/link").constData()), 0);
    TrashedItem item;
    EXPECT_EQ(test::hold(folder)->moveToTrash(t.trash, folder.pathBytes(), "link", item), 0);
    EXPECT_EQ(folder.snapshot(), (std::map<QByteArray, QByteArray>{{"target", "keep"}}));
    struct stat st;
    EXPECT_EQ(lstat((t.files() + "link").constData(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// Only files are renamed: a name that became a folder, or a link to one, after the listing
// stays as it is.
TEST(HeldFolder, RenameRefusesFoldersAndLinksToFolders) {
    TempFolder folder;
    folder.folder("b.txt");
    folder.file("b.txt/inside", "inside");
    folder.folder("elsewhere");
    ASSERT_EQ(symlink("elsewhere", (folder.pathBytes() + "/l.txt").constData()), 0);
    const auto before = folder.snapshot();
    const auto held = test::hold(folder);
    EXPECT_EQ(held->rename("b.txt", "b.bak"), EISDIR);
    EXPECT_EQ(held->rename("l.txt", "l.bak"), EISDIR);
    EXPECT_EQ(folder.snapshot(), before);
}

// A batch renames on a thread restricted to regular files: there the kernel refuses folders
// and links without a look before each file, and the batch's own thread takes over what it
// refused: a link to a file is renamed, a folder or a link to one is refused.
TEST(HeldFolder, ThreadRestrictedToRegularFilesRenamesThemAndNothingElse) {
    TempFolder folder;
    folder.file("a.txt", "mine");
    folder.folder("b.txt");
    folder.folder("elsewhere");
    ASSERT_EQ(symlink("elsewhere", (folder.pathBytes() + "/l.txt").constData()), 0);
    ASSERT_EQ(symlink("a.txt", (folder.pathBytes() + "/f.txt").constData()), 0);
    const auto held = test::hold(folder);
    const auto before = folder.snapshot();

    bool restricted = false;
    std::map<QByteArray, int> onRestrictedThread;
    std::thread([&] {
        restricted = RegularFilesOnly::restrictThisThread();
        if (restricted)
            for (const char* name : {"b.txt", "l.txt", "f.txt", "a.txt"})
                onRestrictedThread[name] = held->renameFile(name, QByteArray(name) + ".bak");
    }).join();
    if (!restricted)
        GTEST_SKIP() << "this system has no Landlock: batches look before each rename instead";

    EXPECT_EQ(onRestrictedThread,
              (std::map<QByteArray, int>{
                  {"a.txt", 0}, {"b.txt", EACCES}, {"f.txt", EACCES}, {"l.txt", EACCES}}));
    auto expected = before;
    expected["a.txt.bak"] = expected.at("a.txt");
    expected.erase("a.txt");
    EXPECT_EQ(folder.snapshot(), expected);

    // This thread was never restricted.
    EXPECT_FALSE(RegularFilesOnly::thisThreadIsRestricted());
    EXPECT_EQ(held->renameFile("f.txt", "f.bak"), 0);
    EXPECT_EQ(held->renameFile("b.txt", "b.bak"), EISDIR);
    EXPECT_EQ(held->renameFile("l.txt", "l.bak"), EISDIR);
}

// Turned off, no thread is restricted, and a rename looks before it renames instead: a folder
// is still refused.
TEST(HeldFolder, WithoutTheRestrictionARenameLooksFirst) {
    TempFolder folder;
    folder.folder("b.txt");
    const auto held = test::hold(folder);
    RegularFilesOnly::setEnabled(false);
    bool restricted = true;
    int error = 0;
    std::thread([&] {
        restricted =
            RegularFilesOnly::restrictThisThread() || RegularFilesOnly::thisThreadIsRestricted();
        error = held->renameFile("b.txt", "b.bak");
    }).join();
    RegularFilesOnly::setEnabled(true);
    EXPECT_FALSE(restricted);
    EXPECT_EQ(error, EISDIR);
    EXPECT_TRUE(folder.exists("b.txt"));
}

// The folder is held by its descriptor: moved away, with a link to another folder put at its
// path, it is still the folder that is worked on.
TEST(HeldFolder, StaysWithItsFolderWhenThePathIsTakenOver) {
    TempFolder parent;
    parent.folder("shown");
    parent.file("shown/a.txt", "mine");
    parent.folder("other");
    parent.file("other/a.txt", "theirs");
    int error = 0;
    PosixFileSystem fs;
    const auto held = fs.holdFolder(parent.pathBytes() + "/shown", error);
    ASSERT_NE(held, nullptr);
    ASSERT_EQ(::rename((parent.pathBytes() + "/shown").constData(),
                       (parent.pathBytes() + "/moved").constData()),
              0);
    ASSERT_EQ(symlink("other", (parent.pathBytes() + "/shown").constData()), 0);

    EXPECT_EQ(listed(*held), std::vector<QByteArray>{"a.txt"});
    EXPECT_EQ(held->rename("a.txt", "b.txt"), 0);
    EXPECT_EQ(parent.content("moved/b.txt"), "mine");

    // The folder knows where it went, and its files are recorded in the Trash as from there.
    const QByteArray moved = parent.pathBytes() + "/moved";
    EXPECT_EQ(held->currentPath(), moved);
    TemporaryTrash t;
    TrashedItem item;
    EXPECT_EQ(held->moveToTrash(t.trash, held->currentPath(), "b.txt", item), 0);
    EXPECT_FALSE(parent.exists("moved/b.txt"));
    EXPECT_EQ(parent.content("other/a.txt"), "theirs");
    EXPECT_EQ(test::recordedPath(t.info() + "b.txt.trashinfo"), moved + "/b.txt");
}

// Through a link in its path, the folder is still known by the path of where it really is.
TEST(HeldFolder, CurrentPathIsWhereTheFolderReallyIs) {
    TempFolder parent;
    parent.folder("real");
    ASSERT_EQ(symlink("real", (parent.pathBytes() + "/link").constData()), 0);
    int error = 0;
    PosixFileSystem fs;
    const auto held = fs.holdFolder(parent.pathBytes() + "/link", error);
    ASSERT_NE(held, nullptr);
    char real[PATH_MAX];
    ASSERT_NE(realpath((parent.pathBytes() + "/real").constData(), real), nullptr);
    EXPECT_EQ(held->currentPath(), QByteArray(real));
}

} // namespace
