#!/usr/bin/env bash
# Tavelo under a real Wayland compositor on its headless backend, as a desktop user runs it:
# sway (wlroots; it refuses to run as root, so as root the test makes an unprivileged user and
# runs as that user), GNOME's mutter with COMPOSITOR=mutter, or weston with COMPOSITOR=weston.
# Driven through the window's
# accessibility interface:
#  - the window maps and has the focus;
#  - the Yes/No question of the Single page's Delete opens, and Yes moves the file to the Trash;
#  - Hide, with no notification area, only minimizes: the program runs on;
#  - with another program's window in front, a later start whose launcher gave it an activation
#    token hands the token to the compositor for Tavelo's window, and under sway that brings the
#    window to the front (also checked without a token: the compositor then leaves the focus
#    where it is, and the later start still ends at once). Mutter gives the focus only for a
#    token bound to a recent input event of its seat, which a headless mutter without input
#    devices has none of: there the window is asked to demand attention instead, and the test
#    checks that the token reached the compositor and that the window is still there. Weston 10
#    offers no activation at all: there the later start, without a token, must still end at
#    once and leave the window where it is;
#  - the request to end (SIGTERM, as at logout) ends the program cleanly, its values saved.
# Needs: sway or mutter, weston-flower (the other program), the token helper (built beside).
TAVELO=$1
TOKEN_HELPER=$2
COMPOSITOR=${COMPOSITOR:-sway}
USER_NAME=tavelo-wayland

if [ "$(id -u)" -eq 0 ] && [ "$COMPOSITOR" = sway ]; then
    command -v sway >/dev/null || { echo "SKIP: sway is not installed" >&2; exit 77; }
    id "$USER_NAME" >/dev/null 2>&1 ||
        useradd --system --user-group --no-create-home --home-dir /nonexistent \
            --shell /usr/sbin/nologin "$USER_NAME"
    # The checkout may lie in a folder only root can enter: what the user runs is copied to a
    # folder of its own, the sanitizers' suppressions too.
    here=$(cd "$(dirname "$0")/.." && pwd)
    stage=$(mktemp -d "${TMPDIR:-/tmp}/tavelo-wayland-stage.XXXXXX")
    trap 'rm -rf "$stage"' EXIT
    mkdir -p "$stage/tests/wayland" "$stage/tests/xvfb" "$stage/out"
    cp "$here/wayland/compositor_activation.sh" "$here/wayland/lib.sh" \
        "$here/wayland/atspi_drive.py" "$stage/tests/wayland/"
    cp "$here/xvfb/lib.sh" "$stage/tests/xvfb/"
    cp "$TAVELO" "$stage/tavelo"
    cp "$TOKEN_HELPER" "$stage/activation_token"
    lsan=${LSAN_OPTIONS:-}
    if [[ $lsan =~ suppressions=([^:]*) ]] && [ -r "${BASH_REMATCH[1]}" ]; then
        cp "${BASH_REMATCH[1]}" "$stage/lsan.supp"
        lsan=${lsan/${BASH_REMATCH[1]}/$stage/lsan.supp}
    fi
    chmod -R a+rX "$stage"
    chown "$USER_NAME" "$stage/out"
    status=0
    runuser -u "$USER_NAME" -- env XV_OUT="$stage/out" TMPDIR=/tmp COMPOSITOR="$COMPOSITOR" \
        LSAN_OPTIONS="$lsan" bash "$stage/tests/wayland/compositor_activation.sh" \
        "$stage/tavelo" "$stage/activation_token" || status=$?
    mkdir -p "compositor-$COMPOSITOR"
    cp "$stage/out/"*.png "compositor-$COMPOSITOR/" 2>/dev/null || true
    exit "$status"
fi

source "$(dirname "$0")/lib.sh"
case $COMPOSITOR in
sway) xv_need sway swaymsg ;;
mutter) xv_need mutter ;;
weston) xv_need weston weston-debug ;;
esac
xv_need weston-flower dbus-daemon /usr/bin/python3
[ -x "$TOKEN_HELPER" ] || xv_fail "no token helper at $TOKEN_HELPER"
xv_init_folders
unset DISPLAY XAUTHORITY SESSION_MANAGER WAYLAND_DISPLAY || true
export QT_QPA_PLATFORM=wayland QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# The program says when it hands a token to the compositor.
export QT_LOGGING_RULES="tavelo.desktop.debug=true"
wl_start_bus

case $COMPOSITOR in
sway)
    # Activation requests of a visible window give it the focus, as under "smart", the setting
    # most users of a tiling compositor have.
    printf 'focus_on_window_activation smart\n' >"$XV_TMP/sway.conf"
    WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
        sway -c "$XV_TMP/sway.conf" >"$XV_TMP/sway.log" 2>&1 &
    XV_PIDS+=("$!")
    xv_expect "sway did not start" eval 'compgen -G "$XDG_RUNTIME_DIR/wayland-*.lock" &&
        compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock"'
    WAYLAND_DISPLAY=$(basename "$(compgen -G "$XDG_RUNTIME_DIR/wayland-*.lock" | head -n 1)" .lock)
    SWAYSOCK=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" | head -n 1)
    export WAYLAND_DISPLAY SWAYSOCK
    ;;
