#!/usr/bin/env bash
# Builds the Debian package from the build folder with cpack, into a folder of its own there.
# Usage: build-deb.sh <build folder> <output folder> <expected file name>
source "$(dirname "$0")/lib.sh"
build=$1
out=$2
expected=$3
pk_need cpack dpkg-shlibdeps fakeroot

rm -rf "$out"
mkdir -p "$out"
(cd "$build" && timeout 240 cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out") ||
    pk_fail "cpack failed"
debs=$(find "$out" -maxdepth 1 -name '*.deb' -printf '%f\n')
[ "$debs" = "$expected" ] || pk_fail "expected $expected in $out, found: $debs"
pk_log "ok: $out/$expected"
