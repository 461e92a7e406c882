#!/usr/bin/env bash
# Installs the package with dpkg into an empty scratch root (its dependencies are the running
# system's), starts the installed program there, purges the package and checks that nothing is
# left: no file of the package, no record of it, only what dpkg keeps for itself. The start, in
# a private home folder, must leave that home as it found it: --version writes nothing.
# Usage: install-purge.sh <.deb>
source "$(dirname "$0")/lib.sh"
deb=$1
pk_need dpkg dpkg-deb
pk_init

root=$PK_TMP/root
admin=$root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates" "$PK_TMP/home"
touch "$admin/status"
snapshot() { (cd "$1" && find . -mindepth 1 | LC_ALL=C sort); }
snapshot "$root" >"$PK_TMP/before"

# The scratch root holds none of the dependencies: dpkg is told so and goes on. Maintainer
# scripts would be run inside the root, where there is no shell: the package has none.
dpkg --root="$root" --force-depends --install "$deb" >"$PK_TMP/install.log" 2>&1 ||
    pk_fail "dpkg cannot install $deb: $(cat "$PK_TMP/install.log")"
[ "$(dpkg --root="$root" --status tavelo | sed -n 's/^Status: //p')" = "install ok installed" ] ||
    pk_fail "dpkg does not record tavelo as installed"
while read -r path; do
    [ -e "$root$path" ] || pk_fail "dpkg recorded $path but did not install it"
done < <(dpkg --root="$root" --listfiles tavelo)

version=$(env -i PATH=/usr/bin:/bin HOME="$PK_TMP/home" QT_QPA_PLATFORM=offscreen \
    "$root/usr/bin/tavelo" --version 2>&1) || pk_fail "the installed program fails: $version"
[ "$version" = "Tavelo $(dpkg-deb -f "$deb" Version)" ] || pk_fail "--version printed: $version"
[ -z "$(snapshot "$PK_TMP/home")" ] ||
    pk_fail "--version wrote into the home folder: $(snapshot "$PK_TMP/home")"

dpkg --root="$root" --purge tavelo >"$PK_TMP/purge.log" 2>&1 ||
    pk_fail "dpkg cannot purge tavelo: $(cat "$PK_TMP/purge.log")"
status=$(dpkg-query --admindir="$admin" --show --showformat='${db:Status-Status}' tavelo 2>&1) ||
    true
[[ $status != installed && $status != config-files ]] || pk_fail "tavelo is still $status"
snapshot "$root" >"$PK_TMP/after"
# dpkg's own bookkeeping (its locks, its backup of the status file, the trigger records).
left=$(comm -13 "$PK_TMP/before" "$PK_TMP/after" |
    grep -vxE '\./var/lib/dpkg/(lock|lock-frontend|status-old|info/format|triggers(/.*)?)') || true
[ -z "$left" ] || pk_fail "left behind after the purge: $left"
pk_log "ok: $deb installs, starts and purges without a trace"
