#!/usr/bin/env bash
# Builds the source package from the working tree (dpkg-source, so debian/source/options decides
# what goes in), unpacks it in a folder of its own and builds the binary packages from it with
# dpkg-buildpackage, the way a distribution does, but without running the tests again (they
# have just run here): DEB_BUILD_OPTIONS=nocheck. The build log stays beside the packages.
# Usage: make-package.sh <source folder> <output folder> <version>
source "$(dirname "$0")/lib.sh"
source_dir=$1
out=$2
version=$3
pk_need dpkg-source dpkg-buildpackage dh tar xz

rm -rf "$out"
mkdir -p "$out"
cd "$out"
# dpkg-source names the folder in its messages only: the package comes out of its contents.
timeout 120 dpkg-source --build "$source_dir" >"$out/source.log" 2>&1 ||
    pk_fail "dpkg-source failed: $(cat "$out/source.log")"
tarball=tavelo_$version.tar.xz
[ -f "$tarball" ] && [ -f "tavelo_$version.dsc" ] || pk_fail "no $tarball or .dsc: $(ls)"

# Only what the project holds: no build folder, no version control, no tool state. (The top
# folder is named after the folder it was built from.)
entries=$(tar -tJf "$tarball" | cut -d / -f 2-)
tool_files='build[^/]*|obj-[^/]+|\.git|\.cache|compile_commands\.json|debian/(\.debhelper|tavelo|files)'
strays=$(grep -E "^($tool_files)(/|\$)" <<<"$entries" | head -n 5) || true
[ -z "$strays" ] || pk_fail "the source package holds build or tool files: $strays"
for path in debian/control debian/rules debian/copyright CMakeLists.txt src/main.cpp; do
    grep -qxF "$path" <<<"$entries" || pk_fail "the source package lacks $path"
done

dpkg-source --extract "tavelo_$version.dsc" unpacked >"$out/extract.log" 2>&1 ||
    pk_fail "dpkg-source cannot unpack its own package: $(cat "$out/extract.log")"
status=0
(cd unpacked && DEB_BUILD_OPTIONS="nocheck parallel=2" DEB_BUILD_PROFILES=nocheck \
    timeout 270 dpkg-buildpackage --unsigned-source --unsigned-changes) >"$out/build.log" 2>&1 ||
    status=$?
[ "$status" -eq 0 ] || pk_fail "dpkg-buildpackage failed ($status): $(tail -n 40 "$out/build.log")"
arch=$(dpkg --print-architecture)
for file in "tavelo_${version}_$arch.deb" "tavelo-dbgsym_${version}_$arch.deb" \
    "tavelo_${version}_$arch.changes"; do
    [ -f "$file" ] || pk_fail "dpkg-buildpackage made no $file: $(ls)"
done
pk_log "ok: $(ls "$out"/*.deb "$out"/*.changes)"
