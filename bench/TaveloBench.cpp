// Times the "&Massive" page of the real window against what plain C calls need for the same
// work on the same folder: opening a folder, one keystroke in the From box, the Rename click and
// the Delete click, each over N files. See bench/README.md.

#include "platform/DesktopServices.h"
#include "platform/FileSystem.h"
#include "window/Form1.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "tavelo_bench: %s\n", what.c_str());
    std::exit(1);
}

std::string nameOf(int i, const char* extension) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "f%06d.%s", i, extension);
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

double listingLimit(const std::string& folder, const char* pattern, int expected) {
    const auto start = Clock::now();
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
    const double elapsed = millisecondsSince(start);
    if (matched != expected)
        fail("the listing limit matched " + std::to_string(matched) + " files");
    return elapsed;
}

double renameLimit(const std::string& folder, const std::vector<std::string>& from,
                   const std::vector<std::string>& to) {
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    const auto start = Clock::now();
    for (size_t i = 0; i < from.size(); ++i)
        if (syscall(SYS_renameat2, dir, from[i].c_str(), dir, to[i].c_str(), 1 /* NOREPLACE */) !=
            0)
            fail("renameat2 " + from[i] + ": " + std::strerror(errno));
    const double elapsed = millisecondsSince(start);
    close(dir);
    return elapsed;
}

double deleteLimit(const std::string& folder, const std::vector<std::string>& names) {
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    const auto start = Clock::now();
    for (const std::string& name : names)
        if (unlinkat(dir, name.c_str(), 0) != 0)
            fail("unlinkat " + name + ": " + std::strerror(errno));
    const double elapsed = millisecondsSince(start);
    close(dir);
    return elapsed;
}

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
    double open, keystroke, rename, remove;
    double listingLimit, renameLimit, deleteLimit;
};

