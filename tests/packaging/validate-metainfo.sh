#!/usr/bin/env bash
# The AppStream metainfo passes `appstreamcli validate --no-net` without errors or warnings.
# Usage: validate-metainfo.sh <metainfo file>
source "$(dirname "$0")/lib.sh"
metainfo=$1
pk_need appstreamcli
pk_init
# appstreamcli may keep a cache; it stays in the temporary folder.
export HOME=$PK_TMP/home XDG_CACHE_HOME=$PK_TMP/cache
mkdir -p "$HOME" "$XDG_CACHE_HOME"

status=0
report=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1) || status=$?
echo "$report" >&2
[ "$status" -eq 0 ] || pk_fail "appstreamcli rejects the metainfo (exit $status)"
if grep -Eq '^[EW]:' <<<"$report"; then
    pk_fail "appstreamcli reports errors or warnings"
fi
# Every shipped language has its summary and its description.
for lang in de es fr pt_BR zh_CN; do
    grep -q "<summary xml:lang=\"$lang\">" "$metainfo" || pk_fail "no summary in $lang"
    grep -q "<p xml:lang=\"$lang\">" "$metainfo" || pk_fail "no description in $lang"
done
pk_log "ok: $metainfo"
