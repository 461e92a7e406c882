#include "window/Form1.h"

#include "files/FolderWatch.h"
#include "window/InputGate.h"

#include <QTimer>
#include <algorithm>
#include <malloc.h>
#include <utility>

// The batch gate: while a batch, an undo or a Single-page operation runs, what would change
// what it works on waits, and a second start of the work is refused.

Form1::BatchInProgress::BatchInProgress(Form1& form)
    : form_(form) {
    ++form_.batchesRunning_;
    form_.inputGate_->close();
    // The batch's own changes are not watched one by one: its end reads the folder again.
    form_.folderWatch_->pause();
}

Form1::BatchInProgress::~BatchInProgress() {
    // While the work still counts as running: input that reaches the window only now was made
    // during it, and what it sets off waits like the rest.
    form_.inputGate_->open();
    form_.folderWatch_->resume();
    // Queued: the handler that ran the batch finishes its work (the list refreshed, the count
    // shown) first.
    if (--form_.batchesRunning_ != 0)
        return;
    if (form_.endRequested_ || !form_.deferred_.empty() || form_.deferredStart_)
        QTimer::singleShot(0, &form_, &Form1::batchesEnded);
    // A batch of 100,000 files frees tens of megabytes (its plan, its events, the list it
    // replaced) that the allocator would keep for the rest of a run spent mostly hidden in the
    // notification area: given back once the window is idle again, in 0.1 to 0.4 ms.
    QTimer::singleShot(0, &form_, [] { malloc_trim(0); });
}

void Form1::batchesEnded() {
    if (batchesRunning_ > 0)
        return;
    if (endRequested_) {
        endWhenIdle();
        return;
    }
    const std::vector<void (Form1::*)()> handlers = std::exchange(deferred_, {});
    for (void (Form1::*handler)() : handlers)
        (this->*handler)();
    if (const std::optional<QByteArray> folder = std::exchange(deferredStart_, std::nullopt))
        Form1_SecondStart(*folder, std::exchange(deferredStartToken_, {}));
}

std::function<void()> Form1::unlessBatch(void (Form1::*handler)()) {
    return [this, handler] {
        if (batchesRunning_ == 0)
            (this->*handler)();
    };
}

std::function<void()> Form1::afterBatch(void (Form1::*handler)()) {
    return [this, handler] {
        if (batchesRunning_ == 0)
            (this->*handler)();
        else if (std::find(deferred_.begin(), deferred_.end(), handler) == deferred_.end())
            deferred_.push_back(handler);
    };
}