// One run on three fresh folders of n files: the window works in one, the plain C loops in
// the other two. Each program figure is taken between two takes of its limit, one on either
// side, and measured against their mean: the load of the machine changes from second to
// second, and a limit taken on one side only would meet another load than the program.
RunFigures measureRun(const std::string& base, int run, int n, const QString& runtimeFolder) {
    const std::string folder = base + "/program-" + std::to_string(run);
    const std::string limitBefore = base + "/limits-a-" + std::to_string(run);
    const std::string limitAfter = base + "/limits-b-" + std::to_string(run);
    const std::vector<std::string> txt = namesWith(n, "txt");
    const std::vector<std::string> bak = namesWith(n, "bak");
    createFolderWithFiles(folder, txt);
    createFolderWithFiles(limitBefore, txt);
    createFolderWithFiles(limitAfter, txt);
    const QString count = QString::number(n);

    // The real services, as the program itself builds them.
    PosixFileSystem fileSystem;
    IniSettingsStore settings(QStringLiteral("Tavelo"));
    XdgShell shell;
    MessageBoxConfirmation confirmation;
    SystemTrayArea notificationArea([](int) {});
    LockFileInstance instanceLock(runtimeFolder + QStringLiteral("/tavelo.lock"));
    MountedVolumes volumes;

    QDir::setCurrent(QString::fromStdString(base));
    Form1 form(
        {fileSystem, settings, shell, confirmation, notificationArea, instanceLock, volumes});
    if (!form.Form1_Load())
        fail("the window refused to start (another instance?)");
    form.show();
    settleWindow();
    form.TabStrip1->setCurrentIndex(0);
    form.Label41_Click();
    form.Text1->setText(QStringLiteral("txt"));
    form.Text2->setText(QStringLiteral("bak"));
    settleWindow();
    settleFileSystem(folder);

    RunFigures figures{};
    // The listing limit on the very folder the window opens, before and after the window
    // reads it.
    const double listingBefore = listingLimit(folder, "*.txt", n);
    auto start = Clock::now();
    if (!form.Dir1->setPath(QString::fromStdString(folder)))
        fail("cannot open " + folder);
    settleWindow();
    figures.open = millisecondsSince(start);
    expect(form.Label3->text() == count, "count after opening the folder");

    form.Text1->setText(QStringLiteral("tx"));
    settleWindow();
    start = Clock::now();
    QTest::keyClick(form.Text1, Qt::Key_T);
    settleWindow();
    figures.keystroke = millisecondsSince(start);
    expect(form.Text1->text() == QStringLiteral("txt") && form.Label3->text() == count &&
               form.status->text() == QStringLiteral("Status: Ready"),
           "state after the keystroke");
    figures.listingLimit = (listingBefore + listingLimit(folder, "*.txt", n)) / 2;

    // Clicks `button` on a settled folder and times it until the window is idle again; the
    // batch must have completed on every listed file.
    const auto timeClick = [&](QPushButton* button, const char* what) {
        settleFileSystem(folder);
        const auto clickStart = Clock::now();
        button->click();
        settleWindow();
        const double elapsed = millisecondsSince(clickStart);
        expect(form.status->text() == QStringLiteral("Status: Completed") &&
                   form.Label3->text() == QStringLiteral("0"),
               what);
        return elapsed;
    };
    // A limit of `folder`, on a settled file system.
    const auto timeLimit = [](const std::string& limitFolder, const auto& loop) {
        settleFileSystem(limitFolder);
        return loop(limitFolder);
    };
    const auto renameLoop = [&](const std::string& f) { return renameLimit(f, txt, bak); };
    const auto deleteLoop = [&](const std::string& f) { return deleteLimit(f, bak); };

    const double renameBefore = timeLimit(limitBefore, renameLoop);
    figures.rename = timeClick(form.Command1, "state after Rename");
    figures.renameLimit = (renameBefore + timeLimit(limitAfter, renameLoop)) / 2;

    form.Text1->setText(QStringLiteral("bak"));
    expect(form.Label3->text() == count, "count of the renamed files");
    settleWindow();
    // The other way round: the folder renamed last is deleted first.
    const double deleteBefore = timeLimit(limitAfter, deleteLoop);
    answerYesWhenAsked();
    figures.remove = timeClick(form.Command7, "state after Delete");
    figures.deleteLimit = (deleteBefore + timeLimit(limitBefore, deleteLoop)) / 2;

    form.hide();
    removeFolder(folder);
    removeFolder(limitBefore);
    removeFolder(limitAfter);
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

void printSamples(const char* name, const std::vector<double>& samples) {
    std::printf("  %-22s", name);
    for (double s : samples)
        std::printf(" %9.1f", s);
    std::printf("\n");
}

// One figure: its median, the median of its limit, the ratio of the two, and the median of
// the ratios run by run (each figure against the limits taken on either side of it).
void printFigure(const char* name, const std::vector<double>& figures, const char* limitName,
                 const std::vector<double>& limits, const char* goal) {
    std::vector<double> ratios;
    for (size_t i = 0; i < figures.size(); ++i)
        ratios.push_back(figures[i] / limits[i]);
    const double figure = median(figures);
    const double limit = median(limits);
    std::printf("%-27s %9.1f ms  %-8s %9.1f ms  %5.2f x  (run by run %5.2f x)  goal %s\n", name,
                figure, limitName, limit, figure / limit, median(ratios), goal);
}

// The offscreen platform says for every dialog that it cannot pass size hints on; nothing else
// is dropped.
void quietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QStringLiteral("propagateSizeHints")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

void usage() {
    std::fprintf(stderr, "usage: tavelo_bench [N] [--runs R] [--dir FOLDER]\n"
                         "  N       number of files (default 100000)\n"
                         "  --runs  repetitions, each on a fresh folder (default 5, at least 5)\n"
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
    if (n < 1 || runs < 5)
        usage();

    // A private runtime folder and configuration folder: the benchmark never meets a running
    // Tavelo's lock nor the user's settings.
    QTemporaryDir runtime(where.isEmpty() ? QDir::tempPath() + QStringLiteral("/tavelo-rt-XXXXXX")
                                          : where + QStringLiteral("/tavelo-rt-XXXXXX"));
    if (!runtime.isValid())
        fail("cannot create a temporary folder");
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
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

    std::vector<double> open, keystroke, rename, remove, listing, renameC, removeC;
    for (int run = 0; run < runs; ++run) {
        const RunFigures f = measureRun(base, run, n, runtime.path());
        open.push_back(f.open);
        keystroke.push_back(f.keystroke);
        rename.push_back(f.rename);
        remove.push_back(f.remove);
        listing.push_back(f.listingLimit);
        renameC.push_back(f.renameLimit);
        removeC.push_back(f.deleteLimit);
        std::printf("run %d done\n", run + 1);
        std::fflush(stdout);
    }

    std::printf("\nSamples (ms):\n");
    printSamples("open the folder", open);
    printSamples("keystroke in Text1", keystroke);
    printSamples("Rename click", rename);
    printSamples("Delete click (Yes)", remove);
    printSamples("listing limit", listing);
    printSamples("rename limit", renameC);
    printSamples("delete limit", removeC);

    std::printf("\nMedians of %d runs, N = %d:\n", runs, n);
    printFigure("open the folder", open, "listing", listing, "<= 4");
    printFigure("one keystroke in Text1", keystroke, "listing", listing, "<= 4");
    printFigure("Rename click (txt -> bak)", rename, "rename", renameC, "<= 1.1");
    printFigure("Delete click, answered Yes", remove, "delete", removeC, "<= 1.1");
    std::printf("peak resident memory: %.1f MB (goal <= 150 MB)\n", peakResidentMegabytes());
    return 0;
}
