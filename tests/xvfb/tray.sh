#!/usr/bin/env bash
# Hide into a real notification area (trayer, an XEmbed tray), press a mouse button on the icon
# and answer its menu; each case is a fresh run of the program, under openbox, and on a bare X
# server where XV_WINDOW_MANAGER=none.
#  - "Tavelo" brings the window back in its normal state (neither iconic nor hidden for the
#    window manager), active where a window manager runs, and the icon goes; Hide then works
#    again, and so does the menu after it;
#  - a menu dismissed with Escape or by a click elsewhere leaves the window hidden and the icon
#    in place, and the menu opens again;
#  - "Quit" ends the program with its values saved.
# Either way the program must end by itself with status 0 and, in a sanitizer build, without a
# report: the icon is removed while the press that opened the menu is still being handled.
TAVELO=$1
source "$(dirname "$0")/lib.sh"
xv_init
xv_need xprop
xv_start_display
xv_start_trayer

# Mouse button on the icon (1 left, 3 right), then the answers to the menu, one after another.
cases=(
    "1 Tavelo"
    "3 Tavelo"
    "1 Quit"
    "3 Quit"
    "1 Escape Quit"
    "3 Escape Tavelo"
    "1 elsewhere Tavelo"
    "3 elsewhere Quit"
    "1 Tavelo Hide Quit"
    "3 Tavelo Hide Tavelo"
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
    [ "$(xdotool getwindowname "$icon")" = Tavelo ] || xv_fail "$case: the icon is not Tavelo's"
}
# The menu's window, once pressing button $1 on the icon has opened it. Each press is at another
# spot of the icon than the one before: a second press soon after the first at the same spot is
# the second half of a double-click, which opens nothing.
spot=6
open_menu() {
    spot=$((22 - spot))
    xdotool mousemove --window "$icon" "$spot" "$spot" sleep 0.1 click "$1"
    local end=$((SECONDS + 10))
    menu=""
    while [ -z "$menu" ]; do
        running
        [ $SECONDS -lt $end ] || xv_fail "$case: pressing the icon opened no menu"
        menu=$(others | grep -vx "$icon" | head -n 1 || true)
        [ -n "$menu" ] || xv_sleep 0.1
    done
}
menu_closed() {
    [ -z "$(others | grep -vx "$icon")" ]
}
hidden() {
    [ -z "$(xv_windows_of "$TAVELO_PID")" ]
}
# The window is back as a person sees it: shown, in the normal state for the window manager
# (WM_STATE Normal, not _NET_WM_STATE_HIDDEN), and the active window where a window manager runs.
back_in_normal_state() {
    [ "$(xv_windows_of "$TAVELO_PID")" = "$main" ] || return 1
    [ -z "$XV_WM" ] && return 0
    xprop -id "$main" WM_STATE | grep -q 'window state: Normal' || return 1
    ! xprop -id "$main" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN || return 1
    [ "$(xdotool getactivewindow)" = "$main" ]
}

for row in "${cases[@]}"; do
    read -r button answers <<<"$row"
    case="${XV_WM:-no window manager}, button $button, $answers"
    rm -f "$XV_SETTINGS"
    : >"$XV_TMP/tavelo.log"
    xv_start_tavelo
    main=$WID

    xv_click 284 16 # Hide
    expect "the window is still shown after Hide" hidden
    wait_for_icon
    for answer in $answers; do
        case $answer in
        Tavelo)
            open_menu "$button"
            xdotool mousemove --window "$menu" 40 10 sleep 0.1 click 1
            expect "the window did not come back in its normal state" back_in_normal_state
            expect "the icon is still there after the window came back" eval '[ -z "$(others)" ]'
            xv_screenshot "$XV_OUT/xvfb-tray-back.png"
            ;;
        Hide)
            xv_click 284 16
            expect "the window is still shown after Hide again" hidden
            wait_for_icon
            ;;
        Escape | elsewhere)
            open_menu "$button"
            if [ "$answer" = Escape ]; then
                xdotool key Escape
            else
                xdotool mousemove 512 600 sleep 0.1 click 1
            fi
            expect "the menu did not close" menu_closed
            xv_settle
            hidden || xv_fail "$case: the window came back from a dismissed menu"
            [ "$(others)" = "$icon" ] || xv_fail "$case: the icon went with a dismissed menu"
            ;;
        Quit)
            open_menu "$button"
            xdotool mousemove --window "$menu" 40 36 sleep 0.1 click 1
            ;;
        esac
    done
    # The program ends by Quit in its menu or, with the window back, by its Quit button.
    [ "$answer" = Quit ] || xv_click 340 16
    xv_expect_clean_exit "$case"
    xv_expect_setting LastLogin LastSelection 2
    xv_log "$case: ok"
done
xv_log "ok"
