#pragma once

#include "desktop/DesktopServices.h"
#include "desktop/LinuxDesktop.h"
#include "desktop/NotifyIconData.h"
#include "desktop/WindowActivation.h"
#include "files/FileSystem.h"
#include "files/Trash.h"
#include "support/Printers.h"
#include "widgets/FileList.h"
#include "window/Form1.h"
#include "window/RepaintTicker.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <unistd.h>
#include <vector>

namespace test {

// A folder's entries by name, each with what it holds: a file its content, a folder "<folder>",
// a link "<link>" and its target, anything else "<special>" (a pipe is never opened).
using Snapshot = std::map<QByteArray, QByteArray>;

// The snapshot of the folder at `path`; with `wholeTree`, the entries of every subfolder follow
// under "sub/name" (links are not followed), so that nothing inside a subfolder escapes a
// comparison.
Snapshot snapshotOf(const QByteArray& path, bool wholeTree);

// The messages logged in one category while it lives, from any thread; the messages of other
// categories go on as before.
class CapturedLog {
public:
    explicit CapturedLog(const QString& category);
    ~CapturedLog();
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;
    std::vector<QString> messages() const;
};

// A long file name, longer than the status line is wide.
inline const QByteArray LongName =
    "Holiday in Lisbon with the whole family, exported from the phone gallery, final.jpg";

// Whether `label` paints its text shortened in the middle: beginning with `begin`, ending with
// `end`, "…" between them, within the label's width; its text and accessible text whole.
testing::AssertionResult showsBothEnds(const ElidingLabel& label, const QString& begin,
                                       const QString& end);

// A temporary folder with named files, and a way to compare the whole folder before and after.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    QString path() const { return dir_.path(); }
    QByteArray pathBytes() const;
    // Creates a file (raw byte name allowed) with the given content; returns its full path.
    QByteArray file(const QByteArray& name, const QByteArray& content = {});
    void folder(const QByteArray& name);
    bool exists(const QByteArray& name) const;
    QByteArray content(const QByteArray& name) const;
    // Every entry of the folder (hidden ones too), sorted by bytes.
    std::vector<QByteArray> names() const;
    // The folder's own entries (see Snapshot).
    Snapshot snapshot() const { return snapshotOf(pathBytes(), false); }
    // The folder's entries and those of its subfolders, all the way down.
    Snapshot tree() const { return snapshotOf(pathBytes(), true); }

private:
    QTemporaryDir dir_;
};

// Every entry of the folder at `path` (hidden ones too), sorted by bytes; none when it cannot
// be read.
std::vector<QByteArray> entriesOf(const QByteArray& path);

// Gives the entry at `path` the modification and access time of an hour ago; false when the
// system refuses.
bool setWrittenAnHourAgo(const QByteArray& path);

// `folder` held open by the real file system, as a file list holds the folder it read.
std::shared_ptr<HeldFolder> hold(const TempFolder& folder);
// The folder at `path` held so.
std::shared_ptr<HeldFolder> hold(const QByteArray& path);

// The names `list` shows, in its order.
std::vector<QString> listOf(const FileList& list);

// The row of `name` in `list`; -1 when the list does not show it.
int rowOf(const FileList& list, const QString& name);

// The tabs of the window's strip, in their order.
enum Tab { MassiveTab, SingleTab, SettingTab, AboutTab };

// The user's click on a tab of the strip. A tab that is already selected is left for another
// one first, so that the click really chooses it.
void chooseTab(Form1& form, int tab);

class RecordingShell : public Shell {
public:
    void open(const QString& target) override { opened.push_back(target); }
    std::vector<QString> opened;
};

class ScriptedConfirmation : public Confirmation {
public:
    bool ask(QWidget*, const QString& text, const QString& title, Default defaultAnswer) override {
        questions.push_back(text);
        titles.push_back(title);
        defaults.push_back(defaultAnswer);
        return answer;
    }
    bool answer = true;
    std::vector<QString> questions;
    std::vector<QString> titles;
    std::vector<Default> defaults;
};

// The notification area: records every request and answers the popup with a chosen item.
class RecordingNotificationArea : public NotificationArea {
public:
    enum class Choice { Show, Quit, Dismiss };
    struct Call {
        enum Kind { Add, Remove, Popup } kind;
        NotifyIconData record;
        bool accepted;
    };

    bool available() override { return isAvailable; }
    bool add(const NotifyIconData& data, QWidget*, QMenu*) override;
    bool remove(const NotifyIconData& data) override;
    void popup(QMenu& menu, QAction* defaultItem) override;

    bool isAvailable = true;
    bool present = false;
    Choice choice = Choice::Dismiss;
    std::vector<Call> calls;
    QAction* lastDefaultItem = nullptr;
    // Runs inside popup(), before the choice is made (to look at the window in that moment).
    std::function<void()> duringPopup;
};

