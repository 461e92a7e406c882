#include "desktop/LinuxDesktop.h"

#include "desktop/NotifyIconData.h"
#include "files/FileSystem.h"
#include "logging/Logging.h"
#include "names/FileName.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QStorageInfo>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString IniSettingsStore::GetSetting(const QString& app, const QString& section,
                                     const QString& key) {
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, organization_, app);
    const QVariant value = store.value(section + u'/' + key);
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        // Written by SaveSetting() for a text that carries bytes which are not UTF-8.
        return FileNames::fromBytes(value.toByteArray());
    case QMetaType::QStringList:
        // A hand-edited value with a comma that is not in quotes reads as a list: the text
        // comes back as one, with the comma.
        return value.toStringList().join(QStringLiteral(", "));
    default:
        return value.toString();
    }
}

namespace {

// The settings folder (0700) and file (0600) are the user's alone, whatever the umask: QSettings
// would make a missing folder 0777 and a new file 0666, less the umask. Missing folders are made
// so; the file, made empty where it is missing, keeps its mode through every later save (the
// file that replaces it takes the mode of the one it replaces), and an existing folder or file
// of the user's that others may read is closed to them.
void makeSettingsPrivate(const QString& fileName) {
    const QByteArray path = QFile::encodeName(fileName);
    const qsizetype slash = path.lastIndexOf('/');
    if (slash <= 0)
        return;
    const QByteArray folderPath = path.left(slash);
    makeUserFolders(folderPath);
    const int folder =
        ::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return;
    const auto closeToOthers = [](int fd, mode_t mode) {
        struct stat st;
        if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 07777) != mode &&
            ::fchmod(fd, mode) != 0)
            qCWarning(lcSettings) << "the settings could not be made private:"
                                  << std::strerror(errno);
    };
    closeToOthers(folder, S_IRWXU);
    const int file =
        ::openat(folder, path.constData() + slash + 1,
                 O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (file >= 0) {
        struct stat st;
        if (::fstat(file, &st) == 0 && S_ISREG(st.st_mode))
            closeToOthers(file, S_IRUSR | S_IWUSR);
        ::close(file);
    }
    ::close(folder);
}

} // namespace

bool IniSettingsStore::SaveSetting(const QString& app, const QString& section, const QString& key,
                                   const QString& value) {
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, organization_, app);
    if (!store.isWritable())
        return false;
    // A path whose name is not UTF-8 carries its bytes as lone surrogates, which would reach
    // the file as replacement characters: such a text is kept as its bytes.
    if (QStringView(value).isValidUtf16())
        store.setValue(section + u'/' + key, value);
    else
        store.setValue(section + u'/' + key, FileNames::toBytes(value));
    makeSettingsPrivate(store.fileName());
    store.sync();
    return store.status() == QSettings::NoError;
}

QString shellArgument(const QString& target) {
    const QByteArray bytes = FileNames::toBytes(target);
    if (QString::fromUtf8(bytes) == target || !bytes.startsWith('/'))
        return target;
    // A process argument is text: only a percent-encoded URL keeps bytes that are not UTF-8.
    return QStringLiteral("file://") + QString::fromLatin1(bytes.toPercentEncoding("/"));
}

void XdgShell::open(const QString& target) {
    QProcess::startDetached(QStringLiteral("xdg-open"), {shellArgument(target)},
                            QCoreApplication::applicationDirPath());
}

bool MessageBoxConfirmation::ask(QWidget* parent, const QString& text, const QString& title,
                                 Default defaultAnswer) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(defaultAnswer == Default::Yes ? QMessageBox::Yes : QMessageBox::No);
    // A screen reader reads a dialog's name and description when it opens: the question with
    // the title, not only the title.
    box.setAccessibleDescription(text);
    return box.exec() == QMessageBox::Yes;
}

SystemTrayArea::SystemTrayArea(std::function<void(int)> onPress)
    : onPress_(std::move(onPress)) {}

SystemTrayArea::~SystemTrayArea() = default;

bool SystemTrayArea::available() {
    const bool available = QSystemTrayIcon::isSystemTrayAvailable();
    (void)panelDrawsMenu();
    return available;
}

