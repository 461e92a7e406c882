#include "window/WindowReport.h"

#include "names/FileName.h"
#include "window/Form1.h"
#include "window/Texts.h"

WindowReport::WindowReport(Form1& form)
    : form_(form)
    , ticker_(form.services().repaintTicker ? *form.services().repaintTicker : ownTicker_) {
    if (!form.services().repaintTicker) {
        QObject::connect(&ticks_, &QTimer::timeout, &home_, [this] { ownTicker_.tick(); });
        ticks_.start(50);
    }
}

void WindowReport::item(const ItemEvent& event) {
    if (event.step == ItemEvent::Done)
        changedAFile_ = true;
    BatchWords::item(event);
}

void WindowReport::ended(const BatchEnd& end) {
    action_ = end.action;
    BatchWords::ended(end);
}

void WindowReport::status(const StatusText& text) {
    // The name stays valid until the next report: only the view is kept.
    status_ = text;
    maybeShow();
}

void WindowReport::progress(float value) {
    progress_ = value;
    maybeShow();
}

void WindowReport::failure(const ItemEvent& event, const QString& text) {
    // Kept for the status line's tip: the first failure, which a run that goes on after
    // failures ends by naming, and the latest, which its status text names now.
    Cause cause{event.name.toByteArray(), text};
    if (first_.name.isNull())
        first_ = cause;
    latest_ = std::move(cause);
}

void WindowReport::finished() {
    show(latest(), true);
    if (!changedAFile_)
        return;
    // After why the file the status line names failed, when it names one.
    form_.showHistoryTip(action_ == BatchAction::RenameBack ||
                             action_ == BatchAction::RestoreFromTrash,
                         form_.status->toolTip());
}

WindowReport::Shown WindowReport::latest() const {
    Shown shown;
    if (!status_.head.isNull()) {
        shown.hasStatus = true;
        shown.head = status_.head.toString();
        shown.name = FileNames::shownBytes(status_.name);
        shown.tail = status_.tail.toString();
        // An item's error names the item: its cause goes into the tip.
        if (status_.head == Texts::ErrorPrefix) {
            for (const Cause* cause : {&latest_, &first_}) {
                if (!cause->name.isNull() && status_.name == cause->name) {
                    shown.tip = cause->text;
                    break;
                }
            }
        }
    }
    shown.progress = progress_;
    return shown;
}

void WindowReport::maybeShow() {
    if (!ticker_.due())
        return;
    // Queued to an object of this report, on the window's thread: a copy still on its way
    // when the report ends is dropped, and never shows over the last values.
    QMetaObject::invokeMethod(
        &home_, [this, shown = latest()] { show(shown, false); }, Qt::QueuedConnection);
}

// A screen reader hears the end of the batch and each error it shows, never the files it goes
// through.
void WindowReport::show(const Shown& shown, bool last) {
    if (shown.hasStatus) {
        const bool error = !shown.tip.isNull() || shown.head == Texts::ErrorPrefix.toString();
        const QString text = shown.head + shown.name + shown.tail;
        // An error heard while the batch ran is not heard again at its end.
        if ((last || error) && text != announcedError_)
            form_.status->setText(shown.head, shown.name, shown.tail);
        else
            form_.status->setProgressText(shown.head, shown.name, shown.tail);
        if (error)
            announcedError_ = text;
        if (!shown.tip.isNull())
            form_.status->setToolTip(shown.tip);
    }
    form_.ProgressBar->setValue(shown.progress);
}
