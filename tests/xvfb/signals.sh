#!/usr/bin/env bash
# A polite kill ends the program as Quit does: for SIGTERM (logout, a system monitor), SIGHUP
# (its terminal gone) and SIGINT (Ctrl+C), start it in a folder, type an extension, send the
# signal, and find exit status 0 and that folder and extension in the settings file.
TAVELO=$1
source "$(dirname "$0")/lib.sh"
xv_init
touch "$XV_FIXTURE/one.txt" "$XV_FIXTURE/two.doc"
folder=$(cd "$XV_FIXTURE" && pwd -P)
xv_start_display

# signal  extension typed into Text1
cases=(
    "TERM term"
    "HUP hup"
    "INT int"
)
for case in "${cases[@]}"; do
    read -r signal extension <<<"$case"
    rm -f "$XV_SETTINGS"
    xv_start_tavelo
    # First start: the Single page; "&Massive" opens in keyword mode.
    xv_click 230 34  # "&Massive"
    xv_click 244 264 # "Change to Extension Mode"
    xv_click 336 193 # From Extension (Text1)
    xv_key ctrl+a
    xv_type "$extension"
    [ ! -e "$XV_SETTINGS" ] || xv_fail "SIG$signal: settings written before the signal"

    kill -s "$signal" "$TAVELO_PID"
    xv_wait_gone "$TAVELO_PID"
    [ "$XV_STATUS" = 0 ] || xv_fail "SIG$signal: the program ended with status $XV_STATUS"
    xv_expect_setting LastLogin LastDir "$folder"
    xv_expect_setting LastLogin "LastExt Mass" "$extension"
    xv_expect_setting LastLogin LastSelection 1
    xv_log "SIG$signal: ok"
done
xv_log "ok"
