#include "window/Form1.h"

#include "batch/BatchRunner.h"
#include "batch/Operations.h"
#include "batch/UndoService.h"
#include "files/FileSystem.h"
#include "names/FileName.h"
#include "window/BatchWords.h"
#include "window/Texts.h"

#include <cerrno>

namespace {

// The probe found the file the From text names exactly, not another one through a wildcard
// or in other letter case.
bool probeHolds(const FileList& probe, const QString& name) {
    for (qsizetype i = 0; i < probe.ListCount(); ++i)
        if (probe.List(i) == name)
            return true;
    return false;
}

// "Status: ERROR - " + the name of the file acted on.
void showFailedOn(Form1& form, const QString& from) {
    form.status->setText(Texts::ErrorPrefix, FileNames::shown(from));
}

// The operation on `from` failed with `error`: the status line names the file, and the log and
// the status line's tip tell why.
void showFailure(Form1& form, BatchAction action, const QString& from, const QString& to,
                 int error) {
    const QByteArray name = FileNames::toBytes(from);
    const QByteArray newName = FileNames::toBytes(to);
    logFailure(action, name, newName, error);
    showFailedOn(form, from);
    form.status->setToolTip(failureText(action, name, newName, error));
}

// The folder that holds the source file `from`, checked before anything is done to it: a plain
// name of the current folder (only those are ever turned into paths), listed under exactly that
// name in the folder File1 read. The probe File2 reads that folder, held open since, so the file
// checked is the file acted on; it looks for the name as it stands, which may hold '*', '?' or
// ';' like any name the list shows. Otherwise the status line says why, and there is no folder.
std::shared_ptr<HeldFolder> folderHoldingSource(Form1& form, const QString& from) {
    if (!FileNames::isPlainName(from)) {
        showFailedOn(form, from);
        return nullptr;
    }
    form.File2->readFolderOf(*form.File1, from);
    if (form.File2->ListCount() == 0) {
        form.status->setText(Texts::StatusPrefix, FileNames::shown(from), Texts::DoesNotExistTail);
        return nullptr;
    }
    if (!probeHolds(*form.File2, from)) {
        showFailedOn(form, from);
        return nullptr;
    }
    return form.listedFolder();
}

// A rename or delete done: its text, and the keys that take it back in its tip; the names
// cleared, the list and its count read again.
void showSingleDone(Form1& form, const QString& text) {
    form.status->setText(text);
    form.showHistoryTip(false);
    form.OneRenameFrom->setText(QString());
    form.OneRenameTo->setText(QString());
    form.File1->Refresh();
    form.showFileCount(Form1::FileCounter::Single);
    form.ProgressBar->setValue(100);
}

} // namespace

void Form1::onefile_ext_text_Change() {
    File1->setPattern(Texts::extensionFilter(onefile_ext_text->text()));
}

void Form1::OneRenameFrom_Change() {
    OneRenameTo->setText(OneRenameFrom->text());
    ProgressBar->setValue(0);
}

void Form1::OneRenameTo_Change() {
    if (OneRenameFrom->text().isEmpty())
        OneRenameTo->setText(QString());
    if (OneRenameTo->text() != OneRenameFrom->text())
        status->setText(Texts::Ready);
}

void Form1::singlefileok_Click() {
    const QString from = OneRenameFrom->text();
    const QString to = OneRenameTo->text();
    if (from.isEmpty()) {
        status->setText(Texts::NoSourceFile);
        return;
    }
    if (to.isEmpty()) {
        status->setText(Texts::NoRenameTarget);
        return;
    }
    if (to == from) {
        status->setText(Texts::SameFromAndTo);
        return;
    }
    const std::shared_ptr<HeldFolder> folder = folderHoldingSource(*this, from);
    if (!folder)
        return;
    // Only a plain name of this folder, and none that gains what breaks lines or makes it read
    // as another.
    if (!FileNames::isPlainName(to) || FileNames::gainsControlCharacter(from, to)) {
        showFailure(*this, BatchAction::Rename, from, to, EINVAL);
        return;
    }
    OperationDone done;
    {
        const BatchInProgress running(*this);
        done = renameOne(folder, FileNames::toBytes(from), FileNames::toBytes(to));
    }
    if (done.error != 0) {
        showFailure(*this, BatchAction::Rename, from, to, done.error);
        return;
    }
    // This rename is the last operation now: what it did, and only that, can be taken back.
    undoService().record(std::move(done));
    showSingleDone(*this, Texts::RenameCompleted);
}

void Form1::Command6_Click() {
    const QString from = OneRenameFrom->text();
    if (from.isEmpty()) {
        status->setText(Texts::NoSourceFile);
        return;
    }
    const std::shared_ptr<HeldFolder> folder = folderHoldingSource(*this, from);
    if (!folder)
        return;
    const QString folderPath = File1->Path();
    if (!confirm(Texts::DeleteFileQuestion, Confirmation::Default::Yes))
        return;
    // The file asked about is in the folder held when it was asked, wherever that is now.
    if (folder->removed()) {
        status->setText(Texts::StatusPrefix, FileNames::shown(folderPath), Texts::DoesNotExistTail);
        return;
    }
    // Into the Trash, never deleted for good: a file that cannot go there stays.
    OperationDone done;
    {
        const BatchInProgress running(*this);
        done = deleteOne(folder, services_.trash, FileNames::toBytes(from));
    }
    if (done.error != 0) {
        showFailure(*this, BatchAction::MoveToTrash, from, QString(), done.error);
        return;
    }
    // This delete is the last operation now: what it did, and only that, can be taken back.
    undoService().record(std::move(done));
    showSingleDone(*this, Texts::DeleteCompleted);
}
