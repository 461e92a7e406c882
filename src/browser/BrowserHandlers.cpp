#include "window/Form1.h"

#include "files/FileSystem.h"
#include "names/FileName.h"
#include "window/Texts.h"

#include <sys/stat.h>

namespace {

// The shown folder is gone, or its path names another folder now: the nearest folder above it
// that still exists, as a file manager does, and the status line says what became of it.
void leaveGoneFolder(Form1& form) {
    const QString gone = form.Dir1->Path();
    QString up = gone;
    do {
        const qsizetype slash = up.lastIndexOf(u'/');
        up = slash <= 0 ? QStringLiteral("/") : up.left(slash);
    } while (!form.Dir1->setPath(up) && up != u"/");
    form.status->setText(Texts::StatusPrefix, FileNames::shown(gone), Texts::DoesNotExistTail);
}

} // namespace

void Form1::Drive1_Change() {
    if (Dir1->openDrive(Drive1->Drive()))
        return;
    const QString failedDrive = Drive1->Drive();
    // The root volume stands in for a volume without a readable medium.
    (void)Drive1->setDrive(QStringLiteral("/"));
    Label2->setText(Texts::NoMediaPrefix, failedDrive);
}

void Form1::Dir1_Change() {
    folderWatch_->watch(FileNames::toBytes(Dir1->Path()));
    // The drive list names the volume that holds the shown folder, without a Change of its own.
    Drive1->showVolume(Dir1->volumeRoot());
    File1->setPath(Dir1->Path());
    Label2->setText(FileNames::shown(Dir1->Path()));
    showFileCount(FileCounter::Both);
    File1->Refresh();
}

void Form1::Form1_DragDrop(const QByteArray& path) {
    if (batchesRunning_ > 0 || unloading_)
        return;
    struct stat st;
    if (::stat(path.constData(), &st) != 0)
        return;
    QByteArray folder = path;
    if (!S_ISDIR(st.st_mode)) {
        const qsizetype slash = folder.lastIndexOf('/');
        folder = slash <= 0 ? QByteArray("/") : folder.left(slash);
    }
    // Shown as if picked in the tree; a folder that cannot be opened leaves the window as it is.
    (void)Dir1->setPath(FileNames::fromBytes(folder));
}

void Form1::File1_Click() {
    OneRenameFrom->setText(File1->FileName());
    showFileCount(FileCounter::Single);
}

void Form1::File1_DblClick() {
    const QString name = File1->FileName();
    if (name.isEmpty())
        return;
    const std::shared_ptr<HeldFolder>& folder = listedFolder();
    if (!folder)
        return;
    // Where the listed folder is now: a file of another folder at its old path is never opened.
    const QByteArray fullName = FolderPrefix(folder->currentPath()) + FileNames::toBytes(name);
    // Lossless: a name that is not UTF-8 still reaches the shell as its own bytes.
    services_.shell.open(FileNames::fromBytes(fullName));
}

void Form1::File1_PatternChange() {
    showFileCount(FileCounter::Both);
    File1->Refresh();
}

void Form1::Form1_FolderChange() {
    // A batch reads the folder again when it ends.
    if (batchesRunning_ > 0 || unloading_)
        return;
    // The tree first: the files its reading meets serve the list's. The list's reading tells
    // whether the path still names the folder it listed; a tree rebuilt over another folder is
    // left before it is ever painted.
    if (!Dir1->Refresh()) {
        leaveGoneFolder(*this);
        return;
    }
    File1->Refresh();
    if (File1->folderGone()) {
        leaveGoneFolder(*this);
        return;
    }
    showFileCount(FileCounter::Both);
}

void Form1::File1_FolderGone() {
    // Left already, by the folder watch's change, or the folder came back meanwhile.
    if (!File1->folderGone() || File1->Path() != Dir1->Path() || unloading_)
        return;
    leaveGoneFolder(*this);
}
