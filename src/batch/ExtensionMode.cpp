/*
 * Keeps the file list in step with the extension typed in Text1 and starts the rename or delete
 * batch over that list. A change of text sets the list's pattern and writes its count into Label3,
 * which both commands read back to detect an empty list. After a batch they refresh the list and
 * write the count again for the next command.
 */
#include "window/Form1.h"

#include "settings/Conversions.h"

#include <algorithm>

namespace {

// Whether the extension names every file, or every file with an extension, however it is
// spelt: "*", "**", "?*", or a list of patterns ("txt;*", "*;"). Those batches are refused. An
// empty extension means the files without one, and stays allowed.
bool namesEveryFile(const QString& extension) {
    // Any semicolon is enough: "txt;log" is refused too, since the parts are not looked at.
    if (extension.contains(u';'))
        return true;
    // all_of holds for an empty range, so the isEmpty() test keeps an empty extension allowed;
    // "t*" passes because of its "t".
    return !extension.isEmpty() && std::all_of(extension.begin(), extension.end(),
                                               [](QChar c) { return c == u'*' || c == u'?'; });
}

} // namespace

void Form1::Text1_Change() {
    Label5->setText(QStringLiteral("*.") + Text1->text());
    File1->setPattern(QStringLiteral("*.") + Text1->text());
    Label3->setText(QString::number(File1->ListCount()));
    ProgressBar->setValue(0);
    status->setText(Conversions::shownCount(Label3->text()) > 0 && !namesEveryFile(Text1->text())
                        ? QStringLiteral("Status: Ready")
                        : QStringLiteral("Status: Not ready"));
}

void Form1::Command1_Click() {
    ProgressBar->setValue(0);
    if (Conversions::shownCount(Label3->text()) == 0) {
        status->setText(QStringLiteral("Status: cannot find any files"));
        return;
    }
    // Text1_Change() only shows "Not ready" and blocks nothing, so the test is repeated here.
    if (namesEveryFile(Text1->text())) {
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
    if (namesEveryFile(Text1->text())) {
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
