#include "batch/BatchRunner.h"

#include "platform/FileList.h"
#include "platform/FileName.h"
#include "platform/FileSystem.h"

#include <cerrno>

namespace {

// The bytes as a QByteArray without copying them. Names in the list and in PackedNames are
// followed by a NUL byte, as the system calls need.
QByteArray rawView(QByteArrayView bytes) {
    return QByteArray::fromRawData(bytes.data(), bytes.size());
}

} // namespace

QString StatusText::text() const {
    const QString shownName = FileNames::fromBytes(name);
    QString out;
    out.reserve(head.size() + shownName.size() + tail.size());
    out.append(head);
    out.append(shownName);
    out.append(tail);
    return out;
}

void runBatch(const FileList& list, BatchFolder& folder, const BatchOperation& operation,
              BatchReport& report) {
    report.progress(0);
    // Nothing refreshes the list while a batch runs: its count stays what it was at the start.
    const qsizetype count = list.ListCount();
    const bool renames = bool(operation.newNameOf);
    // Every new name is formed before the first file operation, as bytes, empty where it would
    // leave the folder. Each file operation is a system call, after which the processor fetches
    // again everything the next item touches: forming the name in between would make every
    // item pay for the text conversions and the rename rule once more.
    PackedNames newNames;
    if (renames) {
        for (qsizetype index = 0; index < count; ++index) {
            const QString newName = operation.newNameOf(list.List(index));
            const QByteArray bytes =
                FileNames::isPlainName(newName) ? FileNames::toBytes(newName) : QByteArray();
            newNames.append(std::string_view(bytes.constData(), size_t(bytes.size())));
        }
    }
    for (qsizetype index = 0; index < count; ++index) {
        const QByteArrayView item = list.listBytes(index);
        report.status({operation.before, item});
        const QByteArrayView newName = renames ? newNames.at(size_t(index)) : QByteArrayView();
        const int error = renames && newName.isEmpty()
                              ? EINVAL
                              : operation.apply(folder, rawView(item), rawView(newName));
        if (error != 0) {
            report.status({u"Status: ERROR - ", item});
            return;
        }
        report.status({operation.afterHead, renames ? newName : item, operation.afterTail});
        report.progress(float(double(index) / double(count) * 100.0));
    }
    report.status({u"Status: Completed"});
    report.progress(100);
}

BatchOperation renameOperation(std::function<QString(const QString& item)> newNameOf) {
    return {u"Status: Renaming ",
            u"Status: Renamed to ",
            {},
            std::move(newNameOf),
            [](BatchFolder& folder, const QByteArray& item, const QByteArray& newName) {
                return folder.rename(item, newName);
            }};
}

BatchOperation deleteOperation() {
    return {u"Status: Deleting ",
            u"Status: ",
            u" Deleted",
            {},
            [](BatchFolder& folder, const QByteArray& item, const QByteArray&) {
                return folder.remove(item);
            }};
}
