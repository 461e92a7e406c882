#pragma once

#include <QAbstractNativeEventFilter>
#include <QDeadlineTimer>
#include <QObject>
#include <cstdint>
#include <optional>
#include <vector>

class QAbstractButton;
class QInputEvent;
class QWidget;
struct xcb_connection_t;

// Mouse and key input made while the event thread was busy with work that handles no input (a
// batch, a Single-page rename or delete) waits in the queue and would reach the window after
// the work as if made then: a second click on Rename would run the batch again. This filter
// drops such input, and makes the second press of a double-click on the buttons that start such
// work no click of its own.
//
// The end of the work is taken in the X server's time, the time the input events carry: a
// property change on the window comes back as an event stamped by the server and queued behind
// every input event made before it. Until it is back, all input that arrives is older. Without
// an X11 connection (the offscreen platform) only the double-click rule applies.
class StaleInputFilter : public QObject, public QAbstractNativeEventFilter {
public:
    explicit StaleInputFilter(QWidget& window);
    ~StaleInputFilter() override;

    // A click of `button` starts such work: once its handlers have returned, the input made
    // meanwhile is dropped (connected after the handlers, so it runs after them), and a
    // double-click on it is a single click.
    void guard(QAbstractButton* button);

    // Drops the mouse and key input made until now, whenever it arrives.
    void dropInputMadeUntilNow();

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    bool isStale(const QInputEvent& event);

    QWidget& window_;
    std::vector<QAbstractButton*> buttons_;
    xcb_connection_t* connection_ = nullptr;
    std::uint32_t markAtom_ = 0;
    std::uint32_t markWindow_ = 0;
    // Marks asked for and not yet back; all input arriving meanwhile is older than the last.
    int marksUnderway_ = 0;
    // A mark that never comes back (the window went away) must not silence input for good.
    QDeadlineTimer marksLimit_;
    // The server time of the last mark that came back: input stamped up to it is older. The
    // first younger input clears it, since input arrives in the order it was made.
    std::optional<std::uint32_t> cutoff_;
};
