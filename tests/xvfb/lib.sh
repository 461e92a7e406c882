# Helpers for driving the real Tavelo window on a private Xvfb display, like a person would:
# xdotool moves the pointer, clicks and types; imagemagick takes screenshots.
# Sourced by the tests in this folder and by scripts/screenshots.sh.
#
#   xv_init                 private HOME, XDG folders (the home trash among them) and fixture
#                           folder; cleanup on exit
#   xv_start_display        Xvfb on a free display number (sets DISPLAY, XAUTHORITY), with
#                           openbox on it as every desktop has a window manager; none where
#                           XV_WINDOW_MANAGER=none (a bare X server)
#   xv_start_wm             openbox, a small window manager (close box, activation), unless one
#                           runs
#   xv_launch [ARG...] &    the program, started in the fixture folder as the desktop starts it
#                           (as the user XV_USER when that is set)
#   xv_start_tavelo [ARG...] the same, waiting until its window is shown, active where a window
#                           manager runs, and the program idle (sets TAVELO_PID, WID)
#   xv_settle               waits until the program has handled everything it was sent
#   xv_click X Y            a left click at X, Y pixels of the window's client area
#   xv_close_box            a click on the window manager's close box
#   xv_key / xv_type        keys and text to the window that has the keyboard focus
#   xv_extension_from TEXT  the Massive page in extension mode, TEXT typed into From
#                           (each of these three settles before it returns)
#   xv_undo_until_files N.. Ctrl+Z until the fixture folder holds exactly those names
#   xv_wait_gone PID        waits until the process has ended (its exit status in XV_STATUS)
#   xv_kill_when CMD...     SIGKILL to the program at a moment when CMD holds (a batch caught
#                           in its middle)
#   xv_expect_clean_exit    waits until the program has ended by itself, with status 0 and no
#                           sanitizer report in its log
#
# Places of controls are the layout's twips divided by 15 (twips / 15 = pixels).

set -euo pipefail

XV_PIDS=()
XV_MOUNTS=()
XV_TMP=""
XV_WM=""
XV_NAME=$(basename "$0" .sh)
# Screenshots and the logs of a failed run land here (the test's working folder).
XV_OUT=${XV_OUT:-$PWD}
XV_CAPTION='Tavelo 3.05b'

xv_log() { echo "[$XV_NAME] $*" >&2; }

# Sleeps $1 seconds without starting a process: the polls below run many times a second while
# the program works, and a process per poll took a good part of a processor from it.
xv_sleep() {
    read -rt "$1" -u "$XV_SLEEP_FD" || true
}

