#include "window/Form1.h"

#include "batch/TaskThread.h"
#include "desktop/WindowActivation.h"
#include "names/FileName.h"
#include "tray/SisTray.h"
#include "window/Conversions.h"
#include "window/Texts.h"

#include <QApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

bool Form1::Form1_Load() {
    if (services_.instanceLock.anotherInstanceRunning()) {
        // The user asked for Tavelo again: the one that runs comes to the front instead.
        (void)services_.instanceLock.raiseRunningInstance(startFolderGiven_ ? File1->pathBytes()
                                                                            : QByteArray());
        return false;
    }
    services_.instanceLock.listenForLaterStarts(
        [window = QPointer<Form1>(this)](const QByteArray& folder, const QByteArray& token) {
            if (window)
                window->Form1_SecondStart(folder, token);
        });
    filterByExtension();
    // Every operation works in the folder the list read, and the window shows the tree's
    // folder: the list must never hold the files of a folder that the tree could not open.
    if (!Dir1->setPath(File1->Path()))
        File1->setPath(Dir1->Path());
    showFileCount(FileCounter::Massive);
    Label2->setText(FileNames::shown(Dir1->Path()));
    Label5->setText(Texts::extensionFilter(Text1->text()));
    status->setText(Conversions::shownCount(Label3->text()) > 0 ? Texts::Ready : Texts::NotReady);
    File1->setVisible(true);
    return true;
}

void Form1::Command3_Click() {
    close();
}

void Form1::Form1_Unload() {
    SisTray::RemoveTrayIcon(*this);
    SaveLastUsedValues();
}

void Form1::Form1_EndRequested() {
    endRequested_ = true;
    endWhenIdle();
}

void Form1::endWhenIdle() {
    if (!endRequested_ || unloading_ || batchesRunning_ > 0)
        return;
    // A menu or a question box runs an event loop of its own inside a handler. It is dismissed
    // (a question is answered No), and the window closes once that handler has returned.
    QWidget* nested = QApplication::activePopupWidget();
    if (!nested)
        nested = QApplication::activeModalWidget();
    if (nested || QThread::currentThread()->loopLevel() > 1) {
        if (nested)
            nested->close();
        QTimer::singleShot(50, this, &Form1::endWhenIdle);
        return;
    }
    close();
}

void Form1::Form1_CommitData() {
    // A logout during a batch: the values are saved once its files are done, as the batch's
    // end runs what waited for it. Waiting here in an event loop of its own would hold the
    // batch's own calls to this thread behind the session manager's event.
    if (batchesRunning_ > 0) {
        afterBatch (&Form1::saveForSession)();
        return;
    }
    saveForSession();
}

void Form1::saveForSession() {
    // The session may end without closing the window: the values are saved now. Should the
    // logout be cancelled, the program goes on, and saves again when it ends.
    SaveLastUsedValues();
}

void Form1::Form1_SecondStart(const QByteArray& folder, const QByteArray& activationToken) {
    if (unloading_)
        return;
    // The later start waits for its answer until the batch has ended, or the question has been
    // answered, as the tree must not change its folder under them; a folder asked for
    // meanwhile replaces one asked for before.
    if (batchesRunning_ > 0 || questionsOpen_ > 0) {
        if (!deferredStart_ || !folder.isEmpty())
            deferredStart_ = folder;
        deferredStartToken_ = activationToken;
        return;
    }
    // Shown as if picked in the tree; a folder that cannot be opened leaves the window as it is.
    if (!folder.isEmpty())
        (void)Dir1->setPath(FileNames::fromBytes(folder));
    // The launcher's token lets the window take the focus from the program that has it.
    if (services_.activation)
        services_.activation->activate(*this, activationToken, [this] { showNormalWindow(); });
    else
        showNormalWindow();
    SisTray::RemoveTrayIcon(*this);
}
