// Times the "&Massive" page of the real window against what plain C calls need for the same
// work on the same folder: opening a folder, one keystroke in the From box, the Rename click, the
// Delete click into the Trash and Ctrl+Z after each, over N files. See bench/README.md.

#include "batch/BatchPlan.h"
#include "batch/BatchRunner.h"
#include "batch/Operations.h"
#include "batch/RenameRules.h"
#include "batch/UndoService.h"
#include "desktop/LinuxDesktop.h"
#include "files/FileSystem.h"
#include "files/Trash.h"
#include "files/UndoJournal.h"
#include "window/Form1.h"

#include "LookedUpAhead.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

#ifdef TAVELO_BENCH_GLIB
#include <gio/gio.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The processor time this process has used, in milliseconds: its threads' own work and the
// system calls they made, without the time other processes of a shared machine held the
// processor. A batch renames on a thread of its own.
double processMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// The processor time of the calling thread alone, in ms: the window's work while another
// thread plays the other program.
double threadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// One timed step: its wall-clock time and the processor time of the process meanwhile, in ms.
struct Took {
    double wall = 0;
    double cpu = 0;

    Took operator+(const Took& other) const { return {wall + other.wall, cpu + other.cpu}; }
    Took operator*(double factor) const { return {wall * factor, cpu * factor}; }
    Took operator/(double divisor) const { return {wall / divisor, cpu / divisor}; }
};

class Stopwatch {
public:
    Took took() const { return {millisecondsSince(wall_), processMilliseconds() - cpu_}; }

private:
    Clock::time_point wall_ = Clock::now();
    double cpu_ = processMilliseconds();
};

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "tavelo_bench: %s\n", what.c_str());
    std::exit(1);
}

std::string nameOf(int i, const char* extension) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "f%06d.%s", i, extension);
    return buffer;
}

// The chain batch's names: `prefix` + the number + ".txt".
std::string chainName(const char* prefix, int i) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s%06d.txt", prefix, i);
    return buffer;
}

// The file names f000001.<ext>... in the order the file list shows them.
std::vector<std::string> namesWith(int n, const char* extension) {
    std::vector<std::string> names;
    names.reserve(size_t(n));
    for (int i = 1; i <= n; ++i)
        names.push_back(nameOf(i, extension));
    return names;
}

void createFolderWithFiles(const std::string& folder, const std::vector<std::string>& names) {
    if (mkdir(folder.c_str(), 0700) != 0)
        fail("cannot create " + folder + ": " + std::strerror(errno));
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    for (const std::string& name : names) {
        const int fd = openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0)
            fail("cannot create " + name + ": " + std::strerror(errno));
        close(fd);
    }
    close(dir);
}

// Writes everything pending to the disk, so that no timed step pays for an earlier one.
void settleFileSystem(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        syncfs(fd);
        close(fd);
    }
}

void removeFolder(const std::string& folder) {
    QDir(QString::fromStdString(folder)).removeRecursively();
}

// The listing limit's matcher: '*' and '?' over bytes, ASCII letters without regard to case.
bool globMatchIgnoringCase(const char* name, const char* pattern) {
    const char* starPattern = nullptr;
    const char* starName = nullptr;
    auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; };
    while (*name) {
        if (*pattern == '?' || (*pattern && *pattern != '*' && lower(*pattern) == lower(*name))) {
            ++name;
            ++pattern;
        } else if (*pattern == '*') {
            starPattern = pattern++;
            starName = name;
        } else if (starPattern) {
            pattern = starPattern + 1;
            name = ++starName;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

Took listingLimit(const std::string& folder, const char* pattern, int expected) {
    const Stopwatch start;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        fail("cannot list " + folder);
    int matched = 0;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.' || (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN))
            continue;
        if (globMatchIgnoringCase(entry->d_name, pattern))
            ++matched;
    }
    closedir(dir);
    const Took elapsed = start.took();
    if (matched != expected)
        fail("the listing limit matched " + std::to_string(matched) + " files");
    return elapsed;
}

Took renameLimit(const std::string& folder, const std::vector<std::string>& from,
                 const std::vector<std::string>& to) {
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    const Stopwatch start;
    for (size_t i = 0; i < from.size(); ++i)
        if (syscall(SYS_renameat2, dir, from[i].c_str(), dir, to[i].c_str(), 1 /* NOREPLACE */) !=
            0)
            fail("renameat2 " + from[i] + ": " + std::strerror(errno));
    const Took elapsed = start.took();
    close(dir);
    return elapsed;
}

// The rename limit's loop with each chunk's names looked up ahead on helper threads, as the
// program does on volumes where that pays: the file system's limit for a program that does.
Took lookedUpAheadRenameLimit(const std::string& folder, const std::vector<std::string>& from,
                              const std::vector<std::string>& to) {
    PosixFileSystem files;
    int error = 0;
    const std::shared_ptr<HeldFolder> held = files.holdFolder(QByteArray(folder.c_str()), error);
    if (!held)
        fail("cannot hold " + folder + ": " + std::strerror(error));
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    const Stopwatch start;
    const size_t failed = renameLookingAhead(dir, *held, from, to);
    if (failed < from.size())
        fail("renameat2 " + from[failed] + ": " + std::strerror(errno));
    const Took elapsed = start.took();
    close(dir);
    return elapsed;
}

// The names of `folder` that end in `.<extension>`, in the order its reading gives them (the
// order of the folder's own index, the cheapest to rename them in), each with its new extension.
struct FolderOrder {
    std::vector<std::string> from, to;
};
FolderOrder folderOrder(const std::string& folder, const char* extension,
                        const char* newExtension) {
    FolderOrder order;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        fail("cannot read " + folder + ": " + std::strerror(errno));
    const std::string tail = std::string(".") + extension;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() <= tail.size() ||
            name.compare(name.size() - tail.size(), tail.size(), tail))
            continue;
        order.from.push_back(name);
        order.to.push_back(name.substr(0, name.size() - tail.size() + 1) + newExtension);
    }
    closedir(dir);
    return order;
}

