#pragma once

#include <linux/audit.h>

namespace test {

// The architecture that seccomp filters of this build check for; 0 where the tests have none.
#if defined(__x86_64__)
constexpr unsigned ThisArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned ThisArch = AUDIT_ARCH_AARCH64;
#else
constexpr unsigned ThisArch = 0;
#endif

} // namespace test
