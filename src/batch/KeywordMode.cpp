/*
 * Drives the keyword rename mode: each edit of the keyword filters the file list and updates the
 * count and status, and the command handler checks both before running the batch. The label
 * handlers switch between this mode and the other one, re-running the target mode's change
 * handler.
 */
#include "window/Form1.h"

#include "settings/Conversions.h"

void Form1::Text5_Change() {
    Label5->setText(Text5->text());
    // The keyword "ab" gives `*ab*`; an empty one gives `**`.
    File1->setPattern(u'*' + Text5->text() + u'*');
    Label3->setText(QString::number(File1->ListCount()));
    ProgressBar->setValue(0);
    const QString keyword = Text5->text();
    // Reads the count back from Label3, so that label must be set first.
    status->setText(Conversions::shownCount(Label3->text()) > 0 && keyword != u"*" &&
                            !keyword.isEmpty()
                        ? QStringLiteral("Status: Ready")
                        : QStringLiteral("Status: Not ready"));
}

void Form1::Command8_Click() {
    ProgressBar->setValue(0);
    if (Conversions::shownCount(Label3->text()) == 0) {
        status->setText(QStringLiteral("Status: cannot find any files"));
        return;
    }
    if (Text5->text() == u"*" || Text5->text().isEmpty()) {
        status->setText(QStringLiteral("Status: not support *.* rename"));
        return;
    }
    RenameKeywordBatch();
    // Renamed files may no longer match the pattern, so the list is refreshed before counting.
    File1->Refresh();
    Label3->setText(QString::number(File1->ListCount()));
}

void Form1::Label40_Click() {
    Frame7->setVisible(true);
    Label9->setText(QStringLiteral("Keyword"));
    CurrentSubSelection = 0;
    Text5_Change();
}

void Form1::Label41_Click() {
    Frame7->setVisible(false);
    Frame1->setVisible(true);
    Label9->setText(QStringLiteral("Files"));
    Text1_Change();
    CurrentSubSelection = 1;
}

void Form1::Label40_MouseMove() {
    Label40->setTextColor(linkHoverColor());
}

void Form1::Label41_MouseMove() {
    Label41->setTextColor(linkHoverColor());
}

void Form1::Frame1_MouseMove() {
    // Undoes the hover colour set by Label40_MouseMove().
    Label40->setTextColor(linkRestColor());
}

void Form1::Frame7_MouseMove() {
    Label41->setTextColor(linkRestColor());
}
