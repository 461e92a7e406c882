#include "window/Form1.h"

#include "batch/UndoService.h"
#include "names/FileName.h"
#include "window/Texts.h"
#include "window/WindowReport.h"

#include <QDateTime>

namespace {

// The undo's questions and refusals on the window: the status line, the confirmation box, and
// its run shown like a batch's.
class WindowUndoUser : public UndoUser {
public:
    explicit WindowUndoUser(Form1& form)
        : form_(form) {}

    void refused(UndoRefusal why, const QByteArray& folderPath) override {
        switch (why) {
        case UndoRefusal::NothingToUndo:
            form_.status->setText(Texts::NothingToUndo);
            break;
        case UndoRefusal::NothingToRedo:
            form_.status->setText(Texts::NothingToRedo);
            break;
        case UndoRefusal::JournalDamaged:
            form_.status->setText(Texts::UndoJournalDamaged);
            break;
        case UndoRefusal::JournalNotOwn:
            form_.status->setText(Texts::UndoJournalNotOwn);
            break;
        case UndoRefusal::JournalUnreadable:
            form_.status->setText(Texts::UndoJournalUnreadable);
            break;
        case UndoRefusal::FolderGone:
            form_.status->setText(Texts::UndoFolderGonePrefix, FileNames::shownBytes(folderPath),
                                  Texts::DoesNotExistTail);
            break;
        }
    }

    bool takeBack(const UndoSummary& what) override {
        const QString when =
            QDateTime::fromMSecsSinceEpoch(what.began).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        return form_.confirm(Texts::undoJournalQuestion(what.renames, what.cutShort, what.count,
                                                        FileNames::shownBytes(what.folderPath),
                                                        when),
                             Confirmation::Default::Yes);
    }

    void run(const std::function<void(BatchReport& report)>& undo) override {
        form_.ProgressBar->setValue(0);
        form_.ProgressBar->setVisible(true);
        const Form1::BatchInProgress running(form_);
        WindowReport report(form_);
        undo(report);
    }

private:
    Form1& form_;
};

} // namespace

void Form1::Form1_Undo() {
    WindowUndoUser user(*this);
    if (!undo_->undo(listedFolder(), user))
        return;
    File1->Refresh();
    // The count of the page whose filter File1 shows.
    if (CurrentSelection.equalsOne())
        showFileCount(FileCounter::Massive);
    else if (CurrentSelection.text() == u"2")
        showFileCount(FileCounter::Single);
}
