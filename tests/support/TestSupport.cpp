#include "support/TestSupport.h"

#include "files/UndoJournal.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QMutex>
#include <QSettings>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace test {

namespace {

// Qt's message handler is a plain function pointer that carries no data of its own, so the state
// lives outside CapturedLog. The mutex guards the category and the messages, since any thread may
// log.
struct Capture {
    QMutex mutex;
    QString category;
    std::vector<QString> messages;
    QtMessageHandler previous = nullptr;
};

Capture& capture() {
    static Capture c;
    return c;
}

void captureMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    Capture& c = capture();
    {
        // The lock ends with this block, so the earlier handler below never runs while the mutex
        // is held.
        const QMutexLocker lock(&c.mutex);
        // A message logged without a category has a null pointer here. A match is kept and goes no
        // further; the rest is passed on.
        if (context.category && c.category == QLatin1String(context.category)) {
            c.messages.push_back(message);
            return;
        }
    }
    if (c.previous)
        c.previous(type, context, message);
}

} // namespace

// The checks run in order and the first that fails names the reason, together with the shown and
// the whole text.
testing::AssertionResult showsBothEnds(const ElidingLabel& label, const QString& begin,
                                       const QString& end) {
    const QString shown = label.shownText();
    const auto fail = [&](const char* what) {
        return testing::AssertionFailure() << what << ": shown \"" << shown.toStdString()
                                           << "\" of \"" << label.text().toStdString() << '"';
    };
    if (!shown.startsWith(begin) || !shown.endsWith(end))
        return fail("not both ends in view");
    // 0x2026 is the single character "…". The length is compared too, because a text that contains
    // "…" by itself would otherwise pass as shortened.
    if (!shown.contains(QChar(0x2026)) || shown.size() >= label.text().size())
        return fail("not shortened");
    if (label.fontMetrics().horizontalAdvance(shown) > label.contentsRect().width())
        return fail("wider than the label");
    // The query takes a non-const object, hence the cast; the label is only read.
    QAccessibleInterface* accessible =
        QAccessible::queryAccessibleInterface(const_cast<ElidingLabel*>(&label));
    if (!accessible || accessible->text(QAccessible::Name) != label.text())
        return fail("accessible text not whole");
    return testing::AssertionSuccess();
}

// One CapturedLog may live at a time: all share one Capture, and a second would store
// captureMessage as its own previous handler and clear the first one's messages.
CapturedLog::CapturedLog(const QString& category) {
    Capture& c = capture();
    const QMutexLocker lock(&c.mutex);
    c.category = category;
    c.messages.clear();
    // Installed while the lock is held, so a message from another thread waits in captureMessage
    // until the previous handler is stored.
    c.previous = qInstallMessageHandler(captureMessage);
}

CapturedLog::~CapturedLog() {
    Capture& c = capture();
    // The earlier handler comes back before the category is cleared, so new messages already go
    // there.
    qInstallMessageHandler(c.previous);
    const QMutexLocker lock(&c.mutex);
    c.category.clear();
}

std::vector<QString> CapturedLog::messages() const {
    Capture& c = capture();
    const QMutexLocker lock(&c.mutex);
    // Returns a copy made under the lock, so the test can walk it while other threads go on
    // logging.
    return c.messages;
}

namespace {

// The bytes of the file at `path`; none when it cannot be read.
QByteArray contentOf(const QByteArray& path) {
    QByteArray out;
    FILE* f = fopen(path.constData(), "rb");
    if (!f)
        return out;
    char buffer[4096];
    size_t n;
    // Appends just the n bytes read: 10000 bytes arrive as 4096, 4096 and 1808. The length is
    // explicit, so zero bytes in the content survive.
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
        out.append(buffer, qsizetype(n));
    fclose(f);
    return out;
}

} // namespace

TempFolder::TempFolder() {
    dir_.setAutoRemove(true);
}

TempFolder::~TempFolder() {
    // QTemporaryDir removes through QString paths, which cannot name entries whose names are
    // not UTF-8: remove the tree by its bytes first.
    nftw(
        pathBytes().constData(),
        [](const char* path, const struct stat*, int, FTW*) {
            // FTW_DEPTH visits a folder after its contents, so it is empty by the time remove()
            // reaches it. FTW_PHYS does not follow links: a link is removed and its target stays.
            std::remove(path);
            // Anything but 0 would end the walk, so an entry that cannot be removed does not keep
            // the others.
            return 0;
        },
        16, FTW_DEPTH | FTW_PHYS);
}

QByteArray TempFolder::pathBytes() const {
    return QFile::encodeName(dir_.path());
}

