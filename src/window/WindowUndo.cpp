#include "window/Form1.h"

#include "batch/UndoService.h"
#include "names/FileName.h"
#include "window/Texts.h"
#include "window/WindowReport.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QKeySequence>
#include <QMenu>
#include <optional>

namespace {

// The undo's questions and refusals on the window: the status line, the confirmation box, and
// its run shown like a batch's.
class WindowUndoUser : public UndoUser {
public:
    // `redo`: for a redo, whose refusals say so.
    WindowUndoUser(Form1& form, bool redo)
        : form_(form)
        , redo_(redo) {}

    void refused(UndoRefusal why, const QByteArray& folderPath) override {
        switch (why) {
        case UndoRefusal::NothingToUndo:
            form_.status->setText(Texts::NothingToUndo);
            break;
        case UndoRefusal::NothingToRedo:
            form_.status->setText(Texts::NothingToRedo);
            break;
        case UndoRefusal::JournalDamaged:
            form_.status->setText(redo_ ? Texts::RedoJournalDamaged : Texts::UndoJournalDamaged);
            break;
        case UndoRefusal::JournalNotOwn:
            form_.status->setText(redo_ ? Texts::RedoJournalNotOwn : Texts::UndoJournalNotOwn);
            break;
        case UndoRefusal::JournalUnreadable:
            form_.status->setText(redo_ ? Texts::RedoJournalUnreadable
                                        : Texts::UndoJournalUnreadable);
            break;
        case UndoRefusal::FolderGone:
            form_.status->setText(redo_ ? Texts::RedoFolderGonePrefix : Texts::UndoFolderGonePrefix,
                                  FileNames::shownBytes(folderPath), Texts::DoesNotExistTail);
            break;
        }
    }

    bool takeBack(const UndoSummary& what) override {
        const QString when =
            QDateTime::fromMSecsSinceEpoch(what.began).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        const QString folder = FileNames::shownBytes(what.folderPath);
        const auto question = what.redo ? &Texts::redoJournalQuestion : &Texts::undoJournalQuestion;
        return form_.confirm(question(what.renames, what.cutShort, what.count, folder, when),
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
    bool redo_;
};

// After an undo or a redo: File1 read from the disk again, and the count of the page whose
// filter it shows.
void recount(Form1& form) {
    form.File1->Refresh();
    if (form.CurrentSelection.equalsOne())
        form.showFileCount(Form1::FileCounter::Massive);
    else if (form.CurrentSelection.text() == u"2")
        form.showFileCount(Form1::FileCounter::Single);
}

// The last part of an operation's folder, as the menu names it: "Photos" for /home/ann/Photos,
// "/" for the root. A long one gives way in its middle at `width` pixels, so that the menu stays
// on the screen. A '&' is doubled: alone, it marks a menu entry's access key.
QString menuFolderName(const QByteArray& path, const QFontMetrics& metrics, int width) {
    QByteArray folder = path;
    while (folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    const qsizetype slash = folder.lastIndexOf('/');
    if (slash >= 0 && folder.size() > 1)
        folder = folder.mid(slash + 1);
    QString name = metrics.elidedText(FileNames::shownBytes(folder), Qt::ElideMiddle, width);
    // A tab would start the column of the entry's keys.
    name.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return name.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// When an operation began, as the menu says it: the time of day when that is today, the date
// before it otherwise.
QString menuTime(std::int64_t began) {
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(began);
    return when.toString(when.date() == QDate::currentDate() ? QStringLiteral("HH:mm")
                                                             : QStringLiteral("yyyy-MM-dd HH:mm"));
}

// The menu's entry for undo (or redo): what it would do, else that there is nothing, greyed.
void wordEntry(QAction& entry, const std::optional<UndoSummary>& next, bool redo,
               const Texts::Text& nothing, const QFontMetrics& metrics, int folderWidth) {
    entry.setEnabled(next.has_value());
    if (!next) {
        entry.setText(nothing);
        return;
    }
    entry.setText(Texts::historyEntry(redo, next->renames, next->count,
                                      menuFolderName(next->folderPath, metrics, folderWidth),
                                      menuTime(next->began)));
}

} // namespace

QKeySequence Form1::undoKey() {
    return QKeySequence(Qt::CTRL | Qt::Key_Z);
}

QList<QKeySequence> Form1::redoKeys() {
    return {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)};
}

void Form1::showHistoryTip(bool undone, const QString& cause) {
    const auto named = [](const QKeySequence& keys) {
        return keys.toString(QKeySequence::NativeText);
    };
    const QList<QKeySequence> redo = redoKeys();
    const QString keys = undone ? Texts::RedoKeysTip.arg(named(redo[0]), named(redo[1]))
                                : Texts::UndoKeysTip.arg(named(undoKey()));
    status->setToolTip(cause.isEmpty() ? keys : cause + QLatin1Char('\n') + keys);
}

void Form1::Form1_Undo() {
    WindowUndoUser user(*this, false);
    if (undo_->undo(listedFolder(), user))
        recount(*this);
}

void Form1::Form1_Redo() {
    WindowUndoUser user(*this, true);
    if (undo_->redo(listedFolder(), user))
        recount(*this);
}

void Form1::status_ContextMenu(const QPoint& globalPosition) {
    const QFontMetrics metrics(statusMenu->font());
    const int folderWidth = width() / 2;
    wordEntry(*statusUndo, undo_->nextUndo(), false, Texts::NothingToUndoEntry, metrics,
              folderWidth);
    wordEntry(*statusRedo, undo_->nextRedo(), true, Texts::NothingToRedoEntry, metrics,
              folderWidth);
    statusMenu->popup(globalPosition);
}
