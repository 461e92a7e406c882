#pragma once

#include <QString>

class QLabel;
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
} // namespace Captions
