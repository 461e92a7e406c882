#!/usr/bin/env bash
# The command line, like a person at a terminal: `tavelo FOLDER` works in FOLDER (its bytes as
# given, not UTF-8 here), and a later `tavelo FOLDER` hands its folder to the running window.
# --help and --version print and end with status 0, an unknown option or a FOLDER that is no
# folder is refused with one line and status 2: none of them shows a window or touches the
# running one.
TAVELO=$1
source "$(dirname "$0")/lib.sh"
xv_init
first=$XV_TMP/caf$'\xe9'
second=$XV_TMP/second
mkdir "$first" "$second"
for folder in "$first" "$second"; do
    echo "$folder" >"$folder/photo.JPG"
done
echo "not a folder" >"$XV_FIXTURE/notes.txt"
xv_start_display
xv_start_wm

# Ends within 10 s with status $2, stdout holding $3 (a grep pattern), stderr one line when
# the status is 2; never a window. The arguments follow.
no_window_start() {
    local what=$1 expected_status=$2 pattern=$3
    shift 3
    local out=$XV_TMP/out.txt err=$XV_TMP/err.txt
    xv_launch "$@" >"$out" 2>"$err" &
    local pid=$!
    XV_PIDS+=("$pid")
    local end=$((SECONDS + 10))
    while kill -0 "$pid" 2>/dev/null; do
        [ $SECONDS -lt $end ] || xv_fail "$what: still runs after 10 s"
        [ -z "$(xv_windows_of "$pid")" ] || xv_fail "$what: showed a window"
        xv_sleep 0.05
    done
    local status=0
    wait "$pid" || status=$?
    [ "$status" = "$expected_status" ] ||
        xv_fail "$what: status $status, expected $expected_status: $(cat "$out" "$err")"
    if [ "$expected_status" = 2 ]; then
        [ "$(grep -v '^QStandardPaths' "$err" | wc -l)" = 1 ] ||
            xv_fail "$what: expected one line on stderr, got: $(cat "$err")"
        grep -q "$pattern" "$err" || xv_fail "$what: stderr lacks '$pattern': $(cat "$err")"
    elif [ -n "$pattern" ]; then
        grep -q "$pattern" "$out" || xv_fail "$what: stdout lacks '$pattern': $(cat "$out")"
    fi
}

# Nothing runs yet: help and version need no window.
no_window_start "--help" 0 '^Usage: tavelo \[options\] \[FOLDER\]' --help
no_window_start "--version" 0 '^Tavelo [0-9]' --version

# Started in a folder whose name is not UTF-8: the rename happens there.
xv_start_tavelo "$first"
xv_extension_from JPG
xv_click 336 217 # To Extension (Text2)
xv_type png
xv_click 332 240 # Rename (Command1)
xv_expect "the rename did not happen in the given folder" test -f "$first/photo.png"
[ -f "$second/photo.JPG" ] || xv_fail "the other folder was touched"

# Hidden (minimized without a notification area): the refused and printing starts must leave
# it so, a later start with a folder brings it back showing that folder.
xv_click 284 16 # Hide
xv_expect "the window is still shown after Hide" eval '[ -z "$(xv_windows_of "$TAVELO_PID")" ]'
no_window_start "--help beside a running one" 0 'FOLDER' --help
no_window_start "--version beside a running one" 0 '^Tavelo' --version
no_window_start "unknown option" 2 "Unknown option 'bogus'" --bogus
no_window_start "a file" 2 'notes.txt: not a folder' notes.txt
no_window_start "a missing folder" 2 'gone: No such file' "$XV_TMP/gone"
[ -z "$(xv_windows_of "$TAVELO_PID")" ] || xv_fail "a refused start brought the window back"

no_window_start "a later start with a folder" 0 '' "$second"
xv_expect "the later start did not bring the window back" \
    eval '[ "$(xv_windows_of "$TAVELO_PID")" = "$WID" ]'
xv_settle
# The window shows the second folder now: the same rename happens there.
xv_click 336 193 # From Extension (Text1)
xv_key ctrl+a
xv_type JPG
xv_click 332 240 # Rename (Command1)
xv_expect "the rename did not happen in the handed-over folder" test -f "$second/photo.png"

xv_quit
xv_wait_gone "$TAVELO_PID"
[ "$XV_STATUS" = 0 ] || xv_fail "Quit ended the program with status $XV_STATUS"
xv_log "ok"
