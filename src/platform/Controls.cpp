/*
 * Qt widgets that report changes, clicks and mouse moves through signals of their own. The label
 * accepts its mouse events, so they do not travel on to a frame around it.
 */
#include "platform/Controls.h"

#include <QMouseEvent>
#include <cmath>

void TextBox::setText(const QString& text) {
    // QLineEdit::setText() would move the cursor and clear the selection and undo history even for
    // the same text.
    if (text == QLineEdit::text())
        return;
    QLineEdit::setText(text);
}

TextBox::TextBox(const QString& text, QWidget* parent)
    : QLineEdit(text, parent) {
    // Connected after the base class has taken the initial text, so that text raises no Change.
    connect(this, &QLineEdit::textChanged, this, &TextBox::Change);
}

LinkLabel::LinkLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent) {
    // Without tracking, moves arrive only while a button is held.
    setMouseTracking(true);
}

void LinkLabel::setTextColor(const QColor& color) {
    QPalette p = palette();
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

FloatProgressBar::FloatProgressBar(QWidget* parent)
    : QProgressBar(parent) {
    setRange(0, 100);
    setTextVisible(false);
    QProgressBar::setValue(0);
}

void FloatProgressBar::setValue(float value) {
    // Keeps the exact value, since the bar shows whole steps: 33.5 is drawn as 34.
    value_ = value;
    QProgressBar::setValue(int(std::lround(value)));
}
