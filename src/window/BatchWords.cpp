/*
 * Turns the events of a batch into status texts, progress values and log lines, handed on through
 * virtual calls that a derived class fills in. Progress starts at 0, each item event sets a status
 * and, once the item is over, moves the progress, and the end of the batch sets the closing words
 * before calling finished(). A failure also goes to the log and, worded for a person, to
 * failure(). The free functions choose their words by action, errno or blocking reason and keep no
 * state between calls.
 */
#include "window/BatchWords.h"

#include "logging/Logging.h"
#include "names/FileName.h"
#include "window/Texts.h"

#include <cerrno>
#include <cstring>

void BatchWords::started(qsizetype) {
    progress(0);
}

void BatchWords::item(const ItemEvent& event) {
    switch (event.step) {
    case ItemEvent::Starting:
        switch (event.action) {
        case BatchAction::Rename:
            status({Texts::RenamingPrefix, event.name});
            break;
        case BatchAction::MoveToTrash:
            status({Texts::DeletingPrefix, event.name});
            break;
        case BatchAction::RenameBack:
        case BatchAction::RestoreFromTrash:
            status({Texts::UndoingPrefix, event.name});
            break;
        case BatchAction::RenameAgain:
        case BatchAction::TrashAgain:
            status({Texts::RedoingPrefix, event.name});
            break;
        }
        // A start leaves the progress alone: the item counts once its Done or Failed event comes.
        return;
    case ItemEvent::Done:
        switch (event.action) {
        case BatchAction::Rename:
        case BatchAction::RenameBack:
        case BatchAction::RenameAgain:
            status({Texts::RenamedToPrefix, event.newName});
            break;
        case BatchAction::MoveToTrash:
        case BatchAction::TrashAgain:
            status({Texts::StatusPrefix, event.name, Texts::DeletedTail});
            break;
        case BatchAction::RestoreFromTrash:
            status({Texts::StatusPrefix, event.name, Texts::RestoredTail});
            break;
        }
        break;
    case ItemEvent::Failed:
        // Logged here, so the cause is recorded even where a derived class keeps the empty
        // failure().
        logFailure(event.action, event.name, event.newName, event.error);
        failure(event, failureText(event.action, event.name, event.newName, event.error));
        status({Texts::ErrorPrefix, event.name});
        // A batch that stops at its failure leaves the progress where the item before left it.
        if (event.stopsHere)
            return;
        break;
    }
    // Divided as doubles to keep the fraction: index 1 of 3 gives about 33.3, where whole numbers
    // would give 0.
    progress(float(double(event.index) / double(event.count) * 100.0));
}

void BatchWords::ended(const BatchEnd& end) {
    switch (end.outcome) {
    case BatchEnd::Completed:
        switch (end.action) {
        case BatchAction::Rename:
        case BatchAction::MoveToTrash:
            status({Texts::Completed});
            break;
        case BatchAction::RenameBack:
        case BatchAction::RestoreFromTrash:
            status({Texts::UndoCompleted});
            break;
        case BatchAction::RenameAgain:
        case BatchAction::TrashAgain:
            status({Texts::RedoCompleted});
            break;
        }
        progress(100);
        break;
    case BatchEnd::EndedWithFailures:
        // The first failed item is named again, since later items may have replaced its status
        // text.
        status({Texts::ErrorPrefix, end.firstFailed});
        progress(100);
        break;
    case BatchEnd::Stopped:
    // The last status and progress stay as they are; finished() is still called below.
    case BatchEnd::NothingToDo:
        break;
    }
    finished();
}

QString actionWords(BatchAction action) {
    switch (action) {
    case BatchAction::Rename:
        return Texts::Renamed;
    case BatchAction::MoveToTrash:
        return Texts::MovedToTrash;
    case BatchAction::RenameBack:
        return Texts::RenamedBack;
    case BatchAction::RestoreFromTrash:
        return Texts::Restored;
    case BatchAction::RenameAgain:
        return Texts::RenamedAgain;
    case BatchAction::TrashAgain:
        return Texts::TrashedAgain;
    }
    // Reached only by a value outside the enumerators above; with no default label, a compiler can
    // warn of a new action left without words.
    return {};
}

QString failureText(BatchAction action, QByteArrayView name, QByteArrayView newName, int error) {
    QString cause;
    switch (error) {
    case EEXIST:
    case ENOTEMPTY:
        // Without a new name there is none to quote, so the general wording is used.
        cause = newName.isEmpty() ? Texts::AnotherFileIsThere
                                  : Texts::NamedFileIsThere.arg(FileNames::shownBytes(newName));
        break;
    case ENOENT:
        cause = Texts::NoLongerThere;
        break;
    case EISDIR:
        cause = Texts::FolderTookItsPlace;
        break;
    case EINVAL:
    case ENAMETOOLONG:
    case EILSEQ:
        cause = Texts::NameNotAllowed;
        break;
    case EACCES:
    case EPERM:
        cause = Texts::AccessRefused;
        break;
    case EROFS:
        cause = Texts::VolumeReadOnly;
        break;
    case ENOSPC:
    case EDQUOT:
        cause = Texts::VolumeFull;
        break;
    case EBUSY:
    case ETXTBSY:
        cause = Texts::InUse;
        break;
    default:
        // strerror gives its text in the locale's encoding, hence the local conversion.
        cause = QString::fromLocal8Bit(std::strerror(error));
        break;
    }
    return FileNames::shownBytes(name) + Texts::CouldNotBe + actionWords(action) +
           QStringLiteral(": ") + cause;
}

// Unlike failureText, this keeps the system's own wording for every errno. The action's words are
// passed as a char pointer because QDebug would put quotes around a QString.
void logFailure(BatchAction action, QByteArrayView name, QByteArrayView newName, int error) {
    // Names as quoted, escaped texts: a name may hold anything but '/' and NUL.
    const QByteArray done = actionWords(action).toUtf8();
    const char* cause = std::strerror(error);
    if (newName.isEmpty())
        qCWarning(lcFiles).nospace()
            << FileNames::shownBytes(name) << " could not be " << done.constData() << ": " << cause;
    else
        qCWarning(lcFiles).nospace()
            << FileNames::shownBytes(name) << " could not be " << done.constData() << " to "
            << FileNames::shownBytes(newName) << ": " << cause;
}

QString whyNotRenamed(const RenamePlan& plan, const RenamePlan::Blocked& blocked) {
    const QString name = FileNames::shownBytes(plan.name(blocked.item));
    const QString newName = FileNames::shownBytes(plan.newName(blocked.item));
    switch (blocked.why) {
    case RenamePlan::Why::NameTaken:
        // Compared as bytes on disk. If "b.txt" is to become "a.txt" and "A.txt" is in the way,
        // the names differ, so the text below shows all three; with "a.txt" in the way, two are
        // enough.
        if (blocked.inTheWay == plan.newName(blocked.item))
            return Texts::WouldBecomeTaken.arg(name, newName);
        return Texts::WouldBecomeTakenAs.arg(name, newName,
                                             FileNames::shownBytes(blocked.inTheWay));
    case RenamePlan::Why::NameShared:
        return Texts::WouldBecomeShared.arg(name, newName, FileNames::shownBytes(blocked.inTheWay));
    case RenamePlan::Why::NameNotAllowed:
        return Texts::WouldGetNameNotAllowed.arg(name);
    // Leaves the switch for the closing return, which needs only the old name.
    case RenamePlan::Why::ItemGone:
        break;
    }
    return Texts::IsNoLongerThere.arg(name);
}
