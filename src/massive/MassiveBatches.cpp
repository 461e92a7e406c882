#include "window/Form1.h"

#include "batch/BatchPlan.h"
#include "batch/BatchRunner.h"
#include "batch/Operations.h"
#include "batch/RenameRules.h"
#include "batch/UndoService.h"
#include "files/FileSystem.h"
#include "names/FileName.h"
#include "window/BatchWords.h"
#include "window/Conversions.h"
#include "window/Texts.h"
#include "window/WindowReport.h"

namespace {

// The folder a question asked about is gone by the time it was answered: nothing is done, and
// the status line says so.
bool goneWhileAsked(Form1& form, HeldFolder& folder, const QByteArray& path) {
    if (!folder.removed())
        return false;
    form.status->setText(Texts::StatusPrefix, FileNames::shownBytes(path), Texts::DoesNotExistTail);
    return true;
}

// File1's list as the items of a plan, which reads them on the window's thread. The list puts
// its names in order when they are first read after a refresh: the plan's first read does that.
BatchItems listedItems(const FileList& list) {
    return {list.ListCount(), [&list](qsizetype row) { return list.listBytes(row); }};
}

// Runs one operation, `run(report)`, reporting on the window, and keeps its way back.
template <typename Run> void runOperation(Form1& form, const Run& run) {
    form.ProgressBar->setVisible(true);
    const Form1::BatchInProgress running(form);
    WindowReport report(form);
    form.undoService().record(run(report));
}

// A rename batch by `rule` over File1's list: planned whole first, against every entry of the
// folder. When some files cannot get their new names, nothing is renamed unless the user says
// Yes to renaming the others; then the plan's renames are made in its order.
// The rule works on the names' bytes where it can (newNameBytes()), on their texts elsewhere.
template <typename Rule> void renameInFolder(Form1& form, const Rule& rule) {
    const std::shared_ptr<HeldFolder> folder = form.listedFolder();
    // A list whose folder could not be read is empty, and no batch runs over an empty list.
    if (!folder)
        return;
    FolderEntries entries;
    RenamePlan plan;
    const FileList& list = *form.File1;
    // The path it was listed by: the list may have left it by the time a question is answered.
    const QByteArray path = list.pathBytes();
    const auto onBytes = [&rule](QByteArrayView item, std::string& out) {
        return rule.newNameBytes(item, out);
    };
    // The plan reads the names on the window's thread, and reads the folder on another while
    // they are put in order.
    if (planRenames(listedItems(list), rule, *folder, entries, plan, onBytes) != 0) {
        // The folder can no longer be read: nothing is tried.
        form.status->setText(Texts::ErrorPrefix, FileNames::shown(list.List(0)));
        return;
    }
    if (plan.blockedCount() > 0) {
        const RenamePlan::Blocked first = plan.blocked(0);
        const QString why = whyNotRenamed(plan, first);
        if (plan.renamedCount() == 0 ||
            !form.confirm(
                Texts::renameTheOthersQuestion(qsizetype(plan.blockedCount()),
                                               qsizetype(plan.blockedCount() + plan.renamedCount()),
                                               why, qsizetype(plan.renamedCount())),
                Confirmation::Default::No)) {
            form.status->setText(Texts::ErrorPrefix, FileNames::shownBytes(plan.name(first.item)));
            form.status->setToolTip(why);
            return;
        }
        // The plan holds the names and the folder it was made for; the list may have moved on.
        if (goneWhileAsked(form, *folder, path))
            return;
    }
    runOperation(form, [&](WindowReport& report) { return renameBatch(plan, folder, report); });
}

} // namespace

FileList::Preview Form1::massiveRenamePreview(const QString& name) const {
    if (TabStrip1->currentIndex() != MassiveTab || status->text() != Texts::Ready)
        return {};
    const QString newName = Frame7->isHidden()
                                ? RenameRules::ExtensionRule(Text1->text(), Text2->text())(name)
                                : RenameRules::KeywordRule(Text5->text(), Text6->text())(name);
    if (newName == name)
        return {};
    FileList::Preview preview{true, newName, {}};
    if (allowedNewName(name, newName).isEmpty())
        preview.whyNot = Texts::WouldGetNameNotAllowed.arg(FileNames::shown(name));
    return preview;
}

void Form1::showMassiveFilterCount(bool filterNamesEveryFile) {
    showFileCount(FileCounter::Massive);
    ProgressBar->setValue(0);
    status->setText(Conversions::shownCount(Label3->text()) > 0 && !filterNamesEveryFile
                        ? Texts::Ready
                        : Texts::NotReady);
}

bool Form1::massiveBatchMayRun(bool filterNamesEveryFile, const QString& refusal) {
    ProgressBar->setValue(0);
    if (Conversions::shownCount(Label3->text()) == 0) {
        status->setText(Texts::NoFilesFound);
        return false;
    }
    if (filterNamesEveryFile) {
        status->setText(refusal);
        return false;
    }
    return true;
}

void Form1::recountAfterBatch() {
    File1->Refresh();
    showFileCount(FileCounter::Massive);
}

void Form1::RenameExtensionBatch() {
    renameInFolder(*this, RenameRules::ExtensionRule(Text1->text(), Text2->text()));
}

void Form1::RenameKeywordBatch() {
    renameInFolder(*this, RenameRules::KeywordRule(Text5->text(), Text6->text()));
}

void Form1::DeleteExtensionBatch(const ListedFiles& asked) {
    const std::shared_ptr<HeldFolder>& folder = asked.folder;
    if (!folder || goneWhileAsked(*this, *folder, asked.path))
        return;
    const BatchItems items{qsizetype(asked.names.size()),
                           [&asked](qsizetype i) { return asked.names.at(size_t(i)); }};
    runOperation(*this, [&](WindowReport& report) {
        return deleteBatch(items, folder, services_.trash, report);
    });
}
