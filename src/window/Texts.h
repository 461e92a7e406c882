#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <climits>
#include <utility>

// The texts the window writes while it runs, each written once, exactly as shown in English,
// the language of the source. Each is a Text: its English words, put into the user's language
// by Text::translateAll() once the translations are installed. They are read by reference and
// through QStringViews, which stay valid for the life of the program: the language is chosen
// once, at start. Captions that never change stay with their controls in createControls, but
// for the two instructions below that read oddly.
//
// A few read oddly on purpose: they are the program's texts as its users have always seen them,
// and the tests pin them. Do not mend them (a translation need not copy the oddity).
namespace Texts {

// One text of the window: its English words (the key of its translation) and the words shown.
class Text {
public:
    // `source` is a literal, UTF-8, marked with QT_TRANSLATE_NOOP("Texts", ...).
    explicit Text(const char* source);
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;

    operator const QString&() const noexcept { return shown_; }
    operator QStringView() const noexcept { return shown_; }
    const QString& toString() const noexcept { return shown_; }
    template <typename... Args> QString arg(Args&&... args) const {
        return shown_.arg(std::forward<Args>(args)...);
    }

    // Every text in the language of the translators installed now; English where none has it.
    // Only while no batch runs: a batch's thread reads the texts.
    static void translateAll();

