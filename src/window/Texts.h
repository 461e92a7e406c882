#pragma once

#include <QString>

// The texts the window writes while it runs, each written once, exactly as shown. QStrings of
// literal data, as the settings keys are: the controls take QString, and a QStringView of one
// stays valid for the life of the program. Captions that never change stay with their controls
// in createControls, but for the two instructions below that read oddly.
//
// A few read oddly on purpose: they are the program's texts as its users have always seen them,
// and the tests pin them. Do not mend them.
namespace Texts {

// The status line. Every text begins with "Status: ".
inline const QString Ready = QStringLiteral("Status: Ready");
inline const QString NotReady = QStringLiteral("Status: Not ready");
// Deliberately "Not Ready" with a capital R: what the Single page shows when it is chosen,
// unlike the "Not ready" of the Massive page and start-up.
inline const QString SinglePageNotReady = QStringLiteral("Status: Not Ready");
inline const QString NoFilesFound = QStringLiteral("Status: cannot find any files");
inline const QString EveryFileRenameRefused = QStringLiteral("Status: not support *.* rename");
inline const QString EveryFileDeleteRefused = QStringLiteral("Status: not support *.* delete");
// Followed by the name of the file that failed.
inline const QString ErrorPrefix = QStringLiteral("Status: ERROR - ");
inline const QString NoSourceFile = QStringLiteral("Status: no source file specified");
inline const QString NoRenameTarget = QStringLiteral("Status: assign rename target first");
inline const QString SameFromAndTo = QStringLiteral("Status: To and From cannot be the same");
inline const QString RenameCompleted = QStringLiteral("Status: Rename completed");
inline const QString DeleteCompleted = QStringLiteral("Status: Delete completed");
inline const QString NothingToUndo = QStringLiteral("Status: Nothing to undo");
// Ctrl+Z with the undo journal of an earlier run or of a crash, when it cannot be used. Nothing
// is touched.
inline const QString UndoJournalDamaged =
    QStringLiteral("Status: Cannot undo - the undo journal is damaged");
inline const QString UndoJournalNotOwn =
    QStringLiteral("Status: Cannot undo - the undo journal is not yours");
inline const QString UndoJournalUnreadable =
    QStringLiteral("Status: Cannot undo - the undo journal cannot be read");
// UndoFolderGonePrefix + the folder the journal names + DoesNotExistTail.
inline const QString UndoFolderGonePrefix = QStringLiteral("Status: Cannot undo - ");
// Followed by the new name, after each file a rename batch or its undo has renamed.
inline const QString RenamedToPrefix = QStringLiteral("Status: Renamed to ");
// Followed by the name of the file a batch is about to rename, move to the Trash or take back.
inline const QString RenamingPrefix = QStringLiteral("Status: Renaming ");
inline const QString DeletingPrefix = QStringLiteral("Status: Deleting ");
inline const QString UndoingPrefix = QStringLiteral("Status: Undoing ");
// "Status: " + the name of a file the delete batch has moved to the Trash, or its undo has
// brought back, + this.
inline const QString DeletedTail = QStringLiteral(" Deleted");
inline const QString RestoredTail = QStringLiteral(" Restored");
// The end of a batch that did every item, and of an undo that took every item back.
inline const QString Completed = QStringLiteral("Status: Completed");
inline const QString UndoCompleted = QStringLiteral("Status: Undo completed");

// "Status: " + the name of a file the Single page does not find, or of the shown folder that
// another program removed, + this.
inline const QString StatusPrefix = QStringLiteral("Status: ");
inline const QString DoesNotExistTail = QStringLiteral(" does not exist");

// Why an item failed, in the status line's tip and in the log: name + CouldNotBe + what was to
// be done to it + ": " + the cause.
inline const QString CouldNotBe = QStringLiteral(" could not be ");
inline const QString Renamed = QStringLiteral("renamed");
inline const QString MovedToTrash = QStringLiteral("moved to the Trash");
inline const QString RenamedBack = QStringLiteral("renamed back");
inline const QString Restored = QStringLiteral("restored");
inline const QString AnotherFileIsThere = QStringLiteral("another file is already there");
// %1: the new name.
inline const QString NamedFileIsThere = QStringLiteral("a file named %1 is already there");
inline const QString NoLongerThere = QStringLiteral("it is no longer there");
inline const QString FolderTookItsPlace = QStringLiteral("a folder has taken its place");
inline const QString NameNotAllowed = QStringLiteral("the new name is not allowed");
inline const QString AccessRefused = QStringLiteral("access is refused");
inline const QString VolumeReadOnly = QStringLiteral("the volume is read-only");
inline const QString VolumeFull = QStringLiteral("the volume is full");
inline const QString InUse = QStringLiteral("it is in use");

// The caption of Label9 in the "Details" frame: what the filter beside it selects by.
inline const QString FilesCaption = QStringLiteral("Files");
inline const QString KeywordCaption = QStringLiteral("Keyword");

// Deliberately "entension": the extension mode's instruction (Label33) as users know it.
inline const QString ExtensionModeInstruction =
    QStringLiteral("Enter the files' entension you would like to rename");
// Deliberately ungrammatical too: the keyword mode's instruction (Label31).
inline const QString KeywordModeInstruction =
    QStringLiteral("This support rename any part of the filename including file extension");

// The Setting page's feedback (Label26).
inline const QString SettingSaved = QStringLiteral("Setting Saved...");
inline const QString SettingSaveFailed = QStringLiteral("Error during saving...");
inline const QString DefaultSettingLoaded = QStringLiteral("Default setting loaded...");

// The path label when a drive has no readable medium, followed by the drive's text.
inline const QString NoMediaPrefix = QStringLiteral(" ERROR: No media in drive ");

// The confirmation box before a delete.
inline const QString ConfirmationTitle = QStringLiteral("Confirmation");
inline const QString DeleteFileQuestion = QStringLiteral("Are you sure to delete this file?");

// Before Ctrl+Z takes back the operation of the undo journal in another folder than the one
// shown, or one of an earlier run: what it takes back, where, and when it was done.
inline QString undoJournalQuestion(bool renames, bool interrupted, qsizetype files,
                                   const QString& folder, const QString& when) {
    const QString what = renames
                             ? (interrupted ? QStringLiteral("the interrupted rename of %1 files")
                                            : QStringLiteral("the rename of %1 files"))
                             : (interrupted ? QStringLiteral("the interrupted delete of %1 files")
                                            : QStringLiteral("the delete of %1 files"));
    return QStringLiteral("Undo %1 in %2, done on %3?").arg(what.arg(files), folder, when);
}

// The question before a rename batch of which some files cannot get their new names, Yes going
// on with the others: how many cannot, of how many, why the first cannot, how many can.
inline QString renameTheOthersQuestion(qsizetype cannot, qsizetype of, const QString& why,
                                       qsizetype others) {
    return QStringLiteral("%1 of %2 files cannot be renamed: ").arg(cannot).arg(of) + why +
           (others == 1 ? QStringLiteral(". Rename the other one?")
                        : QStringLiteral(". Rename the other %1?").arg(others));
}
// Why a file cannot get its new name. %1: the file's name; %2: its new name; %3: the entry in
// its way, where that is the new name in other letters (on a volume that ignores letter case),
// or the other file that would get the same name.
inline const QString WouldBecomeTaken =
    QStringLiteral("\"%1\" would become \"%2\", which is already there");
inline const QString WouldBecomeTakenAs =
    QStringLiteral("\"%1\" would become \"%2\", which is already there as \"%3\"");
inline const QString WouldBecomeShared =
    QStringLiteral("\"%1\" would become \"%2\", as would \"%3\"");
inline const QString WouldGetNameNotAllowed =
    QStringLiteral("\"%1\" would get a name that is not allowed");
inline const QString IsNoLongerThere = QStringLiteral("\"%1\" is no longer there");

// A row of the Massive page's list, in its tip and accessible text: what Rename would do to it.
inline QString renamePreview(const QString& name, const QString& newName) {
    return name + QStringLiteral(" \u2192 ") + newName;
}

inline QString deleteBatchQuestion(const QString& extension) {
    return QStringLiteral("Are you sure to delete all *.") + extension +
           QStringLiteral(" in this directory?");
}

// The file list's pattern for an extension, as the Massive page's extension mode and the
// Single page set it and Label5 shows it.
inline QString extensionFilter(const QString& extension) {
    return QStringLiteral("*.") + extension;
}

} // namespace Texts
