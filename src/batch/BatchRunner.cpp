#include "batch/BatchRunner.h"

#include "platform/FileList.h"
#include "platform/FileName.h"
#include "platform/FileSystem.h"

#include <cerrno>

QString StatusText::text() const {
    QString out;
    out.reserve(head.size() + name.size() + tail.size());
    out.append(head);
    out.append(name);
    out.append(tail);
    return out;
}

void runBatch(const FileList& list, BatchFolder& folder, const BatchOperation& operation,
              BatchReport& report) {
    report.progress(0);
    qsizetype index = 0;
    StatusText after;
    while (index < list.ListCount()) {
        const QString item = list.List(index);
        report.status(operation.before(item));
        if (operation.apply(folder, item, list.listBytes(index), after) != 0) {
            report.status({u"Status: ERROR - ", list.List(index)});
            return;
        }
        report.status(after);
        report.progress(float(double(index) / double(list.ListCount()) * 100.0));
        ++index;
    }
    report.status({u"Status: Completed", QString()});
    report.progress(100);
}

BatchOperation renameOperation(std::function<QString(const QString& item)> newNameOf) {
    return {[](const QString& item) {
                return StatusText{u"Status: Renaming ", item};
            },
            [newNameOf = std::move(newNameOf)](BatchFolder& folder, const QString& item,
                                               QByteArrayView itemBytes, StatusText& after) {
                const QString newName = newNameOf(item);
                // The new name must stay in the folder; nothing is touched otherwise.
                if (!FileNames::isPlainName(newName))
                    return EINVAL;
                const int error =
                    folder.rename(itemBytes.toByteArray(), FileNames::toBytes(newName));
                if (error == 0)
                    after = {u"Status: Renamed to ", newName};
                return error;
            }};
}

BatchOperation deleteOperation() {
    return {
        [](const QString& item) {
            return StatusText{u"Status: Deleting ", item};
        },
        [](BatchFolder& folder, const QString& item, QByteArrayView itemBytes, StatusText& after) {
            const int error = folder.remove(itemBytes.toByteArray());
            if (error == 0)
                after = {u"Status: ", item, u" Deleted"};
            return error;
        }};
}
