# Helpers for driving the real Tavelo window under Wayland: a private weston on its headless
# backend, a private session bus for the accessibility bus, and the window driven through its
# accessibility interface (AT-SPI), as a screen reader or a switch device drives it. Sourced by
# the tests in this folder; the folder and checking helpers are those of the X11 tests. With
# TAVELO_TEST_DISPLAY=x11 the same tests run on a private Xvfb instead.
#
#   wl_init                 private HOME, XDG folders, fixture folder; weston and the bus
#                           started (exits 77 only when weston is missing or cannot start)
#   wl_start_tavelo [ARG..] the program, waiting until weston shows its window with its title
#                           and its accessible window answers (sets TAVELO_PID)
#   wl_drive STEP...        steps of atspi_drive.py on the program's window
#   wl_quit                 Quit pressed; the program must end cleanly

source "$(dirname "${BASH_SOURCE[0]}")/../xvfb/lib.sh"

WL_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# What weston shows, for the failure's log.
xv_on_failure() {
    [ -n "${WAYLAND_DISPLAY:-}" ] || return 0
    timeout 5 weston-debug scene-graph 2>/dev/null | grep -E "View|position" >&2 || true
}

wl_init() {
    # Skipped only where the display server cannot run; the rest is installed by
    # scripts/install-deps.sh.
    if [ "${TAVELO_TEST_DISPLAY:-wayland}" = x11 ]; then
        xv_init
        xv_start_display
    else
        xv_need weston
        xv_init_folders
    fi
    local tool
    for tool in weston-debug dbus-daemon timeout /usr/bin/python3; do
        command -v "$tool" >/dev/null || xv_fail "$tool is missing: run scripts/install-deps.sh"
    done
    /usr/bin/python3 -c "import gi; gi.require_version('Atspi', '2.0')" 2>/dev/null ||
        xv_fail "the AT-SPI bindings for Python are missing: run scripts/install-deps.sh"
    # Qt offers its accessibility interface only to a desktop that asks for it; none runs here.
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    if [ "${TAVELO_TEST_DISPLAY:-wayland}" != x11 ]; then
        unset DISPLAY XAUTHORITY SESSION_MANAGER || true
        export QT_QPA_PLATFORM=wayland
        # The window paints into shared memory whatever Qt loads for OpenGL; Mesa's software
        # EGL driver, loaded only to offer OpenGL, leaves a block behind in a module it unloads
        # before LeakSanitizer looks, which no suppression can then name.
        export QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none
        wl_start_weston
    fi
    wl_start_bus
}

# weston on its headless backend, at a socket of its own in the private XDG_RUNTIME_DIR (0700).
# --debug offers its scene graph, in which the test sees the window mapped with its title.
wl_start_weston() {
    WAYLAND_DISPLAY=tavelo-$XV_NAME-$$
    weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 --debug \
        >"$XV_TMP/weston.log" 2>&1 &
    local pid=$!
    if ! xv_wait_for 15 eval 'kill -0 "$pid" && [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] &&
            WAYLAND_DISPLAY=$WAYLAND_DISPLAY timeout 5 weston-debug -l'; then
        xv_log "SKIP: weston did not start:"
        tail -n 20 "$XV_TMP/weston.log" >&2
        kill "$pid" 2>/dev/null || true
        exit 77
    fi
    XV_PIDS+=("$pid")
    export WAYLAND_DISPLAY
}

# A session bus of the test's own; the accessibility bus is started through it on demand.
wl_start_bus() {
    dbus-daemon --session --nofork --nopidfile --print-address=1 >"$XV_TMP/bus.address" \
        2>"$XV_TMP/dbus.log" &
    XV_PIDS+=("$!")
    xv_wait_for 10 test -s "$XV_TMP/bus.address" || xv_fail "the session bus did not start"
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$XV_TMP/bus.address")
    export DBUS_SESSION_BUS_ADDRESS
}

# Whether weston (or the X server) shows a top-level window of the program with the caption as
# its title.
wl_window_mapped() {
    if [ "${TAVELO_TEST_DISPLAY:-wayland}" = x11 ]; then
        [ -n "$(xv_windows_of "$TAVELO_PID")" ]
        return
    fi
    timeout 5 weston-debug scene-graph 2>/dev/null |
        grep -F "role xdg_toplevel, PID $TAVELO_PID," | grep -qF "top-level window '$XV_CAPTION'"
}

wl_start_tavelo() {
    xv_launch "$@" >>"$XV_TMP/tavelo.log" 2>&1 &
    TAVELO_PID=$!
    XV_PIDS+=("$TAVELO_PID")
    xv_wait_for 30 eval 'wl_window_mapped || ! kill -0 "$TAVELO_PID"' || xv_fail "no window appeared"
    kill -0 "$TAVELO_PID" 2>/dev/null || xv_fail "the program ended at start"
    wl_drive window
}

wl_drive() {
    /usr/bin/python3 -W ignore "$WL_DIR/atspi_drive.py" "$TAVELO_PID" "$XV_CAPTION" "$@" \
        2>>"$XV_TMP/drive.log" || {
        tail -n 5 "$XV_TMP/drive.log" >&2
        xv_fail "the window did not do: $*"
    }
}

# The Massive page in keyword mode (a first start shows it), the keyword $1 to be replaced by $2.
wl_keyword() {
    wl_drive tab Massive text "$KEYWORD_FRAME/From" "$1" text "$KEYWORD_FRAME/To" "$2"
}
# The keyword mode's frame lies inside the extension mode's.
KEYWORD_FRAME="Rename Files' Extension/Rename Massive Files"
KEYWORD_RENAME="$KEYWORD_FRAME/Rename"

wl_quit() {
    wl_drive press Quit
    xv_expect_clean_exit "Quit"
}
