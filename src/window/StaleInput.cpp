#include "window/StaleInput.h"

#include "logging/Logging.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QInputEvent>
#include <QLoggingCategory>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

// QT_LOGGING_RULES="tavelo.input.debug=true" shows each input event dropped and why.
namespace {

constexpr char MarkName[] = "_TAVELO_INPUT_MARK";

// Input a person makes with the mouse, the keyboard, a pen or a touch screen. A key press first
// comes as a ShortcutOverride, which would otherwise run a shortcut (a tab's access key).
bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

std::uint32_t internAtom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const std::uint32_t atom = reply->atom;
    std::free(reply);
    return atom;
}

} // namespace

StaleInputFilter::StaleInputFilter(QWidget& window)
    : QObject(&window)
    , window_(window) {
    // The offscreen platform answers as X11 too, without a connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->connection() && QGuiApplication::platformName() == u"xcb") {
        connection_ = x11->connection();
        markAtom_ = internAtom(connection_, MarkName);
        if (markAtom_ != XCB_ATOM_NONE)
            QAbstractEventDispatcher::instance()->installNativeEventFilter(this);
        else
            connection_ = nullptr;
    }
    qApp->installEventFilter(this);
}

StaleInputFilter::~StaleInputFilter() = default;

void StaleInputFilter::guard(QAbstractButton* button) {
    buttons_.push_back(button);
    connect(button, &QAbstractButton::clicked, this, &StaleInputFilter::dropInputMadeUntilNow);
}

void StaleInputFilter::dropInputMadeUntilNow() {
    if (!connection_)
        return;
    markWindow_ = std::uint32_t(window_.winId());
    // Appending nothing changes nothing, yet the server reports the change with its time.
    xcb_change_property(connection_, XCB_PROP_MODE_APPEND, markWindow_, markAtom_, XCB_ATOM_INTEGER,
                        32, 0, nullptr);
    xcb_flush(connection_);
    ++marksUnderway_;
    marksLimit_.setRemainingTime(10000);
}

bool StaleInputFilter::nativeEventFilter(const QByteArray& eventType, void* message,
                                         qintptr* /*result*/) {
    if (marksUnderway_ == 0 || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
    if (change->window == markWindow_ && change->atom == markAtom_) {
        --marksUnderway_;
        cutoff_ = change->time;
        qCDebug(lcInput) << "the work ended at server time" << change->time;
    }
    return false;
}

bool StaleInputFilter::isStale(const QInputEvent& event) {
    if (marksUnderway_ > 0) {
        if (!marksLimit_.hasExpired()) {
            qCDebug(lcInput) << "dropped" << event.type() << "made at" << event.timestamp()
                             << "before the end of the work came back";
            return true;
        }
        qCWarning(lcInput) << "the end of the work did not come back from the X server";
        marksUnderway_ = 0;
    }
    if (!cutoff_)
        return false;
    // Server times are milliseconds that wrap around after 49 days.
    if (std::int32_t(std::uint32_t(event.timestamp()) - *cutoff_) <= 0) {
        qCDebug(lcInput) << "dropped" << event.type() << "made at" << event.timestamp();
        return true;
    }
    cutoff_.reset();
    return false;
}

bool StaleInputFilter::eventFilter(QObject* watched, QEvent* event) {
    // Qt hands a button the second press of a double-click as one more press, and so one more
    // click; the release that follows finds the button up and clicks nothing.
    if (event->type() == QEvent::MouseButtonDblClick &&
        std::find(buttons_.begin(), buttons_.end(), watched) != buttons_.end())
        return true;
    if (!event->spontaneous() || !isUserInput(event->type()) ||
        !isStale(*static_cast<QInputEvent*>(event)))
        return false;
    // Accepted, a dropped ShortcutOverride also keeps the shortcut from running; its key press
    // follows and is dropped in turn.
    event->accept();
    return true;
}
