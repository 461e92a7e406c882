/*
 * Checks FreedesktopTrash against real folders: files are moved into a trash, the entries and
 * their records are read back from disk, and the files are then restored. Most tests open the
 * source folder, pass its descriptor, path and a file name to moveToTrash, and keep the
 * TrashedItem it fills in, which restore needs to find the entry again. HomeTrash tests work in a
 * trash below a temporary data folder, while VolumeTrash tests mount a tmpfs to get a second
 * volume. Failing calls are checked as closely as successful ones: the errno returned, the file
 * still in place, and no stray record in info/. The last test changes the process environment and
 * puts it back.
 */
#include "files/Trash.h"
#include "support/TestSupport.h"
#include "support/TrashSupport.h"

#include <QDateTime>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using test::readAll;
using test::readRecord;
using test::TempFolder;
using test::TmpfsMount;
using test::trashList;
using test::trashListLine;

// A folder held open as the file list holds it.
class OpenFolder {
public:
    // O_PATH gives a descriptor that stands for the folder without opening it for reading, and
    // O_DIRECTORY makes the open fail on anything but a folder. A failed open is not reported
    // here: fd_ stays negative, and the calls that are given it fail instead.
    explicit OpenFolder(const QByteArray& path)
        : fd_(::open(path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}
    ~OpenFolder() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same descriptor number a second time, perhaps after another open has
    // been given it.
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    // The descriptor is lent, not handed over: the OpenFolder has to outlive the calls that use
    // it.
    int fd() const { return fd_; }

private:
    int fd_;
};

// Uses lstat, so a dangling link counts as existing.
bool exists(const QByteArray& path) {
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}

// Replaces what the file held before. The ASSERT macros need a function returning void, and a
// failure in one ends this helper but not the test that called it.
void writeFile(const QByteArray& path, const QByteArray& content) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path.constData();
    // A short write counts as a failure too. Empty content passes, as zero bytes are asked for and
    // zero are written.
    ASSERT_EQ(::write(fd, content.constData(), size_t(content.size())), content.size());
    ::close(fd);
}

