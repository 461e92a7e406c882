#include "window/Form1.h"

#include "tray/SisTray.h"
#include "window/Twips.h"

#include <QTimer>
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
    // Minimized as the program sees it, and withdrawn from the screen. The window system is not
    // asked to iconify a window it is about to withdraw: X11 would keep the window marked to
    // start iconic, and the next show would bring it up minimized instead of in front.
    hiddenMinimized_ = true;
    hide();
}

void Form1::Form1_MouseMove(int /*button*/, int /*shift*/, double x, double /*y*/) {
    // A press on the icon during a batch is dropped, as a click on the window is: its menu
    // would wait for a choice that no input could make until the batch had ended.
    if (batchRunning())
        return;
    if (isHidden() || windowMinimized()) {
        SisTray::AddTrayIcon(*this);
        // The icon's code comes as the pointer's x: both it and the twips per pixel are made
        // whole numbers, and the code is their quotient without the remainder.
        const long long code = roundHalfToEven(x) / roundHalfToEven(double(Twips::PerPixel));
        if (code == NotificationArea::LeftButtonDown || code == NotificationArea::RightButtonDown) {
            ppShow->setData(false);
            ppEnd->setData(false);
            inTrayPopup_ = true;
            services_.notificationArea.popup(*ppMenu, ppShow);
            inTrayPopup_ = false;
            applyTrayChoice();
            return;
        }
    }
    if (!windowMinimized())
        SisTray::RemoveTrayIcon(*this);
}

void Form1::applyTrayChoice() {
    if (marked(ppEnd)) {
        close();
        return;
    }
    if (marked(ppShow))
        showNormalWindow();
    if (!windowMinimized())
        SisTray::RemoveTrayIcon(*this);
}

void Form1::showNormalWindow() {
    hiddenMinimized_ = false;
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    setVisible(true);
    raise();
    activateWindow();
}

namespace {
// An item chosen from a menu that a panel drew is carried out once the panel's call has been
// answered, as no popup of the window returns to do it.
void choseOutsidePopup(Form1& form, bool inPopup) {
    if (!inPopup)
        QTimer::singleShot(0, &form, &Form1::ppMenu_Click);
}
} // namespace

void Form1::ppShow_Click() {
    ppShow->setData(true);
    choseOutsidePopup(*this, inTrayPopup_);
}

void Form1::ppEnd_Click() {
    ppEnd->setData(true);
    choseOutsidePopup(*this, inTrayPopup_);
}

void Form1::ppMenu_Click() {
    if (unloading_)
        return;
    // The choice waits for the batch, its marks kept until then.
    if (batchRunning()) {
        afterBatch (&Form1::ppMenu_Click)();
        return;
    }
    applyTrayChoice();
    ppShow->setData(false);
    ppEnd->setData(false);
}
