#!/usr/bin/env bash
# Under Wayland the window maps with its title (as weston itself shows it), a keyword batch runs
# to "Status: Completed" (the files on disk have their new names, the others are left alone),
# and Quit ends the program cleanly.
TAVELO=$1
source "$(dirname "$0")/lib.sh"
wl_init
touch "$XV_FIXTURE/fa.txt" "$XV_FIXTURE/fb.txt" "$XV_FIXTURE/keep.doc"
wl_start_tavelo
wl_keyword f ff
wl_drive wait-status "Status: Ready" press "$KEYWORD_RENAME" wait-status "Status: Completed"
xv_expect_files ffa.txt ffb.txt keep.doc
wl_quit
xv_log "ok"