bool statusNotifierHostRegistered() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() ||
        !bus.interface()->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher")))
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.kde.StatusNotifierWatcher")
        << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage reply = bus.call(get, QDBus::Block, 1000);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().first().value<QDBusVariant>().variant().toBool();
}

bool SystemTrayArea::panelDrawsMenu() {
    // Qt decides once, when it is first asked whether there is a tray, how its icons are shown,
    // and keeps to it: so this is asked once too, right after Qt has asked.
    if (!panelDrawsMenu_) {
        (void)QSystemTrayIcon::isSystemTrayAvailable();
        panelDrawsMenu_ = statusNotifierHostRegistered();
        qCDebug(lcDesktop) << "tray icon menus drawn by the panel:" << *panelDrawsMenu_;
    }
    return *panelDrawsMenu_;
}

namespace {
// The application's icon from the icon theme (installed under its application id), with the
// window's own pictures where the theme has none.
QIcon trayIcon(const QWidget* window) {
    const QIcon pictures = window ? window->windowIcon() : QIcon();
    const QString themeName = QGuiApplication::desktopFileName();
    return themeName.isEmpty() ? pictures : QIcon::fromTheme(themeName, pictures);
}
} // namespace

bool SystemTrayArea::add(const NotifyIconData& data, QWidget* window, QMenu* menu) {
    if (icon_ || data.uId == 0)
        return false;
    const bool panelMenu = panelDrawsMenu();
    icon_ = std::make_unique<QSystemTrayIcon>(trayIcon(window));
    icon_->setToolTip(data.tipText());
    presentId_ = data.uId;
    // Only a panel gets the menu: an XEmbed icon would pop it up by itself on a right press,
    // beside the popup the press opens.
    if (panelMenu && menu)
        icon_->setContextMenu(menu);
    QObject::connect(
        icon_.get(), &QSystemTrayIcon::activated, this,
        [this, panelMenu, menu](QSystemTrayIcon::ActivationReason reason) {
            if (panelMenu) {
                // The panel's call is answered when this returns; the popup
                // would hold it in its own event loop.
                if (reason == QSystemTrayIcon::Trigger && menu && menu->defaultAction())
                    menu->defaultAction()->trigger();
                else if (reason == QSystemTrayIcon::Context)
                    QTimer::singleShot(0, this,
                                       [this] { onPress_(NotificationArea::RightButtonDown); });
                return;
            }
            // The second press of a double-click comes as DoubleClick, not as a
            // press, as the icon's messages tell it apart: it opens nothing.
            if (reason == QSystemTrayIcon::Trigger)
                onPress_(NotificationArea::LeftButtonDown);
            else if (reason == QSystemTrayIcon::Context)
                onPress_(NotificationArea::RightButtonDown);
        });
    icon_->show();
    return true;
}

bool SystemTrayArea::remove(const NotifyIconData& data) {
    if (!icon_ || data.uId != presentId_)
        return false;
    // Not hidden here: this runs inside the press on the icon that opened the menu, and hiding
    // destroys the icon's window under that event. Deleting hides it; deleteLater waits until
    // the event that asked for the removal has returned, also out of a nested event loop.
    icon_.release()->deleteLater();
    presentId_ = 0;
    return true;
}

void SystemTrayArea::popup(QMenu& menu, QAction* defaultItem) {
    menu.setDefaultAction(defaultItem);
    menu.exec(QCursor::pos());
}

namespace {
QString channelPathBeside(const QString& lockPath) {
    QString path = lockPath;
    if (path.endsWith(QStringLiteral(".lock")))
        path.chop(5);
    return path + QStringLiteral(".socket");
}
} // namespace

namespace {

// Whether `path` is a real folder (not a link) of `uid` that no one else may enter.
bool isPrivateFolder(const QByteArray& path, uid_t uid) {
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid &&
           (st.st_mode & 077) == 0;
}

// Whether no one but `uid` (and root) can take away or swap what the folder `path` holds.
bool isGuardedParent(const QByteArray& path, uid_t uid) {
    struct stat st;
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           (st.st_uid == uid || st.st_uid == 0) &&
           ((st.st_mode & 022) == 0 || (st.st_mode & S_ISVTX));
}

} // namespace

