#include "window/Form1.h"

#include "batch/UndoService.h"
#include "names/FileName.h"
#include "window/Accessibility.h"
#include "window/InputGate.h"
#include "window/Texts.h"
#include "window/Twips.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QSessionManager>
#include <QShortcut>
#include <QTabBar>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <optional>
#include <utility>

const QString Form1::MakerName = QStringLiteral("The Tavelo Project");
const QString Form1::CopyrightLine = QStringLiteral("(c) 2026 The Tavelo Project");
const QString Form1::SupportAddress = QStringLiteral("support@example.org");
const QString Form1::WebAddress = QStringLiteral("https://example.org");

QColor Form1::linkRestColor() {
    const QPalette palette = QApplication::palette();
    // A dark desktop's dark shadow is as dark as the window behind the link: the window's text
    // colour takes its place there.
    return Legibility::readable(palette.color(QPalette::Shadow), palette.color(QPalette::Window),
                                palette.color(QPalette::WindowText));
}

QColor Form1::linkHoverColor() {
    const QPalette palette = QApplication::palette();
    const QColor window = palette.color(QPalette::Window);
    // Pure blue is hardly legible on a dark window: the palette's own link colour, else a light
    // blue, takes its place there.
    return Legibility::readable(
        QColor(0, 0, 255), window,
        Legibility::readable(palette.color(QPalette::Link), window, QColor(0x99, 0xc1, 0xf1), 4.5));
}

