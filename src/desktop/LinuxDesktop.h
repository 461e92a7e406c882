#pragma once

#include "desktop/DesktopServices.h"
#include "desktop/InstanceChannel.h"

#include <QLockFile>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <sys/types.h>

class QSystemTrayIcon;

// Settings in an INI file under the user's configuration folder:
// ~/.config/<organization>/<application>.conf, one group per section.
class IniSettingsStore : public SettingsStore {
public:
    explicit IniSettingsStore(QString organization)
        : organization_(std::move(organization)) {}
    QString GetSetting(const QString& app, const QString& section, const QString& key) override;
    bool SaveSetting(const QString& app, const QString& section, const QString& key,
                     const QString& value) override;

private:
    QString organization_;
};

// The argument handed to xdg-open for `target`: the target itself, or, for a local path whose
// name is not UTF-8 (carried as lone surrogates), a file: URL that spells its exact bytes.
QString shellArgument(const QString& target);

// xdg-open in a detached process, the target as one argument; never a shell command line.
class XdgShell : public Shell {
public:
    void open(const QString& target) override;
};

class MessageBoxConfirmation : public Confirmation {
public:
    bool ask(QWidget* parent, const QString& text, const QString& title,
             Default defaultAnswer) override;
};

// Whether a panel that hosts StatusNotifierItems runs on the session bus: Qt then shows its
// tray icons over D-Bus, and the panel draws their menus itself.
bool statusNotifierHostRegistered();

// QSystemTrayIcon. Where the icon is an XEmbed window, left presses arrive as LeftButtonDown and
// right presses as RightButtonDown. Where a panel hosts it as a StatusNotifierItem, the menu
// goes to the panel, which draws it and triggers the item chosen; the icon's primary action
// triggers the menu's default item. Either way the icon is the application's by its theme name
// (its installed icon, sharp at any size) as well as by its pictures.
class SystemTrayArea : public QObject, public NotificationArea {
public:
    explicit SystemTrayArea(std::function<void(int code)> onPress);
    ~SystemTrayArea() override;
    bool available() override;
    bool add(const NotifyIconData& data, QWidget* window, QMenu* menu) override;
    bool remove(const NotifyIconData& data) override;
    void popup(QMenu& menu, QAction* defaultItem) override;
    // Whether the panel draws the icon's menu (a StatusNotifierItem host).
    bool panelDrawsMenu();

private:
    std::function<void(int)> onPress_;
    std::unique_ptr<QSystemTrayIcon> icon_;
    std::uint32_t presentId_ = 0;
    std::optional<bool> panelDrawsMenu_;
};

// The folder for the one-instance lock and its channel: a folder that this user alone can reach,
// so that no other user can plant a lock that keeps the program from starting, or share one.
// `runtimeDir` (XDG_RUNTIME_DIR) when it is an absolute path to a real folder owned by `uid`
// with no rights for anyone else; else "tavelo" under `cacheHome` (XDG_CACHE_HOME, when
// absolute) or `home` + "/.cache", made with mode 0700 and checked the same way, every folder
// above it owned by `uid` or root and writable by no one else (unless sticky). Empty when there is
// no such folder: the program then runs without the lock, never with one in a shared folder.
QByteArray privateInstanceFolder(const QByteArray& runtimeDir, const QByteArray& cacheHome,
                                 const QByteArray& home, uid_t uid);

// A per-user lock file in a private folder; a lock left by a dead process is taken over. With
// an empty path there is no lock: every start runs on its own.
// Later starts reach the instance through a local socket beside the lock, named like it with
// ".socket" for ".lock".
class LockFileInstance : public InstanceLock {
public:
    // `activationToken`: this start's, from its launcher, handed to the instance that runs.
    explicit LockFileInstance(const QString& lockPath, QByteArray activationToken = {});
    bool anotherInstanceRunning() override;
    bool raiseRunningInstance(const QByteArray& folder = {}) override;
    void listenForLaterStarts(
        std::function<void(const QByteArray& folder, const QByteArray& activationToken)> raise)
        override;

private:
    QLockFile lock_;
    QByteArray activationToken_;
    // After the lock: the socket goes before the lock is let go.
    InstanceChannel channel_;
};

// Mounted volumes with real file systems (no proc, sysfs, cgroup...).
class MountedVolumes : public Volumes {
public:
    std::vector<Volume> list() override;
};
