#include "window/Form1.h"

#include "batch/BatchJournal.h"
#include "batch/BatchRunner.h"
#include "batch/RenameRules.h"
#include "batch/TaskThread.h"
#include "batch/UndoRecord.h"
#include "files/FileSystem.h"
#include "files/UndoJournal.h"
#include "logging/Logging.h"
#include "names/FileName.h"
#include "settings/Conversions.h"
#include "window/BatchWords.h"
#include "window/RepaintTicker.h"
#include "window/Texts.h"

#include <QDateTime>
#include <functional>
#include <optional>

namespace {

// Shows a batch's latest status and progress about every 50 ms, and the exact last ones at the
// end, so that painting never costs per file.
class WindowReport : public BatchWords {
public:
    // With a `record`, every item the batch does goes into it, and with a `journal` what the
    // journal keeps of it.
    explicit WindowReport(Form1& form, UndoRecord* record = nullptr,
                          BatchJournal* journal = nullptr)
        : form_(form)
        , record_(record)
        , journal_(journal)
        , ticker_(form.services().repaintTicker ? *form.services().repaintTicker : ownTicker_) {
        if (!form.services().repaintTicker)
            ticks_.emplace(ownTicker_);
    }

    void item(const ItemEvent& event) override {
        if (record_)
            record_->note(event);
        if (journal_)
            journal_->note(event);
        BatchWords::item(event);
    }
    void ended(const BatchEnd& end) override {
        if (journal_)
            journal_->ended(end);
        BatchWords::ended(end);
    }

private:
    void status(const StatusText& text) override {
        // The name stays valid until the next report: only the view is kept.
        status_ = text;
        maybeShow();
    }
    void progress(float value) override {
        progress_ = value;
        maybeShow();
    }
    void failure(const ItemEvent& event, const QString& text) override {
        // Kept for the status line's tip: the first failure, which a run that goes on after
        // failures ends by naming, and the latest, which its status text names now.
        Cause cause{event.name.toByteArray(), text};
        if (first_.name.isNull())
            first_ = cause;
        latest_ = std::move(cause);
    }
    void finished() override { show(); }

    void maybeShow() {
        if (!ticker_.due())
            return;
        // The batch may be going through its items on a thread of its own; widgets are
        // painted on the window's.
        TaskThread::onStartingThread([this] {
            show();
            form_.status->repaint();
            form_.ProgressBar->repaint();
        });
    }
    void show() {
        if (!status_.head.isNull()) {
            form_.status->setText(status_.head.toString(),
                                  FileNames::shown(FileNames::fromBytes(status_.name)),
                                  status_.tail.toString());
            // An item's error names the item: its cause goes into the tip.
            if (status_.head == Texts::ErrorPrefix) {
                for (const Cause* cause : {&latest_, &first_}) {
                    if (!cause->name.isNull() && status_.name == cause->name) {
                        form_.status->setToolTip(cause->text);
                        break;
                    }
                }
            }
        }
        form_.ProgressBar->setValue(progress_);
    }

    struct Cause {
        QByteArray name;
        QString text;
    };

