/*
 * Implements small Qt controls that add signals, shortened painting and screen reader
 * announcements to the standard ones, and the contrast arithmetic for choosing colours. In the
 * labels, each text goes through the three-part ElidingLabel::setText, which keeps the parts that
 * shownText later fits to the width for both painting and tooltip. StatusLine adds an announcement
 * on top of that path. The setText and setValue methods here hide Qt's versions, which are not
 * virtual, so a call through a base class pointer skips the added behaviour.
 */
#include "widgets/ClassicControls.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <cmath>

void TextBox::setText(const QString& text) {
    // Returning early also keeps the cursor, selection and undo history, which QLineEdit::setText
    // resets.
    if (text == QLineEdit::text())
        return;
    QLineEdit::setText(text);
}

TextBox::TextBox(const QString& text, QWidget* parent)
    : QLineEdit(text, parent) {
    // Connected after the base class has taken the initial text, so construction raises no Change.
    connect(this, &QLineEdit::textChanged, this, &TextBox::Change);
}

LinkLabel::LinkLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent) {
    // Without tracking, Qt sends move events only while a button is held down.
    setMouseTracking(true);
}

void LinkLabel::setTextColor(const QColor& color) {
    QPalette p = palette();
    // Setting a palette costs a change event and a repaint, so an unchanged colour stops here.
    if (p.color(QPalette::WindowText) == color)
        return;
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

QColor LinkLabel::textColor() const {
    return palette().color(QPalette::WindowText);
}

void LinkLabel::mouseMoveEvent(QMouseEvent* event) {
    Q_EMIT MouseMove();
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // The label that got the press also gets the release, wherever the pointer is by then. On a
    // label 80 pixels wide, letting go at x = 95 is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT Click();
    event->accept();
}

Frame::Frame(const QString& title, QWidget* parent)
    : QGroupBox(title, parent) {
    setMouseTracking(true);
}

void Frame::mouseMoveEvent(QMouseEvent* event) {
    // Moves over a control that ignores them reach the frame too; only its surface counts.
    if (!childAt(event->position().toPoint()))
        Q_EMIT MouseMove();
    event->accept();
}

ElidingLabel::ElidingLabel(const QString& text, QWidget* parent)
    : QLabel(parent) {
    // Set before the text, so that a file name holding "<b>" is never read as markup.
    setTextFormat(Qt::PlainText);
    setText(text);
}

void ElidingLabel::setText(const QString& text) {
    setText(QString(), text);
}

void ElidingLabel::setText(const QString& head, const QString& name, const QString& tail) {
    head_ = head;
    name_ = name;
    tail_ = tail;
    setToolTip(QString());
    // The base class must be named: a plain setText(QString) would come back to this method
    // without end.
    QLabel::setText(head + name + tail);
    // Comes after the parts, the text and the cleared tip, since it measures the first two and may
    // set the tip again.
    updateWholeTextTip();
}

// Switching it off only stops the updates; a tip already set stays until the next setText.
void ElidingLabel::setWholeTextTip(bool on) {
    wholeTextTip_ = on;
    updateWholeTextTip();
}

void ElidingLabel::updateWholeTextTip() {
    if (wholeTextTip_)
        setToolTip(shownText() == text() ? QString() : text());
}

// The width decides whether the text is shortened, so the tip has to follow each resize.
void ElidingLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    updateWholeTextTip();
}

void ElidingLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ContentsRectChange)
        updateWholeTextTip();
}

QString ElidingLabel::shownText() const {
    const QFontMetrics metrics(font());
    const int width = contentsRect().width() - 2 * margin();
    const QString whole = text();
    if (metrics.horizontalAdvance(whole) <= width)
        return whole;
    // A pixel or two for the kerning where the parts meet.
    const int room =
        width - metrics.horizontalAdvance(head_) - metrics.horizontalAdvance(tail_) - 2;
    // No room even for the "…" between head and tail: the whole text is cut at its right end
    // instead, head included.
    if (room < metrics.horizontalAdvance(QChar(0x2026)))
        return metrics.elidedText(whole, Qt::ElideRight, width);
    return head_ + metrics.elidedText(name_, Qt::ElideMiddle, room) + tail_;
}

// QLabel's own painting would draw the full text, so it is not called and the frame is drawn here.
void ElidingLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, area,
                          int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), shownText(), foregroundRole());
}

StatusLine::StatusLine(const QString& text, QWidget* parent)
    : ElidingLabel(text, parent) {
    // A label with no accessible name of its own tells a screen reader each new text, which
    // would read out every file of a batch. Its accessible text is the text all the same (the
    // window's accessible interface for it says so).
    setAccessibleName(QStringLiteral("status"));
}

void StatusLine::setText(const QString& text) {
    ElidingLabel::setText(text);
    announce();
}

void StatusLine::setText(const QString& head, const QString& name, const QString& tail) {
    ElidingLabel::setText(head, name, tail);
    announce();
}

// Calls the base version directly to skip announce(); the caller can still announce the line
// later.
void StatusLine::setProgressText(const QString& head, const QString& name, const QString& tail) {
    ElidingLabel::setText(head, name, tail);
}

void StatusLine::announce() {
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

QPoint StatusLine::keyboardMenuPosition() const {
    return mapToGlobal(QPoint(width() / 2, height()));
}

void StatusLine::contextMenuEvent(QContextMenuEvent* event) {
    // The keyboard asks through the keys below: X11 sends the Menu key both as a request and as
    // the key, other platforms only as the key, and the menu must open once.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        event->ignore();
        return;
    }
    Q_EMIT ContextMenu(event->globalPos());
    event->accept();
}

void StatusLine::keyPressEvent(QKeyEvent* event) {
    // The keypad flag tells only where a key sits, so it must not spoil the comparison with no
    // modifier or Shift alone.
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
        (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        Q_EMIT ContextMenu(keyboardMenuPosition());
        event->accept();
        return;
    }
    ElidingLabel::keyPressEvent(event);
}

void StatusLine::paintEvent(QPaintEvent* event) {
    ElidingLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.backgroundColor = palette().color(backgroundRole());
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}

FloatProgressBar::FloatProgressBar(QWidget* parent)
    : QProgressBar(parent) {
    setRange(0, 100);
    setTextVisible(false);
    // A new QProgressBar stands below its minimum, meaning no progress yet; this starts it at a
    // real 0.
    QProgressBar::setValue(0);
}

void FloatProgressBar::setValue(float value) {
    value_ = value;
    // The bar takes whole numbers, halves rounded away from zero: 66.5 shows as 67 while Value()
    // still returns 66.5.
    QProgressBar::setValue(int(std::lround(value)));
}

namespace Legibility {

namespace {
// Undoes the sRGB curve of each channel before weighting it. The weights add up to 1, so black
// gives 0 and white 1; transparency is not counted.
double luminance(const QColor& colour) {
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) +
           0.0722 * channel(rgb.blueF());
}
} // namespace

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. White on
    // black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The fallback is returned unmeasured. Grey #777777 on white reaches about 4.48: kept at a minimum
// of 3, replaced at 4.5.
QColor readable(const QColor& preferred, const QColor& background, const QColor& fallback,
                double minimum) {
    return contrast(preferred, background) >= minimum ? preferred : fallback;
}

} // namespace Legibility
