#!/usr/bin/env bash
# Keyboard use with real keys: Alt+M / Alt+S / Alt+A show the same pages as clicking the tabs,
# Enter presses Save, Tab walks the text boxes and buttons of the shown page, and a mode change
# never leaves the typing in a covered text box.
TAVELO=$1
source "$(dirname "$0")/lib.sh"
xv_init
for name in a.txt b.txt keep.doc; do
    echo "$name" >"$XV_FIXTURE/$name"
done
xv_start_display
xv_start_wm
xv_start_tavelo

# The window as it looks now, with the pointer out of the way (no hover effects).
look() {
    xdotool mousemove 1000 700
    xv_settle
    xv_screenshot "$XV_TMP/$1.png"
}
# The second look is taken again until it matches: a loaded machine may paint late.
same() {
    local differing end=$((SECONDS + 10))
    while :; do
        differing=$(compare -metric AE "$XV_TMP/$1.png" "$XV_TMP/$2.png" null: 2>&1 || true)
        [ "$differing" = 0 ] && return 0
        [ $SECONDS -lt $end ] || xv_fail "$2 differs from $1 in $differing pixels"
        look "$2"
    done
}

xv_click 230 34 && look massive-by-mouse
xv_click 354 34 && look about-by-mouse
xv_click 274 34 && look single-by-mouse

xv_key alt+m && look massive-by-key
same massive-by-mouse massive-by-key
xv_key alt+a && look about-by-key
same about-by-mouse about-by-key
xv_key alt+s && look single-by-key
same single-by-mouse single-by-key

# Enter presses Save, the window's default button, from a check box of the Setting page.
xv_click 315 34  # "Setting"
xv_click 344 128 # Check1
[ ! -e "$XV_SETTINGS" ] || xv_fail "settings written before Save"
xv_key Return
xv_expect_setting Setting "Mass File Display" 1

# Extension mode by keyboard: Text1, Tab to Text2, Tab Tab to Rename, Enter on it.
xv_key alt+m
xv_click 244 264 # "Change to Extension Mode"
xv_click 336 193 # Text1
xv_key ctrl+a
xv_type txt
xv_key Tab
xv_type bak
xv_key Tab Tab Return
xv_expect_files a.bak b.bak keep.doc

# Keyword mode chosen with the mouse while the focus is on the covered Rename button: the typing
# goes to the visible From box, and Tab leads on to To and to Rename.
xv_click 252 264 # "Change to Normal Mode"
xv_type keep
xv_key Tab
xv_type kept
xv_key Tab Return
xv_expect_files a.bak b.bak kept.doc

xv_click 340 16 # Quit
xv_wait_gone "$TAVELO_PID"
xv_expect_setting LastLogin "LastExt Mass" txt
xv_expect_setting LastLogin "LastNormal Mass" keep
xv_log "ok"
