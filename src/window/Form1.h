#pragma once

#include "desktop/DesktopServices.h"
#include "desktop/NotifyIconData.h"
#include "files/FolderWatch.h"
#include "widgets/ClassicControls.h"
#include "widgets/DirTree.h"
#include "widgets/DriveList.h"
#include "widgets/FileList.h"
#include "window/ViewValue.h"

#include <QCheckBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class InputGate;
class UndoService;

// Tavelo's one window. It holds every control and the view state; the handlers of each
// subsystem are defined in that subsystem's folder.
class Form1 : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* Caption = "Tavelo 3.05b";
    static constexpr const char* SettingsApp = "Tavelo 3.0";

    // The window on the desktop's `services`, its lists showing `startFolder` (an absolute path,
    // as the exact bytes of the folder's name).
    Form1(const Services& services, const QByteArray& startFolder, QWidget* parent = nullptr);
    ~Form1() override;

    const Services& services() const { return services_; }

    // The start folder was asked for (the command line's FOLDER): the remembered folder does not
    // replace it, and a later start that finds another instance hands it over.
    void keepStartFolder() { startFolderGiven_ = true; }

    // Load: false when another instance already runs (the window must then not be shown); that
    // instance has been asked to come to the front, showing the start folder when it was given.
    [[nodiscard]] bool Form1_Load();

    // Held while a batch, an undo or a Single-page rename or delete runs. The input a person
    // makes meanwhile is dropped; a request to end the program, a later start's folder and
    // whatever would change the lists, the folder or the settings wait until the work has ended.
    class BatchInProgress {
    public:
        explicit BatchInProgress(Form1& form);
        ~BatchInProgress();
        BatchInProgress(const BatchInProgress&) = delete;
        BatchInProgress& operator=(const BatchInProgress&) = delete;

    private:
        Form1& form_;
    };
    // Whether such work runs now.
    bool batchRunning() const { return batchesRunning_ > 0; }

    // Asks `question` in the confirmation box; true only on Yes. While it is open a later
    // start's folder waits, as it waits for a batch: what was asked about stays what is shown.
    bool confirm(const QString& question, Confirmation::Default defaultAnswer);

    // The tab strip's tabs, in the order they are shown.
    enum Tab : int { MassiveTab = 0, SingleTab = 1, SettingTab = 2, AboutTab = 3 };

    // The folder File1 read, held open since: every rename, delete and open works there,
    // whatever has become of its path, so that the files acted on are the files listed. Null
    // when the folder could not be read.
    const std::shared_ptr<HeldFolder>& listedFolder() const { return File1->folder(); }
    // The two counters of File1's files: the Massive page's (Label3) and the Single page's
    // (Label23).
    enum class FileCounter : int { Massive, Single, Both };
    // File1's count shown in the counter `which`, or in both.
    void showFileCount(FileCounter which);
    // What watches the shown folder for other programs' changes.
    const FolderWatch& folderWatch() const { return *folderWatch_; }

    // The controls placed directly in the window.
    QLabel* Label1;
    ElidingLabel* Label2;
    DriveList* Drive1;
    DirTree* Dir1;
    FileList* File1;
    FileList* File2;
    QPushButton* Command16;
    QPushButton* Command3;
    QTabWidget* TabStrip1;
    FloatProgressBar* ProgressBar;
    StatusLine* status;
    Frame* Frame2;
    Frame* Frame1;
    Frame* Frame4;
    Frame* Frame5;
    Frame* Frame3;

    // "Details" (Frame2).
    QLabel* Label9;
    ElidingLabel* Label5;
    QLabel* Label10;
    QLabel* Label3;

    // Extension mode (Frame1).
    QLabel* Label33;
    QLabel* Label6;
    TextBox* Text1;
    QLabel* Label8;
    TextBox* Text2;
    QPushButton* Command7;
    QPushButton* Command1;
    LinkLabel* Label40;
    Frame* Frame7;

    // Keyword mode (Frame7).
    QLabel* Label31;
    QLabel* Label38;
    TextBox* Text5;
    QLabel* Label39;
    TextBox* Text6;
    QPushButton* Command8;
    LinkLabel* Label41;

    // The Single page (Frame4).
    QLabel* Label22;
    QLabel* Label23;
    QLabel* Label21;
    TextBox* onefile_ext_text;
    QLabel* Label35;
    QLabel* Label19;
    TextBox* OneRenameFrom;
    QLabel* Label20;
    TextBox* OneRenameTo;
    QPushButton* Command6;
    QPushButton* singlefileok;

    // The Setting page (Frame5).
    QLabel* Label24;
    QCheckBox* Check1;
    QLabel* Label25;
    QCheckBox* Check2;
    QLabel* Label27;
    QCheckBox* Check3;
    QPushButton* reset_setting;
    QPushButton* settingok;
    QLabel* Label26;

    // The About page (Frame3).
    QLabel* Label11;
    QLabel* Label18;
    QLabel* Label12;
    QLabel* Label13;
    QLabel* Label14;
    LinkLabel* Label17;
    QLabel* Label15;
    LinkLabel* Label16;

    // The notification area's popup menu.
    QMenu* ppMenu;
    QAction* ppShow;
    QAction* ppz;
    QAction* ppEnd;

    // The status line's menu: what Ctrl+Z and redo would do now, worded when it opens.
    QMenu* statusMenu;
    QAction* statusUndo;
    QAction* statusRedo;

    // View state: the last file page shown (1 Massive, 2 Single) and the Massive page's mode
    // (1 extension mode, 0 keyword mode).
    ViewValue CurrentSelection;
    ViewValue CurrentSubSelection;

    // The notification-area record as last filled (all zero until the icon is first added).
    NotifyIconData TrayIconData;

    // The history of renames and deletes, for Ctrl+Z and redo.
    UndoService& undoService() { return *undo_; }

    // Handlers, named after the control and the notification.
    void Form1_Activate();
    void Form1_Unload();
    void Form1_MouseMove(int button, int shift, double x, double y);
    void Command3_Click();
    void Command16_Click();
    void TabStrip1_Click();

    void Drive1_Change();
    void Dir1_Change();
    // Other programs changed the shown folder (or removed it, or a folder above it): the lists
    // and counts follow, the selection, the scroll positions and the typed texts stay.
    void Form1_FolderChange();
    // File1 found its path naming another folder than the one it listed, or none: the window
    // leaves it as it leaves a removed folder.
    void File1_FolderGone();
    void File1_Click();
    void File1_DblClick();
    void File1_PatternChange();

    void Text1_Change();
    void Command1_Click();
    void Command7_Click();
    void Text5_Change();
    void Command8_Click();
    void Label40_Click();
    void Label41_Click();
    void Label40_MouseMove();
    void Label41_MouseMove();
    void Frame1_MouseMove();
    void Frame7_MouseMove();

    void RenameExtensionBatch();
    void RenameKeywordBatch();
    // Deletes the files `asked`, those the question named, in their folder.
    void DeleteExtensionBatch(const ListedFiles& asked);

    void onefile_ext_text_Change();
    void OneRenameFrom_Change();
    void OneRenameTo_Change();
    void singlefileok_Click();
    void Command6_Click();

    // The keys of undo and of redo outside the text boxes, the first of redo's the one shown.
    static QKeySequence undoKey();
    static QList<QKeySequence> redoKeys();
    // The status line's tip after work that changed a file: the keys that take it back, or,
    // with `undone` (after an undo), those that do it again; after `cause`, why a file failed,
    // when one did.
    void showHistoryTip(bool undone, const QString& cause = {});

    // Ctrl+Z outside the text boxes: takes back the newest rename or delete not yet taken back.
    void Form1_Undo();
    // Ctrl+Shift+Z or Ctrl+Y outside the text boxes: does again what Ctrl+Z took back last.
    void Form1_Redo();
    // The status line's menu asked for (right button, Menu key), to open at `globalPosition`:
    // Undo and Redo, each saying what it would do.
    void status_ContextMenu(const QPoint& globalPosition);

    void settingok_Click();
    void reset_setting_Click();

    void Label16_Click();
    void Label17_Click();
    void Label16_MouseMove();
    void Label17_MouseMove();
    void Frame3_MouseMove();

    void ppShow_Click();
    void ppEnd_Click();
    // An item of the tray menu was chosen where no popup of the window waits for the choice: a
    // panel that draws the icon's menu itself, or its primary action on the icon.
    void ppMenu_Click();

    // The window's state as the program last set it, minimized or normal. A window hidden into
    // the notification area stays minimized here until the program shows it: once a window is
    // withdrawn, the window manager no longer manages it and reports it normal, which Qt then
    // takes for the window's state.
    bool windowMinimized() const { return hiddenMinimized_ || isMinimized(); }

    // The exit save of the last-used values.
    void SaveLastUsedValues();

    // The system asks the program to end (SIGTERM, SIGHUP, SIGINT): the window closes as by
    // Quit, once no batch runs and no menu or question box is open (a question open then is
    // answered No).
    void Form1_EndRequested();
    // The desktop's session is ending (logout): the exit save, the window stays as it is.
    void Form1_CommitData();
    void saveForSession();
    // A later start of the program: the window comes back from the notification area or from
    // being minimized, and to the front (with the later start's activation token from its
    // launcher, when it had one); it shows `folder` (an absolute path) when one was given.
    void Form1_SecondStart(const QByteArray& folder = {}, const QByteArray& activationToken = {});

    // A folder dropped on the window (a file stands for the folder that holds it, given as the
    // exact bytes of an absolute path): shown as a folder given on the command line is. Nothing
    // happens during a batch, or for a path that is not there.
    void Form1_DragDrop(const QByteArray& path);

    // The maker's details shown on the About page.
    static const QString MakerName;
    static const QString CopyrightLine;
    static const QString SupportAddress;
    static const QString WebAddress;

    // Link colours: system colour 21 (dark shadow) at rest, pure blue under the pointer; on a
    // dark palette, where those cannot be read, the window's text colour and a light blue.
    static QColor linkRestColor();
    static QColor linkHoverColor();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The text boxes take drops of text themselves: a dragged file or folder goes to the window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    // The colours the window sets itself, from the application's palette: the link labels at
    // rest, the cover of the keyword mode's frame, the From box.
    void followPalette();
    // The Massive page after its filter changed: File1's count in Label3, the progress bar at
    // 0, and "Ready" on the status line when there are files and the filter does not name every
    // file.
    void showMassiveFilterCount(bool filterNamesEveryFile);
    // What Rename on the Massive page would do to the file `name`, while the page is ready for
    // it: the rule of its mode, and whether the new name is one a file can get.
    FileList::Preview massiveRenamePreview(const QString& name) const;
    // File1 lists the files of Text1's extension, as the extension rule finds them.
    void filterByExtension();
    // The Massive page's guards before a batch, after the progress bar is set to 0: no file
    // counted in Label3, or a filter that names every file, refuses it with its status text.
    bool massiveBatchMayRun(bool filterNamesEveryFile, const QString& refusal);
    // After a batch: File1 read from the disk again and its count in Label3.
    void recountAfterBatch();
    void connectHandlers();
    // `handler` as a slot that does nothing while a batch runs: a second Rename must not run
    // the batch again, whatever asked for it (an accessibility client, say).
    std::function<void()> unlessBatch(void (Form1::*handler)());
    // `handler` as a slot that, while a batch runs, runs once after the batch has ended: the
    // batch works through the list that File1 held at its start.
    std::function<void()> afterBatch(void (Form1::*handler)());
    // What waited for the end of the batches: the end of the program, or else the handlers and
    // the later start's folder, in the order they were first asked for.
    void batchesEnded();
    void restoreOnce();
    void endWhenIdle();
    // The window in its normal state, shown, in front and active: back from the notification
    // area, from being minimized, or for a later start.
    void showNormalWindow();
    // What the tray menu's marks ask for, once the menu has closed: the end of the program, the
    // window back, or nothing; then the icon goes when the window is in its normal state.
    void applyTrayChoice();

    Services services_;
    // Watches the folder the tree shows; a child of the window.
    FolderWatch* folderWatch_ = nullptr;
    bool restored_ = false;
    bool startFolderGiven_ = false;
    bool unloading_ = false;
    bool endRequested_ = false;
    // Hidden into the notification area and not shown since.
    bool hiddenMinimized_ = false;
    // The tray popup is open: its choice is carried out when it returns.
    bool inTrayPopup_ = false;
    int batchesRunning_ = 0;
    int questionsOpen_ = 0;
    InputGate* inputGate_ = nullptr;
    std::unique_ptr<UndoService> undo_;
    std::vector<void (Form1::*)()> deferred_;
    std::optional<QByteArray> deferredStart_;
    QByteArray deferredStartToken_;
    // The path the drag over the window offers, taken when it came.
    std::optional<QByteArray> draggedPath_;
};
