#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <functional>

class HeldFolder;
class FileList;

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

// Where a batch reports its progress: every status text and progress value, in order.
class BatchReport {
public:
    virtual ~BatchReport() = default;
    virtual void status(const StatusText& text) = 0;
    virtual void progress(float value) = 0;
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
    // The new name of an item, for the batches that rename; empty otherwise.
    std::function<QString(const QString& item)> newNameOf;
    // The file operation on one item in `folder`: errno, 0 on success. `newName` is empty for
    // the batches without new names.
    int (*apply)(HeldFolder& folder, const QByteArray& item, const QByteArray& newName);
};

// Runs `operation` over every name of `list`, in list order, in `folder`: for each item the
// status before it, the operation, the status after it and the progress (its index ÷ count ×
// 100). Stops at the first failure with "Status: ERROR - " + the item's name, leaving the
// progress where the last item left it; ends with "Status: Completed" and progress 100
// otherwise. A new name that would leave the folder fails its item; an item whose new name is
// its name, byte for byte, is done without a rename. Never throws to its caller.
void runBatch(const FileList& list, HeldFolder& folder, const BatchOperation& operation,
              BatchReport& report);

// The rename batches: "Status: Renaming " + item, the rename to newNameOf(item) in the same
// folder, "Status: Renamed to " + the new name.
BatchOperation renameOperation(std::function<QString(const QString& item)> newNameOf);

// The delete batch: "Status: Deleting " + item, the delete, "Status: " + item + " Deleted".
BatchOperation deleteOperation();