Took deleteLimit(const std::string& folder, const std::vector<std::string>& names) {
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    const Stopwatch start;
    for (const std::string& name : names)
        if (unlinkat(dir, name.c_str(), 0) != 0)
            fail("unlinkat " + name + ": " + std::strerror(errno));
    const Took elapsed = start.took();
    close(dir);
    return elapsed;
}

// A trash folder of the limits' own: files/ and info/, open.
struct LimitTrash {
    explicit LimitTrash(const std::string& path) {
        if (mkdir(path.c_str(), 0700) != 0 || mkdir((path + "/files").c_str(), 0700) != 0 ||
            mkdir((path + "/info").c_str(), 0700) != 0)
            fail("cannot create " + path + ": " + std::strerror(errno));
        filesFd = open((path + "/files").c_str(), O_RDONLY | O_DIRECTORY);
        infoFd = open((path + "/info").c_str(), O_RDONLY | O_DIRECTORY);
    }
    ~LimitTrash() {
        close(filesFd);
        close(infoFd);
    }
    LimitTrash(const LimitTrash&) = delete;
    LimitTrash& operator=(const LimitTrash&) = delete;

    int filesFd;
    int infoFd;
};

// The Trash's own work per file, in plain C: the record created exclusively and written, then
// the file moved into files/ without replacing anything.
Took trashLimit(const std::string& folder, const std::vector<std::string>& names,
                LimitTrash& trash) {
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    const Stopwatch start;
    char info[512];
    char record[4096];
    for (const std::string& name : names) {
        std::snprintf(info, sizeof info, "%s.trashinfo", name.c_str());
        const int length =
            std::snprintf(record, sizeof record, "[Trash Info]\nPath=%s/%s\nDeletionDate=%s\n",
                          folder.c_str(), name.c_str(), "2026-01-01T12:00:00");
        const int fd = openat(trash.infoFd, info, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 || write(fd, record, size_t(length)) != length || close(fd) != 0)
            fail("cannot write the record of " + name + ": " + std::strerror(errno));
        if (syscall(SYS_renameat2, dir, name.c_str(), trash.filesFd, name.c_str(),
                    1 /* NOREPLACE */) != 0)
            fail("renameat2 " + name + " into the trash: " + std::strerror(errno));
    }
    const Took elapsed = start.took();
    close(dir);
    return elapsed;
}

// Back from the trash in plain C: each file moved back without replacing anything, its record
// removed.
Took restoreLimit(const std::string& folder, const std::vector<std::string>& names,
                  LimitTrash& trash) {
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    const Stopwatch start;
    char info[512];
    for (const std::string& name : names) {
        if (syscall(SYS_renameat2, trash.filesFd, name.c_str(), dir, name.c_str(),
                    1 /* NOREPLACE */) != 0)
            fail("renameat2 " + name + " out of the trash: " + std::strerror(errno));
        std::snprintf(info, sizeof info, "%s.trashinfo", name.c_str());
        if (unlinkat(trash.infoFd, info, 0) != 0)
            fail("unlinkat " + std::string(info) + ": " + std::strerror(errno));
    }
    const Took elapsed = start.took();
    close(dir);
    return elapsed;
}

#ifdef TAVELO_BENCH_GLIB
// GLib's g_file_trash over the names: what a program that trashes through GIO pays. Its home
// trash is $XDG_DATA_HOME/Trash, which main() points into the benchmark's own folder.
Took glibTrashLoop(const std::string& folder, const std::vector<std::string>& names) {
    const Stopwatch start;
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        GFile* file = g_file_new_for_path(path.c_str());
        GError* error = nullptr;
        if (!g_file_trash(file, nullptr, &error))
            fail("g_file_trash " + path + ": " + (error ? error->message : "?"));
        g_object_unref(file);
    }
    return start.took();
}
#endif

// Lets the window handle everything the last step left for the event loop (painting included).
void settleWindow() {
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
}

// Answers the confirmation box with Yes as soon as it is on the screen.
void answerYesWhenAsked() {
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box->button(QMessageBox::Yes)->click();
            return;
        }
        answerYesWhenAsked();
    });
}

void expect(bool condition, const std::string& what) {
    if (!condition)
        fail("unexpected state: " + what);
}

// The figures of one run, each with the limit measured next to it.
struct RunFigures {
    Took open, keystroke, rename, undoRename, trash, undoTrash;
    Took listingLimit, renameLimit, undoRenameLimit, trashLimit, restoreLimit, unlinkLimit;
    // Redo after each Ctrl+Z, and Ctrl+Z again after it, each with its limit.
    Took redoRename, redoRenameLimit, undoAgain, undoAgainLimit, redoTrash, redoTrashLimit;
    // The same renames as the rename limit's in the list's order, for scale.
    Took listOrderRenameLimit;
    // And in the folder's order with their names looked up ahead, as the program does.
    Took aheadRenameLimit;
    // A rename batch in which half the files take the names the other half give up, and its
    // limit; the plan of a shift-by-one chain of n names, in memory.
    Took chain, chainLimit, plan;
    // One keystroke in Text1 with the list shown, its rows previewing the rename.
    Took previewKeystroke;
    // The window's processor time while another program makes N / 10 files in the shown
    // folder, until it shows them all.
    double burstWork = 0;
    // GLib's loop per file (nothing without GLib).
    Took glibPerFile;
};

