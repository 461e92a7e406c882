#!/usr/bin/env bash
# The history of operations in the real window: a keyword rename 1 -> 11 in folder A, the same
# Rename clicked again, and a delete in folder B handed over by a later start. Ctrl+Z three times
# brings the first state back (names, contents, the Trash empty of them), asking first for the
# entries of another folder than the one shown; Ctrl+Shift+Z and Ctrl+Y three times bring the last
# state back. Then all of it again with a quit or a kill and a new start between two steps, where
# the question says what an earlier run did, and the status line's menu undoing and redoing as
# the keys do. Last, an undo and a redo of 20,000 renames, each
# killed (SIGKILL) in its middle, go on after a restart until every file is under one name once.
# The status line and the questions are read through the accessibility interface.
TAVELO=$1
export TAVELO_TEST_DISPLAY=x11
source "$(dirname "$0")/../wayland/lib.sh"
wl_init
TRASH=$XDG_DATA_HOME/Trash
mkdir -p "$XV_TMP/A" "$XV_TMP/B"
A=$(cd "$XV_TMP/A" && pwd -P)
B=$(cd "$XV_TMP/B" && pwd -P)
# Each file holds the first letter of its name, which no step changes.
for name in p1.txt q1.txt; do echo "${name:0:1}" >"$A/$name"; done
for name in x.txt y.txt; do echo "${name:0:1}" >"$B/$name"; done
echo keep >"$A/keep.doc"
echo keep >"$B/keep.doc"

# The Trash's folders are made by the first delete.
names_in() { (cd "$1" 2>/dev/null && LC_ALL=C ls -A | LC_ALL=C sort | tr '\n' ' '); }
# Every file of the folder $1 holds what it was written with.
contents_kept() {
    local file name
    for file in "$1"/*; do
        [ -e "$file" ] || continue
        name=${file##*/}
        if [ "$name" = keep.doc ]; then
            [ "$(cat "$file")" = keep ] || return 1
        else
            [ "$(cat "$file")" = "${name:0:1}" ] || return 1
        fi
    done
}
# The folders and the Trash as each step of the history leaves them: 0 before the first rename,
# 1 after it, 2 after the second, 3 after the delete.
ONES=(1 11 1111 1111)
state_is() {
    local ones=${ONES[$1]} in_b="keep.doc x.txt y.txt " trashed="" records=""
    if [ "$1" -eq 3 ]; then
        in_b="keep.doc "
        trashed="x.txt y.txt "
        records="x.txt.trashinfo y.txt.trashinfo "
    fi
    [ "$(names_in "$A")" = "keep.doc p$ones.txt q$ones.txt " ] && [ "$(names_in "$B")" = "$in_b" ] &&
        [ "$(names_in "$TRASH/files")" = "$trashed" ] && [ "$(names_in "$TRASH/info")" = "$records" ] &&
        contents_kept "$A" && contents_kept "$B" && contents_kept "$TRASH/files"
}
expect_state() {
    XV_STATE=$1
    xv_wait_for 10 eval 'state_is "$XV_STATE"' ||
        xv_fail "$2: expected state $1, found A [$(names_in "$A")], B [$(names_in "$B")]," \
            "the Trash [$(names_in "$TRASH/files")] [$(names_in "$TRASH/info")]"
}

# Starts the program in the folder $1, with the keyboard on a button of the Massive page's
# extension mode, out of the text boxes (where Ctrl+Z undoes typing).
start_in() {
    xv_start_tavelo "$1"
    xv_extension_from txt
    xv_key Tab Tab
}
quit() {
    xv_quit
    xv_expect_clean_exit "$1"
}
kill_now() {
    kill -KILL "$TAVELO_PID"
    xv_wait_gone "$TAVELO_PID"
}

# When the entry $1 of the history (1 the oldest) began, as the questions write it: from its
# journal's name, undo-journal-<began in hexadecimal milliseconds>-...
entry_time() {
    local began
    began=$(ls -A "$XDG_STATE_HOME/tavelo" | grep '^undo-journal-' | LC_ALL=C sort | sed -n "$1p" |
        cut -d- -f3)
    [ -n "$began" ] || xv_fail "no journal of entry $1 in [$(ls -A "$XDG_STATE_HOME/tavelo")]"
    date -d "@$((16#$began / 1000))" '+%Y-%m-%d %H:%M'
}

# Presses the keys $1; where $2 is not empty, the question box must read $2 and is answered
# Yes. Then the folders must be in the state $3 and the status line read $4.
step() {
    local keys=$1 question=$2 state=$3 status=$4
    xv_key "$keys"
    [ -z "$question" ] || wl_drive question-reads Confirmation "$question" answer Confirmation Yes
    expect_state "$state" "$keys"
    wl_drive wait-status "$status"
}

# The three operations, in one run.
xv_start_tavelo "$A"
xv_click 230 34  # the "&Massive" tab: keyword mode at a first start
xv_click 316 201 # From (Text5)
xv_type 1
xv_click 316 225 # To (Text6)
xv_type 11
xv_click 305 248 # Rename (Command8)
expect_state 1 "the first rename"
# The same Rename again finds the keyword in the new names: 1 -> 11 once more. Clicked at
# another place of the button, as a second click at the same place so soon is the second press
# of a double-click.
xv_click 352 248
expect_state 2 "the second rename"
xv_launch "$B" >>"$XV_TMP/later-start.log" 2>&1 &
later=$!
XV_PIDS+=("$later")
xv_wait_gone "$later"
[ "$XV_STATUS" -eq 0 ] || xv_fail "the later start with B ended with $(xv_status_text "$XV_STATUS")"
xv_settle
xv_extension_from txt
xv_click 260 240 # Delete (Command7)
wl_drive answer Confirmation Yes wait-status "Status: Completed"
expect_state 3 "the delete in B"
first=$(entry_time 1)
second=$(entry_time 2)
deleted=$(entry_time 3)
undo_first="Undo the rename of 2 files in $A, done on $first?"
undo_second="Undo the rename of 2 files in $A, done on $second?"
redo_second="Redo the rename of 2 files in $A, first done on $second?"
redo_delete="Redo the delete of 2 files in $B, first done on $deleted?"

