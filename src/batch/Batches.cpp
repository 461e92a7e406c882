#include "window/Form1.h"

#include "batch/BatchRunner.h"
#include "batch/RenameRules.h"
#include "platform/FileName.h"
#include "platform/FileSystem.h"

#include <QElapsedTimer>

namespace {

// Shows a batch's latest status and progress about every 50 ms, and the exact last ones at the
// end, so that painting never costs per file.
class WindowReport : public BatchReport {
public:
    explicit WindowReport(Form1& form)
        : form_(form) {
        clock_.start();
    }
    ~WindowReport() override { show(); }

    void status(const StatusText& text) override {
        status_ = text;
        maybeShow();
    }
    void progress(float value) override {
        progress_ = value;
        maybeShow();
    }

private:
    void maybeShow() {
        if (clock_.elapsed() < 50)
            return;
        show();
        form_.status->repaint();
        form_.ProgressBar->repaint();
        clock_.restart();
    }
    void show() {
        if (!status_.head.isNull())
            form_.status->setText(FileNames::shown(status_.text()));
        form_.ProgressBar->setValue(progress_);
    }

    Form1& form_;
    QElapsedTimer clock_;
    StatusText status_;
    float progress_ = 0;
};

// Runs one batch over File1's list in Dir1's folder, reporting on the window.
void runInFolder(Form1& form, const BatchOperation& operation) {
    const std::unique_ptr<BatchFolder> folder = form.services().fileSystem.openBatchFolder(
        FolderPrefix(FileNames::toBytes(form.Dir1->Path())));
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
