#!/usr/bin/env bash
# The desktop's logout under a real X session manager (a small one of the tests): while the
# session asks its programs to save, Tavelo writes its last-used values and keeps its window;
# when the session then tells it to end, it ends with status 0.
TAVELO=$1
SESSION_TOOL=$2
source "$(dirname "$0")/lib.sh"
xv_init
touch "$XV_FIXTURE/one.txt"
folder=$(cd "$XV_FIXTURE" && pwd -P)
xv_start_display

mkfifo "$XV_TMP/session-in"
"$SESSION_TOOL" <"$XV_TMP/session-in" >"$XV_TMP/session.log" 2>&1 &
XV_PIDS+=("$!")
exec 7>"$XV_TMP/session-in"
session_said() {
    grep -qx "$1" "$XV_TMP/session.log"
}
xv_expect "the session manager did not start" grep -q '^SESSION_MANAGER=' "$XV_TMP/session.log"
export SESSION_MANAGER=$(sed -n 's/^SESSION_MANAGER=//p' "$XV_TMP/session.log")

xv_start_tavelo
xv_expect "Tavelo did not join the session" session_said registered
xv_click 230 34  # "&Massive"
xv_click 244 264 # "Change to Extension Mode"
xv_click 336 193 # From Extension (Text1)
xv_key ctrl+a
xv_type out
[ ! -e "$XV_SETTINGS" ] || xv_fail "settings written before the logout"

echo logout >&7
xv_expect "Tavelo did not answer the logout" session_said save-done
kill -0 "$TAVELO_PID" 2>/dev/null || xv_fail "Tavelo ended at the save request"
[ "$(xv_windows_of "$TAVELO_PID")" = "$WID" ] || xv_fail "the window went at the save request"
xv_expect_setting LastLogin LastDir "$folder"
xv_expect_setting LastLogin "LastExt Mass" out

echo die >&7
xv_wait_gone "$TAVELO_PID"
[ "$XV_STATUS" = 0 ] || xv_fail "Tavelo ended with status $XV_STATUS at the end of the session"
xv_log "ok"
