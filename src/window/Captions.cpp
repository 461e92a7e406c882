#include "window/Captions.h"

#include "widgets/ClassicControls.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The narrow cut of `font`, where it is installed.
std::optional<QFont> narrowCut(const QFont& font) {
    QFont narrow = font;
    narrow.setFamily(QStringLiteral("Liberation Sans Narrow"));
    if (QFontInfo(narrow).family() != narrow.family())
        return std::nullopt;
    return narrow;
}

// The room a control has for its caption, in pixels; 0 for a control without a fixed caption.
int captionRoom(QWidget* w) {
    if (qobject_cast<ElidingLabel*>(w))
        return 0;
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->contentsRect().width() - l->indent() - 2 * l->margin();
    if (auto* b = qobject_cast<QPushButton*>(w))
        return b->width() - 8;
    if (auto* f = qobject_cast<QGroupBox*>(w))
        return f->width() - 16;
    return 0;
}

// A caption too long for the fixed window in the user's language, its middle given way to
// "…", until it fits; the whole text in its tooltip and its accessible name. English and the
// shipped translations fit: this is for a language whose words are longer than its
// translator could make them.
} // namespace

void Captions::fit(QWidget* w) {
    const int room = captionRoom(w);
    if (room <= 0)
        return;
    auto* label = qobject_cast<QLabel*>(w);
    auto* button = qobject_cast<QPushButton*>(w);
    auto* frame = qobject_cast<QGroupBox*>(w);
    const QString whole = label ? label->text() : button ? button->text() : frame->title();
    if (whole.isEmpty())
        return;
    const bool wrapped = label && label->wordWrap();
    const auto fitsIn = [&](const QFontMetrics& metrics, const QString& text) {
        if (wrapped)
            return metrics.boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap, text)
                       .height() <= label->height();
        // Blanks at the end are no ink; an access key's "&" is not shown.
        return metrics.horizontalAdvance(QString(text).remove(QLatin1Char('&')).trimmed()) <= room;
    };
    if (fitsIn(w->fontMetrics(), whole))
        return;
    // First the narrow cut of the window's font, which keeps the whole text; for a button or a
    // one-line label, then that cut half a point smaller, down to 7.5 pt, which still reads well
    // (German "Umbenennen" on the window's 57 px buttons). Not for a frame, whose controls would
    // take its font.
    if (const auto narrow = narrowCut(w->font())) {
        for (const double smaller : {0.0, 0.5}) {
            QFont font = *narrow;
            if (smaller > 0.0)
                font.setPointSizeF(font.pointSizeF() - smaller);
            if ((smaller == 0.0 || (!wrapped && !frame && font.pointSizeF() >= 7.5)) &&
                fitsIn(QFontMetrics(font), whole)) {
                w->setFont(font);
                return;
            }
        }
    }
    const QFontMetrics metrics = w->fontMetrics();
    const auto fits = [&](const QString& text) { return fitsIn(metrics, text); };
    // A wrapped text gives way across its lines: as one line of room × lines, less until it fits.
    const int lines = wrapped ? std::max(1, label->height() / metrics.lineSpacing()) : 1;
    QString shown;
    for (int width = room * lines; width > 0; width -= std::max(1, room / 20)) {
        shown = metrics.elidedText(whole, Qt::ElideMiddle, width, Qt::TextShowMnemonic);
        if (fits(shown))
            break;
    }
    w->setToolTip(QString(whole).remove(QLatin1Char('&')));
    w->setAccessibleName(QString(whole).remove(QLatin1Char('&')));
    if (label)
        label->setText(shown);
    else if (button)
        button->setText(shown);
    else
        frame->setTitle(shown);
}

void Captions::set(QLabel* label, const QString& text) {
    label->setText(text);
    label->setToolTip(QString());
    label->setAccessibleName(QString());
    fit(label);
}

void Captions::fitTabs(QTabBar* bar, int room) {
    // The bar's size hint is its tabs' whole width, before it shortens any to its own width.
    if (bar->sizeHint().width() > room)
        if (const auto narrow = narrowCut(bar->font()))
            bar->setFont(*narrow);
    // Tabs that fit are each as wide as the bar measures its caption, and show it whole: Qt's
    // elider measures a Chinese caption with its access key ("批量(&M)") some pixels wider than
    // it is painted, and would shorten it. Only tabs too wide for the bar give way.
    bar->setElideMode(bar->sizeHint().width() <= room ? Qt::ElideNone : Qt::ElideMiddle);
}

int Captions::lineHeight(const QFont& font, const QString& text) {
    QTextLayout layout(QString(text).remove(QLatin1Char('&')), font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return int(std::ceil(line.height()));
}
