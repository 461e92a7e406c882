#!/usr/bin/env bash
# The package holds the program (stripped), the desktop entry, the icons in the hicolor theme,
# the metainfo, the manual page, the copyright file and the changelog, everything under /usr,
# owned by root, with the usual permissions; the copyright file carries the licence of LICENSE;
# the debug symbols package holds the program's debugging information under its build id.
# Usage: check-deb-contents.sh <.deb> <-dbgsym .deb> <application id> <LICENSE>
source "$(dirname "$0")/lib.sh"
deb=$1
dbgsym=$2
app_id=$3
license=$4
pk_need dpkg-deb file readelf
pk_init

listing=$(dpkg-deb -c "$deb") || pk_fail "dpkg-deb cannot list $deb"
echo "$listing" >&2

required=(
    "./usr/bin/tavelo"
    "./usr/share/applications/$app_id.desktop"
    "./usr/share/metainfo/$app_id.metainfo.xml"
    "./usr/share/icons/hicolor/scalable/apps/$app_id.svg"
    "./usr/share/icons/hicolor/16x16/apps/$app_id.png"
    "./usr/share/icons/hicolor/32x32/apps/$app_id.png"
    "./usr/share/icons/hicolor/48x48/apps/$app_id.png"
    "./usr/share/man/man1/tavelo.1.gz"
    "./usr/share/doc/tavelo/copyright"
    "./usr/share/doc/tavelo/changelog.gz"
)
# Columns of dpkg-deb -c: mode, owner/group, size, date, time, path.
paths=$(awk '{ print $6 }' <<<"$listing")
for path in "${required[@]}"; do
    grep -qxF "$path" <<<"$paths" || pk_fail "missing from the package: $path"
done

while read -r mode owner _ _ _ path _; do
    [[ $path == ./ || $path == ./usr/* ]] || pk_fail "outside /usr: $path"
    [ "$owner" = root/root ] || pk_fail "$path is owned by $owner"
    case "$mode" in
    d*) [ "$mode" = drwxr-xr-x ] || pk_fail "folder $path has mode $mode" ;;
    -*)
        want=-rw-r--r--
        [ "$path" = ./usr/bin/tavelo ] && want=-rwxr-xr-x
        [ "$mode" = "$want" ] || pk_fail "$path has mode $mode, not $want"
        ;;
    *) pk_fail "unexpected entry $mode $path" ;;
    esac
done <<<"$listing"

# The files themselves: a stripped program, icons of the size their folder names.
dpkg-deb -x "$deb" "$PK_TMP/root"
kind=$(file -b "$PK_TMP/root/usr/bin/tavelo")
[[ $kind == *ELF*", stripped"* ]] || pk_fail "the program is not a stripped ELF file: $kind"
for size in 16 32 48; do
    kind=$(file -b "$PK_TMP/root/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png")
    [[ $kind == "PNG image data, $size x $size,"* ]] || pk_fail "the ${size}px icon is: $kind"
done
kind=$(file -b "$PK_TMP/root/usr/share/icons/hicolor/scalable/apps/$app_id.svg")
[[ $kind == SVG* ]] || pk_fail "the scalable icon is: $kind"

# The licence text, as the copyright format indents it (" ." for a blank line).
expected=$(sed -n '/^Permission is hereby granted/,$p' "$license")
found=$(sed -n '/^ Permission is hereby granted/,$p' "$PK_TMP/root/usr/share/doc/tavelo/copyright" |
    sed -E 's/^ //; s/^\.$//')
[ -n "$expected" ] && [ "$found" = "$expected" ] ||
    pk_fail "the copyright file does not carry the licence text of $license"

# Crash reports find the debugging information by the program's build id.
build_id=$(readelf --notes "$PK_TMP/root/usr/bin/tavelo" | sed -n 's/^ *Build ID: //p')
[ -n "$build_id" ] || pk_fail "the program has no build id"
debug_file=./usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
dpkg-deb -c "$dbgsym" | awk '{ print $6 }' | grep -qxF "$debug_file" ||
    pk_fail "$dbgsym lacks $debug_file: $(dpkg-deb -c "$dbgsym")"
dpkg-deb -x "$dbgsym" "$PK_TMP/dbgsym"
grep -q '\.debug_info' <<<"$(readelf --section-headers --wide "$PK_TMP/dbgsym/$debug_file")" ||
    pk_fail "$debug_file holds no debugging information"
pk_log "ok: $deb, $dbgsym"