// Permission bits together with the set-id and sticky bits, without the file type. A missing path
// gives 0, so a comparison with 0700 fails for a folder that was not made.
mode_t modeOf(const QByteArray& path) {
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

bool isLink(const QByteArray& path) {
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// A folder that cannot be opened gives the same empty list as an empty one, so a check for no
// entries also holds when the folder was never made.
std::vector<QByteArray> entries(const QByteArray& folder) {
    std::vector<QByteArray> names;
    if (DIR* dir = ::opendir(folder.constData())) {
        while (const dirent* e = ::readdir(dir)) {
            const QByteArray name(e->d_name);
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(dir);
    }
    // readdir promises no order; sorting lets the result be compared with a written-out list.
    std::sort(names.begin(), names.end());
    return names;
}

// A home trash in a temporary data folder, and a folder of files to trash.
struct HomeTrashPlace {
    QByteArray trashPath() const { return data.pathBytes() + "/Trash"; }
    QByteArray filesPath() const { return trashPath() + "/files/"; }
    QByteArray infoPath() const { return trashPath() + "/info/"; }

    // Has to stay above trash, whose initializer reads its path: members are initialized in the
    // order they are declared.
    TempFolder data;
    TempFolder folder;
    // Constructing the trash makes no folders on disk, which the tests that mkdir Trash, files and
    // info themselves rely on.
    FreedesktopTrash trash{data.pathBytes() + "/Trash", geteuid()};
};

// The place is a struct apart from the test fixture so that the table tests can build a fresh one
// for each case, with no entries left over from the case before.
class HomeTrash : public ::testing::Test, public HomeTrashPlace {};

// Names that only a byte-exact record brings back.
const QByteArray AwkwardNames[] = {
    "plain.txt",         "not utf-8 \xff\xfe.txt",
    "100% sure%41.txt",  "two  spaces .txt",
    "new\nline.txt",     "caf\xc3\xa9 \xe2\x82\xac.txt",
    "?#&=+;,:@[]!$'()*", "-._~",
    "a.trashinfo",       ".hidden",
};

TEST_F(HomeTrash, MovesFilesIntoTheTrashWithRecordsOfTheirExactPaths) {
    OpenFolder dir(folder.pathBytes());
    for (const QByteArray& name : AwkwardNames) {
        SCOPED_TRACE(name.toStdString());
        folder.file(name, "content of " + name);
        TrashedItem item;
        ASSERT_EQ(trash.moveToTrash(dir.fd(), folder.pathBytes(), name, item), 0);
        EXPECT_FALSE(folder.exists(name));
        EXPECT_EQ(item.copy, 1u);
        EXPECT_EQ(readAll(filesPath() + name), "content of " + name);

        const auto record = readRecord(infoPath() + name + ".trashinfo");
        ASSERT_EQ(record.count("Path"), 1u);
        // Decoding must give back the very bytes. In "100% sure%41.txt" the percent signs have to
        // be encoded themselves: left as they are, "%41" would decode to "A" and the path would
        // name another file.
        EXPECT_EQ(QByteArray::fromPercentEncoding(record.at("Path")),
                  folder.pathBytes() + '/' + name);
        // Encoded, the path is one line of printable ASCII.
        for (const char c : record.at("Path"))
            EXPECT_TRUE(c > ' ' && c < 127) << int(c);
        ASSERT_EQ(record.count("DeletionDate"), 1u);
        const QDateTime deleted =
            QDateTime::fromString(QString::fromLatin1(record.at("DeletionDate")), Qt::ISODate);
        ASSERT_TRUE(deleted.isValid()) << record.at("DeletionDate").constData();
        // The date carries no zone: with a "Z" or an offset at its end, Qt would parse it to a
        // different time spec.
        EXPECT_EQ(deleted.timeSpec(), Qt::LocalTime);
        // Two minutes of slack in either direction keep a slow run from failing, while a time
        // written in UTC by mistake still shows wherever the zone is hours away.
        EXPECT_LE(std::abs(deleted.secsTo(QDateTime::currentDateTime())), 120);
    }
    EXPECT_EQ(folder.names(), std::vector<QByteArray>{});
    // Exactly one entry and one record for each name, so nothing temporary is left beside them.
    EXPECT_EQ(entries(filesPath()).size(), std::size(AwkwardNames));
    EXPECT_EQ(entries(infoPath()).size(), std::size(AwkwardNames));
    // The home trash is private, as the rest of the user's data.
    EXPECT_EQ(modeOf(trashPath()), 0700u);
    EXPECT_EQ(modeOf(filesPath()), 0700u);
    EXPECT_EQ(modeOf(infoPath()), 0700u);
}

TEST_F(HomeTrash, AnotherReaderOfTheTrashListsTheOriginalPaths) {
    OpenFolder dir(folder.pathBytes());
    for (const QByteArray& name : AwkwardNames) {
        folder.file(name);
        TrashedItem item;
        ASSERT_EQ(trash.moveToTrash(dir.fd(), folder.pathBytes(), name, item), 0);
    }
    // The moves come first, so they are still checked where the tool is not installed and the rest
    // is skipped.
    const std::optional<QString> listed = trashList(data.path());
    if (!listed)
        GTEST_SKIP() << "trash-list (Debian package trash-cli) is not installed";
    for (const QByteArray& name : AwkwardNames) {
        SCOPED_TRACE(name.toStdString());
        const QString line = trashListLine(infoPath() + name + ".trashinfo");
        // Makes sure the expected line really holds the folder's path. Were it empty, the contains
        // check after it would pass on whatever output the tool gave.
        EXPECT_TRUE(line.contains(QString::fromUtf8(folder.pathBytes() + "/")));
        EXPECT_TRUE(listed->contains(line)) << listed->toStdString();
    }
}

TEST_F(HomeTrash, FilesOfOneNameFromTwoFoldersGetTheirOwnEntries) {
    TempFolder other;
    folder.file("same.txt", "first");
    other.file("same.txt", "second");
    OpenFolder dir(folder.pathBytes());
    OpenFolder otherDir(other.pathBytes());
    TrashedItem first, second;
    ASSERT_EQ(trash.moveToTrash(dir.fd(), folder.pathBytes(), "same.txt", first), 0);
    ASSERT_EQ(trash.moveToTrash(otherDir.fd(), other.pathBytes(), "same.txt", second), 0);

    EXPECT_EQ(entries(filesPath()), (std::vector<QByteArray>{"same.txt", "same.txt.2"}));
    // Sorted by bytes, the second record comes first: after "same.txt." the digit 2 is lower than
    // the letter t.
    EXPECT_EQ(entries(infoPath()),
              (std::vector<QByteArray>{"same.txt.2.trashinfo", "same.txt.trashinfo"}));
    // The item stores no entry name: the original name and the copy number together give it.
    EXPECT_EQ(FreedesktopTrash::entryName("same.txt", second.copy), "same.txt.2");
    EXPECT_EQ(readAll(filesPath() + "same.txt.2"), "second");
    EXPECT_EQ(
        QByteArray::fromPercentEncoding(readRecord(infoPath() + "same.txt.2.trashinfo")["Path"]),
        other.pathBytes() + "/same.txt");

    // Each comes back to its own folder, in either order.
    EXPECT_EQ(trash.restore(second, otherDir.fd(), "same.txt"), 0);
    EXPECT_EQ(trash.restore(first, dir.fd(), "same.txt"), 0);
    EXPECT_EQ(folder.content("same.txt"), "first");
    EXPECT_EQ(other.content("same.txt"), "second");
    EXPECT_EQ(entries(filesPath()), std::vector<QByteArray>{});
    EXPECT_EQ(entries(infoPath()), std::vector<QByteArray>{});
}

TEST_F(HomeTrash, RestoreBringsEveryNameBackWithItsContentAndDropsTheRecord) {
    OpenFolder dir(folder.pathBytes());
    std::vector<TrashedItem> items;
    for (const QByteArray& name : AwkwardNames) {
        folder.file(name, "content of " + name);
        // The element is made first because moveToTrash fills it in through a reference. Index i
        // in items then belongs to index i in AwkwardNames.
        items.emplace_back();
        ASSERT_EQ(trash.moveToTrash(dir.fd(), folder.pathBytes(), name, items.back()), 0);
    }
    // Restoring starts only once all names are in the Trash, so each file has to be picked out
    // from among the others.
    for (size_t i = 0; i < std::size(AwkwardNames); ++i) {
        SCOPED_TRACE(AwkwardNames[i].toStdString());
        EXPECT_EQ(trash.restore(items[i], dir.fd(), AwkwardNames[i]), 0);
        EXPECT_EQ(folder.content(AwkwardNames[i]), "content of " + AwkwardNames[i]);
        EXPECT_FALSE(exists(infoPath() + AwkwardNames[i] + ".trashinfo"));
    }
    EXPECT_EQ(entries(filesPath()), std::vector<QByteArray>{});
    EXPECT_EQ(entries(infoPath()), std::vector<QByteArray>{});
}

TEST_F(HomeTrash, RestoreLeavesEverythingWhenItCannotBringTheFileBack) {
    struct Case {
        const char* what;
        // Runs between the move to the Trash and the restore.
        void (*meanwhile)(HomeTrashPlace& fixture);
        // The errno restore must return, or 0 for success.
        int expected;
        // File names mapped to their contents, so a file that was replaced shows up even though
        // its name is still there.
        std::map<QByteArray, QByteArray> folderAfter;
        std::map<QByteArray, QByteArray> filesAfter;
    };
    const Case cases[] = {
        {"the old name is taken",
         [](HomeTrashPlace& f) { f.folder.file("a.txt", "newcomer"); },
         EEXIST,
         {{"a.txt", "newcomer"}},
         {{"a.txt", "trashed"}}},
        {"the file was deleted from the Trash",
         [](HomeTrashPlace& f) {
             ::unlink((f.filesPath() + "a.txt").constData());
             ::unlink((f.infoPath() + "a.txt.trashinfo").constData());
         },
         ENOENT,
         {},
         {}},
        {"the Trash was emptied and another file took the entry",
         [](HomeTrashPlace& f) {
             // Made before the trashed file is gone, so that it cannot get its inode.
             TempFolder elsewhere;
             elsewhere.file("a.txt", "another");
             ::unlink((f.filesPath() + "a.txt").constData());
             ::unlink((f.infoPath() + "a.txt.trashinfo").constData());
             OpenFolder dir(elsewhere.pathBytes());
             // This item is dropped on purpose. The test restores with its own older one, which
             // leads to the same entry name but holds the inode of the deleted file, and so must
             // get ENOENT rather than the stranger's file.
             TrashedItem item;
             ASSERT_EQ(f.trash.moveToTrash(dir.fd(), elsewhere.pathBytes(), "a.txt", item), 0);
         },
         ENOENT,
         {},
         {{"a.txt", "another"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HomeTrashPlace fixture;
        fixture.folder.file("a.txt", "trashed");
        OpenFolder dir(fixture.folder.pathBytes());
        TrashedItem item;
        ASSERT_EQ(fixture.trash.moveToTrash(dir.fd(), fixture.folder.pathBytes(), "a.txt", item),
                  0);
        // Runs while the item is already filled in but not yet used, which is the gap in which
        // other programs can change the Trash.
        c.meanwhile(fixture);
        EXPECT_EQ(fixture.trash.restore(item, dir.fd(), "a.txt"), c.expected);
        EXPECT_EQ(fixture.folder.snapshot(), c.folderAfter);
        std::map<QByteArray, QByteArray> inTrash;
        for (const QByteArray& name : entries(fixture.filesPath()))
            inTrash[name] = readAll(fixture.filesPath() + name);
        EXPECT_EQ(inTrash, c.filesAfter);
        // A file still in the Trash keeps its record.
        EXPECT_EQ(entries(fixture.infoPath()).size(), c.filesAfter.size());
    }
}

TEST_F(HomeTrash, RefusesFoldersMissingFilesAndNamesThatAreNotBare) {
    folder.folder("sub");
    folder.file("keep.txt");
    OpenFolder dir(folder.pathBytes());
    TrashedItem item;
    EXPECT_EQ(trash.moveToTrash(dir.fd(), folder.pathBytes(), "sub", item), EISDIR);
    EXPECT_EQ(trash.moveToTrash(dir.fd(), folder.pathBytes(), "missing", item), ENOENT);
    // The last name is built with its length of 3. Without it the array would end at the NUL, and
    // the call would be asked for "a", a missing file, rather than for a name with a NUL inside.
    for (const QByteArray& name : {QByteArray(""), QByteArray("."), QByteArray(".."),
                                   QByteArray("sub/x"), QByteArray("a\0b", 3)})
        EXPECT_EQ(trash.moveToTrash(dir.fd(), folder.pathBytes(), name, item), EINVAL);
    // The file exists and the descriptor is good: the path alone is at fault, since a relative one
    // would not tell a later reader of the record where the file came from.
    EXPECT_EQ(trash.moveToTrash(dir.fd(), "relative/path", "keep.txt", item), EINVAL);
    EXPECT_EQ(folder.names(), (std::vector<QByteArray>{"keep.txt", "sub"}));
    // A refused move leaves no record behind, whether or not info/ was made on the way.
    EXPECT_EQ(entries(infoPath()), std::vector<QByteArray>{});
    // An item put together by hand rather than filled in by a move. It is refused as invalid,
    // unlike a real item whose file is gone, which gives ENOENT.
    EXPECT_EQ(trash.restore(TrashedItem{.inode = 1, .trash = 7, .copy = 1}, dir.fd(), "keep.txt"),
              EINVAL);
}

TEST_F(HomeTrash, ALinkGoesToTheTrashItselfNeverItsTarget) {
    folder.file("target.txt", "keep");
    ASSERT_EQ(::symlink("target.txt", (folder.pathBytes() + "/link").constData()), 0);
    ASSERT_EQ(::symlink("nowhere", (folder.pathBytes() + "/dangling").constData()), 0);
    OpenFolder dir(folder.pathBytes());
    TrashedItem link, dangling;
    ASSERT_EQ(trash.moveToTrash(dir.fd(), folder.pathBytes(), "link", link), 0);
    ASSERT_EQ(trash.moveToTrash(dir.fd(), folder.pathBytes(), "dangling", dangling), 0);
    EXPECT_EQ(folder.names(), std::vector<QByteArray>{"target.txt"});
    EXPECT_EQ(folder.content("target.txt"), "keep");
    EXPECT_TRUE(isLink(filesPath() + "link"));
    EXPECT_TRUE(isLink(filesPath() + "dangling"));
    char target[64] = {};
    // readlink adds no terminating NUL. The buffer starts zeroed and its last byte is held back,
    // so the text can be compared as a string; 7 is the length of "nowhere".
    EXPECT_EQ(::readlink((filesPath() + "dangling").constData(), target, sizeof target - 1), 7);
    EXPECT_STREQ(target, "nowhere");
    EXPECT_EQ(trash.restore(link, dir.fd(), "link"), 0);
    // The link's target is relative, so it leads to target.txt again only now that the link is
    // back beside it.
    EXPECT_EQ(folder.content("link"), "keep");
}

TEST_F(HomeTrash, EntriesAlreadyTakenAreNeverReplaced) {
    struct Case {
        const char* what;
        std::vector<QByteArray> files; // entries of files/ before
        std::vector<QByteArray> infos; // records of info/ before
    };
    std::vector<QByteArray> manyRecords{"x.txt.trashinfo"};
    // Takes x.txt and the numbers 2 to 30, which makes 30 records in all, so the search for a free
    // name has to go well past the first few.
    for (int n = 2; n <= 30; ++n)
        manyRecords.push_back("x.txt." + QByteArray::number(n) + ".trashinfo");
    const Case cases[] = {
        {"a file left in files/ without its record", {"x.txt"}, {}},
        {"a record left without its file", {}, {"x.txt.trashinfo"}},
        {"the name trashed many times", {}, manyRecords},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HomeTrashPlace fixture;
        fixture.folder.file("x.txt", "new");
        // The folders are made by hand, outermost first, so that leftovers can be put in them
        // before the first move.
        ASSERT_EQ(::mkdir(fixture.trashPath().constData(), 0700), 0);
        ASSERT_EQ(::mkdir(fixture.filesPath().constData(), 0700), 0);
        ASSERT_EQ(::mkdir(fixture.infoPath().constData(), 0700), 0);
        for (const QByteArray& name : c.files)
            writeFile(fixture.filesPath() + name, "old");
        for (const QByteArray& name : c.infos)
            writeFile(fixture.infoPath() + name, "old");

        OpenFolder dir(fixture.folder.pathBytes());
        TrashedItem item;
        ASSERT_EQ(fixture.trash.moveToTrash(dir.fd(), fixture.folder.pathBytes(), "x.txt", item),
                  0);
        // The number is taken from the item rather than written here: the test demands a free
        // entry, not a particular one.
        const QByteArray entry = FreedesktopTrash::entryName("x.txt", item.copy);
        EXPECT_EQ(readAll(fixture.filesPath() + entry), "new");
        EXPECT_EQ(entries(fixture.filesPath()).size(), c.files.size() + 1);
        // One new record and no more. With a file left in files/ but no record, a record for
        // "x.txt" can be written before the move finds the entry taken; it must then be gone
        // again, leaving 2 files and 1 record.
        EXPECT_EQ(entries(fixture.infoPath()).size(), c.infos.size() + 1);
        for (const QByteArray& name : c.files)
            EXPECT_EQ(readAll(fixture.filesPath() + name), "old");
        for (const QByteArray& name : c.infos)
            EXPECT_EQ(readAll(fixture.infoPath() + name), "old");
        EXPECT_EQ(fixture.trash.restore(item, dir.fd(), "x.txt"), 0);
        EXPECT_EQ(fixture.folder.content("x.txt"), "new");
    }
}

TEST_F(HomeTrash, LongNamesAreShortenedInTheTrashAndComeBackWhole) {
    // A file name holds at most 255 bytes, and the record needs 10 of them for ".trashinfo", so an
    // entry has room for 245. The 246 c's are one byte too long. The second name is 240 + 14 + 1 =
    // 255 bytes; cut at 245 it would keep two and a half of the two-byte characters, so the cut
    // has to fall at 244 or earlier.
    const QByteArray names[] = {
        QByteArray(255, 'a'),
        QByteArray(240, 'b') + QByteArray("\xc3\xa9").repeated(7) + "x",
        QByteArray(246, 'c'),
    };
    OpenFolder dir(folder.pathBytes());
    std::vector<TrashedItem> items(std::size(names));
    for (size_t i = 0; i < std::size(names); ++i) {
        folder.file(names[i], names[i].right(8));
        ASSERT_EQ(trash.moveToTrash(dir.fd(), folder.pathBytes(), names[i], items[i]), 0) << i;
        const QByteArray entry = FreedesktopTrash::entryName(names[i], items[i].copy);
        EXPECT_LE(entry.size() + 10, 255);
        // The shortened entry is a plain beginning of the name, with no number added, as no other
        // entry competes for it.
        EXPECT_TRUE(names[i].startsWith(entry));
        // The cut never splits a character.
        EXPECT_TRUE(QString::fromUtf8(entry).toUtf8() == entry);
        // Only the entry is shortened. The record still holds the whole name.
        EXPECT_EQ(
            QByteArray::fromPercentEncoding(readRecord(infoPath() + entry + ".trashinfo")["Path"]),
            folder.pathBytes() + '/' + names[i]);
    }
    for (size_t i = 0; i < std::size(names); ++i) {
        EXPECT_EQ(trash.restore(items[i], dir.fd(), names[i]), 0) << i;
        EXPECT_EQ(folder.content(names[i]), names[i].right(8));
    }
    EXPECT_EQ(entries(infoPath()), std::vector<QByteArray>{});
}

// A tmpfs mounted in a temporary folder: a volume of its own.
struct Volume {
    // Initializers run in declaration order: the path is built, the folder is made, and only then
    // is the tmpfs mounted on it. The made member exists to place the mkdir between the other two.
    Volume()
        : top(root.pathBytes() + "/volume")
        , made(::mkdir(top.constData(), 0755) == 0)
        , mount(top, "size=4m,mode=0755") {}

    TempFolder root;
    QByteArray top;
    bool made;
    // Declared last and so destroyed first, while the folder it is mounted on is still there.
    TmpfsMount mount;
};

// Covers the choice between the two trash folders of a volume. A shared .Trash is used only if it
// is a real folder with the sticky bit; otherwise the choice falls to .Trash-uid, and if that is a
// link, a file or another user's folder, the move fails.
TEST(VolumeTrash, FilesOfAnotherVolumeGoToThatVolumesOwnTrash) {
    const QByteArray uid = QByteArray::number(geteuid());
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas can capture nothing and get the top and the uid
        // as arguments.
        void (*prepare)(const QByteArray& top, const QByteArray& uid);
        QByteArray trashFolder; // relative to the top, empty when nothing may be trashed
    };
    // The shared folders get their mode from chmod because the umask takes bits away from the mode
    // given to mkdir. The second and third cases differ in the sticky bit alone, 01777 against
    // 0777.
    const Case cases[] = {
        {"no trash yet", [](const QByteArray&, const QByteArray&) {}, ".Trash-" + uid},
        {"a shared .Trash with the sticky bit",
         [](const QByteArray& top, const QByteArray&) {
             ::mkdir((top + "/.Trash").constData(), 0);
             ::chmod((top + "/.Trash").constData(), 01777);
         },
         ".Trash/" + uid},
        {"a shared .Trash without the sticky bit",
         [](const QByteArray& top, const QByteArray&) {
             ::mkdir((top + "/.Trash").constData(), 0);
             ::chmod((top + "/.Trash").constData(), 0777);
         },
         ".Trash-" + uid},
        {"a .Trash that is a link to a sticky folder",
         [](const QByteArray& top, const QByteArray&) {
             ::mkdir((top + "/shared").constData(), 0);
             ::chmod((top + "/shared").constData(), 01777);
             ::symlink("shared", (top + "/.Trash").constData());
         },
         ".Trash-" + uid},
        {"a .Trash-uid that is a link",
         [](const QByteArray& top, const QByteArray& uid) {
             ::mkdir((top + "/elsewhere").constData(), 0700);
             ::symlink("elsewhere", (top + "/.Trash-" + uid).constData());
         },
         {}},
        {"a .Trash-uid that belongs to someone else",
         [](const QByteArray& top, const QByteArray& uid) {
             ::mkdir((top + "/.Trash-" + uid).constData(), 0700);
             ::chown((top + "/.Trash-" + uid).constData(), geteuid() + 4242, getegid());
         },
         {}},
        {"a .Trash-uid that is a file",
         [](const QByteArray& top, const QByteArray& uid) {
             writeFile(top + "/.Trash-" + uid, "not a folder");
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder data;
        Volume volume;
        // Has to come before the first file is written: without the mount, "sub" would lie on the
        // same volume as the temporary folder and the test would prove nothing about a second one.
        REQUIRE_MOUNT(volume.mount);
        const QByteArray folder = volume.top + "/sub";
        ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
        writeFile(folder + "/f.txt", "on the volume");
        c.prepare(volume.top, uid);

        FreedesktopTrash trash(data.pathBytes() + "/Trash", geteuid());
        OpenFolder dir(folder);
        TrashedItem item;
        const int result = trash.moveToTrash(dir.fd(), folder, "f.txt", item);
        // Never the home trash: it is on another volume.
        EXPECT_FALSE(exists(data.pathBytes() + "/Trash"));
        if (c.trashFolder.isEmpty()) {
            // The errno is left open because the cases fail for different reasons. What counts is
            // that the file has not moved.
            EXPECT_NE(result, 0);
            EXPECT_EQ(readAll(folder + "/f.txt"), "on the volume");
            continue;
        }
        ASSERT_EQ(result, 0);
        const QByteArray own = volume.top + '/' + c.trashFolder;
        EXPECT_FALSE(exists(folder + "/f.txt"));
        // The user's own folder is private even inside a shared .Trash that everyone may write to.
        EXPECT_EQ(modeOf(own), 0700u);
        EXPECT_EQ(readAll(own + "/files/f.txt"), "on the volume");
        // The record in a volume's trash holds the full path as well, not one relative to the top
        // of the volume.
        EXPECT_EQ(
            QByteArray::fromPercentEncoding(readRecord(own + "/info/f.txt.trashinfo")["Path"]),
            folder + "/f.txt");
        // Without the tool only this check is left out; the restore below still runs.
        if (const std::optional<QString> listed = trashList(data.path())) {
            EXPECT_TRUE(listed->contains(trashListLine(own + "/info/f.txt.trashinfo")))
                << listed->toStdString();
        }

        EXPECT_EQ(trash.restore(item, dir.fd(), "f.txt"), 0);
        EXPECT_EQ(readAll(folder + "/f.txt"), "on the volume");
        EXPECT_EQ(entries(own + "/info"), std::vector<QByteArray>{});
    }
}

TEST(VolumeTrash, AVolumeWhereNoTrashCanBeMadeKeepsItsFiles) {
    TempFolder data;
    Volume volume;
    REQUIRE_MOUNT(volume.mount);
    writeFile(volume.top + "/f.txt", "stays");
    // Comes after the file is written, as nothing can be written to the volume from here on.
    ASSERT_TRUE(volume.mount.makeReadOnly()) << std::strerror(errno);
    FreedesktopTrash trash(data.pathBytes() + "/Trash", geteuid());
    OpenFolder dir(volume.top);
    TrashedItem item;
    // The error of the volume is passed on as it is, with no fallback to copying the file into the
    // home trash.
    EXPECT_EQ(trash.moveToTrash(dir.fd(), volume.top, "f.txt", item), EROFS);
    EXPECT_EQ(readAll(volume.top + "/f.txt"), "stays");
    EXPECT_EQ(entries(volume.top), std::vector<QByteArray>{"f.txt"});
    EXPECT_FALSE(exists(data.pathBytes() + "/Trash"));
}

TEST_F(HomeTrash, AMoveThatFailsLeavesTheFileAndNoRecord) {
    // files/ on a volume of its own: the record can be written, the file cannot move there.
    ASSERT_EQ(::mkdir(trashPath().constData(), 0700), 0);
    // Only files/ is made here, as the mount needs it; info/ is left to the trash, on the volume
    // of the data folder.
    ASSERT_EQ(::mkdir(filesPath().constData(), 0700), 0);
    TmpfsMount files(filesPath(), "size=1m,mode=0700");
    REQUIRE_MOUNT(files);
    folder.file("a.txt", "stays");
    OpenFolder dir(folder.pathBytes());
    TrashedItem item;
    // A rename cannot cross from one mount to another. By then the record may be written already,
    // so the failed move has to take it back.
    EXPECT_EQ(trash.moveToTrash(dir.fd(), folder.pathBytes(), "a.txt", item), EXDEV);
    EXPECT_EQ(folder.content("a.txt"), "stays");
    EXPECT_EQ(entries(infoPath()), std::vector<QByteArray>{});
}

// A kill between writing the record and moving the file, or while the record was written,
// leaves a record without its file: the look for the file removes it, and no other record.
TEST_F(HomeTrash, FindRemovesARecordAKillLeftWithoutItsFile) {
    TempFolder elsewhere;
    OpenFolder dir(folder.pathBytes());
    OpenFolder otherDir(elsewhere.pathBytes());
    // One minute ago, in nanoseconds: at 1000 seconds this gives 940'000'000'000. The seconds are
    // widened to 64 bits before they are multiplied. The records made below are newer than this.
    const std::int64_t since = (std::int64_t(::time(nullptr)) - 60) * 1'000'000'000;
    // The records a real move writes, their files then taken back out by hand.
    const auto recordLeftBy = [&](const OpenFolder& from, const QByteArray& path) {
        TrashedItem item;
        EXPECT_EQ(trash.moveToTrash(from.fd(), path, "a.txt", item), 0);
        // Moved back by hand, because restore would drop the record that is to be read next.
        EXPECT_EQ(::rename((filesPath() + "a.txt").constData(), (path + "/a.txt").constData()), 0);
        const QByteArray record = readAll(infoPath() + "a.txt.trashinfo");
        // Frees the plain entry name. Otherwise the second call would get a numbered entry, and
        // the record read here would still be the first one's.
        EXPECT_EQ(::unlink((infoPath() + "a.txt.trashinfo").constData()), 0);
        return record;
    };
    folder.file("a.txt", "mine");
    elsewhere.file("a.txt", "another folder's");
    const QByteArray mine = recordLeftBy(dir, folder.pathBytes());
    const QByteArray others = recordLeftBy(otherDir, elsewhere.pathBytes());
    // An empty record here would turn the whole and the cut cases below into repeats of the empty
    // one.
    ASSERT_FALSE(mine.isEmpty());

    struct Case {
        const char* what;
        QByteArray record;
        // A record goes if it names this folder's file or is cut off before it could name another.
        // A whole path to some other folder protects it, even when the date after it is cut.
        bool removed;
    };
    const Case cases[] = {
        {"whole", mine, true},
        {"empty", QByteArray(), true},
        {"cut in its path", mine.left(mine.indexOf("a.txt")), true},
        {"cut in its date", mine.left(mine.size() - 4), true},
        {"another folder's, whole", others, false},
        {"another folder's, cut in its date", others.left(others.size() - 4), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(infoPath() + "a.txt.trashinfo", c.record);
        TrashedItem found;
        // The file is still in its folder and not in the Trash, so the look reports ENOENT for
        // each of the records, whether it removes them or not.
        EXPECT_EQ(trash.find(dir.fd(), folder.pathBytes(), "a.txt", since, 0, found), ENOENT);
        EXPECT_EQ(exists(infoPath() + "a.txt.trashinfo"), !c.removed);
        EXPECT_EQ(folder.content("a.txt"), "mine");
        ::unlink((infoPath() + "a.txt.trashinfo").constData());
    }
}

TEST(FreedesktopTrashPath, HomeTrashFollowsXdgDataHome) {
    // The environment belongs to the whole process, so both values are saved for the tests that
    // run later. The checks below are EXPECTs, which do not return early, so the values are put
    // back even when one fails.
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("XDG_DATA_HOME", "/data/of/user");
    EXPECT_EQ(FreedesktopTrash::homeTrashPath(), "/data/of/user/Trash");
    qputenv("HOME", "/home/someone");
    // A relative XDG_DATA_HOME counts as if it were not set, and the path is built from HOME
    // instead.
    qputenv("XDG_DATA_HOME", "relative/ignored");
    EXPECT_EQ(FreedesktopTrash::homeTrashPath(), "/home/someone/.local/share/Trash");
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(FreedesktopTrash::homeTrashPath(), "/home/someone/.local/share/Trash");
    qputenv("HOME", savedHome);
    // qgetenv gives a null array for an unset variable and an empty one for an empty variable.
    // Telling them apart keeps an unset variable from coming back as an empty one.
    if (savedData.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", savedData);
}

} // namespace
