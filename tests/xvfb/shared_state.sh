#!/usr/bin/env bash
# Two Tavelos of one user that share the state folder but not the runtime folder (two sessions,
# a container): A's rename and its Ctrl+Z leave B's entry of the undo history as it was; B is then
# killed, and a later start in B's session takes B's rename back with Ctrl+Z, after its question.
TAVELO=$1
source "$(dirname "$0")/lib.sh"
xv_init
FOLDER_A=$XV_FIXTURE
FOLDER_B=$XV_TMP/fixture-b
RUNTIME_B=$XV_TMP/runtime-b
mkdir -p "$FOLDER_B" "$RUNTIME_B"
chmod 700 "$RUNTIME_B"
for name in one two; do
    echo "a $name" >"$FOLDER_A/a-$name.txt"
    echo "b $name" >"$FOLDER_B/b-$name.txt"
done
xv_start_display
xv_start_wm

journals() { ls -A "$XDG_STATE_HOME/tavelo" 2>/dev/null | grep '^undo-journal' || true; }
names_in() { (cd "$1" && LC_ALL=C ls -A | LC_ALL=C sort | tr '\n' ' '); }
expect_names() {
    local folder=$1
    shift
    XV_WANTED="$* "
    XV_IN=$folder
    xv_wait_for 10 eval '[ "$(names_in "$XV_IN")" = "$XV_WANTED" ]' ||
        xv_fail "$folder: expected [$XV_WANTED], found [$(names_in "$folder")]"
}
# Makes the window of one of the programs the one the helpers drive, and gives it the keyboard.
drive() {
    TAVELO_PID=$1
    WID=$2
    xdotool windowactivate --sync "$WID" 2>/dev/null || true
    xv_wait_for 15 eval '[ "$(xdotool getactivewindow)" = "$WID" ]' ||
        xv_fail "the window of $TAVELO_PID never became active"
    xv_settle
}
# Rename txt -> bak on the Massive page of the window driven.
rename_txt_to_bak() {
    xv_extension_from txt
    xv_click 336 217 # To Extension (Text2)
    xv_key ctrl+a
    xv_type bak
    xv_click 332 240 # Rename (Command1); the focus stays on it, out of the text boxes
}

xv_start_tavelo "$FOLDER_A"
PID_A=$TAVELO_PID WID_A=$WID
XDG_RUNTIME_DIR=$RUNTIME_B xv_start_tavelo "$FOLDER_B"
PID_B=$TAVELO_PID WID_B=$WID
[ "$PID_A" != "$PID_B" ] && [ "$WID_A" != "$WID_B" ] || xv_fail "B did not start a window of its own"

drive "$PID_B" "$WID_B"
rename_txt_to_bak
expect_names "$FOLDER_B" b-one.bak b-two.bak
written=$(journals)
[ "$(wc -w <<<"$written")" -eq 1 ] || xv_fail "B left [$written] instead of one journal"
journal_b=$XDG_STATE_HOME/tavelo/$written
before=$(cksum <"$journal_b")

drive "$PID_A" "$WID_A"
rename_txt_to_bak
expect_names "$FOLDER_A" a-one.bak a-two.bak
[ -f "$journal_b" ] && [ "$(cksum <"$journal_b")" = "$before" ] || xv_fail "A's rename replaced B's journal"
XV_FIXTURE=$FOLDER_A xv_undo_until_files a-one.txt a-two.txt
[ -f "$journal_b" ] && [ "$(cksum <"$journal_b")" = "$before" ] || xv_fail "A's Ctrl+Z removed B's journal"
# A's own entry stays, taken back ("b"), for a redo.
others=$(journals | grep -vxF "$written" || true)
[ "$(wc -w <<<"$others")" -eq 1 ] && [[ $others == *b ]] || xv_fail "journals after A's Ctrl+Z: [$(journals)]"
expect_names "$FOLDER_B" b-one.bak b-two.bak

# B killed, as a session at a logout that does not wait; a new start in its session.
kill -KILL "$PID_B"
xv_wait_gone "$PID_B"
XDG_RUNTIME_DIR=$RUNTIME_B xv_start_tavelo "$FOLDER_B"
PID_C=$TAVELO_PID WID_C=$WID
drive "$PID_C" "$WID_C"
xv_extension_from txt
xv_key Tab Tab # from From Extension (Text1) to a button
xv_key ctrl+z
xv_expect "no question before the undo of B's rename" xdotool search --onlyvisible --name '^Confirmation$'
xv_key Return # Yes, the default
expect_names "$FOLDER_B" b-one.txt b-two.txt
[ "$(cat "$FOLDER_B/b-one.txt")" = "b one" ] || xv_fail "b-one.txt came back with other contents"
# Every entry taken back: none is left as its operation left the files ("a").
[ -z "$(journals | grep 'a$')" ] || xv_fail "entries not taken back after the undo: [$(journals)]"
expect_names "$FOLDER_A" a-one.txt a-two.txt

xv_quit
xv_expect_clean_exit "the later start in B's session"
drive "$PID_A" "$WID_A"
xv_quit
xv_expect_clean_exit "A"
xv_log "ok"