# Back and forth in the same run, B shown: A's entries are of another folder.
step ctrl+z "" 2 "Status: Undo completed"
step ctrl+z "$undo_second" 1 "Status: Undo completed"
step ctrl+z "$undo_first" 0 "Status: Undo completed"
step ctrl+z "" 0 "Status: Nothing to undo"
step ctrl+shift+z "" 1 "Status: Redo completed"
step ctrl+shift+z "$redo_second" 2 "Status: Redo completed"
step ctrl+y "" 3 "Status: Redo completed"
step ctrl+shift+z "" 3 "Status: Nothing to redo"

# Again, with a new start between steps: what an earlier run did is read back from the state
# folder, and asked about first even in its own folder.
step ctrl+z "" 2 "Status: Undo completed"
quit "the quit after the first undo"
start_in "$B"
step ctrl+z "$undo_second" 1 "Status: Undo completed"
kill_now
start_in "$A"
step ctrl+z "$undo_first" 0 "Status: Undo completed"
step ctrl+z "" 0 "Status: Nothing to undo"
step ctrl+shift+z "" 1 "Status: Redo completed"
quit "the quit after the first redo"
start_in "$A"
step ctrl+shift+z "$redo_second" 2 "Status: Redo completed"
kill_now
start_in "$A"
step ctrl+y "$redo_delete" 3 "Status: Redo completed"
step ctrl+shift+z "" 3 "Status: Nothing to redo"

# The status line's menu does what the keys do: its first entry undoes, its second redoes.
# Opens the menu with the right button, chooses an entry with the keys $1 (Down to each entry
# shown, then Return), and goes on as step does with $2, $3 and $4.
from_menu() {
    local keys=$1
    shift
    xdotool mousemove --window "$WID" 196 296 click 3
    xv_settle
    xv_key $keys Return
    [ -z "$1" ] || wl_drive question-reads Confirmation "$1" answer Confirmation Yes
    expect_state "$2" "the menu's entry"
    wl_drive wait-status "$3"
}
from_menu Down "" 2 "Status: Undo completed"
from_menu Down "$undo_second" 1 "Status: Undo completed"
from_menu "Down Down" "" 2 "Status: Redo completed"
# The delete, of another folder, is no longer the entry memory holds: it is read back and asked.
step ctrl+y "$redo_delete" 3 "Status: Redo completed"
quit "the quit after the redos"

# An undo and a redo of a large batch, each killed in its middle.
mkdir "$XV_TMP/C"
C=$(cd "$XV_TMP/C" && pwd -P)
COUNT=20000
(cd "$C" && for i in $(seq -f %05g "$COUNT"); do echo "file $i" >"f$i.txt"; done)
XV_FIXTURE=$C
some() { find "$C" -maxdepth 1 -name "$1" -print -quit | grep -q .; }
mid_batch() { some '*.bak' && some '*.txt'; }
# Every file fNNNNN.$1 exactly once, holding "file NNNNN", and no other name (none temporary).
all_named() {
    [ "$(xv_fixture_names)" = "$(seq -f "f%05g.$1" "$COUNT")" ] || return 1
    local wrong
    wrong=$( (cd "$C" && find . -maxdepth 1 -type f -exec grep -H '' {} + |
        awk -v ext="$1" '{ n = substr($0, 4, 5); if ($0 != "./f" n "." ext ":file " n) print }' |
        head -3))
    [ -z "$wrong" ] || xv_fail "files with other contents: $wrong"
}
expect_all_named() {
    XV_EXT=$1
    xv_wait_for 120 eval 'all_named "$XV_EXT"' ||
        xv_fail "$2: $(xv_fixture_names | grep -c "\.$1\$") of $COUNT files are .$1;" \
            "others: $(xv_fixture_names | grep -v "\.$1\$" | head -3 | tr '\n' ' ')"
    wl_drive wait-status "$3"
}
# The question before a key goes on from a kill: the history holds the three operations before
# the large batch, entry 4, whose last phase the kill cut short; the rename itself was whole.
large_question() { echo "$1 the rename of $COUNT files in $C, $2 $(entry_time 4)?"; }

start_in "$C"
xv_click 336 217 # To Extension (Text2)
xv_type bak
xv_click 332 240 # Rename (Command1)
expect_all_named bak "the rename" "Status: Completed"
xdotool key --clearmodifiers ctrl+z # not waited for
xv_kill_when mid_batch
xv_log "undo killed with $(find "$C" -name '*.txt' | wc -l) of $COUNT back"
start_in "$C"
xv_key ctrl+z
wl_drive question-reads Confirmation "$(large_question Undo "done on")" answer Confirmation Yes
expect_all_named txt "Ctrl+Z after the kill" "Status: Undo completed"
xdotool key --clearmodifiers ctrl+shift+z
xv_kill_when mid_batch
xv_log "redo killed with $(find "$C" -name '*.bak' | wc -l) of $COUNT done again"
start_in "$C"
xv_key ctrl+shift+z
wl_drive question-reads Confirmation "$(large_question Redo "first done on")" answer Confirmation Yes
expect_all_named bak "Ctrl+Shift+Z after the kill" "Status: Redo completed"
expect_state 3 "the large batch"
quit "the quit after the large batch"
xv_log "ok"
