#!/usr/bin/env bash
# lintian finds no error in the package; its other findings are printed for the log.
# Usage: run-lintian.sh <.deb>
source "$(dirname "$0")/lib.sh"
deb=$1
pk_need lintian
pk_init
export HOME=$PK_TMP/home XDG_CACHE_HOME=$PK_TMP/cache TMPDIR=$PK_TMP
mkdir -p "$HOME" "$XDG_CACHE_HOME"

status=0
report=$(timeout 240 lintian --info --display-info --pedantic --fail-on error "$deb" 2>&1) || status=$?
echo "$report" >&2
if grep -q '^E: ' <<<"$report"; then
    pk_fail "lintian reports errors"
fi
# Without error tags, any other exit status means lintian itself could not run (124: timeout).
[ "$status" -eq 0 ] || pk_fail "lintian did not run (exit $status)"
pk_log "ok: $deb"
