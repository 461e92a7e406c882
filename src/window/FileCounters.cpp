#include "window/Form1.h"

#include <QString>

void Form1::showFileCount(FileCounter which) {
    // One count for both: the two pages never show different counts of the same list.
    const QString count = QString::number(File1->ListCount());
    if (which != FileCounter::Single)
        Label3->setText(count);
    if (which != FileCounter::Massive)
        Label23->setText(count);
}
