#include "desktop/WindowActivation.h"

#include "logging/Logging.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <qpa/qplatformnativeinterface.h>

#if TAVELO_WAYLAND_ACTIVATION
#include "xdg-activation-v1-client-protocol.h"
#include <wayland-client.h>
#endif

QByteArray takeActivationToken() {
    // Either travels as one line over the channel, and no launcher makes longer ones.
    const auto usable = [](const QByteArray& token) {
        return !token.isEmpty() && token.size() <= 1024 && !token.contains('\n') &&
               !token.contains('\0');
    };
    const QByteArray wayland = qgetenv("XDG_ACTIVATION_TOKEN");
    qunsetenv("XDG_ACTIVATION_TOKEN");
    if (usable(wayland))
        return wayland;
    // Left in place: Qt's X11 platform takes the startup id itself, for the first window.
    const QByteArray x11 = qgetenv("DESKTOP_STARTUP_ID");
    return usable(x11) ? x11 : QByteArray();
}

unsigned long startupIdTime(const QByteArray& startupId) {
    const qsizetype at = startupId.lastIndexOf("_TIME");
    if (at < 0)
        return 0;
    bool ok = false;
    const unsigned long time = startupId.mid(at + 5).toULong(&ok);
    return ok ? time : 0;
}

namespace {

#if TAVELO_WAYLAND_ACTIVATION
// Hands the token to the compositor for the window's surface, on a queue of its own, so that
// Qt's own dispatch of the connection is not disturbed.
bool waylandActivate(QWindow* window, const QByteArray& token) {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (!native || !window)
        return false;
    auto* display = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
    auto* surface = static_cast<wl_surface*>(native->nativeResourceForWindow("surface", window));
    if (!display || !surface)
        return false;
    wl_event_queue* queue = wl_display_create_queue(display);
    auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), queue);
    wl_registry* registry = wl_display_get_registry(wrapped);
    wl_proxy_wrapper_destroy(wrapped);
    xdg_activation_v1* activation = nullptr;
    static const wl_registry_listener listener = {
        [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
            auto* found = static_cast<xdg_activation_v1**>(data);
            if (!*found && std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
                *found = static_cast<xdg_activation_v1*>(
                    wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
        },
        [](void*, wl_registry*, uint32_t) {},
    };
    wl_registry_add_listener(registry, &listener, &activation);
    wl_display_roundtrip_queue(display, queue);
    if (activation) {
        xdg_activation_v1_activate(activation, token.constData(), surface);
        xdg_activation_v1_destroy(activation);
    }
    wl_registry_destroy(registry);
    wl_display_flush(display);
    wl_event_queue_destroy(queue);
    return activation != nullptr;
}
#endif

// Gives Qt the startup id and its time: a hidden window that is shown carries the id (and Qt
// ends the launcher's startup feedback), and the request for the focus carries the time of the
// user's request instead of the last event the program saw.
void x11StartupId(QWidget& window, const QByteArray& startupId) {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (!native)
        return;
    using SetStartupId = void (*)(const char*);
    if (auto set = reinterpret_cast<SetStartupId>(
            native->nativeResourceFunctionForIntegration("setstartupid")))
        set(startupId.constData());
    const unsigned long time = startupIdTime(startupId);
    using SetTime = void (*)(QScreen*, quint32);
    if (auto set = reinterpret_cast<SetTime>(native->nativeResourceFunctionForScreen("setapptime"));
        set && time != 0 && window.screen())
        set(window.screen(), quint32(time));
}

} // namespace

void DesktopActivation::activate(QWidget& window, const QByteArray& token,
                                 const std::function<void()>& show) {
    const QString platform = QGuiApplication::platformName();
    if (!token.isEmpty() && platform == u"xcb")
        x11StartupId(window, token);
    show();
#if TAVELO_WAYLAND_ACTIVATION
    if (!token.isEmpty() && platform.startsWith(u"wayland")) {
        const bool handed = waylandActivate(window.windowHandle(), token);
        qCDebug(lcDesktop) << "activation token handed to the compositor:" << handed;
    }
#endif
}
