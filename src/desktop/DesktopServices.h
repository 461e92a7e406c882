#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

class FileSystem;
class Trash;
class QMenu;
class QAction;
class QWidget;
class RepaintTicker;
class WindowActivation;
struct NotifyIconData;

// The desktop's settings store: text values found by application, section and key.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The stored text, or the empty text when nothing was ever written.
    virtual QString GetSetting(const QString& app, const QString& section, const QString& key) = 0;
    // Writes and flushes one value; false when the store could not keep it.
    virtual bool SaveSetting(const QString& app, const QString& section, const QString& key,
                             const QString& value) = 0;
};

// Hands a file, a web address or a mailto: address to the desktop's associated program.
// Returns at once; the outcome is not reported.
class Shell {
public:
    virtual ~Shell() = default;
    virtual void open(const QString& target) = 0;
};

// The modal Yes/No question box with the question icon.
class Confirmation {
public:
    // The answer that Enter gives.
    enum class Default { Yes, No };
    virtual ~Confirmation() = default;
    // True only when the user answered Yes.
    virtual bool ask(QWidget* parent, const QString& text, const QString& title,
                     Default defaultAnswer) = 0;
};

// The notification area. Presses on the icon are reported through the callback with the
// codes LeftButtonDown (left button) and RightButtonDown (right button). An area that draws the
// icon's menu itself (a panel that hosts StatusNotifierItems) reports no presses: it triggers
// the menu's item that the user chose, or its default item for the icon's primary action.
class NotificationArea {
public:
    // The window messages the icon sends its window for a press of each button.
    static constexpr int LeftButtonDown = 513;
    static constexpr int RightButtonDown = 516;

    virtual ~NotificationArea() = default;
    virtual bool available() = 0;
    // Adds the icon the record describes, with `menu` (its default item set) for an area that
    // draws the menu itself; no effect (false) while an icon is present.
    virtual bool add(const NotifyIconData& data, QWidget* window, QMenu* menu) = 0;
    // Removes the icon the record names; false when there is none.
    virtual bool remove(const NotifyIconData& data) = 0;
    // Shows `menu` as a popup at the pointer with `defaultItem` drawn bold, and returns when it
    // has closed (the chosen item has been triggered by then).
    virtual void popup(QMenu& menu, QAction* defaultItem) = 0;
};

// One instance of the program per user, and the way a later start reaches it.
class InstanceLock {
public:
    virtual ~InstanceLock() = default;
    // Whether another instance of the program already runs for this user; when none does, this
    // one holds the lock from now on.
    virtual bool anotherInstanceRunning() = 0;
    // Asks the instance that runs to bring its window to the front, showing `folder` (an
    // absolute path) when one is given, with this start's activation token from its launcher.
    // Returns at once; false when it could not be reached, or its channel is not this user's
    // alone.
    virtual bool raiseRunningInstance(const QByteArray& folder = {}) = 0;
    // Once this instance holds the lock: `raise` runs on the window's thread, between handlers,
    // each time a later start asks, with the folder it was given or nothing, and its launcher's
    // activation token or nothing.
    virtual void listenForLaterStarts(
        std::function<void(const QByteArray& folder, const QByteArray& activationToken)> raise) = 0;
};

// A mounted volume the user can browse.
struct Volume {
    QByteArray mountPoint;
    QString label;
    bool ready = true;
};

class Volumes {
public:
    virtual ~Volumes() = default;
    virtual std::vector<Volume> list() = 0;
};

// Everything of the desktop that the window uses, handed in when it is built.
struct Services {
    FileSystem& fileSystem;
    SettingsStore& settings;
    Shell& shell;
    Confirmation& confirmation;
    NotificationArea& notificationArea;
    InstanceLock& instanceLock;
    Volumes& volumes;
    Trash& trash;
    // When a long operation repaints the window; none: every 50 ms, ticked from a thread of
    // the operation's own.
    RepaintTicker* repaintTicker = nullptr;
    // How the window comes to the front for a later start; none: as any window asks for it.
    WindowActivation* activation = nullptr;
};