xv_fail() {
    xv_log "FAIL: $*"
    if [ -n "${DISPLAY:-}" ]; then
        if xdotool getdisplaygeometry >/dev/null 2>&1; then
            import -window root "$XV_OUT/$XV_NAME-failure.png" 2>/dev/null || true
            xv_log "screen at the failure: $XV_OUT/$XV_NAME-failure.png"
        else
            xv_log "the display $DISPLAY does not answer any more"
        fi
    fi
    if declare -F xv_on_failure >/dev/null; then
        xv_on_failure || true
    fi
    for log in "$XV_TMP"/*.log; do
        [ -s "$log" ] && { xv_log "--- $(basename "$log")"; tail -n 20 "$log" >&2; }
    done
    exit 1
}

xv_cleanup() {
    local i pid
    # Only what this script started, newest first.
    for ((i = ${#XV_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${XV_PIDS[i]}
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${XV_PIDS[@]}"; do
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            xv_sleep 0.05
        done
        kill -9 "$pid" 2>/dev/null || true
    done
    # What a script mounted goes before its folder is removed.
    for ((i = ${#XV_MOUNTS[@]} - 1; i >= 0; i--)); do
        fusermount -u "${XV_MOUNTS[i]}" 2>/dev/null || umount -l "${XV_MOUNTS[i]}" 2>/dev/null || true
    done
    [ -n "$XV_TMP" ] && rm -rf --one-file-system "$XV_TMP"
}

# Exits 77 (reported as skipped) when a tool is missing.
xv_need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { xv_log "SKIP: $tool is not installed"; exit 77; }
    done
}

xv_init() {
    xv_need Xvfb xauth mcookie xdotool import identify shuf
    xv_init_folders
    export QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS || true
}

# The private folders and the environment that point the program at them, whatever the display.
xv_init_folders() {
    XV_TMP=$(mktemp -d "${TMPDIR:-/tmp}/tavelo-$XV_NAME.XXXXXX")
    trap xv_cleanup EXIT
    # xv_sleep's clock: a pipe nobody writes to, so that a read of it only ever times out.
    mkfifo "$XV_TMP/sleep"
    exec {XV_SLEEP_FD}<>"$XV_TMP/sleep"
    trap 'exit 130' INT TERM
    export HOME=$XV_TMP/home
    export XDG_CONFIG_HOME=$XV_TMP/config
    export XDG_RUNTIME_DIR=$XV_TMP/runtime
    # The home trash is $XDG_DATA_HOME/Trash: no test touches the user's own.
    export XDG_DATA_HOME=$XV_TMP/data
    # The records of unfinished renames: $XDG_STATE_HOME/tavelo.
    export XDG_STATE_HOME=$XV_TMP/state
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME"
    chmod 700 "$XDG_RUNTIME_DIR"
    XV_FIXTURE=$XV_TMP/fixture
    mkdir -p "$XV_FIXTURE"
    XV_SETTINGS="$XDG_CONFIG_HOME/Tavelo/Tavelo 3.0.conf"
    : "${TAVELO:?TAVELO must name the built program}"
}

# Runs "$@" until it succeeds, for at most $1 seconds.
xv_wait_for() {
    local seconds=$1
    shift
    local end=$((SECONDS + seconds))
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $end ] || return 1
        xv_sleep 0.1
    done
}

xv_start_display() {
    export XAUTHORITY=$XV_TMP/Xauthority
    touch "$XAUTHORITY"
    local n pid
    # A random start keeps tests that run side by side off each other's numbers; Xvfb refuses a
    # number that is taken, and then the next one is tried.
    for n in $(shuf -i 100-899 -n 40); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        xauth -q -f "$XAUTHORITY" add ":$n" . "$(mcookie)"
        # -noreset: by default the server resets when its last client leaves; a client that
        # connects in that moment (the program right after xdotool's probe) is dropped.
        Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset -auth "$XAUTHORITY" \
            >"$XV_TMP/xvfb-$n.log" 2>&1 &
        pid=$!
        local end=$((SECONDS + 10))
        while kill -0 "$pid" 2>/dev/null && [ $SECONDS -lt $end ]; do
            # Ours only when the display's lock names our server: a test beside this one may
            # have taken the same number a moment earlier, and its server answers too.
            if [ "$({ tr -d ' \n' <"/tmp/.X$n-lock"; } 2>/dev/null)" = "$pid" ] &&
                DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
                XV_PIDS+=("$pid")
                export DISPLAY=":$n"
                # The server's log stays: a failure later prints it.
                [ "${XV_WINDOW_MANAGER:-openbox}" = none ] || xv_start_wm
                return 0
            fi
            xv_sleep 0.1
        done
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    xv_fail "no free display for Xvfb"
}

# Mounts a fresh FAT file system (which ignores letter case, as camera cards and USB sticks
# do) on the fixture folder; exits 77 where FUSE or the tools are missing.
xv_fat_fixture() {
    xv_need mkfs.vfat fusefat fusermount
    [ -r /dev/fuse ] && [ -w /dev/fuse ] || { xv_log "SKIP: /dev/fuse cannot be opened"; exit 77; }
    truncate -s 8M "$XV_TMP/fat.img"
    mkfs.vfat "$XV_TMP/fat.img" >/dev/null
    local before
    before=$(stat -c %d "$XV_FIXTURE")
    fusefat -o rw+ "$XV_TMP/fat.img" "$XV_FIXTURE" >"$XV_TMP/fusefat.log" 2>&1
    XV_MOUNTS+=("$XV_FIXTURE")
    xv_wait_for 10 eval '[ "$(stat -c %d "$XV_FIXTURE")" != "$before" ]' ||
        xv_fail "the FAT volume did not appear"
}

xv_start_wm() {
    [ -z "$XV_WM" ] || return 0
    xv_need openbox
    openbox --sm-disable >"$XV_TMP/openbox.log" 2>&1 &
    XV_PIDS+=("$!")
    XV_WM=openbox
    # The desktop number exists once the window manager runs.
    xv_wait_for 10 xdotool get_desktop || xv_fail "openbox did not start"
}

xv_start_trayer() {
    xv_need trayer
    trayer --edge top --align right --widthtype request --height 24 --transparent false \
        >"$XV_TMP/trayer.log" 2>&1 &
    XV_PIDS+=("$!")
    xv_wait_for 10 xdotool search --onlyvisible --class '^trayer$' ||
        xv_fail "trayer did not start"
}

# The program's visible main window, if any: window ids, one a line.
xv_windows_of() {
    xdotool search --all --onlyvisible --pid "$1" --name "^${XV_CAPTION//./\\.}\$" 2>/dev/null || true
}

# Becomes the program, started in the fixture folder: run it in the background (xv_launch &),
# and $! is the program's process. A script's background job ignores SIGINT (there is no job
# control), a program the desktop starts does not: every signal gets its default handling back.
# With XV_USER set (a user id), the program runs as that user, with no other groups.
xv_launch() {
    exec {XV_SLEEP_FD}>&-
    local as=()
    [ -z "${XV_USER:-}" ] || as=(setpriv --reuid="$XV_USER" --regid="$XV_USER" --clear-groups)
    cd "$XV_FIXTURE" && exec env --default-signal "${as[@]}" "$TAVELO" "$@"
}

xv_start_tavelo() {
    xv_launch "$@" >>"$XV_TMP/tavelo.log" 2>&1 &
    TAVELO_PID=$!
    XV_PIDS+=("$TAVELO_PID")
    local end=$((SECONDS + 15))
    WID=""
    while [ -z "$WID" ]; do
        kill -0 "$TAVELO_PID" 2>/dev/null || xv_fail "the program ended at start"
        [ $SECONDS -lt $end ] || xv_fail "no window appeared"
        WID=$(xv_windows_of "$TAVELO_PID" | head -n 1)
        [ -n "$WID" ] || xv_sleep 0.1
    done
    # A window manager gives the new window the keyboard; without one the pointer decides.
    if [ -n "$XV_WM" ]; then
        xv_wait_for 15 eval '[ "$(xdotool getactivewindow)" = "$WID" ]' ||
            xv_fail "the window was shown but never became active"
    fi
    # The last-used values are restored right after the window is first shown.
    xv_settle
}

# Whether the program (TAVELO_PID) has handled every input and event it was sent: its main
# thread and the thread that reads its X connection both wait in poll(), and none of its
# sockets holds unread bytes.
xv_idle() {
    local task comm wchan state queued rest
    for task in "/proc/$TAVELO_PID/task/"*; do
        if [ "${task##*/}" != "$TAVELO_PID" ]; then
            comm=
            read -r comm <"$task/comm" 2>/dev/null || true
            [ "$comm" = QXcbEventQueue ] || continue
        fi
        # wchan ends without a newline: read then says end of file, with the text read.
        wchan=
        read -r wchan <"$task/wchan" 2>/dev/null || true
        case $wchan in
        *poll*) ;;
        *) return 1 ;;
        esac
    done
    while read -r _ state queued rest; do
        [[ $rest != *"pid=$TAVELO_PID,"* ]] || [ "$queued" -eq 0 ] || return 1
    done < <(ss -xpH 2>/dev/null)
}

