#pragma once

#include "batch/BatchPlan.h"
#include "batch/BatchRunner.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// A status text in its three parts: fixed words, a file name as its bytes on disk, fixed words.
// A batch over 100,000 files reports 200,000 events of which the window shows a few dozen, so
// the text is only put together where it is shown. The name is valid as long as the event's.
struct StatusText {
    QStringView head;
    QByteArrayView name = {};
    QStringView tail = {};
};

// A batch's events in the window's words: every status text and progress value, in the order
// the window shows them, and each failure logged with its cause. The window and the tests that
// check what it shows listen through this.
class BatchWords : public BatchReport {
public:
    void started(qsizetype count) override;
    void item(const ItemEvent& event) override;
    void ended(const BatchEnd& end) override;

protected:
    virtual void status(const StatusText& text) = 0;
    virtual void progress(float value) = 0;
    // A Failed event, before the status text that names its item; `cause` says why.
    virtual void failure(const ItemEvent& /*event*/, const QString& /*cause*/) {}
    // After the last status and progress.
    virtual void finished() {}
};

// What `action` does to an item, as in "could not be " + this.
QString actionWords(BatchAction action);

// The failure of `action` on `name` (to `newName`, for the actions that rename) with `error`
// (errno) in words for a person, for instance "a.txt could not be renamed: a file named a.bak
// is already there".
QString failureText(BatchAction action, QByteArrayView name, QByteArrayView newName, int error);

// The failure in the log of file operations: the item, its new name and the system's text.
void logFailure(BatchAction action, QByteArrayView name, QByteArrayView newName, int error);

// Why the item `blocked` of `plan` cannot get its new name, in words for a person, for instance
// "Invoice 1043 (copy).pdf" would become "Invoice 1043.pdf", which is already there.
QString whyNotRenamed(const RenamePlan& plan, const RenamePlan::Blocked& blocked);
