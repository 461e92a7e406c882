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

namespace {

void runItems(const PackedNames& items, const PackedNames& newNames, BatchFolder& folder,
              const BatchOperation& operation, BatchReport& report) {
    const bool renames = bool(operation.newNameOf);
    const size_t count = items.size();
    for (size_t index = 0; index < count; ++index) {
        const QByteArrayView item = items.at(index);
        report.status({operation.before, item});
        const QByteArrayView newName = renames ? newNames.at(index) : QByteArrayView();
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

} // namespace

void runBatch(const FileList& list, BatchFolder& folder, const BatchOperation& operation,
              BatchReport& report) {
    report.progress(0);
    // Nothing refreshes the list while a batch runs: its count stays what it was at the start.
    const qsizetype count = list.ListCount();
    const bool renames = bool(operation.newNameOf);
    // The names, and every new name, are laid out in list order before the first file
    // operation; a new name that would leave the folder is kept empty. Each file operation is
    // a system call after which the processor fetches again everything the next item touches:
    // names read in order come in whole cache lines, and forming a new name in between would
    // make every item pay for the text conversions and the rename rule once more.
    PackedNames items;
    PackedNames newNames;
    for (qsizetype index = 0; index < count; ++index) {
        const QByteArrayView item = list.listBytes(index);
        items.append(std::string_view(item.data(), size_t(item.size())));
        if (renames) {
            const QString newName = operation.newNameOf(FileNames::fromBytes(item));
            const QByteArray bytes =
                FileNames::isPlainName(newName) ? FileNames::toBytes(newName) : QByteArray();
            newNames.append(std::string_view(bytes.constData(), size_t(bytes.size())));
        }
    }
    runItems(items, newNames, folder, operation, report);
    report.finished();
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
