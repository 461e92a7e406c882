#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <functional>

class BatchFolder;
class FileList;

// A status text of a batch in its three parts: fixed words, a file name, fixed words. A batch
// over 100,000 files reports 200,000 texts of which the window shows a few dozen, so the text
// is only put together where it is shown.
struct StatusText {
    QStringView head;
    QString name;
    QStringView tail = {};

    QString text() const;
};

// Where a batch reports its progress: every status text and progress value, in order.
class BatchReport {
public:
    virtual ~BatchReport() = default;
    virtual void status(const StatusText& text) = 0;
    virtual void progress(float value) = 0;
};

// What differs from one batch to another.
struct BatchOperation {
    // The status text before an item ("Status: Renaming " + name).
    std::function<StatusText(const QString& item)> before;
    // Carries out the item's file operation in `folder` (`itemBytes` is the item's name as it is
    // on disk): errno, 0 on success; on success `after` is set to the status text that follows
    // the item.
    std::function<int(BatchFolder& folder, const QString& item, QByteArrayView itemBytes,
                      StatusText& after)>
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
