#!/usr/bin/env bash
# Starts the built program in a folder of its own, checks caption and size, takes a screenshot,
# closes it with its Quit button and finds the settings file written.
TAVELO=$1
source "$(dirname "$0")/lib.sh"
xv_init
touch "$XV_FIXTURE/one.txt" "$XV_FIXTURE/two.txt"
xv_start_display
xv_start_tavelo

name=$(xdotool getwindowname "$WID")
[ "$name" = "$XV_CAPTION" ] || xv_fail "caption '$name'"
eval "$(xdotool getwindowgeometry --shell "$WID")"
[ "$WIDTH" = 396 ] && [ "$HEIGHT" = 306 ] || xv_fail "window size ${WIDTH}x$HEIGHT, expected 396x306"

shot=$XV_OUT/xvfb-start.png
xv_screenshot "$shot"
[ "$(identify -format '%wx%h' "$shot")" = 396x306 ] || xv_fail "screenshot size"
# A drawn window has many colours (text, frames, icons); a blank or black one has one or two.
colours=$(identify -format '%k' "$shot")
[ "$colours" -gt 20 ] || xv_fail "screenshot holds only $colours colours"

[ ! -e "$XV_SETTINGS" ] || xv_fail "settings file written before the program ended"
xv_click 340 16 # Quit: 4680, 120, 855 x 255 twips
xv_wait_gone "$TAVELO_PID"
xv_expect_setting LastLogin LastDir "$(cd "$XV_FIXTURE" && pwd -P)"
xv_expect_setting LastLogin LastSelection 2
xv_log "ok"
