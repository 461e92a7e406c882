#!/usr/bin/env bash
# Under Wayland the window maps with its title (as weston itself shows it), its controls answer
# through the accessibility interface, and Quit ends the program cleanly.
TAVELO=$1
source "$(dirname "$0")/lib.sh"
wl_init
touch "$XV_FIXTURE/a.txt"
wl_start_tavelo
wl_drive tab Massive status-starts "Status: "
wl_quit
xv_log "ok"
