/*
 * Each Text links itself into one list as it is constructed, which translateAll() walks to refresh
 * the shown words.
 */
#include "window/Texts.h"

namespace Texts {

Text::Text(const char* source)
    : source_(source)
    , shown_(QString::fromUtf8(source))
    , next_(first_) {
    first_ = this;
}

void Text::translateAll() {
    for (const Text* text = first_; text; text = text->next_)
        text->shown_ = QCoreApplication::translate("Texts", text->source_);
}

} // namespace Texts
