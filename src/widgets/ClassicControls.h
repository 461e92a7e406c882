#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

// Colours that stay readable whatever the desktop's palette, light or dark.
namespace Legibility {
// The contrast ratio of two colours, from 1 (the same) to 21 (black on white), as the web's
// accessibility guidelines measure it.
double contrast(const QColor& a, const QColor& b);
// `preferred` where it reaches the contrast `minimum` on `background`, else `fallback`. A
// ratio of 3 is the guidelines' least for text and controls, 4.5 their level for normal text.
QColor readable(const QColor& preferred, const QColor& background, const QColor& fallback,
                double minimum = 3.0);
} // namespace Legibility

// A text box whose Change is raised only when the text really changes, nested inside the
// assignment that changed it (typing or setText).
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(const QString& text = QString(), QWidget* parent = nullptr);
    // Assigning the text the box already holds raises nothing.
    void setText(const QString& text);

Q_SIGNALS:
    void Change();
};

// A label that reports pointer movement and clicks (the link labels).
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);
    void setTextColor(const QColor& color);
    QColor textColor() const;

Q_SIGNALS:
    void MouseMove();
    void Click();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A frame that reports pointer movement only over its own surface, not over its controls.
class Frame : public QGroupBox {
    Q_OBJECT
public:
    explicit Frame(const QString& title, QWidget* parent = nullptr);

Q_SIGNALS:
    void MouseMove();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
};

// A one-line label for texts that may name a file: when the text is too long for the label,
// the middle of the name gives way to "…", and what comes before and after the name stays
// whole, so that "Status: ERROR - " and the end of the name are both seen. Only the painting is
// shortened: text() and the accessible text are whole. A new text takes the tooltip away, which
// told about the text before, unless the label shows its whole text as its tooltip (see
// setWholeTextTip). Texts are plain, never rich text.
class ElidingLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidingLabel(const QString& text = QString(), QWidget* parent = nullptr);
    // A text that is all name: its middle gives way.
    void setText(const QString& text);
    void setText(const QString& head, const QString& name, const QString& tail = QString());
    // The text as the label paints it in its contents rectangle.
    QString shownText() const;
    // With this on, the tooltip is the whole text whenever the label paints it shortened, and
    // empty when the whole text fits, so that a shortened text can always be read whole.
    void setWholeTextTip(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateWholeTextTip();

    QString head_;
    QString name_;
    QString tail_;
    bool wholeTextTip_ = false;
};

// The status line: an eliding label whose changes a screen reader announces, as a status bar's.
// A text given as progress (the file a batch is at) is shown without an announcement, so that a
// batch over thousands of files is announced at its end and at its errors, not file by file.
// It asks for its menu on the right button, and, while it has the focus, on the Menu key and
// Shift+F10; it shows the focus with the style's focus frame.
class StatusLine : public ElidingLabel {
    Q_OBJECT
public:
    explicit StatusLine(const QString& text = QString(), QWidget* parent = nullptr);
    void setText(const QString& text);
    void setText(const QString& head, const QString& name, const QString& tail = QString());
    void setProgressText(const QString& head, const QString& name, const QString& tail);
    // Tells a screen reader the text shown now.
    void announce();
    // Where a menu asked for by the keyboard opens: below the middle of the line.
    QPoint keyboardMenuPosition() const;

Q_SIGNALS:
    // The menu is asked for, to open at `globalPosition`.
    void ContextMenu(const QPoint& globalPosition);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// A progress bar from 0 to 100 whose value is kept as a single-precision number.
class FloatProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit FloatProgressBar(QWidget* parent = nullptr);
    float Value() const { return value_; }
    void setValue(float value);

private:
    float value_ = 0;
};
