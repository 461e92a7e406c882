#!/usr/bin/env bash
# A click runs its operation once: the second press of a double-click on Rename is no second
# click, and clicks and keys made while a batch runs are dropped, not handled after it. Each part
# is a fresh run of the program.
TAVELO=$1
source "$(dirname "$0")/lib.sh"
xv_init
xv_start_display

# Places in the window: the Massive page in keyword mode, the Single page, the Setting page.
MASSIVE_TAB=(230 34)
FROM_KEYWORD=(316 201) # Text5
TO_KEYWORD=(316 225)   # Text6
RENAME_Y=248           # Command8 spans x 296 to 361
SINGLE_TAB=(274 34)
SEARCH_EXTENSION=(340 113) # onefile_ext_text
FIRST_FILE=(100 176)
TO_NAME=(292 225)      # OneRenameTo
SINGLE_RENAME=(332 256) # singlefileok
SETTING_TAB=(315 34)
SAVE=(324 240) # settingok
STATUS_LINE=361x17+16+288

start() {
    part=$1
    rm -rf "$XV_FIXTURE" "$XV_SETTINGS"
    mkdir -p "$XV_FIXTURE"
    : >"$XV_TMP/tavelo.log"
}

quit() {
    xv_quit 90
    xv_expect_clean_exit "$part"
}

keyword_f_to_ff() {
    xv_click "${MASSIVE_TAB[@]}" # the first start shows keyword mode
    xv_click "${FROM_KEYWORD[@]}"
    xv_key ctrl+a
    xv_type f
    xv_click "${TO_KEYWORD[@]}"
    xv_key ctrl+a
    xv_type ff
}

# Names in the fixture folder that match the extended regular expression $1.
count_names() {
    (cd "$XV_FIXTURE" && ls -f) | grep -cE "$1" || true
}

# A double-click on Rename over two files renames each once.
start "double-click on Rename"
touch "$XV_FIXTURE/fa.txt" "$XV_FIXTURE/fb.txt" "$XV_FIXTURE/keep.doc"
xv_start_tavelo
keyword_f_to_ff
xdotool mousemove --window "$WID" 328 "$RENAME_Y" click --repeat 2 --delay 80 1
quit
xv_expect_files ffa.txt ffb.txt keep.doc
xv_log "$part: ok"

# Tens of thousands of files: the batch takes a while. A second click on Rename a quarter of a
# second after the first, at another place (no double-click), and a tab's access key, made while
# the batch runs, are dropped.
start "clicks and keys while a batch runs"
files=60000
(cd "$XV_FIXTURE" && seq -f 'f%05g' 1 "$files" | xargs touch)
xv_start_tavelo
keyword_f_to_ff
# A batch this large renames in the order the folder's reading gives the names: its last file
# is the last of that reading, and the last of the list's order is only one it has not renamed.
last_read=$(ls -f "$XV_FIXTURE" | grep -E '^f[0-9]+$' | tail -n 1)
xdotool mousemove --window "$WID" 305 "$RENAME_Y" click 1 sleep 0.25 \
    mousemove --window "$WID" 352 "$RENAME_Y" click 1 key alt+s
# xdotool waits until the server has taken its input: the batch must not be over by then.
[ -e "$XV_FIXTURE/$last_read" ] || [ -e "$XV_FIXTURE/f$files" ] ||
    xv_fail "$part: the batch was over before the second click, which tests nothing"
quit
[ "$(count_names '^ff[0-9]+$')" = "$files" ] ||
    xv_fail "$part: $(count_names '^ff[0-9]+$') of $files files renamed once," \
        "$(count_names '^fff')" "renamed more than once"
xv_expect_setting LastLogin LastSelection 1 # still the Massive page: Alt+S came too early
xv_log "$part: ok"

# The Single page: a double-click on Rename renames once and says so; the second press does not
# go on to complain that no file is chosen.
start "double-click on the Single page's Rename"
touch "$XV_FIXTURE/a.txt" "$XV_FIXTURE/c.txt"
xv_start_tavelo
xv_click "${SINGLE_TAB[@]}"
xv_click "${SEARCH_EXTENSION[@]}"
xv_key ctrl+a
xv_type txt
# Once with a single click, for the status line a rename leaves.
xv_click "${FIRST_FILE[@]}" # a.txt
xv_click "${TO_NAME[@]}"
xv_key ctrl+a
xv_type b.txt
xv_click "${SINGLE_RENAME[@]}"
xv_expect_files b.txt c.txt
xv_screenshot "$XV_TMP/single.png"
convert "$XV_TMP/single.png" -crop "$STATUS_LINE" +repage "$XV_TMP/status-single.png"
# Then with a double-click.
xv_click "${FIRST_FILE[@]}" # b.txt
xv_click "${TO_NAME[@]}"
xv_key ctrl+a
xv_type d.txt
xdotool mousemove --window "$WID" "${SINGLE_RENAME[@]}" click --repeat 2 --delay 80 1
# Save on the Setting page writes at once, after the double-click has been handled; the page
# change leaves the status line as it was.
xv_click "${SETTING_TAB[@]}"
xv_click "${SAVE[@]}"
xv_expect_setting Setting "Single File Display" 1
xv_expect_files c.txt d.txt
xv_screenshot "$XV_TMP/double.png"
convert "$XV_TMP/double.png" -crop "$STATUS_LINE" +repage "$XV_TMP/status-double.png"
if ! compare -metric AE "$XV_TMP/status-single.png" "$XV_TMP/status-double.png" null: 2>/dev/null; then
    cp "$XV_TMP/double.png" "$XV_OUT/xvfb-repeated-clicks-single.png"
    xv_fail "$part: the status line differs from a single click's (the window:" \
        "$XV_OUT/xvfb-repeated-clicks-single.png)"
fi
quit
xv_log "$part: ok"
xv_log "ok"
