#!/usr/bin/env bash
# The lists follow the folder in the real window: with From and To typed on the Massive page,
# another program makes, removes and renames files and makes a folder; once the window has
# seen it, Rename renames exactly the files there are now, and the new folder can be opened
# in the tree. A burst of 10,000 files costs one or two refreshes, and the batch that renames
# them none of its own.
TAVELO=$1
source "$(dirname "$0")/lib.sh"
xv_init
for name in b.txt c.txt keep.doc; do
    echo "$name" >"$XV_FIXTURE/$name"
done
mkdir "$XV_FIXTURE/sub1"
export QT_LOGGING_RULES="tavelo.files.watch.debug=true"
xv_start_display
xv_start_tavelo

refreshes() {
    grep -c 'the folder changed' "$XV_TMP/tavelo.log" || true
}

xv_extension_from txt
xv_click 336 217 # To Extension (Text2)
xv_type bak
before=$(refreshes)
(cd "$XV_FIXTURE" && echo a.txt >a.txt && rm c.txt && mv keep.doc d.txt && mkdir sub2)
xv_expect "the window never saw the other program's changes" eval '[ "$(refreshes)" -gt "$before" ]'
xv_settle
xv_click 332 240 # Rename (Command1)
xv_expect_files a.bak b.bak d.bak sub1 sub2
[ "$(cat "$XV_FIXTURE/d.bak")" = keep.doc ] || xv_fail "d.bak holds the wrong file"

# A burst of 10,000 new files from another program: one or two refreshes, and the list holds
# them all, as the Rename that follows shows (it renames exactly the files listed).
before=$(refreshes)
# One process, each file made by a redirection of its own: a burst with no pauses.
(cd "$XV_FIXTURE" && for i in $(seq -w 1 10000); do : >"burst$i.txt"; done)
xv_expect "the window never saw the burst" eval '[ "$(refreshes)" -gt "$before" ]'
xv_settle
xv_click 332 240 # Rename (Command1)
xv_wait_for 60 eval '[ "$(ls "$XV_FIXTURE" | grep -c "\.txt$")" = 0 ]' ||
    xv_fail "files the burst made were not in the list: $(ls "$XV_FIXTURE" | grep -c '\.txt$') left"
[ "$(ls "$XV_FIXTURE" | grep -c '\.bak$')" = 10003 ] || xv_fail "files went missing in the batch"
xv_settle
burst_refreshes=$(($(refreshes) - before))
[ "$burst_refreshes" -le 2 ] || xv_fail "the burst and the batch cost $burst_refreshes refreshes"

# The tree lists the new folder: the second row below the shown folder.
depth=$(tr -cd / <<<"$(cd "$XV_FIXTURE" && pwd -P)" | wc -c)
row_y=$((57 + 18 * (depth + 2)))
[ $row_y -lt 155 ] || xv_fail "the fixture folder lies too deep for the folder tree ($XV_FIXTURE)"
xdotool mousemove --window "$WID" 60 "$row_y" click --repeat 2 --delay 80 1
xv_settle
xv_quit
xv_wait_gone "$TAVELO_PID"
xv_expect_setting LastLogin LastDir "$(cd "$XV_FIXTURE/sub2" && pwd -P)"
xv_log "ok"