mutter)
    WAYLAND_DISPLAY=tavelo-mutter-$$
    mutter --headless --wayland --no-x11 --virtual-monitor 1024x768 \
        --wayland-display="$WAYLAND_DISPLAY" >"$XV_TMP/mutter.log" 2>&1 &
    XV_PIDS+=("$!")
    xv_expect "mutter did not start" test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"
    export WAYLAND_DISPLAY
    ;;
weston)
    wl_start_weston
    ;;
esac

# Which window has the keyboard: "tavelo", "other" or "none". Sway tells through its tree;
# elsewhere the accessibility interface tells whether Tavelo's window is the active one.
focused() {
    if [ "$COMPOSITOR" = sway ]; then
        swaymsg -t get_tree | TAVELO_PID=$TAVELO_PID /usr/bin/python3 -c '
import json, os, sys
def walk(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from walk(child)
focus = [n for n in walk(json.load(sys.stdin)) if n.get("focused") and n.get("pid")]
print("none" if not focus else "tavelo" if focus[0]["pid"] == int(os.environ["TAVELO_PID"]) else "other")'
    else
        /usr/bin/python3 -W ignore "$WL_DIR/atspi_drive.py" "$TAVELO_PID" "$XV_CAPTION" active \
            2>/dev/null && echo tavelo || echo other
    fi
}
expect_focus() {
    # Weston's headless backend has no keyboard: no window ever has the focus there.
    [ "$COMPOSITOR" != weston ] || return 0
    XV_FOCUS=$2
    xv_expect "$1: the focus is on $(focused), not $2" eval '[ "$(focused)" = "$XV_FOCUS" ]'
}
wl_window_mapped() {
    wl_drive window
}

# Another program's window in front of Tavelo.
cover() {
    weston-flower >"$XV_TMP/other.log" 2>&1 &
    other=$!
    XV_PIDS+=("$other")
    expect_focus "$1" other
}
later_start() {
    local token=$1 later
    XDG_ACTIVATION_TOKEN=$token xv_launch >>"$XV_TMP/later.log" 2>&1 &
    later=$!
    XV_PIDS+=("$later")
    xv_wait_for 10 eval '! kill -0 "$later"' || xv_fail "the later start still runs after 10 s"
    local status=0
    wait "$later" || status=$?
    [ "$status" -eq 0 ] || xv_fail "the later start ended, $(xv_status_text "$status")"
}
screenshot() {
    command -v grim >/dev/null && [ "$COMPOSITOR" = sway ] &&
        grim "$XV_OUT/wayland-$COMPOSITOR-$1.png" 2>/dev/null || true
}

touch "$XV_FIXTURE/a.tmp" "$XV_FIXTURE/keep.txt"
wl_start_tavelo
expect_focus "start" tavelo
screenshot window

# The question box of a delete.
wl_drive tab Single text "Rename Single File/From" a.tmp press "Rename Single File/Delete" \
    answer Confirmation Yes wait-status "Status: Delete completed"
xv_expect_files keep.txt
screenshot deleted

# No notification area on this desktop: Hide only minimizes.
wl_drive press Hide
xv_settle
kill -0 "$TAVELO_PID" 2>/dev/null || xv_fail "the program ended at Hide"

cover "a window in front"
if [ "$COMPOSITOR" = sway ]; then
    later_start ""
    xv_settle
    [ "$(focused)" = other ] ||
        xv_fail "a later start without a token took the focus: the test shows nothing"
fi
if [ "$COMPOSITOR" = weston ]; then
    ! "$TOKEN_HELPER" org.example.Tavelo 2>/dev/null ||
        xv_fail "weston gave an activation token: test the window coming to the front there too"
    later_start ""
    wl_drive window
    screenshot raised
    kill "$other"
    kill -TERM "$TAVELO_PID"
    xv_expect_clean_exit "SIGTERM"
    xv_expect_setting LastLogin LastSelection 2
    xv_log "ok"
    exit 0
fi
token=$("$TOKEN_HELPER" org.example.Tavelo) || xv_fail "the compositor gave no activation token"
later_start "$token"
xv_expect "the token did not reach the compositor" \
    grep -q "activation token handed to the compositor: true" "$XV_TMP/tavelo.log"
if [ "$COMPOSITOR" = sway ]; then
    expect_focus "a later start with a token" tavelo
else
    wl_drive window
fi
screenshot raised
kill "$other"

kill -TERM "$TAVELO_PID"
xv_expect_clean_exit "SIGTERM"
xv_expect_setting LastLogin LastSelection 2
xv_log "ok"
