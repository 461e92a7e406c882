/*
 * Passes the steps of one rename or delete to a journal writer, then the Trash places and the
 * ending. start() comes first: without it commit() returns false.
 */
#include "batch/BatchJournal.h"

#include "batch/BatchRunner.h"
#include "batch/UndoRecord.h"
#include "files/FileSystem.h"

void BatchJournal::start(UndoJournal::Operation operation, HeldFolder& folder) {
    FolderId id;
    // A folder the system cannot describe gives a journal that commit() refuses to write.
    folder.folderId(id);
    writer_.begin(operation, id);
    started_ = true;
}

void BatchJournal::planStep(QByteArrayView from, QByteArrayView to, QByteArrayView name,
                            const UndoRecord& record) {
    // Looked up by `name`, not `from`: in a cycle's last step `from` is the temporary name.
    writer_.plan(from, to, record.identityBefore(name));
}

void BatchJournal::planTrash(QByteArrayView name, std::uint64_t inode) {
    writer_.planTrash(name, inode);
}

void BatchJournal::planStep(QByteArrayView from, QByteArrayView to, const FileIdentity& file) {
    writer_.plan(from, to, file);
}

bool BatchJournal::commit() {
    return started_ && writer_.commit() == 0;
}

void BatchJournal::note(const ItemEvent& event) {
    // A finished move to the Trash that carries no place appends nothing.
    if (event.step == ItemEvent::Done && event.action == BatchAction::MoveToTrash && event.trashed)
        writer_.trashed(event.name, *event.trashed);
}

void BatchJournal::ended(const BatchEnd& end) {
    // Every outcome but Stopped is written as Completed.
    writer_.end(end.outcome == BatchEnd::Stopped ? UndoJournal::Ending::Stopped
                                                 : UndoJournal::Ending::Completed);
}

void BatchJournal::ended() {
    writer_.end(UndoJournal::Ending::Completed);
}

void BatchJournal::discard() {
    writer_.end(UndoJournal::Ending::Stopped);
    // Without start() nothing is removed, so an earlier operation's journal stays.
    if (started_)
        UndoJournal::remove();
}
