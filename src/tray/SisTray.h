#pragma once

class Form1;

// The notification-area icon of the window.
namespace SisTray {

// Fills the window's icon record from the window (handle, icon, caption) and asks the
// notification area to add the icon; the answer is ignored.
void AddTrayIcon(Form1& form);

// Asks the notification area to remove the icon the record names, as last filled; the answer is
// ignored (it fails silently when there is no icon).
void RemoveTrayIcon(Form1& form);

} // namespace SisTray
