#!/usr/bin/env bash
# Unpacks the package into a temporary root (dpkg -x) and starts the installed program the way
# the desktop entry says, in a private home folder on a private Xvfb display: its window must
# appear with its caption, its icon and the window class the entry names.
# Usage: start-installed.sh <.deb> <application id> <window caption>
source "$(dirname "$0")/lib.sh"
deb=$1
app_id=$2
caption=$3
pk_need dpkg Xvfb xauth mcookie xdotool xprop
pk_init

root=$PK_TMP/root
dpkg -x "$deb" "$root" || pk_fail "dpkg -x failed on $deb"
entry=$root/usr/share/applications/$app_id.desktop
[ -f "$entry" ] || pk_fail "no desktop entry in the package"

# The command of the entry must be a program of the package (found on the package's PATH).
read -r -a command <<<"$(pk_desktop_value "$entry" Exec)"
[ ${#command[@]} -gt 0 ] || pk_fail "the entry has no Exec"
program=$(PATH=$root/usr/bin command -v "${command[0]}") ||
    pk_fail "Exec names '${command[0]}', which the package does not install in /usr/bin"

# A private display, with its own cookie; Xvfb picks a free number itself (-displayfd).
cookie=$(mcookie)
touch "$PK_TMP/server-auth" "$PK_TMP/client-auth"
xauth -q -f "$PK_TMP/server-auth" add :0 . "$cookie"
Xvfb -displayfd 3 -nolisten tcp -noreset -auth "$PK_TMP/server-auth" -screen 0 1024x768x24 \
    3>"$PK_TMP/display" >"$PK_TMP/xvfb.log" 2>&1 &
PK_PIDS+=("$!")
for _ in $(seq 100); do
    [ -s "$PK_TMP/display" ] && break
    kill -0 "${PK_PIDS[0]}" 2>/dev/null || pk_fail "Xvfb ended: $(cat "$PK_TMP/xvfb.log")"
    sleep 0.1
done
display=$(tr -dc '0-9' <"$PK_TMP/display")
[ -n "$display" ] || pk_fail "Xvfb gave no display number within 10 s"
export XAUTHORITY=$PK_TMP/client-auth
xauth -q -f "$XAUTHORITY" add ":$display" . "$cookie"
export DISPLAY=:$display
xdotool getdisplaygeometry >/dev/null || pk_fail "cannot reach the display $DISPLAY"

# A private home and XDG folders, so the run leaves nothing behind; launchers start programs
# in the home folder.
export HOME=$PK_TMP/home XDG_CONFIG_HOME=$PK_TMP/home/.config XDG_CACHE_HOME=$PK_TMP/home/.cache
export XDG_DATA_HOME=$PK_TMP/home/.local/share XDG_RUNTIME_DIR=$PK_TMP/runtime
export XDG_STATE_HOME=$PK_TMP/home/.local/state
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# Started from the menu, with no file: a launcher drops the entry's field codes (%f).
arguments=()
for argument in "${command[@]:1}"; do
    [[ $argument =~ ^%[a-zA-Z]$ ]] || arguments+=("$argument")
done
(cd "$HOME" && exec "$program" "${arguments[@]}") >"$PK_TMP/tavelo.log" 2>&1 &
pid=$!
PK_PIDS+=("$pid")

pattern="^$(sed 's/[][\.*^$+?(){}|]/\\&/g' <<<"$caption")\$"
window=""
for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || pk_fail "the program ended at start: $(cat "$PK_TMP/tavelo.log")"
    window=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || pk_fail "no window named '$caption' within 20 s: $(cat "$PK_TMP/tavelo.log")"

# Docks match the window with its entry through the window class.
wm_class=$(pk_desktop_value "$entry" StartupWMClass)
classes=$(xprop -id "$window" WM_CLASS)
[ -n "$wm_class" ] || pk_fail "the entry has no StartupWMClass"
[[ $classes == *", \"$wm_class\"" ]] || pk_fail "window class is $classes, the entry names $wm_class"
# The title bar and the task bar show the program's icon.
icon=$(xprop -id "$window" -notype _NET_WM_ICON)
for size in 16 32 48; do
    [[ $icon == *"Icon ($size x $size)"* ]] || pk_fail "the window has no ${size}px icon: ${icon:0:200}"
done
pk_log "ok: window $window '$caption' of $program"
