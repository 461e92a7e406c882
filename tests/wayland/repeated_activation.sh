#!/usr/bin/env bash
# Under Wayland, while a batch over tens of thousands of files runs, the window answers: its
# status line and progress bar show the batch going on, and a second press of Rename made then
# does not run the batch again once it has ended. A close request made then waits for the batch.
TAVELO=$1
source "$(dirname "$0")/lib.sh"
wl_init
files=${TAVELO_TEST_FILES:-40000}
(cd "$XV_FIXTURE" && seq -f 'f%05g' 1 "$files" | xargs touch)
wl_start_tavelo
wl_keyword f ff
wl_drive wait-status "Status: Ready" press "$KEYWORD_RENAME"
xv_expect "the batch did not start" test -e "$XV_FIXTURE/ff00001"
[ -e "$XV_FIXTURE/f$files" ] || xv_fail "the batch was over before the second press, which tests nothing"
wl_drive status-starts "Status: Renam" progress-between 0 100 \
    press "$KEYWORD_RENAME" wait-released "$KEYWORD_RENAME"
left=$( (cd "$XV_FIXTURE" && ls -f) | grep -c '^f[0-9]' || true)
xv_log "the second press was handled with $left of $files files still to rename"
wl_drive wait-status "Status: Completed"
# The second press, had it run, would have renamed every file once more.
count() { (cd "$XV_FIXTURE" && ls -f) | grep -cE "$1" || true; }
[ "$(count '^ff[0-9]+$')" = "$files" ] ||
    xv_fail "$(count '^ff[0-9]+$') of $files files renamed once, $(count '^fff') more than once"
[ "$left" -gt 0 ] ||
    xv_fail "the batch was over before the second press was handled, which tests nothing"
wl_quit
xv_log "ok"
