#include "files/RegularFilesOnly.h"

#include "logging/Logging.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <linux/landlock.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

thread_local bool restricted = false;
std::atomic<bool> enabled = true;

} // namespace

namespace RegularFilesOnly {

bool restrictThisThread() {
    if (!enabled.load(std::memory_order_relaxed))
        return false;
#if defined(SYS_landlock_create_ruleset) && defined(SYS_landlock_restrict_self)
    // Rights over the kinds of entries other than regular files, none of them granted anywhere.
    // Renaming an entry needs the right to remove it and to make one of its kind.
    landlock_ruleset_attr attributes{};
    attributes.handled_access_fs = LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_REMOVE_DIR |
                                   LANDLOCK_ACCESS_FS_MAKE_SYM | LANDLOCK_ACCESS_FS_MAKE_FIFO |
                                   LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_CHAR |
                                   LANDLOCK_ACCESS_FS_MAKE_BLOCK;
    const int ruleset =
        int(::syscall(SYS_landlock_create_ruleset, &attributes, sizeof attributes, 0));
    if (ruleset < 0) {
        qCDebug(lcFiles) << "no Landlock:" << std::strerror(errno);
        return false;
    }
    // Both apply to the calling thread alone.
    const bool done = ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
                      ::syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
    if (!done)
        qCDebug(lcFiles) << "the thread could not be restricted:" << std::strerror(errno);
    ::close(ruleset);
    restricted = done;
    return done;
#else
    return false;
#endif
}

void setEnabled(bool on) {
    enabled.store(on, std::memory_order_relaxed);
}

bool thisThreadIsRestricted() {
    return restricted;
}

} // namespace RegularFilesOnly
