#pragma once

#include <QString>

class QFont;
class QLabel;
class QTabBar;
class QWidget;

// The captions of the fixed window in the user's language. A caption too long for its control
// is set in the narrow cut of the window's font; too long even so, it gives way in its middle
// to "…" until it fits, with the whole text in its tooltip and its accessible name. English and the
// shipped translations fit whole: this is for a language whose words are longer than its translator
// could make them.
namespace Captions {
// A label's, a button's or a frame's caption as it stands, fitted.
void fit(QWidget* control);
// A label's new caption, fitted (what an earlier one gave way for is gone).
void set(QLabel* label, const QString& text);
// The captions of a tab bar `room` pixels wide, set in the narrow cut of its font where they
// need more; what does not fit even so is left to the bar, which gives way in each caption's
// middle, the tab's accessible name still whole.
void fitTabs(QTabBar* bar, int room);
// The height of `text` set on one line in `font`, with the fallback fonts its characters take
// (a Chinese text's is taller than the font's own).
int lineHeight(const QFont& font, const QString& text);
} // namespace Captions
