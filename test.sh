#!/usr/bin/env bash
# Builds Tavelo and runs every test through ctest: every test, the packaging checks and the
# format check among them, once in a build with AddressSanitizer and UndefinedBehaviorSanitizer,
# and each fuzz target for a bounded time (TAVELO_FUZZ_SECONDS, 10 by default) on top of its
# committed corpus.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/install-deps.sh"

started=$SECONDS
step() {
  echo
  echo "== $1 ($((SECONDS - started)) s so far)"
}

step "Building the program, every test and the benchmark with the sanitizers"
# One build for every test: the packaging checks build their package from it too, since what
# they check (the files installed, the package's fields, the installed program starting) is made
# by the same rules whatever the build; ./run.sh builds the optimized program.
# The build is optimized a little, with line tables only: the real-window tests and the large
# folders run at a useful speed, and a report still names file and line. It compiles a few
# files at a time as one unit: most of a build from nothing goes into reading the same Qt
# headers and compiling the same inline Qt code once per file. A developer's own build leaves
# that off, so that touching one file rebuilds one file.
unity=(-DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=8)
cmake -S "$here" -B "$here/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${unity[@]}" \
  "-DCMAKE_CXX_FLAGS_DEBUG=-g1 -O1" -DTAVELO_SANITIZE=ON >/dev/null
cmake --build "$here/build-asan" -j3

step "Every test, with AddressSanitizer and UndefinedBehaviorSanitizer"
export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$here/tests/lsan.supp:print_suppressions=0"
# The fuzz targets are built meanwhile, a few files as one unit and with line tables only, as
# the build above: built file by file with full debug information they took a processor for
# the whole of the tests.
fuzz_log="$here/build-asan/fuzz-build.log"
(
  CC=clang CXX=clang++ cmake -S "$here/tests/fuzz" -B "$here/build-fuzz" -G Ninja "${unity[@]}" \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
    -DTAVELO_FUZZ_SECONDS="${TAVELO_FUZZ_SECONDS:-10}" &&
    nice cmake --build "$here/build-fuzz" -j1
) >"$fuzz_log" 2>&1 &
fuzz_build=$!
trap 'kill "$fuzz_build" 2>/dev/null || true' EXIT
# Four at a time on two processors: the real-window tests spend much of their time waiting for
# the window, the display server or a file, and every test waits for its conditions, never for
# a fixed time.
(cd "$here/build-asan" && ctest --output-on-failure -j4)

step "Fuzz targets, ${TAVELO_FUZZ_SECONDS:-10} s each, all at once"
if ! wait "$fuzz_build"; then
  cat "$fuzz_log"
  exit 1
fi
trap - EXIT
(cd "$here/build-fuzz" && ctest --output-on-failure -j4)

step "All passed"