QByteArray privateInstanceFolder(const QByteArray& runtimeDir, const QByteArray& cacheHome,
                                 const QByteArray& home, uid_t uid) {
    if (runtimeDir.startsWith('/') && isPrivateFolder(runtimeDir, uid))
        return runtimeDir;
    QByteArray cache = cacheHome.startsWith('/') ? cacheHome
                       : home.startsWith('/')    ? home + "/.cache"
                                                 : QByteArray();
    if (cache.isEmpty())
        return {};
    while (cache.size() > 1 && cache.endsWith('/'))
        cache.chop(1);
    makeUserFolders(cache);
    const QByteArray folder = cache + "/tavelo";
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    if (!isPrivateFolder(folder, uid))
        return {};
    // Every folder above it too: one that others may write to lets them move ours away.
    for (QByteArray above = cache; !above.isEmpty();
         above.truncate(above == "/" ? 0 : std::max<qsizetype>(above.lastIndexOf('/'), 1))) {
        if (!isGuardedParent(above, uid))
            return {};
    }
    return folder;
}

LockFileInstance::LockFileInstance(const QString& lockPath, QByteArray activationToken)
    : lock_(lockPath)
    , activationToken_(std::move(activationToken))
    , channel_(channelPathBeside(lockPath)) {
    if (lockPath.isEmpty())
        qCWarning(lcInstance) << "no folder of this user's own for the lock: every start runs "
                                 "on its own";
}

bool LockFileInstance::anotherInstanceRunning() {
    if (lock_.fileName().isEmpty())
        return false;
    QDir().mkpath(QFileInfo(lock_.fileName()).absolutePath());
    // Only a lock held by a live instance counts: a lock that cannot be made at all, or a
    // folder in the lock file's place, must not keep the program from ever starting.
    return !lock_.tryLock(0) && lock_.error() == QLockFile::LockFailedError &&
           QFileInfo(lock_.fileName()).isFile();
}

bool LockFileInstance::raiseRunningInstance(const QByteArray& folder) {
    return InstanceChannel::send(channel_.socketPath(), {folder, activationToken_});
}

void LockFileInstance::listenForLaterStarts(
    std::function<void(const QByteArray& folder, const QByteArray& activationToken)> raise) {
    // Without the lock another instance may be listening there: its socket is not replaced.
    if (lock_.isLocked())
        (void)channel_.listen([raise = std::move(raise)](const InstanceChannel::Request& r) {
            raise(r.folder, r.activationToken);
        });
}

std::vector<Volume> MountedVolumes::list() {
    static const QList<QByteArray> pseudo = {
        "proc",     "sysfs",      "cgroup",   "cgroup2",   "devpts",     "devtmpfs",
        "tmpfs",    "securityfs", "pstore",   "bpf",       "debugfs",    "tracefs",
        "configfs", "fusectl",    "mqueue",   "hugetlbfs", "autofs",     "binfmt_misc",
        "overlay",  "nsfs",       "squashfs", "efivarfs",  "rpc_pipefs", "fuse.portal"};
    std::vector<Volume> volumes;
    bool haveRoot = false;
    const QString home = QDir::homePath();
    const QStorageInfo homeVolume(home);
    for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) {
        const QByteArray type = info.fileSystemType();
        const QString root = info.rootPath();
        const bool isRoot = root == u"/";
        const bool isHome = homeVolume.isValid() && root == homeVolume.rootPath();
        const bool blockDevice = info.device().startsWith("/dev/");
        // Containers bind-mount single files (/etc/hosts): only folders are volumes.
        if (!isRoot && !isHome &&
            (pseudo.contains(type) || !blockDevice || !QFileInfo(root).isDir()))
            continue;
        if (std::any_of(volumes.begin(), volumes.end(),
                        [&](const Volume& v) { return v.mountPoint == QFile::encodeName(root); }))
            continue;
        haveRoot = haveRoot || isRoot;
        volumes.push_back({QFile::encodeName(root), info.name(), info.isReady()});
    }
    if (!haveRoot)
        volumes.insert(volumes.begin(), Volume{"/", QString(), true});
    std::sort(volumes.begin(), volumes.end(),
              [](const Volume& a, const Volume& b) { return a.mountPoint < b.mountPoint; });
    return volumes;
}
