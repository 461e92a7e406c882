#!/usr/bin/env bash
# lintian (pedantic, info tags shown) reports nothing above info level for the source package
# and the binary packages, but what debian/ itself overrides and explains; every tag it reports
# is printed for the log.
# Usage: run-lintian.sh <.changes>
source "$(dirname "$0")/lib.sh"
changes=$1
pk_need lintian
pk_init
export HOME=$PK_TMP/home XDG_CACHE_HOME=$PK_TMP/cache TMPDIR=$PK_TMP
mkdir -p "$HOME" "$XDG_CACHE_HOME"

status=0
report=$(timeout 240 lintian --pedantic --display-info --fail-on error,warning "$changes" 2>&1) ||
    status=$?
echo "$report" >&2
if grep -Eq '^[EWX]: ' <<<"$report"; then
    pk_fail "lintian reports errors or warnings"
fi
# Without such tags, any other exit status means lintian itself could not run (124: timeout).
[ "$status" -eq 0 ] || pk_fail "lintian did not run (exit $status)"
pk_log "ok: $changes"