namespace {

// Keyboard use as in any Qt dialog, in a plain window: Enter presses the default button; the
// link labels take part in the Tab chain and answer Enter and Space; the controls that the
// keyword mode's frame covers leave the Tab chain while it covers them. The controls concerned
// are found among the window's widgets, so that a control added in createControls takes its
// part without being listed here.
class Keyboard : public QObject {
public:
    explicit Keyboard(Form1& form)
        : QObject(&form)
        , form_(form) {
        form.installEventFilter(this);
        form.Frame7->installEventFilter(this);
        for (LinkLabel* link : form.findChildren<LinkLabel*>()) {
            link->setFocusPolicy(Qt::TabFocus);
            link->installEventFilter(this);
        }
        // Reached by Tab, last, for its menu: a click leaves the focus where it was.
        form.status->setFocusPolicy(Qt::TabFocus);
        // Both read the controls' own focus policies: before any control is covered.
        setTabOrder();
        for (QWidget* w : focusableIn(*form.Frame1)) {
            if (!form.Frame7->isAncestorOf(w)) {
                covered_.push_back(w);
                policies_.push_back(w->focusPolicy());
            }
        }
        for (QWidget* w : form.Frame1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w != form.Frame7)
                hidden_.push_back(w);
        setCovered(!form.Frame7->isHidden());
        connect(qApp, &QApplication::focusChanged, this, &Keyboard::focusChanged);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (watched == &form_ && isEnter(key))
                return pressDefaultButton();
            if (auto* link = qobject_cast<LinkLabel*>(watched);
                link && (isEnter(key) || key->key() == Qt::Key_Space)) {
                Q_EMIT link->Click();
                focusFirstTextBox();
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            // A focused link is underlined: it has no frame of its own to show the focus.
            if (auto* link = qobject_cast<LinkLabel*>(watched)) {
                QFont font = link->font();
                font.setUnderline(event->type() == QEvent::FocusIn);
                link->setFont(font);
            }
            break;
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            if (watched == form_.Frame7)
                setCovered(event->type() == QEvent::ShowToParent);
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The controls inside `container` that take the focus, in the order createControls made
    // them: a frame's controls are made from top to bottom, left to right.
    static std::vector<QWidget*> focusableIn(const QWidget& container) {
        std::vector<QWidget*> out;
        for (QWidget* w : container.findChildren<QWidget*>())
            if (w->focusPolicy() != Qt::NoFocus)
                out.push_back(w);
        return out;
    }

    static bool isEnter(const QKeyEvent* key) {
        const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
        return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
               modifiers == Qt::NoModifier;
    }

    // Reached only when the focused control left Enter unused. Qt's rule for dialogs: the
    // default button answers when it is shown and enabled. A folder tree uses Enter to open
    // its entry and passes it on all the same; that must not also save the options.
    bool pressDefaultButton() {
        QPushButton* button = form_.settingok;
        if (!button->isVisible() || !button->isEnabled())
            return false;
        if (qobject_cast<QAbstractItemView*>(QApplication::focusWidget()))
            return false;
        button->click();
        return true;
    }

    // A page or mode change hides the control that had the focus, and Qt hands it on to the
    // next one shown, often Hide or Quit, where Enter would then hide or end the program. A mode
    // change hands it to the other mode's first text box, a page change to the tab strip, from
    // where Tab leads into the page now shown.
    void focusChanged(QWidget* old, QWidget* now) {
        if (!old || !now || old->isVisible() || !form_.isAncestorOf(old) ||
            !form_.isAncestorOf(now) || !form_.isVisible())
            return;
        if (form_.Frame7->isAncestorOf(old) && form_.Frame1->isVisible())
            form_.Text1->setFocus(Qt::OtherFocusReason);
        else
            form_.TabStrip1->tabBar()->setFocus(Qt::OtherFocusReason);
    }

    void focusFirstTextBox() {
        if (form_.Frame7->isVisible())
            form_.Text5->setFocus(Qt::TabFocusReason);
        else if (form_.Frame1->isVisible())
            form_.Text1->setFocus(Qt::TabFocusReason);
    }

    void setCovered(bool covered) {
        const bool focusWasCovered = std::find(covered_.begin(), covered_.end(),
                                               QApplication::focusWidget()) != covered_.end();
        for (std::size_t i = 0; i < covered_.size(); ++i)
            covered_[i]->setFocusPolicy(covered ? Qt::NoFocus : policies_[i]);
        // Keys typed into a covered text box would change its filter unseen.
        if (covered && focusWasCovered)
            form_.Text5->setFocus(Qt::OtherFocusReason);
        // Under the frame nobody sees them; a screen reader must not find them showing either.
        for (QWidget* w : hidden_)
            w->setVisible(!covered);
    }

    // The browser column, the tabs, the shown page from top to bottom, Hide and Quit, then the
    // status line below them all. Only the shown page's controls are reached: Qt's Tab skips
    // hidden ones.
    void setTabOrder() {
        Form1& f = form_;
        std::vector<QWidget*> chain = {f.Drive1, f.Dir1, f.File1, f.TabStrip1};
        // The pages in the order of their tabs.
        for (const Frame* page : {f.Frame1, f.Frame4, f.Frame5, f.Frame3}) {
            const std::vector<QWidget*> controls = focusableIn(*page);
            chain.insert(chain.end(), controls.begin(), controls.end());
        }
        chain.insert(chain.end(), {f.Command16, f.Command3, f.status});
        for (std::size_t i = 1; i < chain.size(); ++i)
            QWidget::setTabOrder(chain[i - 1], chain[i]);
    }

    Form1& form_;
    std::vector<QWidget*> covered_;
    std::vector<Qt::FocusPolicy> policies_;
    // Frame1's own controls, which the keyword mode's frame covers.
    std::vector<QWidget*> hidden_;
};

} // namespace

Form1::Form1(const Services& services, const QByteArray& startFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint)
    , services_(services)
    , undo_(std::make_unique<UndoService>(services.fileSystem, services.trash)) {
    Accessibility::install();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(Caption));
    QIcon icon;
    for (int size : {16, 32, 48})
        icon.addFile(QStringLiteral(":/icons/tavelo-%1.png").arg(size), QSize(size, size));
    setWindowIcon(icon);
    setFixedSize(Twips::toPixels(5940), Twips::toPixels(4590));
    setMouseTracking(true);
    createControls();

    // The file list lists the start folder, the tree and the drive list show it.
    const QString start = FileNames::fromBytes(startFolder);
    File1->setPath(start);
    (void)Dir1->setPath(start);
    Drive1->showVolume(Dir1->volumeRoot());

