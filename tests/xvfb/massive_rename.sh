#!/usr/bin/env bash
# The Massive page driven like a person: switch to extension mode, type the extension and the
# new one, click Rename, and find the files renamed on disk (the others untouched).
TAVELO=$1
source "$(dirname "$0")/lib.sh"
xv_init
# Started in a folder whose name is not UTF-8: the program must work in that very folder.
XV_FIXTURE=$XV_TMP/caf$'\xe9'
mkdir "$XV_FIXTURE"
for name in a.txt b.TXT notes.txt.txt keep.doc README; do
    echo "$name" >"$XV_FIXTURE/$name"
done
xv_start_display
xv_start_tavelo

xv_extension_from txt
xv_click 336 217 # To Extension (Text2)
xv_type bak
xv_click 332 240 # Rename (Command1)

xv_expect_files a.bak b.bak notes.txt.bak keep.doc README
[ "$(cat "$XV_FIXTURE/notes.txt.bak")" = notes.txt.txt ] || xv_fail "notes.txt.bak holds the wrong file"
[ "$(cat "$XV_FIXTURE/b.bak")" = b.TXT ] || xv_fail "b.bak holds the wrong file"

xv_click 340 16 # Quit
xv_wait_gone "$TAVELO_PID"
xv_expect_setting LastLogin "LastExt Mass" txt
xv_expect_setting LastLogin LastSubSelection 1
xv_log "ok"
