#pragma once

#include <QByteArrayView>
#include <QString>
#include <functional>

class BatchFolder;
class FileList;

// Where a batch reports its progress: every status text and progress value, in order.
class BatchReport {
public:
    virtual ~BatchReport() = default;
    virtual void status(const QString& text) = 0;
    virtual void progress(float value) = 0;
};

// What differs from one batch to another.
struct BatchOperation {
    // The status text before an item ("Status: Renaming " + name).
    std::function<QString(const QString& item)> before;
    // Carries out the item's file operation in `folder` (`itemBytes` is the item's name as it is
    // on disk): errno, 0 on success; on success `after` is set to the status text that follows
    // the item.
    std::function<int(BatchFolder& folder, const QString& item, QByteArrayView itemBytes,
                      QString& after)>
        apply;
};

// Runs `operation` over every name of `list`, in list order, in `folder`. Stops at the first
// failure with "Status: ERROR - " + the item's name; ends with "Status: Completed" and progress
// 100 otherwise. The progress after an item is its index ÷ count × 100. Never throws to its
// caller.
void runBatch(const FileList& list, BatchFolder& folder, const BatchOperation& operation,
              BatchReport& report);

// The rename batches: "Status: Renaming " + item, the rename to newNameOf(item) in the same
// folder (a name that would leave the folder fails that item), "Status: Renamed to " + the new
// name.
BatchOperation renameOperation(std::function<QString(const QString& item)> newNameOf);

// The delete batch: "Status: Deleting " + item, the delete, "Status: " + item + " Deleted".
BatchOperation deleteOperation();
