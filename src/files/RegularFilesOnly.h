#pragma once

// A thread that can rename regular files and nothing else: the kernel refuses it (EACCES) any
// rename, creation or removal of a folder, a symbolic link, a FIFO, a socket or a device
// (Landlock). A batch renames on such a thread, so a folder that another program puts where a
// listed file was is refused in the rename itself, without a look before each file.
namespace RegularFilesOnly {

// Restricts the calling thread for the rest of its life; false where the system has no
// Landlock, or where restrictions are turned off (the thread then stays as it was).
bool restrictThisThread();

// Turns the restriction on (the default) or off for the threads restricted from now on. Off,
// a batch takes the path it takes on a system without Landlock: it looks before each rename.
// The tests run that path too on systems that have Landlock.
void setEnabled(bool enabled);

// Whether restrictThisThread() has succeeded on the calling thread.
bool thisThreadIsRestricted();

} // namespace RegularFilesOnly
