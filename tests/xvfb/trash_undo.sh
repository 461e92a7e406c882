#!/usr/bin/env bash
# Delete on the Massive page, answered Yes in the real message box, moves the files into the
# home trash; Ctrl+Z brings them back with their contents.
TAVELO=$1
source "$(dirname "$0")/lib.sh"
xv_init
TRASH=$XDG_DATA_HOME/Trash
echo alpha >"$XV_FIXTURE/a.txt"
echo beta >"$XV_FIXTURE/b.txt"
echo keep >"$XV_FIXTURE/keep.doc"
xv_start_display
# A window manager gives the window the keyboard back when the message box closes.
xv_start_wm
xv_start_tavelo

xv_extension_from txt
xv_click 260 240 # Delete (Command7)
xv_expect "no confirmation box" xdotool search --onlyvisible --name '^Confirmation$'
xv_key Return # Yes, the default button

xv_expect_files keep.doc
trash_names() { (cd "$TRASH/$1" && LC_ALL=C ls -A | tr '\n' ' '); }
xv_expect "the files are not in the Trash" eval '[ "$(trash_names files)" = "a.txt b.txt " ]'
[ "$(trash_names info)" = "a.txt.trashinfo b.txt.trashinfo " ] ||
    xv_fail "trash records: $(trash_names info)"
[ "$(cat "$TRASH/files/b.txt")" = beta ] || xv_fail "b.txt in the Trash holds the wrong file"
# The record's path, percent-decoded, is the file's own.
path_line=$(grep '^Path=' "$TRASH/info/a.txt.trashinfo")
[ "$(printf '%b' "$(sed 's/%/\\x/g' <<<"${path_line#Path=}")")" = "$XV_FIXTURE/a.txt" ] ||
    xv_fail "the record of a.txt says $path_line"

# The focus is on Delete, not in a text box: Ctrl+Z is the window's.
xv_undo_until_files a.txt b.txt keep.doc
[ "$(cat "$XV_FIXTURE/a.txt")" = alpha ] || xv_fail "a.txt came back with the wrong content"
[ "$(cat "$XV_FIXTURE/b.txt")" = beta ] || xv_fail "b.txt came back with the wrong content"
[ -z "$(trash_names files)" ] || xv_fail "left in the Trash: $(trash_names files)"
[ -z "$(trash_names info)" ] || xv_fail "records left in the Trash: $(trash_names info)"

xv_quit
xv_expect_clean_exit
xv_log "ok"
