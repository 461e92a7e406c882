#!/usr/bin/env bash
# Another program drags a folder, then a file, onto the window, as from a file manager: the
# window shows the folder, then the folder that holds the file, its files listed; a web address
# dragged alone is refused and changes nothing.
TAVELO=$1
DRAG_SOURCE=$2
source "$(dirname "$0")/lib.sh"
xv_init
[ -x "$DRAG_SOURCE" ] || xv_fail "no drag source at $DRAG_SOURCE"
mkdir -p "$XV_TMP/photos/2026" "$XV_TMP/notes"
touch "$XV_TMP/photos/a.jpg" "$XV_TMP/photos/b.jpg" "$XV_TMP/notes/todo.txt"
xv_start_display

# Drags $@ from a new source window onto the file list of the window; leaves the source's exit
# status (0: the drop was taken) in DRAG_STATUS.
drag() {
    "$DRAG_SOURCE" "$@" >>"$XV_TMP/drag.log" 2>&1 &
    local source=$!
    XV_PIDS+=("$source")
    xv_expect "the drag source did not appear" xdotool search --onlyvisible --pid "$source"
    local sid
    sid=$(xdotool search --onlyvisible --pid "$source" | head -n 1)
    xdotool mousemove --window "$sid" 60 40 sleep 0.2 mousedown 1
    # A drag moves in steps, as a hand does, over the window to the file list.
    local step
    for step in 1 2 3 4 5 6; do
        xdotool mousemove --window "$WID" $((60 + 10 * step)) $((150 + 5 * step)) sleep 0.1
    done
    xdotool mouseup 1
    xv_wait_for 10 eval '! kill -0 "$source"' || xv_fail "the drag did not end"
    DRAG_STATUS=0
    wait "$source" || DRAG_STATUS=$?
    xv_settle
}
# Each case a run of its own: the folder the window shows is read back from the settings it saves
# at Quit.
for row in "photos folder" "notes/todo.txt file"; do
    read -r dragged what <<<"$row"
    rm -f "$XV_SETTINGS"
    : >"$XV_TMP/tavelo.log"
    xv_start_tavelo
    drag "$XV_TMP/$dragged"
    [ "$DRAG_STATUS" = 0 ] || xv_fail "the window refused a dragged $what"
    xv_screenshot "$XV_OUT/xvfb-drop-$what.png"
    # A web address alone is no folder: refused, and the folder stays.
    drag "https://example.org/photos"
    [ "$DRAG_STATUS" = 1 ] || xv_fail "the window took a web address"
    xv_click 340 16 # Quit
    xv_expect_clean_exit "$what"
    xv_expect_setting LastLogin LastDir "$XV_TMP/${dragged%%/*}"
    xv_log "$what: ok"
done
xv_log "ok"
