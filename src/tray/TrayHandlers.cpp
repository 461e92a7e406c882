#include "window/Form1.h"

#include "tray/SisTray.h"
#include "window/Twips.h"

#include <cmath>

namespace {
// The popup's choice is carried out of the menu on its items, as a check mark flag.
bool marked(const QAction* item) {
    return item->data().toBool();
}

// The nearest whole number, halves to the even one (the default rounding mode, which Tavelo
// never changes). It decides the edges: a pointer at 7694.5 twips is at 7694, code 512, not a
// left press (513).
long long roundHalfToEven(double value) {
    return std::llrint(value);
}
} // namespace

void Form1::Command16_Click() {
    if (!services_.notificationArea.available()) {
        // Nowhere to come back from: only minimize, so the window can always be restored.
        showMinimized();
        return;
    }
    SisTray::AddTrayIcon(*this);
    setWindowState(windowState() | Qt::WindowMinimized);
    hide();
}

void Form1::Form1_MouseMove(int /*button*/, int /*shift*/, double x, double /*y*/) {
    // A press on the icon during a batch is dropped, as a click on the window is: its menu
    // would wait for a choice that no input could make until the batch had ended.
    if (batchRunning())
        return;
    if (isHidden() || isMinimized()) {
        SisTray::AddTrayIcon(*this);
        // The icon's code comes as the pointer's x: both it and the twips per pixel are made
        // whole numbers, and the code is their quotient without the remainder.
        const long long code = roundHalfToEven(x) / roundHalfToEven(double(Twips::PerPixel));
        if (code == NotificationArea::LeftButtonDown || code == NotificationArea::RightButtonDown) {
            ppShow->setData(false);
            ppEnd->setData(false);
            services_.notificationArea.popup(*ppMenu, ppShow);
            if (marked(ppEnd)) {
                close();
                return;
            }
            if (marked(ppShow)) {
                setWindowState(windowState() & ~Qt::WindowMinimized);
                setVisible(true);
            }
        }
    }
    if (!isMinimized())
        SisTray::RemoveTrayIcon(*this);
}

void Form1::ppShow_Click() {
    ppShow->setData(true);
}

void Form1::ppEnd_Click() {
    ppEnd->setData(true);
}
