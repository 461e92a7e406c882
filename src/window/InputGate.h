#pragma once

#include <QObject>

class QAbstractButton;

// While the window does work that must not be interrupted (a batch, an undo, a Single-page
// rename or delete), the input a person makes (mouse, keys, wheel, touch, pen, drops) is dropped
// as it arrives, so that nothing is left queued to run once the work has ended: a second click
// on Rename would run the batch again. It works on what Qt delivers, the same on every
// platform. The second press of a double-click on the buttons that start such work is no click
// of its own, however soon the work ends.
class InputGate : public QObject {
public:
    explicit InputGate(QObject* parent);

    // A click of `button` starts such work: a double-click on it is a single click.
    void guard(QAbstractButton* button);

    // Input is dropped from now on, until as many open() calls as close() calls have come.
    void close();
    // Input the window system had taken before this call, which may not have reached the
    // window yet, is fetched and dropped first; then, after the last open(), input goes through.
    void open();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int closed_ = 0;
};
