#!/usr/bin/env bash
# `cmake --install` puts the program and its desktop files where a desktop finds them, and the
# installed tree passes `appstreamcli validate-tree` (metainfo, desktop entry and icon together).
# Usage: install-tree.sh <build folder> <application id>
source "$(dirname "$0")/lib.sh"
build=$1
app_id=$2
pk_need cmake appstreamcli desktop-file-validate
pk_init
export HOME=$PK_TMP/home XDG_CACHE_HOME=$PK_TMP/cache
mkdir -p "$HOME" "$XDG_CACHE_HOME"

prefix=$PK_TMP/prefix
cmake --install "$build" --prefix "$prefix" >"$PK_TMP/install.log" ||
    pk_fail "cmake --install failed: $(cat "$PK_TMP/install.log")"
for path in \
    bin/tavelo \
    "share/applications/$app_id.desktop" \
    "share/metainfo/$app_id.metainfo.xml" \
    "share/icons/hicolor/scalable/apps/$app_id.svg" \
    "share/icons/hicolor/16x16/apps/$app_id.png" \
    "share/icons/hicolor/32x32/apps/$app_id.png" \
    "share/icons/hicolor/48x48/apps/$app_id.png" \
    share/man/man1/tavelo.1.gz \
    share/doc/tavelo/copyright; do
    [ -f "$prefix/$path" ] || pk_fail "not installed: $path"
done
[ -x "$prefix/bin/tavelo" ] || pk_fail "the program is not executable"
desktop-file-validate "$prefix/share/applications/$app_id.desktop" ||
    pk_fail "the installed desktop entry is not valid"

status=0
report=$(appstreamcli validate-tree --no-net --no-color "$prefix" 2>&1) || status=$?
echo "$report" >&2
[ "$status" -eq 0 ] || pk_fail "appstreamcli validate-tree rejects the installed tree (exit $status)"
if grep -Eq '^[EW]:' <<<"$report"; then
    pk_fail "appstreamcli validate-tree reports errors or warnings"
fi
pk_log "ok: $prefix"
