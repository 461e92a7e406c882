#include "window/Form1.h"

#include "tray/SisTray.h"
#include "window/Twips.h"

#include <cmath>

namespace {
// The popup's choice is carried out of the menu on its items, as a check mark flag.
bool marked(const QAction* item) {
    return item->data().toBool();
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
    if (isHidden() || isMinimized()) {
        SisTray::AddTrayIcon(*this);
        // Rounded half to even (the default rounding mode), as the original conversion of the
        // pointer's place to a whole number did: the code is the place divided by twips/pixel.
        const long long pixels = std::llrint(std::nearbyint(x));
        const long long perPixel = std::llrint(std::nearbyint(double(Twips::PerPixel)));
        const long long code = pixels / perPixel;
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
