#include "window/Form1.h"

#include "batch/BatchRunner.h"
#include "batch/RenameRules.h"
#include "platform/FileName.h"
#include "platform/FileSystem.h"

#include <ctime>

namespace {

// The time, read from the clock the system keeps for its own ticks: a batch asks for it three
// times per file, and reading the precise clock of a virtual machine costs about as much as
// everything else the batch does between two file operations. A few milliseconds of
// resolution are plenty for a repaint every 50 ms.
timespec now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return t;
}

qint64 millisecondsSince(const timespec& start) {
    const timespec t = now();
    return qint64(t.tv_sec - start.tv_sec) * 1000 + (t.tv_nsec - start.tv_nsec) / 1000000;
}

// Shows a batch's latest status and progress about every 50 ms, and the exact last ones at the
// end, so that painting never costs per file.
class WindowReport : public BatchReport {
public:
    explicit WindowReport(Form1& form)
        : form_(form) {}

    void status(const StatusText& text) override {
        // The name stays valid until the next report: only the view is kept.
        status_ = text;
        maybeShow();
    }
    void progress(float value) override {
        progress_ = value;
        maybeShow();
    }
    void finished() override { show(); }

private:
    void maybeShow() {
        if (millisecondsSince(shownAt_) < 50)
            return;
        show();
        form_.status->repaint();
        form_.ProgressBar->repaint();
        shownAt_ = now();
    }
    void show() {
        if (!status_.head.isNull())
            form_.status->setText(FileNames::shown(status_.text()));
        form_.ProgressBar->setValue(progress_);
    }

    Form1& form_;
    timespec shownAt_ = now();
    StatusText status_;
    float progress_ = 0;
};

// Runs one batch over File1's list in the folder shown, reporting on the window.
void runInFolder(Form1& form, const BatchOperation& operation) {
    // The folder rule keeps File1's folder equal to Dir1's path. Should the two ever part (a
    // tree that could not open the folder the list read), the names belong to File1's folder
    // and must never be applied in another one.
    const QByteArray shown = FileNames::toBytes(form.Dir1->Path());
    const QByteArray listed = form.File1->pathBytes();
    const std::unique_ptr<BatchFolder> folder =
        form.services().fileSystem.openBatchFolder(FolderPrefix(shown == listed ? shown : listed));
    form.ProgressBar->setVisible(true);
    WindowReport report(form);
    runBatch(*form.File1, *folder, operation, report);
}

} // namespace

void Form1::RenameExtensionBatch() {
    runInFolder(*this, renameOperation(RenameRules::ExtensionRule(Text1->text(), Text2->text())));
}

void Form1::RenameKeywordBatch() {
    runInFolder(*this, renameOperation(RenameRules::KeywordRule(Text5->text(), Text6->text())));
}

void Form1::DeleteExtensionBatch() {
    runInFolder(*this, deleteOperation());
}
