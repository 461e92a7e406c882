#include "window/Form1.h"

#include "platform/FileName.h"
#include "platform/FileSystem.h"
#include "platform/Trash.h"

namespace {

// The probe found the file the From text names exactly, not another one through a wildcard
// or in other letter case.
bool probeHolds(const FileList& probe, const QString& name) {
    for (qsizetype i = 0; i < probe.ListCount(); ++i)
        if (probe.List(i) == name)
            return true;
    return false;
}

} // namespace

void Form1::onefile_ext_text_Change() {
    File1->setPattern(QStringLiteral("*.") + onefile_ext_text->text());
}

void Form1::OneRenameFrom_Change() {
    OneRenameTo->setText(OneRenameFrom->text());
    ProgressBar->setValue(0);
}

void Form1::OneRenameTo_Change() {
    if (OneRenameFrom->text().isEmpty())
        OneRenameTo->setText(QString());
    if (OneRenameTo->text() != OneRenameFrom->text())
        status->setText(QStringLiteral("Status: Ready"));
}

void Form1::singlefileok_Click() {
    const QString from = OneRenameFrom->text();
    const QString to = OneRenameTo->text();
    if (from.isEmpty()) {
        status->setText(QStringLiteral("Status: no source file specified"));
        return;
    }
    if (to.isEmpty()) {
        status->setText(QStringLiteral("Status: assign rename target first"));
        return;
    }
    if (to == from) {
        status->setText(QStringLiteral("Status: To and From cannot be the same"));
        return;
    }
    // Only plain names of the current folder are ever turned into paths.
    const QString failed = QStringLiteral("Status: ERROR - ") + FileNames::shown(from);
    if (!FileNames::isPlainName(from)) {
        status->setText(failed);
        return;
    }
    // The probe reads the folder File1 read, held open since: the file checked is the file
    // acted on.
    File2->readFolderOf(*File1, from);
    if (File2->ListCount() == 0) {
        status->setText(QStringLiteral("Status: ") + FileNames::shown(from) +
                        QStringLiteral(" does not exist"));
        return;
    }
    if (!probeHolds(*File2, from) || !FileNames::isPlainName(to)) {
        status->setText(failed);
        return;
    }
    // This rename is the last operation now: what it does, and only that, can be taken back.
    const std::shared_ptr<HeldFolder> folder = File2->folder();
    undoRecord.start(folder);
    const QByteArray fromBytes = FileNames::toBytes(from);
    const QByteArray toBytes = FileNames::toBytes(to);
    if (folder->rename(fromBytes, toBytes) != 0) {
        status->setText(failed);
        return;
    }
    undoRecord.renamed(fromBytes, toBytes);
    status->setText(QStringLiteral("Status: Rename completed"));
    OneRenameFrom->setText(QString());
    OneRenameTo->setText(QString());
    File1->Refresh();
    Label23->setText(QString::number(File1->ListCount()));
    ProgressBar->setValue(100);
}

void Form1::Command6_Click() {
    const QString from = OneRenameFrom->text();
    if (from.isEmpty()) {
        status->setText(QStringLiteral("Status: no source file specified"));
        return;
    }
    const QString failed = QStringLiteral("Status: ERROR - ") + FileNames::shown(from);
    if (!FileNames::isPlainName(from)) {
        status->setText(failed);
        return;
    }
    // The probe reads the folder File1 read, held open since: the file checked is the file
    // acted on.
    File2->readFolderOf(*File1, from);
    if (File2->ListCount() == 0) {
        status->setText(QStringLiteral("Status: ") + FileNames::shown(from) +
                        QStringLiteral(" does not exist"));
        return;
    }
    if (!probeHolds(*File2, from)) {
        status->setText(failed);
        return;
    }
    if (!services_.confirmation.ask(this, QStringLiteral("Are you sure to delete this file?"),
                                    QStringLiteral("Confirmation")))
        return;
    // This delete is the last operation now: what it does, and only that, can be taken back.
    const std::shared_ptr<HeldFolder> folder = File2->folder();
    undoRecord.start(folder);
    // Into the Trash, never deleted for good: a file that cannot go there stays.
    const QByteArray name = FileNames::toBytes(from);
    TrashedItem where;
    if (folder->moveToTrash(services_.trash, folder->currentPath(), name, where) != 0) {
        status->setText(failed);
        return;
    }
    undoRecord.trashed(name, where);
    status->setText(QStringLiteral("Status: Delete completed"));
    OneRenameFrom->setText(QString());
    OneRenameTo->setText(QString());
    File1->Refresh();
    Label23->setText(QString::number(File1->ListCount()));
    ProgressBar->setValue(100);
}