QByteArray TempFolder::file(const QByteArray& name, const QByteArray& content) {
    const QByteArray full = pathBytes() + '/' + name;
    // A fixture that was never made would let a "touches nothing" test pass on nothing.
    FILE* f = fopen(full.constData(), "wb");
    if (!f) {
        ADD_FAILURE() << "cannot create the fixture file " << full.constData() << ": "
                      << strerror(errno);
        // The failure is recorded but does not end the test, so the caller still gets the path.
        return full;
    }
    const size_t written = fwrite(content.constData(), 1, size_t(content.size()), f);
    // fclose comes first in the condition so that it runs even after a short write. It also
    // flushes the buffer, so a full disk may show only here.
    if (fclose(f) != 0 || written != size_t(content.size()))
        ADD_FAILURE() << "cannot write the fixture file " << full.constData();
    return full;
}

void TempFolder::folder(const QByteArray& name) {
    const QByteArray full = pathBytes() + '/' + name;
    // The parent must exist, and a folder that is already there counts as a failure.
    if (mkdir(full.constData(), 0755) != 0)
        ADD_FAILURE() << "cannot create the fixture folder " << full.constData() << ": "
                      << strerror(errno);
}

std::shared_ptr<HeldFolder> hold(const TempFolder& folder) {
    return hold(folder.pathBytes());
}

std::shared_ptr<HeldFolder> hold(const QByteArray& path) {
    // Static, so that the file system outlives the call that returns the held folder.
    static PosixFileSystem fileSystem;
    int error = 0;
    std::shared_ptr<HeldFolder> held = fileSystem.holdFolder(path, error);
    // The failure is recorded and null is returned, so a caller must expect null.
    if (!held)
        ADD_FAILURE() << "cannot hold " << path.constData() << ": " << strerror(error);
    return held;
}

bool TempFolder::exists(const QByteArray& name) const {
    struct stat st;
    // lstat looks at the entry itself, so a link whose target is missing still exists.
    return lstat((pathBytes() + '/' + name).constData(), &st) == 0;
}

QByteArray TempFolder::content(const QByteArray& name) const {
    // A missing file and an empty one both give empty bytes; exists() tells them apart.
    return contentOf(pathBytes() + '/' + name);
}

std::vector<QByteArray> TempFolder::names() const {
    return entriesOf(pathBytes());
}

std::vector<QByteArray> entriesOf(const QByteArray& path) {
    std::vector<QByteArray> out;
    DIR* dir = opendir(path.constData());
    if (!dir)
        return out;
    while (const dirent* e = readdir(dir)) {
        const QByteArray name(e->d_name);
        // Leaving out "." and ".." also lets a whole-tree snapshot end, as it would otherwise
        // enter the same folder again and again.
        if (name != "." && name != "..")
            out.push_back(name);
    }
    closedir(dir);
    // readdir promises no order, so sorting makes two listings comparable.
    std::sort(out.begin(), out.end());
    return out;
}

bool setWrittenAnHourAgo(const QByteArray& path) {
    // The first time is the access, the second the modification. With flags 0 a link is followed
    // to its target.
    const timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    return ::utimensat(AT_FDCWD, path.constData(), anHourAgo, 0) == 0;
}

Snapshot snapshotOf(const QByteArray& path, bool wholeTree) {
    Snapshot out;
    // Folders still to read, each with the prefix of its entries' keys. For sub/a.txt, the first
    // round stores "sub" and adds the folder with prefix "sub/", the next stores "sub/a.txt".
    std::vector<std::pair<QByteArray, QByteArray>> pending = {{path, {}}};
    while (!pending.empty()) {
        // A copy, not a reference, because pop_back destroys the element.
        const auto [folder, prefix] = pending.back();
        pending.pop_back();
        for (const QByteArray& name : entriesOf(folder)) {
            const QByteArray full = folder + '/' + name;
            // The key is made before the entry is examined, so one that vanishes after the listing
            // still appears, as "<gone>".
            QByteArray& entry = out[prefix + name];
            struct stat st;
            if (lstat(full.constData(), &st) != 0) {
                entry = "<gone>";
            } else if (S_ISDIR(st.st_mode)) {
                entry = "<folder>";
                if (wholeTree)
                    pending.push_back({full, prefix + name + '/'});
            } else if (S_ISLNK(st.st_mode)) {
                char target[4096];
                // readlink writes no closing zero, so the length comes from n; a failure (-1)
                // gives an empty target.
                const ssize_t n = readlink(full.constData(), target, sizeof target);
                entry = "<link>" + QByteArray(target, n > 0 ? qsizetype(n) : 0);
            } else if (!S_ISREG(st.st_mode)) {
                // Opening a pipe for reading would wait for a writer, so only regular files reach
                // contentOf.
                entry = "<special>";
            } else {
                entry = contentOf(full);
            }
        }
    }
    return out;
}

