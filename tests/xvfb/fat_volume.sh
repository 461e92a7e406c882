#!/usr/bin/env bash
# A folder of camera pictures on a FAT volume, which ignores letter case: the extension mode
# gives every .JPG the ending .jpg, in exactly those letters.
TAVELO=$1
source "$(dirname "$0")/lib.sh"
export PATH=$PATH:/usr/sbin:/sbin
xv_init
xv_fat_fixture
for name in IMG_0001.JPG IMG_0002.JPG notes.txt; do
    echo "$name" >"$XV_FIXTURE/$name"
done
xv_start_display
xv_start_tavelo

xv_extension_from JPG
xv_click 336 217 # To Extension (Text2)
xv_type jpg
xv_click 332 240 # Rename (Command1)

xv_expect_files IMG_0001.jpg IMG_0002.jpg notes.txt
[ "$(cat "$XV_FIXTURE/IMG_0002.jpg")" = IMG_0002.JPG ] || xv_fail "IMG_0002.jpg holds the wrong file"

xv_quit
xv_wait_gone "$TAVELO_PID"
xv_log "ok"