// One run on three fresh folders of n files: the window works in one, the plain C loops in
// the other two. Each program figure is taken between two takes of its limit, one on either
// side, and measured against their mean: the load of the machine changes from second to
// second, and a limit taken on one side only would meet another load than the program.
RunFigures measureRun(const std::string& base, int run, int n, int glibFiles,
                      const QString& runtimeFolder) {
    const std::string folder = base + "/program-" + std::to_string(run);
    const std::string limitBefore = base + "/limits-a-" + std::to_string(run);
    const std::string limitAfter = base + "/limits-b-" + std::to_string(run);
    const std::string programData = base + "/data-" + std::to_string(run);
    if (mkdir(programData.c_str(), 0700) != 0)
        fail("cannot create " + programData);
    const std::vector<std::string> txt = namesWith(n, "txt");
    const std::vector<std::string> bak = namesWith(n, "bak");
    createFolderWithFiles(folder, txt);
    createFolderWithFiles(limitBefore, txt);
    createFolderWithFiles(limitAfter, txt);
    const QString count = QString::number(n);
    // For scale, before the window holds anything: the limit of a loop that looks its names up
    // ahead, whose lists would otherwise be freed while the window's are held, and stay in the
    // process's peak.
    Took aheadRenameLimit;
    {
        const std::string ahead = base + "/looked-up-ahead-" + std::to_string(run);
        createFolderWithFiles(ahead, txt);
        settleFileSystem(ahead);
        const FolderOrder order = folderOrder(ahead, "txt", "bak");
        aheadRenameLimit = lookedUpAheadRenameLimit(ahead, order.from, order.to);
        removeFolder(ahead);
    }

    // The real services, as the program itself builds them.
    PosixFileSystem fileSystem;
    IniSettingsStore settings(QStringLiteral("Tavelo"));
    XdgShell shell;
    MessageBoxConfirmation confirmation;
    SystemTrayArea notificationArea([](int) {});
    LockFileInstance instanceLock(runtimeFolder + QStringLiteral("/tavelo.lock"));
    MountedVolumes volumes;
    // The home trash on the folders' own volume, as the user's is for files at home.
    FreedesktopTrash trash(QByteArray::fromStdString(programData + "/Trash"), getuid());

    Form1 form(
        {fileSystem, settings, shell, confirmation, notificationArea, instanceLock, volumes, trash},
        QByteArray::fromStdString(base));
    if (!form.Form1_Load())
        fail("the window refused to start (another instance?)");
    form.show();
    // Shortcuts answer in the active window only.
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        fail("the window did not become active");
    settleWindow();
    form.TabStrip1->setCurrentIndex(0);
    form.Label41_Click();
    form.Text1->setText(QStringLiteral("txt"));
    form.Text2->setText(QStringLiteral("bak"));
    settleWindow();
    settleFileSystem(folder);

    RunFigures figures{};
    figures.aheadRenameLimit = aheadRenameLimit;
    // The listing limit on the very folder the window opens, before and after the window
    // reads it.
    const Took listingBefore = listingLimit(folder, "*.txt", n);
    std::optional<Stopwatch> start;
    start.emplace();
    if (!form.Dir1->setPath(QString::fromStdString(folder)))
        fail("cannot open " + folder);
    settleWindow();
    figures.open = start->took();
    expect(form.Label3->text() == count, "count after opening the folder");

    form.Text1->setText(QStringLiteral("tx"));
    settleWindow();
    start.emplace();
    QTest::keyClick(form.Text1, Qt::Key_T);
    settleWindow();
    figures.keystroke = start->took();
    expect(form.Text1->text() == QStringLiteral("txt") && form.Label3->text() == count &&
               form.status->text() == QStringLiteral("Status: Ready"),
           "state after the keystroke");
    // The same keystroke with the file list shown on the page (the Setting page's option), whose
    // rows then preview the rename.
    form.File1->setVisible(true);
    form.Text1->setText(QStringLiteral("tx"));
    settleWindow();
    start.emplace();
    QTest::keyClick(form.Text1, Qt::Key_T);
    settleWindow();
    figures.previewKeystroke = start->took();
    expect(form.Label3->text() == count && form.File1->model()
                                               ->index(0, 0)
                                               .data(Qt::ToolTipRole)
                                               .toString()
                                               .endsWith(QStringLiteral(".bak")),
           "the rows preview the rename");
    form.File1->setVisible(false);
    figures.listingLimit = (listingBefore + listingLimit(folder, "*.txt", n)) / 2;

    // Another program makes N / 10 files in the shown folder: the window's own work until the
    // list, the count and the tree show them, and nothing more is pending.
    {
        const int burst = std::max(1, n / 10);
        std::vector<std::string> extra;
        for (int i = 1; i <= burst; ++i)
            extra.push_back(nameOf(i, "new.txt"));
        const QString shownAfter = QString::number(n + burst);
        std::atomic<bool> written = false;
        const double workBefore = threadMilliseconds();
        std::thread writer([&] {
            const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
            for (const std::string& name : extra)
                close(openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600));
            close(dir);
            written = true;
        });
        const bool shown = QTest::qWaitFor(
            [&] {
                return written && !form.folderWatch().changesPending() &&
                       form.Label3->text() == shownAfter;
            },
            600000);
        figures.burstWork = threadMilliseconds() - workBefore;
        writer.join();
        expect(shown, "the files another program made are shown");
        for (const std::string& name : extra)
            unlink((folder + '/' + name).c_str());
        expect(QTest::qWaitFor(
                   [&] {
                       return !form.folderWatch().changesPending() && form.Label3->text() == count;
                   },
                   600000),
               "the files another program removed are gone from the list");
    }

    // Clicks `button` on a settled folder and times it until the window is idle again; the
    // batch must have completed on every listed file.
    const auto timeClick = [&](QPushButton* button, const char* what) {
        settleFileSystem(folder);
        const Stopwatch clickStart;
        button->click();
        settleWindow();
        const Took elapsed = clickStart.took();
        expect(form.status->text() == QStringLiteral("Status: Completed") &&
                   form.Label3->text() == QStringLiteral("0"),
               what);
        return elapsed;
    };
    // `keys` (Ctrl+Z, or Ctrl+Shift+Z for redo) with the focus on `button`, as after a click
    // on it, timed until the window is idle again, which must then say `status` and count
    // `files` (every file back, or every one moved again).
    const auto timeKeys = [&](QPushButton* button, Qt::KeyboardModifiers keys, const char* status,
                              const QString& files, const char* what) {
        settleFileSystem(folder);
        // The offscreen platform gives the activation back to no window when the confirmation
        // box closes; a desktop gives it back to the window.
        form.activateWindow();
        if (!QTest::qWaitForWindowActive(&form))
            fail("the window did not become active again");
        button->setFocus();
        const Stopwatch keyStart;
        QTest::keyClick(button, Qt::Key_Z, keys);
        settleWindow();
        const Took elapsed = keyStart.took();
        expect(form.status->text() == QLatin1String(status) && form.Label3->text() == files, what);
        return elapsed;
    };
    const auto timeUndo = [&](QPushButton* button, const char* what) {
        return timeKeys(button, Qt::ControlModifier, "Status: Undo completed", count, what);
    };
    const auto timeRedo = [&](QPushButton* button, const char* what) {
        return timeKeys(button, Qt::ControlModifier | Qt::ShiftModifier, "Status: Redo completed",
                        QStringLiteral("0"), what);
    };
    // A limit of `folder`, on a settled file system.
    const auto timeLimit = [](const std::string& limitFolder, const auto& loop) {
        settleFileSystem(limitFolder);
        return loop(limitFolder);
    };
    // The rename limit goes in each folder's own order, read before it is timed; Ctrl+Z takes
    // the last file back first: its limit walks the same names the other way.
    std::map<std::string, FolderOrder> renamed;
    const auto renameLoop = [&](const std::string& f) {
        const FolderOrder& order = renamed[f] = folderOrder(f, "txt", "bak");
        expect(order.from.size() == txt.size(), "the limit's folder holds every file");
        return renameLimit(f, order.from, order.to);
    };
    const auto renameBackLoop = [&](const std::string& f) {
        const FolderOrder& order = renamed.at(f);
        return renameLimit(f, std::vector<std::string>(order.to.rbegin(), order.to.rend()),
                           std::vector<std::string>(order.from.rbegin(), order.from.rend()));
    };
    const std::vector<std::string> txtLastFirst(txt.rbegin(), txt.rend());
    LimitTrash trashBefore(base + "/limit-trash-a-" + std::to_string(run));
    LimitTrash trashAfter(base + "/limit-trash-b-" + std::to_string(run));
    const auto trashLoop = [&](LimitTrash& t) {
        return [&](const std::string& f) { return trashLimit(f, txt, t); };
    };
    const auto restoreLoop = [&](LimitTrash& t) {
        return [&](const std::string& f) { return restoreLimit(f, txtLastFirst, t); };
    };
    const auto unlinkLoop = [&](const std::string& f) { return deleteLimit(f, txt); };

    // Each figure between two takes of its limit, every other figure starting on the other
    // folder, so that each folder goes through the same steps as the program's.
    const Took renameBefore = timeLimit(limitBefore, renameLoop);
    figures.rename = timeClick(form.Command1, "state after Rename");
    figures.renameLimit = (renameBefore + timeLimit(limitAfter, renameLoop)) / 2;
    {
        const std::string listOrder = base + "/list-order-" + std::to_string(run);
        createFolderWithFiles(listOrder, txt);
        settleFileSystem(listOrder);
        figures.listOrderRenameLimit = renameLimit(listOrder, txt, bak);
        removeFolder(listOrder);
    }

    const Took undoRenameBefore = timeLimit(limitAfter, renameBackLoop);
    figures.undoRename = timeUndo(form.Command1, "state after Ctrl+Z after Rename");
    figures.undoRenameLimit = (undoRenameBefore + timeLimit(limitBefore, renameBackLoop)) / 2;

    // Redo renames again in the order the batch ran, which the rename limit's loop also takes.
    const Took redoRenameBefore = timeLimit(limitBefore, renameLoop);
    figures.redoRename = timeRedo(form.Command1, "state after redo after Ctrl+Z");
    figures.redoRenameLimit = (redoRenameBefore + timeLimit(limitAfter, renameLoop)) / 2;
    const Took undoAgainBefore = timeLimit(limitAfter, renameBackLoop);
    figures.undoAgain = timeUndo(form.Command1, "state after Ctrl+Z after redo");
    figures.undoAgainLimit = (undoAgainBefore + timeLimit(limitBefore, renameBackLoop)) / 2;

    const Took trashBeforeTime = timeLimit(limitBefore, trashLoop(trashBefore));
    answerYesWhenAsked();
    figures.trash = timeClick(form.Command7, "state after Delete");
    figures.trashLimit = (trashBeforeTime + timeLimit(limitAfter, trashLoop(trashAfter))) / 2;

    const Took restoreBefore = timeLimit(limitAfter, restoreLoop(trashAfter));
    figures.undoTrash = timeUndo(form.Command7, "state after Ctrl+Z after Delete");
    figures.restoreLimit = (restoreBefore + timeLimit(limitBefore, restoreLoop(trashBefore))) / 2;

    // Redo moves the files to the Trash again; the limit folders' files go there and back too,
    // so that each goes through the same steps as the program's.
    const Took redoTrashBefore = timeLimit(limitBefore, trashLoop(trashBefore));
    figures.redoTrash = timeRedo(form.Command7, "state after redo after Ctrl+Z after Delete");
    figures.redoTrashLimit = (redoTrashBefore + timeLimit(limitAfter, trashLoop(trashAfter))) / 2;
    timeLimit(limitBefore, restoreLoop(trashBefore));
    timeLimit(limitAfter, restoreLoop(trashAfter));

    // For scale: deleting for good, which Tavelo no longer does.
    figures.unlinkLimit =
        (timeLimit(limitBefore, unlinkLoop) + timeLimit(limitAfter, unlinkLoop)) / 2;

    // Keyword p1 -> p11 over p1_i.txt and p11_i.txt: each p11_i.txt goes to p111_i.txt first,
    // then p1_i.txt takes its name. The limit renames in that order.
    {
        const int half = std::max(1, n / 2);
        std::vector<std::string> files, from, to;
        for (int i = 1; i <= half; ++i) {
            files.push_back(chainName("p1_", i));
            files.push_back(chainName("p11_", i));
            from.push_back(chainName("p11_", i));
            to.push_back(chainName("p111_", i));
            from.push_back(chainName("p1_", i));
            to.push_back(chainName("p11_", i));
        }
        const std::string chainFolder = base + "/chain-" + std::to_string(run);
        const std::string chainBefore = base + "/chain-limits-a-" + std::to_string(run);
        const std::string chainAfter = base + "/chain-limits-b-" + std::to_string(run);
        for (const std::string& f : {chainFolder, chainBefore, chainAfter})
            createFolderWithFiles(f, files);
        if (!form.Dir1->setPath(QString::fromStdString(chainFolder)))
            fail("cannot open " + chainFolder);
        form.Label40_Click();
        form.Text5->setText(QStringLiteral("p1"));
        form.Text6->setText(QStringLiteral("p11"));
        settleWindow();
        const QString chainCount = QString::number(2 * half);
        expect(form.Label3->text() == chainCount, "count of the chain's folder");
        const auto chainLoop = [&](const std::string& f) { return renameLimit(f, from, to); };
        const Took chainLimitBefore = timeLimit(chainBefore, chainLoop);
        settleFileSystem(chainFolder);
        const Stopwatch clickStart;
        form.Command8->click();
        settleWindow();
        figures.chain = clickStart.took();
        expect(form.status->text() == QStringLiteral("Status: Completed") &&
                   form.Label3->text() == chainCount,
               "state after the chain's Rename");
        figures.chainLimit = (chainLimitBefore + timeLimit(chainAfter, chainLoop)) / 2;
        for (const std::string& f : {chainFolder, chainBefore, chainAfter})
            removeFolder(f);
    }

    // The plan of f1 -> f2, f2 -> f3, ... f(n) -> f(n + 1), every name in one chain, in memory:
    // what planning costs beyond the names it reads.
    {
        PackedNames names, newNames, entries;
        for (int i = 1; i <= n; ++i) {
            const std::string name = "f" + std::to_string(i);
            names.append(name);
            entries.append(name);
            newNames.append("f" + std::to_string(i + 1));
        }
        FolderEntries folderEntries;
        folderEntries.names = std::move(entries);
        RenamePlan plan;
        const Stopwatch planStart;
        plan.make(std::move(names), std::move(newNames), folderEntries);
        figures.plan = planStart.took();
        expect(plan.stepCount() == size_t(n) && plan.blockedCount() == 0, "the chain's plan");
    }

