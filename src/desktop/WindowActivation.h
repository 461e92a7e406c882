#pragma once

#include <QByteArray>
#include <functional>

class QWidget;

// Brings the window to the front for a later start of the program. A desktop lets a window take
// the focus from another program only with the token its launcher gave that start: under Wayland
// an xdg_activation_v1 token (XDG_ACTIVATION_TOKEN), under X11 a startup notification id
// (DESKTOP_STARTUP_ID), whose time stamp is that of the user's request.
class WindowActivation {
public:
    virtual ~WindowActivation() = default;
    // Runs `show` (which shows the window and asks for the focus as any program may), with the
    // token, when there is one, handed to the desktop around it. Without a token the desktop
    // decides, and nothing is said.
    virtual void activate(QWidget& window, const QByteArray& token,
                          const std::function<void()>& show) = 0;
};

// The launcher's token of this start, from the environment. XDG_ACTIVATION_TOKEN is taken out of
// it, so that programs this one starts do not reuse it; DESKTOP_STARTUP_ID is left for Qt's X11
// platform, which takes it for the first window it shows: so this runs before the application
// object exists.
QByteArray takeActivationToken();

// The time stamp of an X11 startup notification id ("..._TIME<number>"), 0 when it has none.
unsigned long startupIdTime(const QByteArray& startupId);

// The window system's own ways, through Qt's native interfaces.
class DesktopActivation : public WindowActivation {
public:
    void activate(QWidget& window, const QByteArray& token,
                  const std::function<void()>& show) override;
};