std::vector<QString> listOf(const FileList& list) {
    std::vector<QString> out;
    for (qsizetype i = 0; i < list.ListCount(); ++i)
        out.push_back(list.List(i));
    return out;
}

// When a name appears twice, the first row counts.
int rowOf(const FileList& list, const QString& name) {
    for (qsizetype i = 0; i < list.ListCount(); ++i)
        if (list.List(i) == name)
            return int(i);
    return -1;
}

void chooseTab(Form1& form, int tab) {
    QTabBar* bar = form.TabStrip1->tabBar();
    if (bar->currentIndex() == tab) {
        // The About tab gives way to the Setting tab, any other tab to About, so the detour is
        // never the wanted tab itself.
        const int other = tab == AboutTab ? SettingTab : AboutTab;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(other).center());
    }
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    // A failed ASSERT leaves only this function, which therefore returns void; the calling test
    // goes on.
    ASSERT_EQ(form.TabStrip1->currentIndex(), tab);
}

// A second add without a remove between them is refused, yet recorded with accepted false.
bool RecordingNotificationArea::add(const NotifyIconData& data, QWidget*, QMenu*) {
    const bool accepted = !present;
    present = true;
    calls.push_back({Call::Add, data, accepted});
    return accepted;
}

bool RecordingNotificationArea::remove(const NotifyIconData& data) {
    // An empty record is refused even while the icon is present, and a refused remove leaves it
    // present.
    const bool accepted = present && data != NotifyIconData{};
    if (accepted)
        present = false;
    calls.push_back({Call::Remove, data, accepted});
    return accepted;
}

void RecordingNotificationArea::popup(QMenu& menu, QAction* defaultItem) {
    calls.push_back({Call::Popup, {}, true});
    lastDefaultItem = defaultItem;
    if (duringPopup)
        duringPopup();
    // Read after duringPopup, so changes it makes to the menu count. Show triggers the first item,
    // Quit the last, Dismiss none.
    const QList<QAction*> items = menu.actions();
    if (choice == Choice::Show && !items.isEmpty())
        items.first()->trigger();
    else if (choice == Choice::Quit && !items.isEmpty())
        items.last()->trigger();
}

bool FailingSettingsStore::SaveSetting(const QString& app, const QString& section,
                                       const QString& key, const QString& value) {
    // Counted before the check, so the first write is 1: with failingWrites {2}, the second
    // returns false and never reaches the real store, though its key is recorded.
    ++writes;
    writtenKeys.push_back(key);
    if (std::find(failingWrites.begin(), failingWrites.end(), writes) != failingWrites.end())
        return false;
    return real_.SaveSetting(app, section, key, value);
}

FormFixture::FormFixture(const QByteArray& startFolder)
    : startFolder_(startFolder) {
    // setPath holds for the whole process and affects QSettings objects created afterwards, so
    // each fixture sets both formats anew.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config_.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config_.path());
}

FormFixture::FormFixture(const QString& startFolder)
    : FormFixture(QFile::encodeName(startFolder)) {}

FormFixture::~FormFixture() {
    // The window goes first, while the services it was given still exist and before the journal is
    // removed.
    form_.reset();
    if (!keepJournal)
        UndoJournal::remove();
}

bool FormFixture::load() {
    // The new window is built before an older one is destroyed, so a test of a restart calls
    // close() first to keep the two apart.
    form_ = std::make_unique<Form1>(Services{*fileSystem, *settings, shell, *confirmationService,
                                             notificationArea, *instanceLockService, volumes,
                                             *trash, repaintTicker, &activation},
                                    startFolder_);
    // Has to come before Form1_Load, which runs with the start folder already marked as given.
    if (startFolderGiven)
        form_->keepStartFolder();
    return form_->Form1_Load();
}

void FormFixture::close() {
    // Does nothing when no window was built. Afterwards form() has no window to return until the
    // next load().
    if (form_)
        form_->close();
    form_.reset();
}

void FormFixture::start() {
    // A refused Load leaves the window built but not shown; a test that needs the reason calls
    // load() itself.
    if (!load())
        return;
    // The real way in: shown, then restored once the window is on screen.
    form_->show();
    QCoreApplication::processEvents();
}

QString FormFixture::settingsFile() const {
    return config_.path() + QStringLiteral("/Tavelo/Tavelo 3.0.conf");
}

QString FormFixture::stored(const QString& section, const QString& key) {
    // Reads through realSettings even when settings points to another store, so a write that a
    // failing store refused does not show up here.
    return realSettings.GetSetting(QStringLiteral("Tavelo 3.0"), section, key);
}

} // namespace test