    folderWatch_ = new FolderWatch([this] { Form1_FolderChange(); }, this);
    folderWatch_->watch(FileNames::toBytes(Dir1->Path()));
    // Typing a pattern filters the names in memory while the watch vouches for them.
    File1->followChangesWith(*folderWatch_);
    connectHandlers();
    new Keyboard(*this);
}

Form1::~Form1() {
    // The keyboard helper reads the window's members from its event filter: it must be gone
    // before QWidget's destructor hides the window and sends the last events.
    const QObjectList helpers = children();
    for (QObject* child : helpers)
        delete dynamic_cast<Keyboard*>(child);
}

void Form1::connectHandlers() {
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(Command16, &QPushButton::clicked, this, &Form1::Command16_Click);
    connect(TabStrip1, &QTabWidget::currentChanged, this, afterBatch(&Form1::TabStrip1_Click));
    // A click on the tab that is already selected changes nothing for Qt, but it is still the
    // user choosing that page: its procedure runs again. A click on another tab arrives here
    // before the change and runs through currentChanged.
    connect(TabStrip1, &QTabWidget::tabBarClicked, this, [this](int index) {
        if (index >= 0 && index == TabStrip1->currentIndex())
            afterBatch (&Form1::TabStrip1_Click)();
    });

    connect(Drive1, &DriveList::Change, this, afterBatch(&Form1::Drive1_Change));
    connect(Dir1, &DirTree::Change, this, afterBatch(&Form1::Dir1_Change));
    connect(File1, &FileList::Click, this, afterBatch(&Form1::File1_Click));
    connect(File1, &FileList::DblClick, this, afterBatch(&Form1::File1_DblClick));
    connect(File1, &FileList::PatternChange, this, afterBatch(&Form1::File1_PatternChange));
    // Queued: the list is read inside other handlers, which must not find the tree moved under
    // them. The list is empty meanwhile.
    connect(File1, &FileList::FolderGone, this, afterBatch(&Form1::File1_FolderGone),
            Qt::QueuedConnection);

    // The Massive page's list shows what Rename would do; the To boxes change that too.
    File1->setPreview([this](const QString& name) { return massiveRenamePreview(name); },
                      &Texts::renamePreview);
    connect(Text2, &TextBox::Change, File1, &FileList::previewChanged);
    connect(Text6, &TextBox::Change, File1, &FileList::previewChanged);
    connect(Text1, &TextBox::Change, this, afterBatch(&Form1::Text1_Change));
    connect(Command1, &QPushButton::clicked, this, unlessBatch(&Form1::Command1_Click));
    connect(Command7, &QPushButton::clicked, this, unlessBatch(&Form1::Command7_Click));
    connect(Text5, &TextBox::Change, this, afterBatch(&Form1::Text5_Change));
    connect(Command8, &QPushButton::clicked, this, unlessBatch(&Form1::Command8_Click));
    connect(Label40, &LinkLabel::Click, this, afterBatch(&Form1::Label40_Click));
    connect(Label41, &LinkLabel::Click, this, afterBatch(&Form1::Label41_Click));
    connect(Label40, &LinkLabel::MouseMove, this, &Form1::Label40_MouseMove);
    connect(Label41, &LinkLabel::MouseMove, this, &Form1::Label41_MouseMove);
    connect(Frame1, &Frame::MouseMove, this, &Form1::Frame1_MouseMove);
    connect(Frame7, &Frame::MouseMove, this, &Form1::Frame7_MouseMove);

    connect(onefile_ext_text, &TextBox::Change, this, afterBatch(&Form1::onefile_ext_text_Change));
    connect(OneRenameFrom, &TextBox::Change, this, afterBatch(&Form1::OneRenameFrom_Change));
    connect(OneRenameTo, &TextBox::Change, this, afterBatch(&Form1::OneRenameTo_Change));
    connect(singlefileok, &QPushButton::clicked, this, unlessBatch(&Form1::singlefileok_Click));
    connect(Command6, &QPushButton::clicked, this, unlessBatch(&Form1::Command6_Click));

    connect(settingok, &QPushButton::clicked, this, unlessBatch(&Form1::settingok_Click));
    connect(reset_setting, &QPushButton::clicked, this, unlessBatch(&Form1::reset_setting_Click));

    connect(Label16, &LinkLabel::Click, this, &Form1::Label16_Click);
    connect(Label17, &LinkLabel::Click, this, &Form1::Label17_Click);
    connect(Label16, &LinkLabel::MouseMove, this, &Form1::Label16_MouseMove);
    connect(Label17, &LinkLabel::MouseMove, this, &Form1::Label17_MouseMove);
    connect(Frame3, &Frame::MouseMove, this, &Form1::Frame3_MouseMove);

    connect(ppShow, &QAction::triggered, this, &Form1::ppShow_Click);
    connect(ppEnd, &QAction::triggered, this, &Form1::ppEnd_Click);

    // Anywhere in the window but in a text box, which takes Ctrl+Z first to undo typing.
    auto* undo = new QShortcut(undoKey(), this);
    undo->setAutoRepeat(false);
    connect(undo, &QShortcut::activated, this, unlessBatch(&Form1::Form1_Undo));
    // Redo likewise, by either key desktops use for it. A text box takes the one its platform's
    // keys name redo; the other reaches the shortcut, which hands it to the box.
    auto* redo = new QShortcut(this);
    redo->setKeys(redoKeys());
    redo->setAutoRepeat(false);
    connect(redo, &QShortcut::activated, this, [this, redoHere = unlessBatch(&Form1::Form1_Redo)] {
        if (auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            box && isAncestorOf(box))
            box->redo();
        else
            redoHere();
    });
    connect(status, &StatusLine::ContextMenu, this, [this](const QPoint& at) {
        if (!batchRunning())
            status_ContextMenu(at);
    });
    connect(statusUndo, &QAction::triggered, this, unlessBatch(&Form1::Form1_Undo));
    connect(statusRedo, &QAction::triggered, this, unlessBatch(&Form1::Form1_Redo));

    // A folder, or a file for its folder, dropped anywhere on the window is shown.
    setAcceptDrops(true);
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->installEventFilter(this);

    inputGate_ = new InputGate(this);
    for (QAbstractButton* button : {Command1, Command7, Command8, singlefileok, Command6})
        inputGate_->guard(button);
#ifndef QT_NO_SESSIONMANAGER
    connect(qApp, &QGuiApplication::commitDataRequest, this, &Form1::Form1_CommitData);
#endif
}

bool Form1::confirm(const QString& question, Confirmation::Default defaultAnswer) {
    ++questionsOpen_;
    const bool yes =
        services_.confirmation.ask(this, question, Texts::ConfirmationTitle, defaultAnswer);
    // Queued: what follows the answer (a batch) begins first, and the later start waits for it.
    if (--questionsOpen_ == 0 && deferredStart_)
        QTimer::singleShot(0, this, &Form1::batchesEnded);
    return yes;
}

void Form1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Without a window manager a shown window is never activated: restore once it is on screen.
    if (!restored_)
        QTimer::singleShot(0, this, &Form1::restoreOnce);
}

