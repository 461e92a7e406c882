#!/usr/bin/env bash
# The control fields: name, the project's version, maintainer, section, a synopsis and an
# extended description, dependencies that dpkg-shlibdeps found in the linked Qt libraries and
# the fonts the window names, and the recommended packages.
# Usage: check-deb-control.sh <.deb> <version> <maintainer>
source "$(dirname "$0")/lib.sh"
deb=$1
version=$2
maintainer=$3
pk_need dpkg-deb dpkg

dpkg-deb -f "$deb" >&2 || pk_fail "dpkg-deb cannot read the control fields of $deb"
field() { dpkg-deb -f "$deb" "$1"; }

expect() {
    local got
    got=$(field "$1")
    [ "$got" = "$2" ] || pk_fail "$1: expected '$2', found '$got'"
}
expect Package tavelo
expect Version "$version"
expect Architecture "$(dpkg --print-architecture)"
expect Maintainer "$maintainer"
expect Section utils
expect Priority optional
# Opening a file goes through xdg-open; a Wayland session shows the window natively with
# Qt's Wayland platform, else through XWayland; GNOME's colours come through Qt's GTK platform
# theme; Qt's translations give the question box's buttons in the user's language, the CJK and
# narrow fonts show the translations: all recommended, not required.
expect Recommends "fonts-liberation, fonts-noto-cjk, qt6-gtk-platformtheme, qt6-translations-l10n, qt6-wayland, xdg-utils"

description=$(field Description)
synopsis=$(head -n 1 <<<"$description")
[ -n "$synopsis" ] || pk_fail "no synopsis"
[ "$(wc -l <<<"$description")" -ge 3 ] || pk_fail "no extended description"

# One Depends entry a line, without version constraints.
depends=$(field Depends | tr ',' '\n' | sed -E 's/\(.*\)//; s/^ +//; s/ +$//')
for package in libc6 libqt6core6 libqt6gui6 libqt6widgets6 fonts-liberation2 fonts-dejavu-core; do
    grep -qxF "$package" <<<"$depends" || pk_fail "Depends lacks $package: $(field Depends)"
done
pk_log "ok: $deb"
