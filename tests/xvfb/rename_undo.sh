#!/usr/bin/env bash
# Rename on the Massive page, then another program gives one of the new names to a file of its
# own: Ctrl+Z takes back the files the batch renamed, and leaves that one where it is.
TAVELO=$1
source "$(dirname "$0")/lib.sh"
xv_init
echo alpha >"$XV_FIXTURE/a.txt"
echo beta >"$XV_FIXTURE/b.txt"
echo gamma >"$XV_FIXTURE/c.txt"
echo keep >"$XV_FIXTURE/keep.doc"
xv_start_display
xv_start_wm
xv_start_tavelo

xv_extension_from txt
xv_click 336 217 # To Extension (Text2)
xv_type bak
xv_click 332 240 # Rename (Command1)
xv_expect_files a.bak b.bak c.bak keep.doc

# Another program, a shell of this script: b.bak moved aside, a new b.bak written.
mv "$XV_FIXTURE/b.bak" "$XV_FIXTURE/b.moved"
echo stranger >"$XV_FIXTURE/b.bak"

# The focus is on Rename, not in a text box: Ctrl+Z is the window's.
xv_undo_until_files a.txt b.bak b.moved c.txt keep.doc
[ "$(cat "$XV_FIXTURE/a.txt")" = alpha ] || xv_fail "a.txt came back with the wrong content"
[ "$(cat "$XV_FIXTURE/c.txt")" = gamma ] || xv_fail "c.txt came back with the wrong content"
[ "$(cat "$XV_FIXTURE/b.bak")" = stranger ] || xv_fail "b.bak is not the other program's file"
[ "$(cat "$XV_FIXTURE/b.moved")" = beta ] || xv_fail "b.moved is not the renamed file"
xv_quit
xv_expect_clean_exit
xv_log "ok"
