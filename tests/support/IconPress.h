#pragma once

#include "window/Form1.h"

namespace test {

// A press on the notification-area icon, as the area reports it: the message code in place of
// the mouse's X, in twips.
inline void pressIcon(Form1& form, int code) {
    form.Form1_MouseMove(0, 0, code * 15.0, 0);
}

} // namespace test
