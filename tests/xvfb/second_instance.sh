#!/usr/bin/env bash
# A later start brings the running Tavelo to the front, then ends at once with status 0 and
# shows no window of its own:
#  - the window shown: it stays the only Tavelo window;
#  - the window behind another one (openbox): it is raised and becomes the active window;
#  - the window hidden into the notification area (trayer): it is shown again, the icon goes;
#  - a later start whose launcher gave it a startup notification id: the window shows with the
#    time of the user's request that the id carries, which a window manager that prevents focus
#    stealing weighs.
# A channel left behind by an instance that was killed outright, or left with others'
# permissions, never stops the next start, and later starts reach that one again. Without a
# runtime folder, a lock another user planted in the shared temporary folder does not either.
TAVELO=$1
source "$(dirname "$0")/lib.sh"
xv_init
xv_need xmessage stat xprop
xv_start_display
xv_start_wm
xv_start_trayer
xv_start_tavelo
socket=$XDG_RUNTIME_DIR/tavelo.socket

tavelo_windows() {
    xdotool search --onlyvisible --name "^${XV_CAPTION//./\\.}\$" 2>/dev/null || true
}

# Visible windows of the first instance other than its main window (its notification icon).
others() {
    xdotool search --onlyvisible --pid "$TAVELO_PID" 2>/dev/null | grep -vx "$WID" || true
}

# Starts Tavelo once more: it must end within 5 s with status 0, never showing a window.
later_start() {
    xv_launch >>"$XV_TMP/later.log" 2>&1 &
    local later=$!
    XV_PIDS+=("$later")
    local end=$((SECONDS + 5))
    while kill -0 "$later" 2>/dev/null; do
        [ $SECONDS -lt $end ] || xv_fail "$1: the later start still runs after 5 s"
        [ -z "$(xdotool search --onlyvisible --pid "$later" 2>/dev/null || true)" ] ||
            xv_fail "$1: the later start showed a window"
        xv_sleep 0.05
    done
    local rc=0
    wait "$later" || rc=$?
    [ "$rc" = 0 ] || xv_fail "$1: the later start ended with status $rc"
    kill -0 "$TAVELO_PID" 2>/dev/null || xv_fail "$1: the running instance ended too"
}

# Hides the window into the notification area, starts Tavelo again and finds the window back.
hide_and_start_again() {
    xv_click 284 16 # Hide
    xv_expect "$1: the window is still shown after Hide" eval '[ -z "$(xv_windows_of "$TAVELO_PID")" ]'
    xv_expect "$1: no icon in the notification area" eval '[ -n "$(others)" ]'
    later_start "$1"
    xv_expect "$1: the hidden window did not come back" \
        eval '[ "$(xv_windows_of "$TAVELO_PID")" = "$WID" ]'
    xv_expect "$1: the icon is still there after the window came back" eval '[ -z "$(others)" ]'
}

# The window shown: nothing but the one window.
later_start "window shown"
[ "$(tavelo_windows)" = "$WID" ] || xv_fail "Tavelo windows [$(echo $(tavelo_windows))], expected [$WID]"

# Behind another window, which has the focus.
xmessage -title cover -geometry 600x500+0+0 "A window over Tavelo" >"$XV_TMP/xmessage.log" 2>&1 &
cover_pid=$!
XV_PIDS+=("$cover_pid")
xv_expect "the covering window did not appear" xdotool search --onlyvisible --name '^cover$'
cover=$(xdotool search --onlyvisible --name '^cover$' | head -n 1)
xdotool windowactivate --sync "$cover"
xv_expect "the covering window did not get the focus" eval '[ "$(xdotool getactivewindow)" = "$cover" ]'
later_start "window covered"
xv_expect "Tavelo did not become the active window" eval '[ "$(xdotool getactivewindow)" = "$WID" ]'
kill "$cover_pid"

hide_and_start_again "hidden"

# With the launcher's startup id, whose time is later than any event the program has seen.
xv_click 284 16 # Hide
xv_expect "startup id: the window is still shown after Hide" eval '[ -z "$(xv_windows_of "$TAVELO_PID")" ]'
launch_time=$(( $(xprop -id "$WID" _NET_WM_USER_TIME | grep -o '[0-9]*$') + 100000 ))
DESKTOP_STARTUP_ID="launcher-1_TIME$launch_time" later_start "startup id"
xv_expect "startup id: the hidden window did not come back" \
    eval '[ "$(xv_windows_of "$TAVELO_PID")" = "$WID" ]'
xv_expect "startup id: the window did not show with the time of the request" \
    eval 'xprop -id "$WID" _NET_WM_USER_TIME | grep -q " = $launch_time\$"'
xv_expect "startup id: Tavelo did not become the active window" \
    eval '[ "$(xdotool getactivewindow)" = "$WID" ]'

# Killed outright: the lock and the socket stay behind.
kill -9 "$TAVELO_PID"
xv_wait_gone "$TAVELO_PID"
[ -S "$socket" ] || xv_fail "the killed instance left no socket at $socket"
xv_start_tavelo
hide_and_start_again "after a kill"

# Killed again, its socket left open to everybody (and another user's, where that can be made).
kill -9 "$TAVELO_PID"
xv_wait_gone "$TAVELO_PID"
chmod 777 "$socket"
if [ "$(id -u)" = 0 ]; then
    chown 65534:65534 "$socket"
fi
xv_start_tavelo
[ "$(stat -c '%a %u' "$socket")" = "700 $(id -u)" ] ||
    xv_fail "the new socket is not private: $(stat -c '%a %u' "$socket")"
hide_and_start_again "after a loose socket"

xv_quit
xv_wait_gone "$TAVELO_PID"
[ "$XV_STATUS" = 0 ] || xv_fail "Quit ended the program with status $XV_STATUS"
[ ! -e "$socket" ] || xv_fail "the socket stays after Quit"

# No runtime folder: the lock must not fall back to the shared temporary folder, where another
# user's process has planted one (held by a live process of theirs) to keep Tavelo from starting.
unset XDG_RUNTIME_DIR
export TMPDIR=$XV_TMP/shared XDG_CACHE_HOME=$XV_TMP/cache
mkdir -p "$TMPDIR"
chmod 1777 "$TMPDIR"
sleep 600 &
planter=$!
XV_PIDS+=("$planter")
for planted in "$TMPDIR/tavelo.lock" "$TMPDIR/runtime-$(id -un)/tavelo.lock"; do
    mkdir -p "$(dirname "$planted")"
    printf '%s\nsleep\n%s\n' "$planter" "$(hostname)" >"$planted"
done
if [ "$(id -u)" = 0 ]; then
    chown -R 65534:65534 "$TMPDIR"/*
fi
xv_start_tavelo
lock=$XDG_CACHE_HOME/tavelo/tavelo.lock
socket=$XDG_CACHE_HOME/tavelo/tavelo.socket
[ "$(head -n 1 "$lock" 2>/dev/null)" = "$TAVELO_PID" ] || xv_fail "the lock is not at $lock"
[ "$(stat -c '%a %u' "$XDG_CACHE_HOME/tavelo")" = "700 $(id -u)" ] ||
    xv_fail "the lock's folder is not private: $(stat -c '%a %u' "$XDG_CACHE_HOME/tavelo")"
# One lock per user still: a later start raises this one.
hide_and_start_again "no runtime folder"
xv_quit
xv_wait_gone "$TAVELO_PID"
[ "$XV_STATUS" = 0 ] || xv_fail "Quit ended the program with status $XV_STATUS"
xv_log "ok"