// Records each request to bring the window to the front, with its token and whether the window
// was shown inside it (where the window system must see the token).
class RecordingActivation : public WindowActivation {
public:
    void activate(QWidget& window, const QByteArray& token,
                  const std::function<void()>& show) override {
        tokens.push_back(token);
        const bool before = window.isVisible();
        show();
        shownInside.push_back(!before && window.isVisible());
    }
    std::vector<QByteArray> tokens;
    std::vector<bool> shownInside;
};

class FixedVolumes : public Volumes {
public:
    FixedVolumes()
        : volumes{{"/", QString(), true}} {}
    std::vector<Volume> list() override { return volumes; }
    std::vector<Volume> volumes;
};

// The instance lock with a fixed answer; records the requests to the instance that runs, and
// keeps the window's answer to later starts for the test to call.
class FixedInstanceLock : public InstanceLock {
public:
    bool anotherInstanceRunning() override { return running; }
    bool raiseRunningInstance(const QByteArray& folder = {}) override {
        ++raiseRequests;
        raisedWith = folder;
        return running;
    }
    void
    listenForLaterStarts(std::function<void(const QByteArray&, const QByteArray&)> raise) override {
        laterStart = std::move(raise);
    }
    bool running = false;
    int raiseRequests = 0;
    // The folder of the last request to the instance that runs.
    QByteArray raisedWith;
    std::function<void(const QByteArray& folder, const QByteArray& token)> laterStart;
};

// The real settings store; notes for each write how many notification-area requests came
// before it.
class WatchingStore : public SettingsStore {
public:
    WatchingStore(SettingsStore& real, const RecordingNotificationArea& area)
        : real_(real)
        , area_(area) {}
    QString GetSetting(const QString& app, const QString& section, const QString& key) override {
        return real_.GetSetting(app, section, key);
    }
    bool SaveSetting(const QString& app, const QString& section, const QString& key,
                     const QString& value) override {
        callsAtWrite.push_back(area_.calls.size());
        return real_.SaveSetting(app, section, key, value);
    }
    std::vector<size_t> callsAtWrite;

private:
    SettingsStore& real_;
    const RecordingNotificationArea& area_;
};

// A settings store whose chosen writes fail (numbered from 1), over the real INI store.
class FailingSettingsStore : public SettingsStore {
public:
    explicit FailingSettingsStore(SettingsStore& real)
        : real_(real) {}
    QString GetSetting(const QString& app, const QString& section, const QString& key) override {
        return real_.GetSetting(app, section, key);
    }
    bool SaveSetting(const QString& app, const QString& section, const QString& key,
                     const QString& value) override;
    std::vector<int> failingWrites;
    int writes = 0;
    std::vector<QString> writtenKeys;

private:
    SettingsStore& real_;
};

// The real window with the real file system, settings store (in a temporary configuration
// folder) and Trash (a home trash in a temporary data folder), started in `startFolder`, with
// recording stand-ins for shell, message box and notification area.
class FormFixture {
public:
    // `startFolder` by its bytes, so that a folder name that is not UTF-8 can be given.
    explicit FormFixture(const QByteArray& startFolder);
    explicit FormFixture(const QString& startFolder);
    ~FormFixture();

    // Builds the window and runs Load; false when Load refused to start.
    bool load();
    // Load, then the first activation (the restore of the last-used values).
    void start();
    // The window closed and gone, as at the end of a run.
    void close();
    // The settings file on disk.
    QString settingsFile() const;
    QString stored(const QString& section, const QString& key);

    Form1& form() { return *form_; }
    Form1* operator->() { return form_.get(); }

    PosixFileSystem realFileSystem;
    FileSystem* fileSystem = &realFileSystem;
    IniSettingsStore realSettings{QStringLiteral("Tavelo")};
    SettingsStore* settings = &realSettings;
    RecordingShell shell;
    ScriptedConfirmation confirmation;
    Confirmation* confirmationService = &confirmation;
    RecordingNotificationArea notificationArea;
    FixedInstanceLock instanceLock;
    InstanceLock* instanceLockService = &instanceLock;
    FixedVolumes volumes;
    // The data folder ($XDG_DATA_HOME) of the home trash, and the trash itself.
    TempFolder dataHome;
    FreedesktopTrash realTrash{trashPath(), geteuid()};
    Trash* trash = &realTrash;
    // None: the program's own 50 ms repaint ticks.
    RepaintTicker* repaintTicker = nullptr;
    // Records the activation tokens of later starts.
    RecordingActivation activation;
    // The start folder was given on the command line.
    bool startFolderGiven = false;
    // The undo journal the window leaves stays for the next window (a restart); else it goes
    // with the fixture, so that no later test finds it.
    bool keepJournal = false;

    // The home trash's folder, and the files and records in it.
    QByteArray trashPath() const { return dataHome.pathBytes() + "/Trash"; }
    QByteArray trashFiles() const { return trashPath() + "/files/"; }
    QByteArray trashInfo() const { return trashPath() + "/info/"; }

private:
    QByteArray startFolder_;
    QTemporaryDir config_;
    std::unique_ptr<Form1> form_;
};

} // namespace test
