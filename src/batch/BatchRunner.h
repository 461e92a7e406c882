#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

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
    // Carries out the item's file operation on the full path `prefix + item`: errno, 0 on
    // success; on success `after` is set to the status text that follows the item.
    std::function<int(const QByteArray& prefix, const QString& item, QString& after)> apply;
};

// Runs `operation` over every name of `list`, in list order, from the folder whose prefix is
// `prefix`. Stops at the first failure with "Status: ERROR - " + the item's name; ends with
// "Status: Completed" and progress 100 otherwise. Never throws to its caller.
void runBatch(const FileList& list, const QByteArray& prefix, const BatchOperation& operation,
              BatchReport& report);
