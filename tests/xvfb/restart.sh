#!/usr/bin/env bash
# Last-used values survive a restart: change the folder, the three filter texts, the Massive
# page's mode, a display option and the page, close with the window manager's close box, find
# them in the settings file, start again and work with them as they were left.
TAVELO=$1
source "$(dirname "$0")/lib.sh"
xv_init
mkdir "$XV_FIXTURE/sub"
for name in beach.jpg notes.txt; do
    echo "$name" >"$XV_FIXTURE/sub/$name"
done
touch "$XV_FIXTURE/start.txt"
sub=$(cd "$XV_FIXTURE/sub" && pwd -P)
xv_start_display
xv_start_wm
xv_start_tavelo

# The window keeps its size: openbox draws a maximize button all the same, which does nothing.
xv_title_button 2
eval "$(xdotool getwindowgeometry --shell "$WID")"
[ "${WIDTH}x$HEIGHT" = 396x306 ] || xv_fail "the window became ${WIDTH}x$HEIGHT"

# The folder tree lists "/" and every folder down to the start folder, then its subfolders:
# "sub" is one row below the start folder. Rows are 18 px apart from y = 57.
depth=$(tr -cd / <<<"$(cd "$XV_FIXTURE" && pwd -P)" | wc -c)
row_y=$((57 + 18 * (depth + 1)))
[ $row_y -lt 155 ] || xv_fail "the fixture folder lies too deep for the folder tree ($XV_FIXTURE)"
xdotool mousemove --window "$WID" 60 "$row_y" click --repeat 2 --delay 80 1
xv_settle

xv_click 340 113 # Search Extension on the Single page (first start)
xv_type jpg
xv_click 230 34  # "&Massive": keyword mode
xv_click 316 201 # From (Text5)
xv_type old
xv_click 244 264 # "Change to Extension Mode"
xv_click 336 193 # From Extension (Text1)
xv_key ctrl+a
xv_type txt
xv_click 315 34  # "Setting"
xv_click 344 128 # Check1: Display Files in Massive Mode
xv_click 324 240 # Save
xv_click 274 34  # "&Single"
xv_close_box
xv_wait_gone "$TAVELO_PID"

xv_expect_setting LastLogin LastDir "$sub"
xv_expect_setting LastLogin "LastExt Mass" txt
xv_expect_setting LastLogin "LastNormal Mass" old
xv_expect_setting LastLogin "LastExt One" jpg
xv_expect_setting LastLogin LastSelection 2
xv_expect_setting LastLogin LastSubSelection 1
xv_expect_setting Setting "Mass File Display" 1
xv_expect_setting Setting "Single File Display" 1
xv_expect_setting Setting "Single File Display Only" 0

# Second run, started in the same folder as before: back on the Single page, in "sub", with
# the jpg filter, so the first file of the list is beach.jpg.
xv_start_tavelo
xv_click 100 176 # the first file of the list
xv_click 292 225 # To
xv_key ctrl+a
xv_type sea.jpg
xv_click 332 256 # Rename
xv_expect "beach.jpg was not renamed in sub" eval '[ -f "$sub/sea.jpg" ] && [ ! -e "$sub/beach.jpg" ]'
# The Massive page in extension mode with "txt" as its filter.
xv_click 230 34
xv_click 336 217 # To Extension (Text2)
xv_type bak
xv_click 332 240 # Rename
xv_expect "notes.txt was not renamed in sub" test -f "$sub/notes.bak"
[ -f "$XV_FIXTURE/start.txt" ] || xv_fail "a file of the start folder was touched"
xv_close_box
xv_wait_gone "$TAVELO_PID"

xv_expect_setting LastLogin LastDir "$sub"
xv_expect_setting LastLogin "LastNormal Mass" old
xv_expect_setting LastLogin "LastExt One" jpg
xv_expect_setting LastLogin LastSelection 1
xv_expect_setting LastLogin LastSubSelection 1
xv_log "ok"
