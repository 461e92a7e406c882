#include "window/Form1.h"

#include "platform/FileName.h"
#include "settings/Conversions.h"
#include "tray/SisTray.h"

bool Form1::Form1_Load() {
    if (services_.instanceLock.anotherInstanceRunning())
        return false;
    File1->setPattern(QStringLiteral("*.") + Text1->text());
    // The batches work in the tree's folder: the list must never hold the files of a folder
    // that the tree could not open.
    if (!Dir1->setPath(File1->Path()))
        File1->setPath(Dir1->Path());
    Label3->setText(QString::number(File1->ListCount()));
    Label2->setText(FileNames::shown(Dir1->Path()));
    Label5->setText(QStringLiteral("*.") + Text1->text());
    status->setText(Conversions::shownCount(Label3->text()) > 0
                        ? QStringLiteral("Status: Ready")
                        : QStringLiteral("Status: Not ready"));
    File1->setVisible(true);
    return true;
}

void Form1::Command3_Click() {
    close();
}

void Form1::Form1_Unload() {
    SisTray::RemoveTrayIcon(*this);
    SaveLastUsedValues();
}
