#include "window/InputGate.h"

#include "logging/Logging.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLoggingCategory>

// QT_LOGGING_RULES="tavelo.input.debug=true" shows each input event dropped.
namespace {

// Input a person makes with the mouse, the keyboard, a pen or a touch screen, or a drop. A key
// press first comes as a ShortcutOverride, which would otherwise run a shortcut (a tab's access
// key); a typed text may come through an input method.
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
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::NativeGesture:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// Filters the double-clicks of the guarded buttons only.
class DoubleClickAsOne : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override {
        // Qt hands a button the second press of a double-click as one more press, and so one
        // more click; the release that follows finds the button up and clicks nothing.
        return event->type() == QEvent::MouseButtonDblClick;
    }
};

} // namespace

InputGate::InputGate(QObject* parent)
    : QObject(parent) {}

void InputGate::guard(QAbstractButton* button) {
    button->installEventFilter(new DoubleClickAsOne(button));
}

void InputGate::close() {
    if (closed_++ == 0)
        qApp->installEventFilter(this);
}

void InputGate::open() {
    if (closed_ == 1) {
        // The window system may hold input made during the work that has not reached the window
        // yet (all of it, when the work kept the window's thread busy): a round trip to the
        // display server brings it in now, while it is still dropped.
        QGuiApplication::sync();
    }
    if (closed_ > 0 && --closed_ == 0)
        qApp->removeEventFilter(this);
}

bool InputGate::eventFilter(QObject* /*watched*/, QEvent* event) {
    // Only what comes from the window system: the program's own posted and sent events (a
    // repaint, a timer, a focus change) go through.
    if (closed_ == 0 || !event->spontaneous() || !isUserInput(event->type()))
        return false;
    qCDebug(lcInput) << "dropped" << event->type() << "made while the window was busy";
    // Accepted, a dropped ShortcutOverride also keeps the shortcut from running; its key press
    // follows and is dropped in turn.
    event->accept();
    return true;
}
