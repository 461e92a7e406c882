#!/usr/bin/env bash
# Builds Tavelo with its tests and runs every test through ctest; then runs the tests again in
# a build with AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target for a
# bounded time (TAVELO_FUZZ_SECONDS, 30 by default) on top of its committed corpus.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/install-deps.sh"

started=$SECONDS
step() {
  echo
  echo "== $1 ($((SECONDS - started)) s so far)"
}

step "Build and tests"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build"
(cd "$here/build" && ctest --output-on-failure -j2)

step "Tests with AddressSanitizer and UndefinedBehaviorSanitizer"
# Without optimization and with line tables only: the build is faster, the tests are small,
# and a report still names file and line. The packaging checks are left out: they check the
# package, not the code, and ran above.
cmake -S "$here" -B "$here/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DTAVELO_SANITIZE=ON >/dev/null
cmake --build "$here/build-asan"
export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$here/tests/lsan.supp:print_suppressions=0"
(cd "$here/build-asan" &&
  ctest --output-on-failure -j2 -LE '^(packaging|style)$' -E '^(packaging|style)_')

step "Fuzz targets, ${TAVELO_FUZZ_SECONDS:-30} s each"
CC=clang CXX=clang++ cmake -S "$here/tests/fuzz" -B "$here/build-fuzz" -G Ninja \
  -DTAVELO_FUZZ_SECONDS="${TAVELO_FUZZ_SECONDS:-30}" >/dev/null
cmake --build "$here/build-fuzz"
(cd "$here/build-fuzz" && ctest --output-on-failure -j3)

step "All passed"
