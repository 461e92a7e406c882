#include "batch/BatchRunner.h"

#include "platform/FileList.h"

void runBatch(const FileList& list, const QByteArray& prefix, const BatchOperation& operation,
              BatchReport& report) {
    report.progress(0);
    qsizetype index = 0;
    while (index < list.ListCount()) {
        const QString item = list.List(index);
        report.status(operation.before(item));
        QString after;
        if (operation.apply(prefix, item, after) != 0) {
            report.status(QStringLiteral("Status: ERROR - ") + item);
            return;
        }
        report.status(after);
        report.progress(float(double(index) / double(list.ListCount()) * 100.0));
        ++index;
    }
    report.status(QStringLiteral("Status: Completed"));
    report.progress(100);
}
