#include "window/Form1.h"

#include "batch/BatchJournal.h"
#include "batch/BatchPlan.h"
#include "batch/BatchRunner.h"
#include "batch/RenameRules.h"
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
#include <QObject>
#include <QTimer>
#include <functional>

namespace {

// Shows a batch's latest status and progress about every 50 ms, and the exact last ones at the
// end, so that painting never costs per file. The batch goes through its items on a thread of
// its own while the window's thread goes on handling its events: a timer there makes a repaint
// due; the batch, at its next event, hands a copy of its latest status and progress over to the
// window's thread, which shows it. Per item this costs one look at a flag.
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
        if (!form.services().repaintTicker) {
            QObject::connect(&ticks_, &QTimer::timeout, &home_, [this] { ownTicker_.tick(); });
            ticks_.start(50);
        }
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
    // What the window shows of a batch at one moment.
    struct Shown {
        QString head;
        QString name;
        QString tail;
        // The status line's tip: why the item its status text names failed.
        QString tip;
        float progress = 0;
        bool hasStatus = false;
    };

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
    // On the window's thread, once the batch's own thread has ended.
    void finished() override { show(latest(), true); }

    // On the thread that reports: a copy of what the report holds now.
    Shown latest() const {
        Shown shown;
        if (!status_.head.isNull()) {
            shown.hasStatus = true;
            shown.head = status_.head.toString();
            shown.name = FileNames::shown(FileNames::fromBytes(status_.name));
            shown.tail = status_.tail.toString();
            // An item's error names the item: its cause goes into the tip.
            if (status_.head == Texts::ErrorPrefix) {
                for (const Cause* cause : {&latest_, &first_}) {
                    if (!cause->name.isNull() && status_.name == cause->name) {
                        shown.tip = cause->text;
                        break;
                    }
                }
            }
        }
        shown.progress = progress_;
        return shown;
    }
    void maybeShow() {
        if (!ticker_.due())
            return;
        // Queued to an object of this report, on the window's thread: a copy still on its way
        // when the report ends is dropped, and never shows over the last values.
        QMetaObject::invokeMethod(
            &home_, [this, shown = latest()] { show(shown, false); }, Qt::QueuedConnection);
    }
    // A screen reader hears the end of the batch and each error it shows, never the files
    // it goes through.
    void show(const Shown& shown, bool last) {
        if (shown.hasStatus) {
            const bool error = !shown.tip.isNull() || shown.head == Texts::ErrorPrefix.toString();
            const QString text = shown.head + shown.name + shown.tail;
            // An error heard while the batch ran is not heard again at its end.
            if ((last || error) && text != announcedError_)
                form_.status->setText(shown.head, shown.name, shown.tail);
            else
                form_.status->setProgressText(shown.head, shown.name, shown.tail);
            if (error)
                announcedError_ = text;
            if (!shown.tip.isNull())
                form_.status->setToolTip(shown.tip);
        }
        form_.ProgressBar->setValue(shown.progress);
    }

    struct Cause {
        QByteArray name;
        QString text;
    };

    // The last error the status line announced during the batch.
    QString announcedError_;
    Form1& form_;
    UndoRecord* record_;
    BatchJournal* journal_;
    RepaintTicker ownTicker_;
    RepaintTicker& ticker_;
    // On the window's thread: where the copies are shown, and the timer that makes them due.
    QObject home_;
    QTimer ticks_;
    StatusText status_;
    float progress_ = 0;
    Cause first_;
    Cause latest_;
};

// The folder a question asked about is gone by the time it was answered: nothing is done, and
// the status line says so.
bool goneWhileAsked(Form1& form, HeldFolder& folder, const QByteArray& path) {
    if (!folder.removed())
        return false;
    form.status->setText(Texts::StatusPrefix, FileNames::shown(FileNames::fromBytes(path)),
                         Texts::DoesNotExistTail);
    return true;
}

// File1's list as the items of a plan, which reads them on the window's thread. The list puts
// its names in order when they are first read after a refresh: the plan's first read does that.
BatchItems listedItems(const FileList& list) {
    return {list.ListCount(), [&list](qsizetype row) { return list.listBytes(row); }};
}

