#include "window/Form1.h"

#include "batch/BatchRunner.h"
#include "batch/RenameRules.h"
#include "batch/TaskThread.h"
#include "batch/UndoRecord.h"
#include "files/FileSystem.h"
#include "names/FileName.h"
#include "settings/Conversions.h"
#include "window/BatchWords.h"
#include "window/RepaintTicker.h"
#include "window/Texts.h"

#include <functional>
#include <optional>

namespace {

// Shows a batch's latest status and progress about every 50 ms, and the exact last ones at the
// end, so that painting never costs per file.
class WindowReport : public BatchWords {
public:
    // With a `record`, every item the batch does goes into it.
    explicit WindowReport(Form1& form, UndoRecord* record = nullptr)
        : form_(form)
        , record_(record)
        , ticker_(form.services().repaintTicker ? *form.services().repaintTicker : ownTicker_) {
        if (!form.services().repaintTicker)
            ticks_.emplace(ownTicker_);
    }

    void item(const ItemEvent& event) override {
        if (record_)
            record_->note(event);
        BatchWords::item(event);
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
    RepaintTicker ownTicker_;
    RepaintTicker& ticker_;
    // Ticks ownTicker_ while the report lives; declared after it, so it stops first.
    std::optional<PeriodicTicks> ticks_;
    StatusText status_;
    float progress_ = 0;
    Cause first_;
    Cause latest_;
};

// Runs one batch, `operationFor(record)`, over File1's list in the
// folder File1 read, reporting on the window.
void runInFolder(Form1& form,
                 const std::function<BatchOperation(UndoRecord& record)>& operationFor) {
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
    const BatchOperation operation = operationFor(record);
    WindowReport report(form, &record);
    // Nothing refreshes the list while a batch runs: its names stay those of the start.
    const FileList& list = *form.File1;
    runBatch({list.ListCount(), [&list](qsizetype row) { return list.listBytes(row); }}, *folder,
             operation, report);
    record.endOperation();
    if (!record.empty())
        form.undoRecord = std::move(record);
}

// A rename batch by `rule`: the files' inode numbers are read before it, for its record.
std::function<BatchOperation(UndoRecord&)>
renamingBy(std::function<QString(const QString& item)> rule) {
    return [rule = std::move(rule)](UndoRecord& record) {
        record.readInodes();
        return renameOperation(rule);
    };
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
    runInFolder(*this, [this](UndoRecord&) { return deleteOperation(services_.trash); });
}

void Form1::Form1_Undo() {
    if (undoRecord.empty()) {
        status->setText(Texts::NothingToUndo);
        return;
    }
    // One level: once taken back, the operation leaves the record, whatever became of its items.
    const UndoRecord record = std::move(undoRecord);
    undoRecord.clear();
    ProgressBar->setValue(0);
    ProgressBar->setVisible(true);
    {
        const BatchInProgress running(*this);
        WindowReport report(*this);
        runUndo(record, services_.trash, report);
    }
    File1->Refresh();
    // The count of the page whose filter File1 shows.
    const QString count = QString::number(File1->ListCount());
    if (CurrentSelection.equalsOne())
        Label3->setText(count);
    else if (CurrentSelection.text() == u"2")
        Label23->setText(count);
}
