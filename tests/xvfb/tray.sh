#!/usr/bin/env bash
# Hide into a real notification area (trayer), press a mouse button on the icon and choose an
# entry of its menu; each case is a fresh run of the program. "Tavelo" brings the window back
# with the icon gone, and the program still ends cleanly through its Quit button afterwards;
# "Quit" ends the program with its values saved. Either way the program must end by itself with
# status 0 and, in a sanitizer build, without a report: the icon is removed while the press that
# opened the menu is still being handled.
TAVELO=$1
source "$(dirname "$0")/lib.sh"
xv_init
xv_start_display
xv_start_trayer

# Mouse button on the icon (1 left, 3 right), then the menu's entry.
cases=(
    "1 Tavelo"
    "3 Tavelo"
    "1 Quit"
    "3 Quit"
)

# Visible windows of the program other than its main window: the icon, then also the menu.
others() {
    xdotool search --onlyvisible --pid "$TAVELO_PID" 2>/dev/null | grep -vx "$main" || true
}
# Fails at once, with its exit status, when the program has ended.
running() {
    kill -0 "$TAVELO_PID" 2>/dev/null && return 0
    local status=0
    wait "$TAVELO_PID" || status=$?
    xv_fail "$case: the program ended, $(xv_status_text "$status")"
}
# Like xv_expect, but fails at once when the program has ended.
expect() {
    local message=$1 end=$((SECONDS + 10))
    shift
    until "$@" >/dev/null 2>&1; do
        running
        [ $SECONDS -lt $end ] || xv_fail "$case: $message"
        xv_sleep 0.1
    done
}
wait_for_icon() {
    local end=$((SECONDS + 10))
    icon=""
    while [ -z "$icon" ]; do
        running
        [ $SECONDS -lt $end ] || xv_fail "$case: no icon in the notification area"
        icon=$(others | head -n 1)
        [ -n "$icon" ] || xv_sleep 0.1
    done
}
# Presses button $1 on the icon and clicks the menu's item at Y $2 (the menu's items:
# "Tavelo", a separator, "Quit").
choose() {
    xdotool mousemove --window "$icon" 11 11 sleep 0.1 click "$1"
    local end=$((SECONDS + 10)) menu=""
    while [ -z "$menu" ]; do
        running
        [ $SECONDS -lt $end ] || xv_fail "$case: pressing the icon opened no menu"
        menu=$(others | grep -vx "$icon" | head -n 1 || true)
        [ -n "$menu" ] || xv_sleep 0.1
    done
    xdotool mousemove --window "$menu" 40 "$2" sleep 0.1 click 1
}

for row in "${cases[@]}"; do
    read -r button entry <<<"$row"
    case="button $button, $entry"
    rm -f "$XV_SETTINGS"
    : >"$XV_TMP/tavelo.log"
    xv_start_tavelo
    main=$WID

    xv_click 284 16 # Hide
    expect "the window is still shown after Hide" eval '[ -z "$(xv_windows_of "$TAVELO_PID")" ]'
    wait_for_icon
    [ "$(xdotool getwindowname "$icon")" = Tavelo ] || xv_fail "$case: the icon is not Tavelo's"

    if [ "$entry" = Tavelo ]; then
        choose "$button" 10
        expect "the window did not come back" eval '[ "$(xv_windows_of "$TAVELO_PID")" = "$main" ]'
        expect "the icon is still there after the window came back" eval '[ -z "$(others)" ]'
        xv_screenshot "$XV_OUT/xvfb-tray-back.png"
        xv_click 340 16 # Quit
    else
        choose "$button" 36
    fi
    xv_expect_clean_exit "$case"
    xv_expect_setting LastLogin LastSelection 2
    xv_log "$case: ok"
done
xv_log "ok"