// What goes into a batch's journal before its first change (BatchJournal::start() and its
// planned steps), given the batch's record, started on its folder.
using JournalFor = std::function<void(BatchJournal& journal, const UndoRecord& record)>;

// Runs one batch, `run(report)`, in the folder File1 read, reporting on the window. The batch's
// journal, `journalFor`, is written before its first change; `inodeOfItem`, where given, tells
// the record of the batch the number of each file it renames (UndoRecord::takeInodes()).
void runInFolder(Form1& form, const std::shared_ptr<HeldFolder>& folder,
                 const std::function<void(WindowReport& report)>& run, const JournalFor& journalFor,
                 std::function<std::uint64_t(qsizetype index)> inodeOfItem = {}) {
    form.ProgressBar->setVisible(true);
    const Form1::BatchInProgress running(form);
    // What this batch does, and only that, can be taken back; a batch that changed no file
    // leaves the record of the operation before it, which Ctrl+Z still takes back.
    UndoRecord record;
    record.start(folder);
    BatchJournal journal;
    journalFor(journal, record);
    if (inodeOfItem)
        record.takeInodes(std::move(inodeOfItem));
    // A journal that cannot be written leaves the undo in memory, as it always was.
    journal.commit();
    WindowReport report(form, &record, &journal);
    run(report);
    record.endOperation();
    if (!record.empty())
        form.undoRecord = std::move(record);
    else
        journal.discard();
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
            form.status->setText(Texts::ErrorPrefix,
                                 FileNames::shown(FileNames::fromBytes(plan.name(first.item))));
            form.status->setToolTip(why);
            return;
        }
        // The plan holds the names and the folder it was made for; the list may have moved on.
        if (goneWhileAsked(form, *folder, path))
            return;
    }
    // The plan's steps, in the order they run; each file known by what its item's name held:
    // where inode numbers tell files apart, the number the plan's reading found for it, which
    // the batch's record takes too, step by step.
    LargeArray<std::uint64_t> stepInodes;
    const auto journalFor = [&](BatchJournal& journal, const UndoRecord& record) {
        journal.start(UndoJournal::Operation::Rename, *folder);
        journalRenames(journal, plan, record, stepInodes);
    };
    runInFolder(
        form, folder, [&](WindowReport& report) { runPlan(plan, *folder, report); }, journalFor,
        [&stepInodes](qsizetype index) {
            return size_t(index) < stepInodes.size() ? stepInodes[size_t(index)] : 0;
        });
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
    // A delete killed before its first place was appended may still have items to bring back.
    if (journal.size() == 0 && journal.planned.size() == 0) {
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
    UndoJournal::findTrashedAfterTheLastAppend(journal, *folder, form.services().trash);
    if (journal.size() == 0) {
        UndoJournal::remove();
        form.status->setText(Texts::NothingToUndo);
        return false;
    }
    if (!inShownFolder || !journal.thisRun) {
        const QString when = QDateTime::fromMSecsSinceEpoch(journal.began)
                                 .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        const QString question =
            Texts::undoJournalQuestion(journal.operation == UndoJournal::Operation::Rename,
                                       journal.ending != UndoJournal::Ending::Completed,
                                       qsizetype(journal.size()), folderPath, when);
        if (!form.confirm(question, Confirmation::Default::Yes))
            return false;
        if (folder->removed()) {
            qCWarning(lcJournal).nospace() << "the folder of the undo journal, "
                                           << journal.folder.path << ", was removed meanwhile";
            form.status->setText(Texts::UndoFolderGonePrefix, folderPath, Texts::DoesNotExistTail);
            return false;
        }
    }
    record.startFromJournal(std::move(folder), journal);
    return true;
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
    runInFolder(
        *this, folder,
        [&](WindowReport& report) {
            runBatch(items, *folder, deleteOperation(services_.trash), report);
        },
        [&](BatchJournal& journal, const UndoRecord&) {
            journal.start(UndoJournal::Operation::Trash, *folder);
            // Every item with what it is now: one that goes to the Trash in the moment before a
            // kill, before its place is appended, is still found there, and no other file.
            FolderInodes listed;
            const bool told = folder->inodesHold() && listed.read(*folder);
            for (qsizetype i = 0; i < items.count; ++i) {
                const QByteArrayView name = items.nameAt(i);
                journal.planTrash(name, told ? listed.find(name) : 0);
            }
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