void Form1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The desktop turned dark or light: the colours the window sets itself follow, once the
    // controls have taken the new palette (the cover's colour is read off the tab strip).
    if (event->type() == QEvent::PaletteChange)
        QTimer::singleShot(0, this, &Form1::followPalette);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        restoreOnce();
}

void Form1::restoreOnce() {
    if (restored_ || unloading_)
        return;
    restored_ = true;
    Form1_Activate();
}

void Form1::closeEvent(QCloseEvent* event) {
    // The window closes once the batch has ended, as a request to end the program does.
    if (batchesRunning_ > 0) {
        endRequested_ = true;
        event->ignore();
        return;
    }
    if (!unloading_) {
        unloading_ = true;
        Form1_Unload();
    }
    event->accept();
    // The window may already be hidden (closed from the notification area): end explicitly.
    QCoreApplication::exit(0);
}

namespace {

// The local path a drag carries first, as the exact bytes of its name: a URL spells a name that
// is not UTF-8 in percent-encoded bytes, which a QString would lose.
std::optional<QByteArray> draggedPath(const QMimeData* data) {
    if (!data || !data->hasUrls())
        return std::nullopt;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        while (path.size() > 1 && path.endsWith('/'))
            path.chop(1);
        if (path.startsWith('/') && !path.contains('\0'))
            return path;
    }
    return std::nullopt;
}

} // namespace

void Form1::dragEnterEvent(QDragEnterEvent* event) {
    draggedPath_ = batchRunning() ? std::nullopt : draggedPath(event->mimeData());
    if (draggedPath_)
        event->acceptProposedAction();
}

void Form1::dragMoveEvent(QDragMoveEvent* event) {
    if (!batchRunning() && draggedPath_)
        event->acceptProposedAction();
    else
        event->ignore();
}

void Form1::dragLeaveEvent(QDragLeaveEvent*) {
    draggedPath_.reset();
}

void Form1::dropEvent(QDropEvent* event) {
    // The path the drag offered when it came: over X11 the drop's own data may no longer be had
    // from the program that drags (its answer comes too late for the drop's time stamp).
    const std::optional<QByteArray> path = std::exchange(draggedPath_, std::nullopt);
    if (!path)
        return;
    event->acceptProposedAction();
    Form1_DragDrop(*path);
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
        dragEnterEvent(static_cast<QDragEnterEvent*>(event));
        return event->isAccepted();
    case QEvent::DragMove:
        dragMoveEvent(static_cast<QDragMoveEvent*>(event));
        return event->isAccepted();
    case QEvent::DragLeave:
        dragLeaveEvent(static_cast<QDragLeaveEvent*>(event));
        return false;
    case QEvent::Drop:
        if (!draggedPath_)
            return false;
        dropEvent(static_cast<QDropEvent*>(event));
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void Form1::mouseMoveEvent(QMouseEvent* event) {
    Form1_MouseMove(int(event->buttons()), int(event->modifiers() >> 25),
                    Twips::fromPixels(event->position().x()),
                    Twips::fromPixels(event->position().y()));
}
