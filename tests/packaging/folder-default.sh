#!/usr/bin/env bash
# Installing Tavelo never makes it the program that opens folders: on a system with only the
# installed package's desktop entry no program is the default for inode/directory, and with a
# file manager beside it the file manager is. Asked the way other programs ask, through
# xdg-mime (xdg-open's choice) and GIO (GTK programs'), in private XDG folders whose desktop
# database is built as the package's trigger builds it (update-desktop-database).
# Usage: folder-default.sh <.deb> <application id>
source "$(dirname "$0")/lib.sh"
deb=$1
app_id=$2
pk_need dpkg-deb xdg-mime gio update-desktop-database
pk_init

dpkg-deb -x "$deb" "$PK_TMP/root"
entry=$PK_TMP/root/usr/share/applications/$app_id.desktop
[ -f "$entry" ] || pk_fail "no desktop entry in the package"

# The default for folders, as each way of asking says it: the entry's name, or nothing.
default_by() {
    local how=$1 system=$2 answer
    local env=(env -i PATH="$PK_TMP/root/usr/bin:/usr/bin:/bin" HOME="$system/home" XDG_CONFIG_HOME="$system/config"
        XDG_CONFIG_DIRS="$system/etc-xdg" XDG_DATA_HOME="$system/home/.local/share"
        XDG_DATA_DIRS="$system/share")
    case "$how" in
    xdg-mime) answer=$("${env[@]}" xdg-mime query default inode/directory 2>/dev/null) || true ;;
    gio)
        answer=$("${env[@]}" gio mime inode/directory 2>/dev/null |
            sed -n 's/^Default application for .*: //p') || true
        ;;
    esac
    echo "$answer"
}

# Each case: a system (the desktop entries installed there) and the default it must have.
cases=(
    "tavelo-only::"
    "with-file-manager:files.desktop:files.desktop"
)
for c in "${cases[@]}"; do
    IFS=: read -r name others expected <<<"$c"
    system=$PK_TMP/$name
    mkdir -p "$system/share/applications" "$system/home/.local/share" "$system/config" \
        "$system/etc-xdg"
    cp "$entry" "$system/share/applications/"
    for other in $others; do
        printf '%s\n' '[Desktop Entry]' Type=Application Name=Files 'Exec=true %U' \
            'MimeType=inode/directory;' >"$system/share/applications/$other"
    done
    update-desktop-database "$system/share/applications" ||
        pk_fail "$name: update-desktop-database failed"
    for how in xdg-mime gio; do
        got=$(default_by "$how" "$system")
        [ "$got" = "$expected" ] ||
            pk_fail "$name: $how gives '$got' as the folder program, expected '$expected'"
    done
    pk_log "$name: the folder program is '${expected:-none}'"
done
pk_log "ok: $entry"
