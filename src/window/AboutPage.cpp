/*
 * Labels 16 and 17 open their own text through the shell and turn the hover colour; pointer
 * movement over Frame3 resets both.
 */
#include "window/Form1.h"

void Form1::Label16_Click() {
    services_.shell.open(Label16->text());
}

void Form1::Label17_Click() {
    services_.shell.open(QStringLiteral("mailto:") + Label17->text());
}

void Form1::Label16_MouseMove() {
    Label16->setTextColor(linkHoverColor());
}

void Form1::Label17_MouseMove() {
    Label17->setTextColor(linkHoverColor());
}

void Form1::Frame3_MouseMove() {
    Label16->setTextColor(linkRestColor());
    Label17->setTextColor(linkRestColor());
}