#ifdef TAVELO_BENCH_GLIB
    // GLib uses the home trash only for files on the home folder's volume; elsewhere it would
    // make a trash on that volume, outside the benchmark's folder.
    struct stat home, here;
    if (glibFiles > 0 && stat(g_get_home_dir(), &home) == 0 && stat(base.c_str(), &here) == 0 &&
        home.st_dev == here.st_dev) {
        const std::string glibFolder = base + "/glib-" + std::to_string(run);
        const std::vector<std::string> some(txt.begin(), txt.begin() + glibFiles);
        createFolderWithFiles(glibFolder, some);
        settleFileSystem(glibFolder);
        figures.glibPerFile = glibTrashLoop(glibFolder, some) / glibFiles;
        removeFolder(glibFolder);
        // GLib's trash starts empty at every run, as the limits' do.
        removeFolder(QFile::decodeName(qgetenv("XDG_DATA_HOME")).toStdString() + "/Trash");
    }
#else
    (void)glibFiles;
#endif

    form.hide();
    removeFolder(folder);
    removeFolder(limitBefore);
    removeFolder(limitAfter);
    removeFolder(programData);
    removeFolder(base + "/limit-trash-a-" + std::to_string(run));
    removeFolder(base + "/limit-trash-b-" + std::to_string(run));
    return figures;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string fileSystemName(const std::string& folder) {
    struct statfs info;
    if (statfs(folder.c_str(), &info) != 0)
        return "unknown";
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0xEF53:
        return "ext4";
    case 0x01021994:
        return "tmpfs";
    case 0x9123683E:
        return "btrfs";
    case 0x58465342:
        return "xfs";
    case 0x794C7630:
        return "overlayfs";
    default: {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "0x%lx", static_cast<unsigned long>(info.f_type));
        return buffer;
    }
    }
}

