#pragma once

#include "window/BatchWords.h"
#include "window/RepaintTicker.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class Form1;

// Shows a batch's latest status and progress about every 50 ms, and the exact last ones at the
// end, so that painting never costs per file. The batch goes through its items on a thread of
// its own while the window's thread goes on handling its events: a timer there makes a repaint
// due; the batch, at its next event, hands a copy of its latest status and progress over to the
// window's thread, which shows it. Per item this costs one look at a flag. A batch that changed a
// file ends with a tip on the status line that tells the keys that take it back or do it again.
class WindowReport : public BatchWords {
public:
    explicit WindowReport(Form1& form);

private:
    // What the window shows of a batch at one moment.
    struct Shown {
        QString head;
        QString name;
        QString tail;
        // The status line's tip: why the item its status text names failed.
        QString tip;
        float progress = 0;
        bool hasStatus = false;
    };
    struct Cause {
        QByteArray name;
        QString text;
    };

    void item(const ItemEvent& event) override;
    void ended(const BatchEnd& end) override;
    void status(const StatusText& text) override;
    void progress(float value) override;
    void failure(const ItemEvent& event, const QString& text) override;
    // On the window's thread, once the batch's own thread has ended.
    void finished() override;

    // On the thread that reports: a copy of what the report holds now.
    Shown latest() const;
    void maybeShow();
    // `last`: the batch's end, which a screen reader hears.
    void show(const Shown& shown, bool last);

    // The last error the status line announced during the batch.
    QString announcedError_;
    Form1& form_;
    RepaintTicker ownTicker_;
    RepaintTicker& ticker_;
    // On the window's thread: where the copies are shown, and the timer that makes them due.
    QObject home_;
    QTimer ticks_;
    StatusText status_;
    float progress_ = 0;
    Cause first_;
    Cause latest_;
    // Set on the batch's thread, read once it has ended.
    bool changedAFile_ = false;
    BatchAction action_ = BatchAction::Rename;
};