# Whether the program has ended (a zombie that the script has not yet waited for, too).
xv_ended() {
    local stat=
    { read -r stat <"/proc/$TAVELO_PID/stat"; } 2>/dev/null || return 0
    # The state is the first letter after the name, which ends at the last ") ".
    stat=${stat##*) }
    [ -z "$stat" ] || [ "${stat:0:1}" = Z ]
}

# Waits until the program has handled everything it was sent so far, or has ended; fails after
# 30 seconds of work. Idle twice in a row, a poll apart: the reader thread may have taken an
# event off the socket and not yet handed it to the main thread.
xv_settle() {
    local end=$((SECONDS + 30)) streak=0
    until xv_ended; do
        if xv_idle; then
            streak=$((streak + 1))
            [ $streak -lt 2 ] || return 0
        else
            streak=0
        fi
        [ $SECONDS -lt $end ] || xv_fail "the program was still busy 30 s after the last input"
        xv_sleep 0.05
    done
}

xv_click() {
    xdotool mousemove --window "$WID" "$1" "$2" click 1
    xv_settle
}

# Clicks a button of the title bar that openbox draws: 1 the close box at its right end, 2 the
# one left of it (maximize). The window's own origin on the screen comes from the pointer:
# xdotool's window position is off by the title bar.
xv_title_button() {
    local X Y SCREEN WINDOW WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$WID")"
    xdotool mousemove --window "$WID" 0 0
    eval "$(xdotool getmouselocation --shell)"
    xdotool mousemove "$((X + WIDTH - 11 - 16 * ($1 - 1)))" "$((Y - 10))" click 1
    xv_settle
}

xv_close_box() {
    xv_title_button 1
}

# The Massive page of a first start (which shows keyword mode) turned to extension mode, with
# $1 typed into From Extension (Text1).
xv_extension_from() {
    xv_click 230 34  # the "&Massive" tab
    xv_click 244 264 # "Change to Extension Mode" (Label41)
    xv_click 336 193 # From Extension (Text1)
    xv_key ctrl+a
    xv_type "$1"
}

xv_key() {
    xdotool key --clearmodifiers --delay 60 "$@"
    xv_settle
}

xv_type() {
    xdotool type --delay 40 "$1"
    xv_settle
}

# Waits up to 10 seconds for the process to end; fails otherwise. Its exit status is left in
# XV_STATUS (128 + the signal's number when a signal ended it).
xv_wait_gone() {
    local pid=$1 end=$((SECONDS + 10))
    while kill -0 "$pid" 2>/dev/null; do
        [ $SECONDS -lt $end ] || xv_fail "process $pid did not end"
        xv_sleep 0.1
    done
    XV_STATUS=0
    wait "$pid" 2>/dev/null || XV_STATUS=$?
}

# Every thread of the program (TAVELO_PID) stopped: no step that has begun is still under way.
xv_all_stopped() {
    local task
    for task in "/proc/$TAVELO_PID/task/"*/stat; do
        [ "$(sed 's/^.*) //' "$task" | cut -c1)" = T ] || return 1
    done
}

# Stops the program when "$@" holds (some files done, some not), and kills it (SIGKILL) there if
# it still holds once every thread has stopped; otherwise lets it go on and looks again. Fails
# unless that happens within 60 seconds.
xv_kill_when() {
    local end=$((SECONDS + 60))
    while :; do
        [ $SECONDS -lt $end ] || xv_fail "the batch was never caught in its middle"
        kill -0 "$TAVELO_PID" 2>/dev/null || xv_fail "the program ended during the batch"
        if "$@"; then
            kill -STOP "$TAVELO_PID"
            xv_wait_for 10 xv_all_stopped || xv_fail "the program did not stop"
            if "$@"; then
                kill -KILL "$TAVELO_PID"
                break
            fi
            kill -CONT "$TAVELO_PID"
        fi
        xv_sleep 0.02
    done
    xv_wait_gone "$TAVELO_PID"
    [ "$XV_STATUS" -eq 137 ] || xv_fail "the program was not killed: $(xv_status_text "$XV_STATUS")"
}

# Clicks Quit until the program has ended, for at most $1 seconds (30 by default): a click
# made while the program is busy is dropped, and a window that was just shown again may still
# be moved by the window manager when the first click comes.
xv_quit() {
    local end=$((SECONDS + ${1:-30}))
    while kill -0 "$TAVELO_PID" 2>/dev/null; do
        [ $SECONDS -lt $end ] || xv_fail "the program did not end after Quit"
        xdotool mousemove --window "$WID" 340 16 click 1 2>/dev/null || true
        xv_wait_for 2 eval '! kill -0 "$TAVELO_PID"' || true
    done
}

# A report of AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer in the program's
# log: a sanitizer build prints one before it aborts, or at the end of a run that went on.
xv_sanitizer_report() {
    grep -aE '^==[0-9]+==ERROR: [A-Za-z]+Sanitizer|^SUMMARY: [A-Za-z]+Sanitizer|: runtime error: ' \
        "$XV_TMP/tavelo.log" 2>/dev/null
}

# An exit status as text: "status 1", "signal 11 (status 139)".
xv_status_text() {
    if [ "$1" -gt 128 ]; then
        echo "signal $(($1 - 128)) (status $1)"
    else
        echo "status $1"
    fi
}

# Waits up to 10 seconds for the program (TAVELO_PID) to end by itself; fails unless it ended
# with status 0 and left no sanitizer report. $1, if given, begins the failure's message.
xv_expect_clean_exit() {
    local what=${1:+$1: } end=$((SECONDS + 10)) status=0
    while kill -0 "$TAVELO_PID" 2>/dev/null; do
        [ $SECONDS -lt $end ] || xv_fail "${what}the program did not end"
        xv_sleep 0.1
    done
    wait "$TAVELO_PID" || status=$?
    [ "$status" -eq 0 ] || xv_fail "${what}the program ended, $(xv_status_text "$status")"
    ! xv_sanitizer_report >/dev/null || xv_fail "${what}the program's log holds a sanitizer report"
}

# The window's client area as a PNG.
xv_screenshot() {
    import -window "$WID" "$1"
}

# Reads one value of the settings file ([section] key=value; spaces in keys are %20).
xv_setting() {
    local section=$1 key=${2// /%20}
    awk -v s="[$section]" -v k="$key" '
        /^\[/ { in_s = ($0 == s); next }
        in_s { i = index($0, "="); if (i && substr($0, 1, i - 1) == k) { print substr($0, i + 1); exit } }
    ' "$XV_SETTINGS"
}

# One value of the settings file; the file has 10 seconds to get there (a Save being handled).
xv_expect_setting() {
    XV_SETTING_ARGS=("$@")
    xv_wait_for 10 eval '[ -f "$XV_SETTINGS" ] &&
        [ "$(xv_setting "${XV_SETTING_ARGS[0]}" "${XV_SETTING_ARGS[1]}")" = "${XV_SETTING_ARGS[2]}" ]' &&
        return 0
    [ -f "$XV_SETTINGS" ] || xv_fail "no settings file at $XV_SETTINGS"
    xv_fail "setting [$1] $2: expected '$3', found '$(xv_setting "$1" "$2")'"
}

xv_fixture_names() {
    (cd "$XV_FIXTURE" && LC_ALL=C ls -A | LC_ALL=C sort)
}

# The exact set of names in the fixture folder, one per argument. A loaded machine may take a
# moment to handle the last click, so the folder has 10 seconds to get there.
xv_expect_files() {
    XV_EXPECTED=$(printf '%s\n' "$@" | LC_ALL=C sort)
    xv_wait_for 10 eval '[ "$(xv_fixture_names)" = "$XV_EXPECTED" ]' ||
        xv_fail "fixture folder: expected [$(echo $XV_EXPECTED)], found [$(echo $(xv_fixture_names))]"
}

# Presses Ctrl+Z until the fixture folder holds exactly the names given, one per argument, for
# at most 20 seconds: a key made before a batch had ended would be dropped. The keyboard focus
# must not be in a text box, where Ctrl+Z undoes typing.
xv_undo_until_files() {
    XV_EXPECTED=$(printf '%s\n' "$@" | LC_ALL=C sort)
    local end=$((SECONDS + 20))
    until [ "$(xv_fixture_names)" = "$XV_EXPECTED" ]; do
        [ $SECONDS -lt $end ] ||
            xv_fail "after Ctrl+Z: expected [$(echo $XV_EXPECTED)], found [$(echo $(xv_fixture_names))]"
        xv_key ctrl+z
        xv_wait_for 3 eval '[ "$(xv_fixture_names)" = "$XV_EXPECTED" ]' || true
    done
}

# Fails with the message $1 unless the command after it succeeds within 10 seconds.
xv_expect() {
    local message=$1
    shift
    xv_wait_for 10 "$@" || xv_fail "$message"
}
