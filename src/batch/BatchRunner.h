#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <functional>

class HeldFolder;
class Trash;
class UndoRecord;

// A status text of a batch in its three parts: fixed words, a file name as its bytes on disk,
// fixed words. A batch over 100,000 files reports 200,000 texts of which the window shows a
// few dozen, so the text is only put together where it is shown. The name stays valid until
// the next report call, or for the last text until finished() has returned.
struct StatusText {
    QStringView head;
    QByteArrayView name = {};
    QStringView tail = {};

    QString text() const;
};

// An item that failed: what could not be done to it (as in "could not be renamed"), its name,
// its new name (empty for the operations without new names), and the error (errno).
struct FailedItem {
    QStringView done;
    QByteArrayView name;
    QByteArrayView newName = {};
    int error = 0;
};

// The failure in the log of file operations: the item, its new name and the system's text.
void logFailure(const FailedItem& failed);

// The failure in words for a person, for instance "a.txt could not be renamed: a file named
// a.bak is already there".
QString failureText(const FailedItem& failed);

// Where a batch reports its progress: every status text and progress value, in order, one call
// at a time, but not always on the thread that started the batch (BatchOperation::check):
// whatever must touch the window goes through TaskThread::onStartingThread(). finished() is
// called on the thread that started the batch.
class BatchReport {
public:
    virtual ~BatchReport() = default;
    virtual void status(const StatusText& text) = 0;
    virtual void progress(float value) = 0;
    // Why an item failed, before the status text that names it. The names stay valid until the
    // next report call.
    virtual void failure(const FailedItem&) {}
    // The batch has ended, after its last status and progress; called once.
    virtual void finished() {}
};

// What differs from one batch to another.
struct BatchOperation {
    // The status text before an item: this + the item's name.
    QStringView before;
    // The status text after an item: head + (the new name, or the item's name when the batch
    // gives no new names) + tail.
    QStringView afterHead;
    QStringView afterTail;
    // What is done to an item, as in "could not be " + done.
    QStringView done;
    // The new name of an item, for the batches that rename; empty otherwise.
    std::function<QString(const QString& item)> newNameOf;
    // The file operation on one item in `folder`: errno, 0 on success. `newName` is empty for
    // the operations without new names; `index` is the item's place in the run, from 0.
    std::function<int(HeldFolder& folder, const QByteArray& item, const QByteArray& newName,
                      qsizetype index)>
        apply;
    // The status text once every item has been done.
    QStringView completed = u"Status: Completed";
    // A batch stops at its first failure; an undo goes on with the other items.
    bool goesOnAfterFailure = false;
    // For the operations that rename: the check of an item's name before apply() may run
    // (HeldFolder::checkName()). With a check, the batch goes through its items on a thread
    // that can rename regular files only (RegularFilesOnly, TaskThread): check(), apply() and
    // the report's status() and progress() run there, and an item that thread is refused
    // (EACCES) is tried once more on the batch's own thread.
    std::function<int(HeldFolder& folder, const QByteArray& item)> check = {};
};

// The names a batch works through, in the order it takes them: how many there are, and the
// bytes of the name at each index, valid until the next call.
struct BatchItems {
    qsizetype count = 0;
    std::function<QByteArrayView(qsizetype index)> nameAt;
};

// Runs `operation` over every name of `items`, in their order, in `folder`: for each item the
// status before it, the operation, the status after it and the progress (its index ÷ count ×
// 100). Stops at the first failure with "Status: ERROR - " + the item's name, leaving the
// progress where the last item left it; ends with "Status: Completed" and progress 100
// otherwise. A failure is logged and reported with its cause (BatchReport::failure) first. A
// new name that would leave the folder, or that gains a control character
// (FileNames::gainsControlCharacter), fails its item (EINVAL); an item whose new name is its
// name, byte for byte, is done without a rename. Never throws to its caller.
void runBatch(const BatchItems& items, HeldFolder& folder, const BatchOperation& operation,
              BatchReport& report);

// The rename batches: "Status: Renaming " + item, the rename to newNameOf(item) in the same
// folder, "Status: Renamed to " + the new name. Each item renamed goes into `record`.
BatchOperation renameOperation(std::function<QString(const QString& item)> newNameOf,
                               UndoRecord& record);

// The delete batch: "Status: Deleting " + item, the move into `trash`, "Status: " + item +
// " Deleted". Each item trashed goes into `record`.
BatchOperation deleteOperation(Trash& trash, UndoRecord& record);

// Takes back what `record` holds, in its folder, last item first (so that a name one item gave
// up and another took is free again when the first gets it back): renamed items get their old
// names again, never replacing a file, and only while the new name still holds the file that
// was renamed (UndoRecord::stillHolds()); trashed items come back from `trash`, only the file
// that went there (Trash::restore()). Reported as a
// batch: "Status: Undoing " + the item's name now, then "Status: Renamed to " + its old name or
// "Status: " + its name + " Restored", and the progress. An item that cannot be taken back
// stays as it is ("Status: ERROR - " + its name) and the others go on; the end is
// "Status: Undo completed", or "Status: ERROR - " + the first item that failed. Progress ends
// at 100 either way. An empty record reports nothing. Never throws to its caller.
void runUndo(const UndoRecord& record, Trash& trash, BatchReport& report);
