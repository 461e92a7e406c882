/*
 * Runs PosixFileSystem against real files, folders and symbolic links in a temporary folder. Its
 * calls return 0 on success and an errno value on failure, and the tests look at the folder
 * afterwards as well, since a refused operation must leave everything as it was.
 */
#include "platform/FileSystem.h"
#include "support/TestSupport.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using test::TempFolder;

// A directory is read in no particular order, so the names are sorted before they are compared.
std::vector<QByteArray> listed(PosixFileSystem& fs, const TempFolder& folder) {
    std::vector<QByteArray> names;
    EXPECT_EQ(fs.listFiles(folder.pathBytes(), names), 0);
    std::sort(names.begin(), names.end());
    return names;
}

// Links are judged by what they lead to, so link-to-file is listed with the files and
// link-to-folder with the folders. The dangling link is in neither list, and .hidden is left out.
TEST(PosixFileSystem, ListsFilesAndLinksToFilesOnly) {
    TempFolder folder;
    folder.file("a.txt", "a");
    folder.file(".hidden");
    folder.file("bad\xff.txt");
    folder.folder("sub");
    folder.file("target");
    // A relative link target is resolved from the folder that holds the link, so these links stay
    // inside the temporary folder.
    ASSERT_EQ(symlink("target", (folder.pathBytes() + "/link-to-file").constData()), 0);
    ASSERT_EQ(symlink("sub", (folder.pathBytes() + "/link-to-folder").constData()), 0);
    ASSERT_EQ(symlink("nowhere", (folder.pathBytes() + "/dangling").constData()), 0);

    PosixFileSystem fs;
    const std::vector<QByteArray> expected = {"a.txt", "bad\xff.txt", "link-to-file", "target"};
    EXPECT_EQ(listed(fs, folder), expected);

    std::vector<QByteArray> folders;
    EXPECT_EQ(fs.listFolders(folder.pathBytes(), folders), 0);
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(folders, (std::vector<QByteArray>{"link-to-folder", "sub"}));
}

TEST(PosixFileSystem, ListingAMissingFolderFails) {
    PosixFileSystem fs;
    // The old entry has to be gone after the failure, so a caller cannot mistake earlier names for
    // the content of this folder.
    std::vector<QByteArray> names{"stale"};
    EXPECT_EQ(fs.listFiles("/nonexistent/folder", names), ENOENT);
    EXPECT_TRUE(names.empty());
}

// Plain POSIX rename() silently replaces an existing target, which would lose the second file.
// Here the call has to fail with EEXIST and leave both files with their content.
TEST(PosixFileSystem, RenameNeverReplacesAnExistingFile) {
    TempFolder folder;
    const QByteArray from = folder.file("a.txt", "first");
    const QByteArray to = folder.file("b.txt", "second");
    PosixFileSystem fs;
    EXPECT_EQ(fs.rename(from, to), EEXIST);
    EXPECT_EQ(folder.content("a.txt"), "first");
    EXPECT_EQ(folder.content("b.txt"), "second");
}

// The new name differs only in letter case and must not be taken for an existing target.
TEST(PosixFileSystem, RenameGivesTheNewNameAndKeepsTheContent) {
    TempFolder folder;
    const QByteArray from = folder.file("a.txt", "first");
    PosixFileSystem fs;
    EXPECT_EQ(fs.rename(from, folder.pathBytes() + "/A.TXT"), 0);
    EXPECT_EQ(folder.names(), std::vector<QByteArray>{"A.TXT"});
    EXPECT_EQ(folder.content("A.TXT"), "first");
    EXPECT_NE(fs.rename(folder.pathBytes() + "/missing", folder.pathBytes() + "/x"), 0);
}

// Removing the link leaves the content of "target" in place. A folder is refused with EISDIR, even
// when it is empty like "sub".
TEST(PosixFileSystem, RemoveTakesTheLinkNeverItsTargetAndRefusesFolders) {
    TempFolder folder;
    folder.file("target", "keep");
    folder.folder("sub");
    ASSERT_EQ(symlink("target", (folder.pathBytes() + "/link").constData()), 0);
    PosixFileSystem fs;
    EXPECT_EQ(fs.remove(folder.pathBytes() + "/link"), 0);
    EXPECT_EQ(folder.content("target"), "keep");
    EXPECT_EQ(fs.remove(folder.pathBytes() + "/sub"), EISDIR);
    EXPECT_TRUE(folder.exists("sub"));
    EXPECT_EQ(fs.remove(folder.pathBytes() + "/missing"), ENOENT);
}

} // namespace
