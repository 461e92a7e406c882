#pragma once

class Form1;

namespace Setting {

// Shows the page and mode remembered in the settings store.
void RestoreLastSelection(Form1& form);

} // namespace Setting