double peakResidentMegabytes() {
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

std::vector<double> wallTimes(const std::vector<Took>& samples) {
    std::vector<double> out;
    for (const Took& s : samples)
        out.push_back(s.wall);
    return out;
}

void printSamples(const char* name, const std::vector<Took>& samples) {
    std::printf("  %-22s", name);
    for (const Took& s : samples)
        std::printf(" %9.1f", s.wall);
    std::printf("   cpu");
    for (const Took& s : samples)
        std::printf(" %9.1f", s.cpu);
    std::printf("\n");
}

// One figure: its median, the median of its limit, the ratio of the two, the median of the
// ratios run by run (each figure against the limits taken on either side of it), and the same
// for the processor time of the process, which the other processes of a shared
// machine do not lengthen.
void printFigure(const char* name, const std::vector<Took>& figures, const char* limitName,
                 const std::vector<Took>& limits, const char* goal) {
    std::vector<double> ratios;
    std::vector<double> cpuRatios;
    for (size_t i = 0; i < figures.size(); ++i) {
        ratios.push_back(figures[i].wall / limits[i].wall);
        cpuRatios.push_back(figures[i].cpu / limits[i].cpu);
    }
    const double figure = median(wallTimes(figures));
    const double limit = median(wallTimes(limits));
    std::printf("%-27s %9.1f ms  %-8s %9.1f ms  %5.2f x  (run by run %5.2f x, processor time "
                "%5.2f x)  goal %s\n",
                name, figure, limitName, limit, figure / limit, median(ratios), median(cpuRatios),
                goal);
}

// The offscreen platform says for every dialog that it cannot pass size hints on; nothing else
// is dropped.
void quietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QStringLiteral("propagateSizeHints")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// GLib's loop is slow: this many files give its cost per file well enough.
constexpr int GlibFiles = 20000;

// The undo journal of a Rename batch of n files (txt -> bak), written as the Rename click writes
// it before its first rename: every step planned, then the file written and synced, put in the
// previous journal's place and the state folder synced. Its size in `bytes`.
Took journalWrite(const std::string& base, int n, double& bytes) {
    const std::vector<std::string> txt = namesWith(n, "txt");
    const std::vector<std::string> bak = namesWith(n, "bak");
    const int fd = open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    FolderId id;
    if (fd < 0 || folderIdOf(fd, id) != 0)
        fail("cannot open " + base);
    close(fd);
    const Stopwatch start;
    UndoJournal::Writer writer;
    writer.begin(UndoJournal::Operation::Rename, id);
    for (int i = 0; i < n; ++i)
        writer.plan(QByteArrayView(txt[size_t(i)].data(), qsizetype(txt[size_t(i)].size())),
                    QByteArrayView(bak[size_t(i)].data(), qsizetype(bak[size_t(i)].size())),
                    FileIdentity{std::uint64_t(i + 1), -1, 0});
    if (writer.commit() != 0)
        fail("the undo journal could not be written");
    const Took took = start.took();
    writer.end(UndoJournal::Ending::Completed);
    struct stat st;
    bytes = stat(UndoJournal::path().constData(), &st) == 0 ? double(st.st_size) : 0;
    UndoJournal::remove();
    return took;
}

// The history's depth: the window started with and without a history of HistoryDepth
// operations, and Ctrl+Z in the service, the first from memory, then after a restart the first
// and the last of the history, each reading its journal.
constexpr int HistoryDepth = 20;
struct HistoryFigures {
    Took startEmpty, startFull, firstInMemory, firstRead, lastRead;
};

class QuietUser : public UndoUser {
public:
    void refused(UndoRefusal, const QByteArray&) override { fail("the undo was refused"); }
    bool takeBack(const UndoSummary&) override { return true; }
    void run(const std::function<void(BatchReport&)>& undo) override {
        struct Quiet : BatchReport {
            void item(const ItemEvent&) override {}
        } report;
        undo(report);
    }
};

// The window built and loaded as the program starts, until it is idle.
Took timeStart(const std::string& base, const QString& runtimeFolder, Trash& trash) {
    PosixFileSystem fileSystem;
    IniSettingsStore settings(QStringLiteral("Tavelo"));
    XdgShell shell;
    MessageBoxConfirmation confirmation;
    SystemTrayArea notificationArea([](int) {});
    LockFileInstance instanceLock(runtimeFolder + QStringLiteral("/tavelo.lock"));
    MountedVolumes volumes;
    const Stopwatch start;
    Form1 form(
        {fileSystem, settings, shell, confirmation, notificationArea, instanceLock, volumes, trash},
        QByteArray::fromStdString(base));
    if (!form.Form1_Load())
        fail("the window refused to start (another instance?)");
    form.show();
    settleWindow();
    return start.took();
}

HistoryFigures measureHistory(const std::string& base, int run, int n,
                              const QString& runtimeFolder) {
    HistoryFigures figures{};
    const int m = std::min(n, 10000);
    const std::string folder = base + "/history-" + std::to_string(run);
    createFolderWithFiles(folder, namesWith(m, "e0"));
    FreedesktopTrash trash(
        QByteArray::fromStdString(base + "/history-trash-" + std::to_string(run)), getuid());
    PosixFileSystem fileSystem;
    const QByteArray statePath = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", statePath + "-empty-" + QByteArray::number(run));
    // Started on a small folder of its own, not beside the runs' large ones, whose readings
    // would weigh on the start and stay in the pool of large blocks.
    const std::string shown = base + "/history-start-" + std::to_string(run);
    createFolderWithFiles(shown, namesWith(10, "txt"));
    figures.startEmpty = timeStart(shown, runtimeFolder, trash);
    qputenv("XDG_STATE_HOME", statePath);
    int error = 0;
    const std::shared_ptr<HeldFolder> held =
        fileSystem.holdFolder(QByteArray::fromStdString(folder), error);
    if (!held)
        fail("cannot hold " + folder);
    UndoService history(fileSystem, trash);
    for (int i = 1; i <= HistoryDepth; ++i) {
        std::vector<std::string> names = namesWith(m, ("e" + std::to_string(i - 1)).c_str());
        const BatchItems items{qsizetype(names.size()), [&](qsizetype k) {
                                   return QByteArrayView(names[size_t(k)].data(),
                                                         qsizetype(names[size_t(k)].size()));
                               }};
        FolderEntries entries;
        RenamePlan plan;
        const RenameRules::ExtensionRule rule(QString::fromStdString("e" + std::to_string(i - 1)),
                                              QString::fromStdString("e" + std::to_string(i)));
        if (planRenames(items, rule, *held, entries, plan) != 0)
            fail("cannot plan the history's renames");
        struct Quiet : BatchReport {
            void item(const ItemEvent&) override {}
        } report;
        history.record(renameBatch(plan, held, report));
    }
    figures.startFull = timeStart(shown, runtimeFolder, trash);
    QuietUser user;
    settleFileSystem(folder);
    Stopwatch clock;
    if (!history.undo(held, user))
        fail("the first Ctrl+Z of the history did nothing");
    figures.firstInMemory = clock.took();
    UndoService afterRestart(fileSystem, trash);
    for (int i = 2; i <= HistoryDepth; ++i) {
        settleFileSystem(folder);
        clock = Stopwatch();
        if (!afterRestart.undo(held, user))
            fail("a Ctrl+Z of the history did nothing");
        if (i == 2)
            figures.firstRead = clock.took();
        if (i == HistoryDepth)
            figures.lastRead = clock.took();
    }
    expect(namesWith(m, "e0").size() == size_t(m) &&
               access((folder + "/" + namesWith(1, "e0")[0]).c_str(), F_OK) == 0,
           "the history taken back to its first state");
    UndoJournal::remove();
    removeFolder(folder);
    removeFolder(shown);
    return figures;
}

void usage() {
    std::fprintf(stderr, "usage: tavelo_bench [N] [--runs R] [--dir FOLDER]\n"
                         "  N       number of files (default 100000)\n"
                         "  --runs  repetitions, each on a fresh folder (default 5; fewer only to\n"
                         "          look once at a large N)\n"
                         "  --dir   where the temporary folders are made (default: the system's\n"
                         "          temporary folder)\n");
    std::exit(2);
}

} // namespace

