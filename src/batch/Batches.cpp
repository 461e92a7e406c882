#include "window/Form1.h"

#include "batch/BatchRunner.h"
#include "batch/RenameRules.h"
#include "platform/FileName.h"
#include "platform/FileSystem.h"

#include <QElapsedTimer>
#include <cerrno>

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

    void status(const QString& text) override {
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
        if (!status_.isNull())
            form_.status->setText(FileNames::shown(status_));
        form_.ProgressBar->setValue(progress_);
    }

    Form1& form_;
    QElapsedTimer clock_;
    QString status_;
    float progress_ = 0;
};

// Renames `prefix + item` to `prefix + newName`, where the new name must stay in the folder.
int renameInFolder(FileSystem& fileSystem, const QByteArray& prefix, const QString& item,
                   const QString& newName) {
    if (!FileNames::isPlainName(newName))
        return EINVAL;
    return fileSystem.rename(prefix + FileNames::toBytes(item),
                             prefix + FileNames::toBytes(newName));
}

BatchOperation renameBatch(FileSystem& fileSystem,
                           std::function<QString(const QString&)> newNameOf) {
    return {
        [](const QString& item) { return QStringLiteral("Status: Renaming ") + item; },
        [&fileSystem, newNameOf](const QByteArray& prefix, const QString& item, QString& after) {
            const QString newName = newNameOf(item);
            const int error = renameInFolder(fileSystem, prefix, item, newName);
            if (error == 0)
                after = QStringLiteral("Status: Renamed to ") + newName;
            return error;
        }};
}

} // namespace

void Form1::RenameExtensionBatch() {
    const QByteArray prefix = FolderPrefix(FileNames::toBytes(Dir1->Path()));
    const QString from = Text1->text();
    const QString to = Text2->text();
    ProgressBar->setVisible(true);
    WindowReport report(*this);
    runBatch(*File1, prefix,
             renameBatch(
                 services_.fileSystem,
                 [&](const QString& item) { return RenameRules::extensionRule(item, from, to); }),
             report);
}

void Form1::RenameKeywordBatch() {
    const QByteArray prefix = FolderPrefix(FileNames::toBytes(Dir1->Path()));
    const QString keyword = Text5->text();
    const QString replacement = Text6->text();
    ProgressBar->setVisible(true);
    WindowReport report(*this);
    runBatch(*File1, prefix,
             renameBatch(services_.fileSystem,
                         [&](const QString& item) {
                             return RenameRules::keywordRule(item, keyword, replacement);
                         }),
             report);
}

void Form1::DeleteExtensionBatch() {
    const QByteArray prefix = FolderPrefix(FileNames::toBytes(Dir1->Path()));
    ProgressBar->setVisible(true);
    WindowReport report(*this);
    FileSystem& fileSystem = services_.fileSystem;
    runBatch(*File1, prefix,
             {[](const QString& item) { return QStringLiteral("Status: Deleting ") + item; },
              [&fileSystem](const QByteArray& prefix, const QString& item, QString& after) {
                  const int error = fileSystem.remove(prefix + FileNames::toBytes(item));
                  if (error == 0)
                      after = QStringLiteral("Status: ") + item + QStringLiteral(" Deleted");
                  return error;
              }},
             report);
}