    // Calls `f` with every text, in no particular order.
    template <typename F> static void forEach(F&& f) {
        for (const Text* text = first_; text; text = text->next_)
            f(*text);
    }

private:
    const char* source_;
    // Changed only by translateAll(), which keeps the texts' declarations const.
    mutable QString shown_;
    const Text* next_;
    static inline const Text* first_ = nullptr;
};

// The status line. Every text begins with "Status: ".
inline const Text Ready{QT_TRANSLATE_NOOP("Texts", "Status: Ready")};
inline const Text NotReady{QT_TRANSLATE_NOOP("Texts", "Status: Not ready")};
// Deliberately "Not Ready" with a capital R: what the Single page shows when it is chosen,
// unlike the "Not ready" of the Massive page and start-up.
inline const Text SinglePageNotReady{QT_TRANSLATE_NOOP("Texts", "Status: Not Ready")};
inline const Text NoFilesFound{QT_TRANSLATE_NOOP("Texts", "Status: cannot find any files")};
inline const Text EveryFileRenameRefused{
    QT_TRANSLATE_NOOP("Texts", "Status: not support *.* rename")};
inline const Text EveryFileDeleteRefused{
    QT_TRANSLATE_NOOP("Texts", "Status: not support *.* delete")};
// Followed by the name of the file that failed.
inline const Text ErrorPrefix{QT_TRANSLATE_NOOP("Texts", "Status: ERROR - ")};
inline const Text NoSourceFile{QT_TRANSLATE_NOOP("Texts", "Status: no source file specified")};
inline const Text NoRenameTarget{QT_TRANSLATE_NOOP("Texts", "Status: assign rename target first")};
inline const Text SameFromAndTo{
    QT_TRANSLATE_NOOP("Texts", "Status: To and From cannot be the same")};
inline const Text RenameCompleted{QT_TRANSLATE_NOOP("Texts", "Status: Rename completed")};
inline const Text DeleteCompleted{QT_TRANSLATE_NOOP("Texts", "Status: Delete completed")};
inline const Text NothingToUndo{QT_TRANSLATE_NOOP("Texts", "Status: Nothing to undo")};
inline const Text NothingToRedo{QT_TRANSLATE_NOOP("Texts", "Status: Nothing to redo")};
// Ctrl+Z with the undo journal of an earlier run or of a crash, when it cannot be used. Nothing
// is touched.
inline const Text UndoJournalDamaged{
    QT_TRANSLATE_NOOP("Texts", "Status: Cannot undo - the undo journal is damaged")};
inline const Text UndoJournalNotOwn{
    QT_TRANSLATE_NOOP("Texts", "Status: Cannot undo - the undo journal is not yours")};
inline const Text UndoJournalUnreadable{
    QT_TRANSLATE_NOOP("Texts", "Status: Cannot undo - the undo journal cannot be read")};
// UndoFolderGonePrefix + the folder the journal names + DoesNotExistTail.
inline const Text UndoFolderGonePrefix{QT_TRANSLATE_NOOP("Texts", "Status: Cannot undo - ")};
// The same refusals for a redo.
inline const Text RedoJournalDamaged{
    QT_TRANSLATE_NOOP("Texts", "Status: Cannot redo - the undo journal is damaged")};
inline const Text RedoJournalNotOwn{
    QT_TRANSLATE_NOOP("Texts", "Status: Cannot redo - the undo journal is not yours")};
inline const Text RedoJournalUnreadable{
    QT_TRANSLATE_NOOP("Texts", "Status: Cannot redo - the undo journal cannot be read")};
inline const Text RedoFolderGonePrefix{QT_TRANSLATE_NOOP("Texts", "Status: Cannot redo - ")};
// Followed by the new name, after each file a rename batch or its undo has renamed.
inline const Text RenamedToPrefix{QT_TRANSLATE_NOOP("Texts", "Status: Renamed to ")};
// Followed by the name of the file a batch is about to rename, move to the Trash or take back.
inline const Text RenamingPrefix{QT_TRANSLATE_NOOP("Texts", "Status: Renaming ")};
inline const Text DeletingPrefix{QT_TRANSLATE_NOOP("Texts", "Status: Deleting ")};
inline const Text UndoingPrefix{QT_TRANSLATE_NOOP("Texts", "Status: Undoing ")};
inline const Text RedoingPrefix{QT_TRANSLATE_NOOP("Texts", "Status: Redoing ")};
// "Status: " + the name of a file the delete batch has moved to the Trash, or its undo has
// brought back, + this.
inline const Text DeletedTail{QT_TRANSLATE_NOOP("Texts", " Deleted")};
inline const Text RestoredTail{QT_TRANSLATE_NOOP("Texts", " Restored")};
// The end of a batch that did every item, and of an undo that took every item back.
inline const Text Completed{QT_TRANSLATE_NOOP("Texts", "Status: Completed")};
inline const Text UndoCompleted{QT_TRANSLATE_NOOP("Texts", "Status: Undo completed")};
inline const Text RedoCompleted{QT_TRANSLATE_NOOP("Texts", "Status: Redo completed")};

// "Status: " + the name of a file the Single page does not find, or of the shown folder that
// another program removed, + this.
inline const Text StatusPrefix{QT_TRANSLATE_NOOP("Texts", "Status: ")};
inline const Text DoesNotExistTail{QT_TRANSLATE_NOOP("Texts", " does not exist")};

// Why an item failed, in the status line's tip and in the log: name + CouldNotBe + what was to
// be done to it + ": " + the cause.
inline const Text CouldNotBe{QT_TRANSLATE_NOOP("Texts", " could not be ")};
inline const Text Renamed{QT_TRANSLATE_NOOP("Texts", "renamed")};
inline const Text MovedToTrash{QT_TRANSLATE_NOOP("Texts", "moved to the Trash")};
inline const Text RenamedBack{QT_TRANSLATE_NOOP("Texts", "renamed back")};
inline const Text Restored{QT_TRANSLATE_NOOP("Texts", "restored")};
inline const Text RenamedAgain{QT_TRANSLATE_NOOP("Texts", "renamed again")};
inline const Text TrashedAgain{QT_TRANSLATE_NOOP("Texts", "moved to the Trash again")};
inline const Text AnotherFileIsThere{QT_TRANSLATE_NOOP("Texts", "another file is already there")};
// %1: the new name.
inline const Text NamedFileIsThere{QT_TRANSLATE_NOOP("Texts", "a file named %1 is already there")};
inline const Text NoLongerThere{QT_TRANSLATE_NOOP("Texts", "it is no longer there")};
inline const Text FolderTookItsPlace{QT_TRANSLATE_NOOP("Texts", "a folder has taken its place")};
inline const Text NameNotAllowed{QT_TRANSLATE_NOOP("Texts", "the new name is not allowed")};
inline const Text AccessRefused{QT_TRANSLATE_NOOP("Texts", "access is refused")};
inline const Text VolumeReadOnly{QT_TRANSLATE_NOOP("Texts", "the volume is read-only")};
inline const Text VolumeFull{QT_TRANSLATE_NOOP("Texts", "the volume is full")};
inline const Text InUse{QT_TRANSLATE_NOOP("Texts", "it is in use")};

// The caption of Label9 in the "Details" frame: what the filter beside it selects by.
inline const Text FilesCaption{QT_TRANSLATE_NOOP("Texts", "Files")};
inline const Text KeywordCaption{QT_TRANSLATE_NOOP("Texts", "Keyword")};

// Deliberately "entension": the extension mode's instruction (Label33) as users know it.
inline const Text ExtensionModeInstruction{
    QT_TRANSLATE_NOOP("Texts", "Enter the files' entension you would like to rename")};
// Deliberately ungrammatical too: the keyword mode's instruction (Label31).
inline const Text KeywordModeInstruction{QT_TRANSLATE_NOOP(
    "Texts", "This support rename any part of the filename including file extension")};

// The Setting page's feedback (Label26).
inline const Text SettingSaved{QT_TRANSLATE_NOOP("Texts", "Setting Saved...")};
inline const Text SettingSaveFailed{QT_TRANSLATE_NOOP("Texts", "Error during saving...")};
inline const Text DefaultSettingLoaded{QT_TRANSLATE_NOOP("Texts", "Default setting loaded...")};

// The path label when a drive has no readable medium, followed by the drive's text.
inline const Text NoMediaPrefix{QT_TRANSLATE_NOOP("Texts", " ERROR: No media in drive ")};

// The confirmation box before a delete.
inline const Text ConfirmationTitle{QT_TRANSLATE_NOOP("Texts", "Confirmation")};
inline const Text DeleteFileQuestion{
    QT_TRANSLATE_NOOP("Texts", "Are you sure to delete this file?")};

// What an operation of the history did, for the questions below: "the rename of 3 files".
inline QString operationWords(bool renames, bool interrupted, qsizetype files) {
    const int n = int(std::min<qsizetype>(files, INT_MAX));
    return renames
               ? (interrupted
                      ? QCoreApplication::translate("Texts", "the interrupted rename of %n files",
                                                    nullptr, n)
                      : QCoreApplication::translate("Texts", "the rename of %n files", nullptr, n))
               : (interrupted
                      ? QCoreApplication::translate("Texts", "the interrupted delete of %n files",
                                                    nullptr, n)
                      : QCoreApplication::translate("Texts", "the delete of %n files", nullptr, n));
}

// Before Ctrl+Z takes back the operation of the undo journal in another folder than the one
// shown, or one of an earlier run: what it takes back, where, and when it was done.
inline QString undoJournalQuestion(bool renames, bool interrupted, qsizetype files,
                                   const QString& folder, const QString& when) {
    return QCoreApplication::translate("Texts", "Undo %1 in %2, done on %3?")
        .arg(operationWords(renames, interrupted, files), folder, when);
}

// Before redo does again such an operation, taken back since: what it does again, where, and
// when it was first done.
inline QString redoJournalQuestion(bool renames, bool interrupted, qsizetype files,
                                   const QString& folder, const QString& when) {
    return QCoreApplication::translate("Texts", "Redo %1 in %2, first done on %3?")
        .arg(operationWords(renames, interrupted, files), folder, when);
}

// An entry of the status line's menu: what Ctrl+Z (or, with `redo`, redo) would do now, for
// instance "Undo: rename of 1,200 files in Photos, 12:03". `folder` is the last part of the
// operation's folder, `when` the time it was done. The count is written as the user's locale
// writes numbers; one file has words of its own, which English, with no translation of its
// plurals, would otherwise not have.
inline QString historyEntry(bool redo, bool renames, qsizetype files, const QString& folder,
                            const QString& when) {
    const int n = int(std::min<qsizetype>(files, INT_MAX));
    QString entry;
    if (n == 1)
        entry =
            redo ? (renames
                        ? QCoreApplication::translate("Texts", "Redo: rename of 1 file in %1, %2")
                        : QCoreApplication::translate("Texts", "Redo: delete of 1 file in %1, %2"))
                 : (renames
                        ? QCoreApplication::translate("Texts", "Undo: rename of 1 file in %1, %2")
                        : QCoreApplication::translate("Texts", "Undo: delete of 1 file in %1, %2"));
    else if (redo)
        entry = renames
                    ? QCoreApplication::translate("Texts", "Redo: rename of %Ln files in %1, %2",
                                                  nullptr, n)
                    : QCoreApplication::translate("Texts", "Redo: delete of %Ln files in %1, %2",
                                                  nullptr, n);
    else
        entry = renames
                    ? QCoreApplication::translate("Texts", "Undo: rename of %Ln files in %1, %2",
                                                  nullptr, n)
                    : QCoreApplication::translate("Texts", "Undo: delete of %Ln files in %1, %2",
                                                  nullptr, n);
    // Both at once: a folder's name may hold "%2".
    return entry.arg(folder, when);
}

// The entries of the status line's menu when there is nothing to take back, or to do again.
inline const Text NothingToUndoEntry{QT_TRANSLATE_NOOP("Texts", "Nothing to undo")};
inline const Text NothingToRedoEntry{QT_TRANSLATE_NOOP("Texts", "Nothing to redo")};
// The status line's tip once work has changed a file: how to take a rename, a delete or a redo
// back (%1: the undo key), and how to do again what an undo took back (%1, %2: the redo keys).
// The keys are named as the menu beside them names them.
inline const Text UndoKeysTip{
    QT_TRANSLATE_NOOP("Texts", "%1 undoes it. Right-click here for Undo and Redo.")};
inline const Text RedoKeysTip{
    QT_TRANSLATE_NOOP("Texts", "%1 or %2 does it again. Right-click here for Undo and Redo.")};

// The question before a rename batch of which some files cannot get their new names, Yes going
// on with the others: how many cannot, of how many, why the first cannot, how many can.
inline QString renameTheOthersQuestion(qsizetype cannot, qsizetype of, const QString& why,
                                       qsizetype others) {
    // The reason is put in whole after the words: a file's name may hold "%1".
    const auto count = [](qsizetype n) { return int(std::min<qsizetype>(n, INT_MAX)); };
    return QCoreApplication::translate("Texts", "%n of %1 files cannot be renamed: ", nullptr,
                                       count(cannot))
               .arg(of) +
           why +
           (others == 1 ? QCoreApplication::translate("Texts", ". Rename the other one?")
                        : QCoreApplication::translate("Texts", ". Rename the other %n?", nullptr,
                                                      count(others)));
}
// Why a file cannot get its new name. %1: the file's name; %2: its new name; %3: the entry in
// its way, where that is the new name in other letters (on a volume that ignores letter case),
// or the other file that would get the same name.
inline const Text WouldBecomeTaken{
    QT_TRANSLATE_NOOP("Texts", "\"%1\" would become \"%2\", which is already there")};
inline const Text WouldBecomeTakenAs{
    QT_TRANSLATE_NOOP("Texts", "\"%1\" would become \"%2\", which is already there as \"%3\"")};
inline const Text WouldBecomeShared{
    QT_TRANSLATE_NOOP("Texts", "\"%1\" would become \"%2\", as would \"%3\"")};
inline const Text WouldGetNameNotAllowed{
    QT_TRANSLATE_NOOP("Texts", "\"%1\" would get a name that is not allowed")};
inline const Text IsNoLongerThere{QT_TRANSLATE_NOOP("Texts", "\"%1\" is no longer there")};

// A row of the Massive page's list, in its tip and accessible text: what Rename would do to it.
inline QString renamePreview(const QString& name, const QString& newName) {
    return name + QStringLiteral(" \u2192 ") + newName;
}

inline QString deleteBatchQuestion(const QString& extension) {
    return QCoreApplication::translate("Texts", "Are you sure to delete all *.") + extension +
           QCoreApplication::translate("Texts", " in this directory?");
}

// The file list's pattern for an extension, as the Massive page's extension mode and the
// Single page set it and Label5 shows it.
inline QString extensionFilter(const QString& extension) {
    return QStringLiteral("*.") + extension;
}

} // namespace Texts