    Form1& form_;
    UndoRecord* record_;
    BatchJournal* journal_;
    RepaintTicker ownTicker_;
    RepaintTicker& ticker_;
    // Ticks ownTicker_ while the report lives; declared after it, so it stops first.
    std::optional<PeriodicTicks> ticks_;
    StatusText status_;
    float progress_ = 0;
    Cause first_;
    Cause latest_;
};

// What a batch is: its operation, made ready to run over `items` with `record` started for it,
// and what goes into `journal` before its first change.
using BatchFor = std::function<BatchOperation(UndoRecord& record, BatchJournal& journal,
                                              const BatchItems& items)>;

// Runs one batch, `operationFor`, over File1's list in the folder File1 read, reporting on the
// window. Its journal is written before the batch's first change.
void runInFolder(Form1& form, const BatchFor& operationFor) {
    const std::shared_ptr<HeldFolder> folder = form.listedFolder();
    // A list whose folder could not be read is empty, and no batch runs over an empty list.
    if (!folder)
        return;
    form.ProgressBar->setVisible(true);
    const Form1::BatchInProgress running(form);
    // What this batch does, and only that, can be taken back; a batch that changed no file
    // leaves the record of the operation before it, which Ctrl+Z still takes back.
    UndoRecord record;
    record.start(folder);
    // Nothing refreshes the list while a batch runs: its names stay those of the start.
    const FileList& list = *form.File1;
    const BatchItems items{list.ListCount(),
                           [&list](qsizetype row) { return list.listBytes(row); }};
    BatchJournal journal;
    const BatchOperation operation = operationFor(record, journal, items);
    // A journal that cannot be written leaves the undo in memory, as it always was.
    journal.commit();
    WindowReport report(form, &record, &journal);
    runBatch(items, *folder, operation, report);
    record.endOperation();
    if (!record.empty())
        form.undoRecord = std::move(record);
    else
        journal.discard();
}

// A rename batch by `rule`: the files' inode numbers are read before it, for its record, and
// its steps go into the journal in the order the batch runs them, the listed order.
BatchFor renamingBy(std::function<QString(const QString& item)> rule) {
    return [rule = std::move(rule)](UndoRecord& record, BatchJournal& journal,
                                    const BatchItems& items) {
        record.readInodes();
        journal.start(UndoJournal::Operation::Rename, *record.folder());
        journal.planInListedOrder(items, rule, record);
        return renameOperation(rule);
    };
}

// The record of the undo journal, when the one in memory is gone (after a crash, a restart, a
// logout): false, with the status line saying why, when there is nothing it may take back.
// The folder it names is the one shown when that is it (a folder moved since is found so),
// else the folder at its path when that is still it. An operation in another folder, or of an
// earlier run, is taken back only on the user's Yes.
bool recordFromJournal(Form1& form, UndoRecord& record) {
    UndoJournal::Journal journal;
    switch (UndoJournal::read(journal)) {
    case UndoJournal::ReadResult::Read:
        break;
    case UndoJournal::ReadResult::Missing:
        form.status->setText(Texts::NothingToUndo);
        return false;
    case UndoJournal::ReadResult::Damaged:
        form.status->setText(Texts::UndoJournalDamaged);
        return false;
    case UndoJournal::ReadResult::NotOwn:
        form.status->setText(Texts::UndoJournalNotOwn);
        return false;
    case UndoJournal::ReadResult::Unreadable:
        form.status->setText(Texts::UndoJournalUnreadable);
        return false;
    }
    if (journal.size() == 0) {
        UndoJournal::remove();
        form.status->setText(Texts::NothingToUndo);
        return false;
    }
    std::shared_ptr<HeldFolder> folder;
    FolderId id;
    const std::shared_ptr<HeldFolder>& shown = form.listedFolder();
    const bool inShownFolder =
        shown && shown->folderId(id) == 0 && isSameFolder(id, journal.folder);
    if (inShownFolder) {
        folder = shown;
    } else {
        int error = 0;
        folder = form.services().fileSystem.holdFolder(journal.folder.path, error);
        if (folder && (folder->folderId(id) != 0 || !isSameFolder(id, journal.folder)))
            folder.reset();
    }
    const QString folderPath = FileNames::shown(FileNames::fromBytes(journal.folder.path));
    if (!folder) {
        qCWarning(lcJournal).nospace()
            << "the folder of the undo journal, " << journal.folder.path << ", is no longer there";
        form.status->setText(Texts::UndoFolderGonePrefix, folderPath, Texts::DoesNotExistTail);
        return false;
    }
    if (!inShownFolder || !journal.thisRun) {
        const QString when = QDateTime::fromMSecsSinceEpoch(journal.began)
                                 .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        const QString question =
            Texts::undoJournalQuestion(journal.operation == UndoJournal::Operation::Rename,
                                       journal.ending != UndoJournal::Ending::Completed,
                                       qsizetype(journal.size()), folderPath, when);
        if (!form.services().confirmation.ask(&form, question, Texts::ConfirmationTitle))
            return false;
    }
    record.startFromJournal(std::move(folder), journal);
    return true;
}

} // namespace

void Form1::showMassiveFilterCount(bool filterNamesEveryFile) {
    Label3->setText(QString::number(File1->ListCount()));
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
    Label3->setText(QString::number(File1->ListCount()));
}

void Form1::RenameExtensionBatch() {
    runInFolder(*this, renamingBy(RenameRules::ExtensionRule(Text1->text(), Text2->text())));
}

void Form1::RenameKeywordBatch() {
    runInFolder(*this, renamingBy(RenameRules::KeywordRule(Text5->text(), Text6->text())));
}

void Form1::DeleteExtensionBatch() {
    runInFolder(*this, [this](UndoRecord& record, BatchJournal& journal, const BatchItems&) {
        journal.start(UndoJournal::Operation::Trash, *record.folder());
        return deleteOperation(services_.trash);
    });
}

void Form1::Form1_Undo() {
    // One level: once taken back, the operation leaves the record, whatever became of its items.
    UndoRecord record;
    if (!undoRecord.empty()) {
        record = std::move(undoRecord);
        undoRecord.clear();
    } else if (!recordFromJournal(*this, record)) {
        return;
    }
    ProgressBar->setValue(0);
    ProgressBar->setVisible(true);
    {
        const BatchInProgress running(*this);
        WindowReport report(*this);
        runUndo(record, services_.trash, report);
    }
    // The journal told this operation, whichever record took it back; an undo cut short keeps
    // it, and the next one finds the items already back.
    UndoJournal::remove();
    File1->Refresh();
    // The count of the page whose filter File1 shows.
    const QString count = QString::number(File1->ListCount());
    if (CurrentSelection.equalsOne())
        Label3->setText(count);
    else if (CurrentSelection.text() == u"2")
        Label23->setText(count);
}
