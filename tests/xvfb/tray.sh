#!/usr/bin/env bash
# Hide into a real notification area (trayer), click the icon, choose "Tavelo" in its menu and
# find the window back, the icon gone; then hide again and leave through the menu's "Quit".
TAVELO=$1
source "$(dirname "$0")/lib.sh"
xv_init
xv_start_display
xv_start_trayer
xv_start_tavelo
main=$WID

# Visible windows of the program other than its main window: the icon, then also the menu.
others() {
    xdotool search --onlyvisible --pid "$TAVELO_PID" 2>/dev/null | grep -vx "$main" || true
}
wait_for_icon() {
    local end=$((SECONDS + 10))
    icon=""
    while [ -z "$icon" ]; do
        [ $SECONDS -lt $end ] || xv_fail "no icon in the notification area"
        icon=$(others | head -n 1)
        [ -n "$icon" ] || sleep 0.1
    done
}
# Clicks the icon and the menu's item at Y (the menu's items: "Tavelo", a separator, "Quit").
choose() {
    xdotool mousemove --window "$icon" 11 11 sleep 0.1 click 1
    local end=$((SECONDS + 10)) menu=""
    while [ -z "$menu" ]; do
        [ $SECONDS -lt $end ] || xv_fail "clicking the icon opened no menu"
        menu=$(others | grep -vx "$icon" | head -n 1 || true)
        [ -n "$menu" ] || sleep 0.1
    done
    xdotool mousemove --window "$menu" 40 "$1" sleep 0.1 click 1
    sleep 0.5
}

xv_click 284 16 # Hide
xv_expect "the window is still shown after Hide" eval '[ -z "$(xv_windows_of "$TAVELO_PID")" ]'
wait_for_icon
[ "$(xdotool getwindowname "$icon")" = Tavelo ] || xv_fail "the icon's window is not Tavelo's"

choose 10 # "Tavelo"
xv_expect "the window did not come back" eval '[ "$(xv_windows_of "$TAVELO_PID")" = "$main" ]'
xv_expect "the icon is still there after the window came back" eval '[ -z "$(others)" ]'
xv_screenshot "$XV_OUT/xvfb-tray-back.png"

# Once more, this time leaving through "Quit": the program ends and saves its values.
xv_click 284 16
wait_for_icon
choose 36 # "Quit"
xv_wait_gone "$TAVELO_PID"
xv_expect_setting LastLogin LastSelection 2
xv_log "ok"
