#!/usr/bin/env bash
# The packaged program carries the hardening of a distribution's programs: a position-independent
# executable, relocations made read-only and resolved at start (full RELRO), the stack protector
# and fortified C library calls (seen in the symbols it imports). What leaves no mark in the
# program (stack-clash and control-flow protection, the optimization that fortifying needs) is
# read off the compiler's command lines in the package's build log.
# Usage: check-hardening.sh <.deb> <build log>
source "$(dirname "$0")/lib.sh"
deb=$1
log=$2
pk_need dpkg-deb readelf
pk_init

dpkg-deb -x "$deb" "$PK_TMP/root"
program=$PK_TMP/root/usr/bin/tavelo
[ -f "$program" ] || pk_fail "no /usr/bin/tavelo in $deb"

header=$(readelf --file-header --wide "$program")
grep -Eq '^ *Type: +DYN ' <<<"$header" || pk_fail "not a position-independent executable: $(
    grep Type: <<<"$header")"
grep -Eq '^ *GNU_RELRO ' <<<"$(readelf --program-headers --wide "$program")" ||
    pk_fail "no GNU_RELRO segment: relocations are not made read-only"
dynamic=$(readelf --dynamic --wide "$program")
grep -Eq '\(FLAGS\) +.*BIND_NOW|\(FLAGS_1\) +Flags:.* NOW' <<<"$dynamic" ||
    pk_fail "no BIND_NOW: relocations are resolved lazily, so RELRO is partial"

imports=$(readelf --dyn-syms --wide "$program" | awk '$7 == "UND" { sub(/@.*/, "", $8); print $8 }')
grep -qxF __stack_chk_fail <<<"$imports" || pk_fail "no __stack_chk_fail: no stack protector"
fortified=$(grep -E '^__[a-z0-9_]+_chk$' <<<"$imports" | grep -vxF __stack_chk_fail | sort -u) ||
    true
[ -n "$fortified" ] || pk_fail "no fortified function (__*_chk) imported: no _FORTIFY_SOURCE"
pk_log "fortified calls: $(tr '\n' ' ' <<<"$fortified")"

# Every compilation of the program's own sources, and the program's link.
compiles=$(grep -E '^\[[0-9]+/[0-9]+\] /usr/bin/c(c|\+\+) .* -c /.*/(src|obj-[^/]+)/' "$log") ||
    pk_fail "no compiler command line in the build log (is ninja not verbose?)"
for flag in -O2 -fstack-protector-strong -fstack-clash-protection -fcf-protection \
    -D_FORTIFY_SOURCE=2 -Werror=format-security; do
    missing=$(grep -vF -- " $flag " <<<"$compiles" | head -n 1) || true
    [ -z "$missing" ] || pk_fail "compiled without $flag: $missing"
done
link=$(grep -E -- ' -o tavelo ' "$log") || pk_fail "no link of the program in the build log"
for flag in -Wl,-z,relro -Wl,-z,now -pie; do
    grep -qF -- " $flag " <<<"$link" || pk_fail "the program is linked without $flag: $link"
done
pk_log "ok: $program"
