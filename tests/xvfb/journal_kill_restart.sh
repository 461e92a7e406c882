#!/usr/bin/env bash
# The way back outlives the program: a rename batch over tens of thousands of files, then a
# delete batch, each killed (SIGKILL) in its middle; at the next start Ctrl+Z asks what it will
# take back (an operation of an earlier run) and, answered Yes, brings every file the journal
# names back under its old name, or out of the Trash, with its contents. Then the same after a
# normal quit.
TAVELO=$1
source "$(dirname "$0")/lib.sh"
xv_init
TRASH=$XDG_DATA_HOME/Trash
COUNT=40000
(cd "$XV_FIXTURE" && for i in $(seq -f %05g "$COUNT"); do echo "file $i" >"f$i.txt"; done)
echo keep >"$XV_FIXTURE/keep.doc"
xv_start_display
# A window manager gives the window the keyboard back when the message box closes.
xv_start_wm
xv_start_tavelo

some() { find "$XV_FIXTURE" -maxdepth 1 -name "$1" -print -quit | grep -q .; }
count() { find "$XV_FIXTURE" -maxdepth 1 -name "$1" | wc -l; }
# The files $2 of the folder $1 that do not hold "file NNNNN", their own number: read by one
# process, not one per file.
wrong_contents() {
    (cd "$1" && find . -maxdepth 1 -type f -name "$2" -exec grep -H '' {} + |
        awk '{ name = substr($0, 3, 6); if ($0 != "./" name ".txt:file " substr(name, 2)) print }' |
        head -3)
}
# Every file is fNNNNN.txt again with its own contents, and keep.doc as it was.
expect_all_back() {
    local names
    names=$(xv_fixture_names)
    [ "$(grep -c '^f[0-9]*\.txt$' <<<"$names")" -eq "$COUNT" ] ||
        xv_fail "$(grep -c '^f[0-9]*\.txt$' <<<"$names") of $COUNT files are back: $(grep -v '\.txt$' <<<"$names" | head -3)"
    local bad
    bad=$(wrong_contents "$XV_FIXTURE" 'f*.txt')
    [ -z "$bad" ] || xv_fail "files came back with other contents: $bad"
    [ "$(cat "$XV_FIXTURE/keep.doc")" = keep ] || xv_fail "keep.doc changed"
}
# Ctrl+Z in a window that has just started: the keyboard from From (Text1) to a button, then
# the question answered Yes, the default button.
undo_from_journal() {
    xv_click 336 193 # From Extension (Text1)
    xv_key Tab Tab
    xv_key ctrl+z
    xv_expect "no question before the undo" xdotool search --onlyvisible --name '^Confirmation$'
    xv_key Return
}

# A rename batch killed in its middle.
xv_extension_from txt
xv_click 336 217 # To Extension (Text2)
xv_type bak
xdotool mousemove --window "$WID" 332 240 click 1 # Rename (Command1), not waited for
mid_rename() { some '*.bak' && some 'f*.txt'; }
xv_kill_when mid_rename
xv_log "rename killed with $(count '*.bak') of $COUNT renamed"
ls -A "$XDG_STATE_HOME/tavelo" | grep -qE '^undo-journal-.*a$' || xv_fail "no undo journal was left"

xv_start_tavelo
undo_from_journal
xv_wait_for 120 eval '[ "$(count "*.txt")" -eq "$COUNT" ]' ||
    xv_fail "Ctrl+Z took back $(count '*.txt') of $COUNT"
xv_settle
expect_all_back
# Taken back, the entry stays in the history for a redo ("b"); none is left as the kill left it.
! ls -A "$XDG_STATE_HOME/tavelo" | grep -qE '^undo-journal-.*a$' || xv_fail "the entry was not taken back"

# A delete batch killed in its middle: the items the journal had appended come back, and so do
# those moved in the last moments before the kill, which it had not yet appended: the plan it
# wrote before the first names them, and their records in the Trash say where they came from.
xv_extension_from txt
xv_click 260 240 # Delete (Command7)
xv_expect "no confirmation box" xdotool search --onlyvisible --name '^Confirmation$'
xdotool key --clearmodifiers Return # Yes, not waited for
mid_delete() { [ "$(ls -f "$TRASH/files" 2>/dev/null | wc -l)" -gt 1000 ] && some 'f*.txt'; }
xv_kill_when mid_delete
trashed=$(($(ls -f "$TRASH/files" | wc -l) - 2))
xv_log "delete killed with $trashed of $COUNT in the Trash"

xv_start_tavelo
undo_from_journal
xv_wait_for 120 eval '[ "$(count "*.txt")" -eq "$COUNT" ]' ||
    xv_fail "Ctrl+Z brought back $(count '*.txt') of $COUNT; $(ls "$TRASH/files" | head -3) still in the Trash"
xv_settle
[ -z "$(ls -A "$TRASH/files")$(ls -A "$TRASH/info")" ] || xv_fail "the Trash still holds $(ls -A "$TRASH/files" | head -3)"
expect_all_back

# A normal quit and a restart: the rename of the whole folder comes back.
xv_extension_from txt
xv_click 336 217 # To Extension (Text2)
xv_key ctrl+a
xv_type bak
xv_click 332 240 # Rename (Command1)
xv_wait_for 120 eval '[ "$(count "*.bak")" -eq "$COUNT" ]' || xv_fail "the rename did not end"
xv_settle
xv_quit
xv_expect_clean_exit
xv_start_tavelo
undo_from_journal
xv_wait_for 120 eval '[ "$(count "*.txt")" -eq "$COUNT" ]' ||
    xv_fail "Ctrl+Z after a restart took back $(count '*.txt') of $COUNT"
xv_settle
expect_all_back
xv_quit
xv_expect_clean_exit
xv_log "ok"
