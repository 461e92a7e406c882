#include "window/Form1.h"

#include "settings/Conversions.h"

namespace {
const QString Star = QStringLiteral("*");
}

void Form1::Text1_Change() {
    Label5->setText(QStringLiteral("*.") + Text1->text());
    File1->setPattern(QStringLiteral("*.") + Text1->text());
    Label3->setText(QString::number(File1->ListCount()));
    ProgressBar->setValue(0);
    status->setText(Conversions::shownCount(Label3->text()) > 0 && Text1->text() != Star
                        ? QStringLiteral("Status: Ready")
                        : QStringLiteral("Status: Not ready"));
}

void Form1::Command1_Click() {
    ProgressBar->setValue(0);
    if (Conversions::shownCount(Label3->text()) == 0) {
        status->setText(QStringLiteral("Status: cannot find any files"));
        return;
    }
    if (Text1->text() == Star) {
        status->setText(QStringLiteral("Status: not support *.* rename"));
        return;
    }
    RenameExtensionBatch();
    File1->Refresh();
    Label3->setText(QString::number(File1->ListCount()));
}

void Form1::Command7_Click() {
    ProgressBar->setValue(0);
    if (Conversions::shownCount(Label3->text()) == 0) {
        status->setText(QStringLiteral("Status: cannot find any files"));
        return;
    }
    if (Text1->text() == Star) {
        status->setText(QStringLiteral("Status: not support *.* delete"));
        return;
    }
    const QString question = QStringLiteral("Are you sure to delete all *.") + Text1->text() +
                             QStringLiteral(" in this directory?");
    if (!services_.confirmation.ask(this, question, QStringLiteral("Confirmation")))
        return;
    DeleteExtensionBatch();
    File1->Refresh();
    Label3->setText(QString::number(File1->ListCount()));
}
