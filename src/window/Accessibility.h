#pragma once

// The window's controls as a screen reader finds them, where Qt's own accessible interfaces
// say too little: the window a frame (not a filler) named by its caption, the link labels
// buttons that a Press action clicks, the drive list named by what it chooses (Qt names a
// combo box by its value), the status line a status bar whose name is its whole text, each frame
// named by its own title, the tab strip's panes by their tabs, and the file lists' rows showing
// only while their list does. Installed
// once per process; the window installs it when it is built.
namespace Accessibility {
void install();
}
