#include "batch/BatchRunner.h"

#include "platform/FileList.h"
#include "platform/FileName.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <climits>

QString StatusText::text() const {
    const QString shownName = FileNames::fromBytes(name);
    QString out;
    out.reserve(head.size() + shownName.size() + tail.size());
    out.append(head);
    out.append(shownName);
    out.append(tail);
    return out;
}

namespace {

// The bytes as a QByteArray without copying them. Names in the list and in PackedNames are
// followed by a NUL byte, as the system calls need.
QByteArray rawView(QByteArrayView bytes) {
    return QByteArray::fromRawData(bytes.data(), bytes.size());
}

// Items prepared at a time: their names and new names stay within a few hundred kilobytes,
// where the processor keeps them between two file operations.
constexpr qsizetype ChunkSize = 4096;

// No system takes a path of more bytes than this, so a longer new name can never be given.
constexpr qsizetype LongestPath = PATH_MAX;

// Lays out the names of list rows [first, first + n), and for the batches that rename their
// new names, in list order. A new name that would leave the folder, or that no system would
// take, is kept empty.
void prepare(const FileList& list, qsizetype first, qsizetype n, const BatchOperation& operation,
             PackedNames& items, PackedNames& newNames) {
    items.clear();
    newNames.clear();
    for (qsizetype index = first; index < first + n; ++index) {
        const QByteArrayView item = list.listBytes(index);
        items.append(std::string_view(item.data(), size_t(item.size())));
        if (operation.newNameOf) {
            const QString newName = operation.newNameOf(FileNames::fromBytes(item));
            QByteArray bytes =
                FileNames::isPlainName(newName) ? FileNames::toBytes(newName) : QByteArray();
            if (bytes.size() > LongestPath)
                bytes.clear();
            newNames.append(std::string_view(bytes.constData(), size_t(bytes.size())));
        }
    }
}

// Runs the operation over every item; false after a failure has been reported.
bool runItems(const PackedNames& items, const PackedNames& newNames, qsizetype first,
              qsizetype count, HeldFolder& folder, const BatchOperation& operation,
              BatchReport& report) {
    const bool renames = bool(operation.newNameOf);
    for (size_t i = 0; i < items.size(); ++i) {
        const QByteArrayView item = items.at(i);
        report.status({operation.before, item});
        const QByteArrayView newName = renames ? newNames.at(i) : QByteArrayView();
        // A name the rule leaves as it is needs no rename: that item is done as it stands.
        const bool unchanged = renames && newName == item;
        const int error = renames && newName.isEmpty() ? EINVAL
                          : unchanged                  ? 0
                                      : operation.apply(folder, rawView(item), rawView(newName));
        if (error != 0) {
            report.status({u"Status: ERROR - ", item});
            return false;
        }
        report.status({operation.afterHead, renames ? newName : item, operation.afterTail});
        const qsizetype index = first + qsizetype(i);
        report.progress(float(double(index) / double(count) * 100.0));
    }
    return true;
}

} // namespace

void runBatch(const FileList& list, HeldFolder& folder, const BatchOperation& operation,
              BatchReport& report) {
    report.progress(0);
    // Nothing refreshes the list while a batch runs: its count stays what it was at the start.
    const qsizetype count = list.ListCount();
    // Names and new names are laid out in list order, a chunk at a time, before the chunk's
    // file operations. Each file operation is a system call after which the processor fetches
    // again everything the next item touches: names read in order come in whole cache lines,
    // and forming a new name in between would make every item pay for the text conversions
    // and the rename rule once more.
    PackedNames items;
    PackedNames newNames;
    bool completed = true;
    for (qsizetype first = 0; completed && first < count; first += ChunkSize) {
        prepare(list, first, std::min(ChunkSize, count - first), operation, items, newNames);
        completed = runItems(items, newNames, first, count, folder, operation, report);
    }
    if (completed) {
        report.status({u"Status: Completed"});
        report.progress(100);
    }
    report.finished();
}

BatchOperation renameOperation(std::function<QString(const QString& item)> newNameOf) {
    return {u"Status: Renaming ",
            u"Status: Renamed to ",
            {},
            std::move(newNameOf),
            [](HeldFolder& folder, const QByteArray& item, const QByteArray& newName) {
                return folder.rename(item, newName);
            }};
}

BatchOperation deleteOperation() {
    return {u"Status: Deleting ",
            u"Status: ",
            u" Deleted",
            {},
            [](HeldFolder& folder, const QByteArray& item, const QByteArray&) {
                return folder.remove(item);
            }};
}
