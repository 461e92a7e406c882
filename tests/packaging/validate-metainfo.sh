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
# Every shipped language has its summary and the whole description: each paragraph and each
# item of the list.
paragraphs=$(grep -c "<p>" "$metainfo")
items=$(grep -c "<li>" "$metainfo")
for lang in de es fr pt_BR zh_CN; do
    grep -q "<summary xml:lang=\"$lang\">" "$metainfo" || pk_fail "no summary in $lang"
    [ "$(grep -c "<p xml:lang=\"$lang\">" "$metainfo")" -eq "$paragraphs" ] ||
        pk_fail "not every paragraph of the description is in $lang"
    [ "$(grep -c "<li xml:lang=\"$lang\">" "$metainfo")" -eq "$items" ] ||
        pk_fail "not every item of the description's list is in $lang"
done
pk_log "ok: $metainfo"
