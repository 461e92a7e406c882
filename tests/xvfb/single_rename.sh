#!/usr/bin/env bash
# The Single page driven like a person: choose the "&Single" tab, narrow the list to one
# extension, click a file, type its new name into To, press Rename, find it renamed on disk.
TAVELO=$1
source "$(dirname "$0")/lib.sh"
xv_init
for name in holiday.jpg photo.jpg notes.txt; do
    echo "$name" >"$XV_FIXTURE/$name"
done
# Left on the Massive page last time, so that the Single page has to be chosen.
mkdir -p "$(dirname "$XV_SETTINGS")"
printf '[LastLogin]\nLastSelection=1\nLastSubSelection=1\n' >"$XV_SETTINGS"
xv_start_display
xv_start_tavelo

xv_click 274 34  # the "&Single" tab
xv_click 340 113 # Search Extension (onefile_ext_text)
xv_type jpg
xv_click 100 176 # the first file of the list: holiday.jpg
xv_click 292 225 # To (OneRenameTo)
xv_key ctrl+a
xv_type beach.jpg
xv_click 332 256 # Rename (singlefileok)

xv_expect_files beach.jpg photo.jpg notes.txt
[ "$(cat "$XV_FIXTURE/beach.jpg")" = holiday.jpg ] || xv_fail "beach.jpg holds the wrong file"

xv_click 340 16 # Quit
xv_wait_gone "$TAVELO_PID"
xv_expect_setting LastLogin LastSelection 2
xv_expect_setting LastLogin "LastExt One" jpg
xv_log "ok"