int main(int argc, char* argv[]) {
    int n = 100000;
    int runs = 5;
    QString where;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (arg == "--dir" && i + 1 < argc)
            where = QString::fromLocal8Bit(argv[++i]);
        else if (!arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos)
            n = std::atoi(arg.c_str());
        else
            usage();
    }
    if (n < 1 || runs < 1)
        usage();
    if (runs < 5)
        std::printf("fewer than 5 runs: each figure below is a single sample or two, not a median "
                    "to hold against its goal\n");

    // A private runtime folder and configuration folder: the benchmark never meets a running
    // Tavelo's lock nor the user's settings.
    QTemporaryDir runtime(where.isEmpty() ? QDir::tempPath() + QStringLiteral("/tavelo-rt-XXXXXX")
                                          : where + QStringLiteral("/tavelo-rt-XXXXXX"));
    if (!runtime.isValid())
        fail("cannot create a temporary folder");
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    // GLib's home trash, in the benchmark's folder too: GLib reads this once, at its first use.
    qputenv("XDG_DATA_HOME", QFile::encodeName(runtime.path()) + "/glib-data");
    // The records of unfinished renames, in the benchmark's folder as well.
    qputenv("XDG_STATE_HOME", QFile::encodeName(runtime.path()) + "/state");
    qputenv("QT_QPA_PLATFORM", "offscreen");

    qInstallMessageHandler(quietMessages);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavelo"));
    QApplication::setOrganizationName(QStringLiteral("Tavelo"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       runtime.path() + QStringLiteral("/config"));

    const std::string base = QFile::encodeName(runtime.path()).toStdString();
    std::printf("Tavelo benchmark: N = %d files, %d runs, folders in %s (%s)\n", n, runs,
                base.c_str(), fileSystemName(base).c_str());
    std::fflush(stdout);

    const int glibFiles = std::min(n, GlibFiles);
    // The burst's work against one listing by the window itself (opening the folder) and
    // against the listing limit.
    std::vector<double> burstRatios, burstLimitRatios;
    std::vector<Took> redoRename, redoRenameC, undoAgain, undoAgainC, redoTrash, redoTrashC;
    std::vector<Took> startEmpty, startFull, firstInMemory, firstRead, lastRead;
    std::vector<Took> open, keystroke, rename, undoRename, trash, undoTrash, listing, renameC,
        listOrderRenameC, aheadRenameC, undoRenameC, trashC, restoreC, unlinkC, glib, chain, chainC,
        plan, previewKeystroke, journal;
    double journalBytes = 0;
    for (int run = 0; run < runs; ++run) {
        const RunFigures f = measureRun(base, run, n, glibFiles, runtime.path());
        burstRatios.push_back(f.burstWork / f.open.cpu);
        burstLimitRatios.push_back(f.burstWork / f.listingLimit.cpu);
        open.push_back(f.open);
        keystroke.push_back(f.keystroke);
        rename.push_back(f.rename);
        undoRename.push_back(f.undoRename);
        trash.push_back(f.trash);
        undoTrash.push_back(f.undoTrash);
        redoRename.push_back(f.redoRename);
        redoRenameC.push_back(f.redoRenameLimit);
        undoAgain.push_back(f.undoAgain);
        undoAgainC.push_back(f.undoAgainLimit);
        redoTrash.push_back(f.redoTrash);
        redoTrashC.push_back(f.redoTrashLimit);
        listing.push_back(f.listingLimit);
        renameC.push_back(f.renameLimit);
        listOrderRenameC.push_back(f.listOrderRenameLimit);
        aheadRenameC.push_back(f.aheadRenameLimit);
        undoRenameC.push_back(f.undoRenameLimit);
        trashC.push_back(f.trashLimit);
        restoreC.push_back(f.restoreLimit);
        unlinkC.push_back(f.unlinkLimit);
        glib.push_back(f.glibPerFile * n);
        journal.push_back(journalWrite(base, n, journalBytes));
        chain.push_back(f.chain);
        chainC.push_back(f.chainLimit);
        plan.push_back(f.plan);
        previewKeystroke.push_back(f.previewKeystroke);
        const HistoryFigures h = measureHistory(base, run, n, runtime.path());
        startEmpty.push_back(h.startEmpty);
        startFull.push_back(h.startFull);
        firstInMemory.push_back(h.firstInMemory);
        firstRead.push_back(h.firstRead);
        lastRead.push_back(h.lastRead);
        std::printf("run %d done, peak resident memory so far %.1f MB\n", run + 1,
                    peakResidentMegabytes());
        std::fflush(stdout);
    }

    std::printf("\nSamples (ms):\n");
    printSamples("open the folder", open);
    printSamples("keystroke in Text1", keystroke);
    printSamples("keystroke, preview", previewKeystroke);
    printSamples("Rename click", rename);
    printSamples("Ctrl+Z after Rename", undoRename);
    printSamples("Delete click (Yes)", trash);
    printSamples("Ctrl+Z after Delete", undoTrash);
    printSamples("redo after Ctrl+Z", redoRename);
    printSamples("its rename limit", redoRenameC);
    printSamples("Ctrl+Z after redo", undoAgain);
    printSamples("its limit", undoAgainC);
    printSamples("redo of the Delete", redoTrash);
    printSamples("its trash limit", redoTrashC);
    printSamples("listing limit", listing);
    printSamples("rename limit", renameC);
    printSamples("rename, list's order", listOrderRenameC);
    printSamples("rename, ahead", aheadRenameC);
    printSamples("rename back limit", undoRenameC);
    printSamples("trash limit", trashC);
    printSamples("restore limit", restoreC);
    printSamples("unlink loop", unlinkC);
    printSamples("undo journal write", journal);
    printSamples("Rename click, chain", chain);
    printSamples("chain limit", chainC);
    printSamples("plan of a chain", plan);

    std::printf("\nMedians of %d runs, N = %d:\n", runs, n);
    printFigure("open the folder", open, "listing", listing, "<= 4");
    printFigure("one keystroke in Text1", keystroke, "listing", listing, "<= 4");
    printFigure("keystroke, list previewing", previewKeystroke, "listing", listing, "<= 4");
    std::printf("%d files made in the shown folder: the window's work / its own full listing "
                "(opening the folder), processor time %5.2f x  goal <= 2 (%5.2f x the listing "
                "limit)\n",
                std::max(1, n / 10), median(burstRatios), median(burstLimitRatios));
    printFigure("Rename click (txt -> bak)", rename, "rename", renameC, "<= 1.05");
    printFigure("for scale: list's order", listOrderRenameC, "rename", renameC, "");
    printFigure("for scale: looked up ahead", aheadRenameC, "rename", renameC, "");
    printFigure("Rename click (txt -> bak)", rename, "ahead", aheadRenameC, "");
    printFigure("Ctrl+Z after Rename", undoRename, "rename", undoRenameC, "<= 1.1");
    std::vector<double> journalCpus;
    for (const Took& t : journal)
        journalCpus.push_back(t.cpu);
    const double journalCpu = median(journalCpus);
    std::printf("of which the undo journal of N renames: %.1f MB written and synced in %.1f ms "
                "(processor %.1f ms), %.1f %% of the rename limit\n",
                journalBytes / 1e6, median(wallTimes(journal)), journalCpu,
                100.0 * median(wallTimes(journal)) / median(wallTimes(renameC)));
    printFigure("Rename click, chain", chain, "chain", chainC, "<= 1.15");
    printFigure("plan of an n-name chain", plan, "rename", renameC, "<= 0.1");
    printFigure("Delete click, answered Yes", trash, "trash", trashC, "<= 1.2");
    printFigure("Ctrl+Z after Delete", undoTrash, "restore", restoreC, "<= 1.2");
    printFigure("redo of the Rename", redoRename, "rename", redoRenameC, "<= 1.1");
    printFigure("Ctrl+Z after that redo", undoAgain, "rename", undoAgainC, "<= 1.1");
    printFigure("redo of the Delete", redoTrash, "trash", redoTrashC, "<= 1.1");
    std::printf("History of %d renames of %d files each:\n", HistoryDepth, std::min(n, 10000));
    printFigure("start, full history", startFull, "empty", startEmpty, "<= 1 (noise)");
    printFigure("Ctrl+Z, 1st after restart", firstRead, "memory", firstInMemory, "");
    printFigure("Ctrl+Z, 20th", lastRead, "1st read", firstRead, "<= 1 (noise)");
    std::printf("for scale: unlinkat loop %.1f ms; the trash limit is %.2f x it\n",
                median(wallTimes(unlinkC)), median(wallTimes(trashC)) / median(wallTimes(unlinkC)));
#ifdef TAVELO_BENCH_GLIB
    const double glibWall = median(wallTimes(glib));
    if (glibWall == 0) {
        std::printf("GLib g_file_trash loop: not measured (--dir is not on the home folder's "
                    "volume)\n");
    } else {
        std::printf("GLib g_file_trash loop on %d files: %.1f ms, %.1f us per file, %.1f ms per %d "
                    "files\n",
                    glibFiles, glibWall * glibFiles / n, glibWall / n * 1000.0, glibWall, n);
        printFigure("GLib loop, scaled to N", glib, "Delete", trash, ">= 3");
    }
#else
    std::printf("GLib g_file_trash loop: not measured (built without GLib)\n");
#endif
    std::printf("peak resident memory: %.1f MB (goal <= 150 MB)\n", peakResidentMegabytes());
    return 0;
}
