#!/usr/bin/env bash
# Rename on the Massive page with a new name already taken: the real question box comes first,
# Enter answers its default, No, and nothing changes; Yes renames the other files and leaves the
# one in the way; Ctrl+Z takes them back.
TAVELO=$1
source "$(dirname "$0")/lib.sh"
xv_init
echo alpha >"$XV_FIXTURE/a.txt"
echo beta >"$XV_FIXTURE/b.txt"
echo gamma >"$XV_FIXTURE/c.txt"
echo theirs >"$XV_FIXTURE/a.bak"
xv_start_display
# A window manager gives the window the keyboard back when the message box closes.
xv_start_wm
xv_start_tavelo

box_shown() { xdotool search --onlyvisible --name '^Confirmation$' >/dev/null; }
# A person answers the box once it has the keyboard.
box_active() {
    local box
    box=$(xdotool search --onlyvisible --name '^Confirmation$' | head -n 1)
    [ -n "$box" ] && [ "$(xdotool getactivewindow)" = "$box" ]
}

xv_extension_from txt
xv_click 336 217 # To Extension (Text2)
xv_type bak
xv_click 332 240 # Rename (Command1)
xv_expect "no confirmation box" box_shown
xv_expect "the confirmation box never got the keyboard" box_active
xv_key Return # No, the default button
xv_wait_for 10 eval '! box_shown' || xv_fail "the confirmation box stayed"
xv_expect_files a.bak a.txt b.txt c.txt

# The pointer was over the box, which is gone: a person moves it back to the button (a press
# where the box closed, with no move since, reaches no button).
xdotool mousemove --window "$WID" 300 300
xv_settle
xv_click 332 240 # Rename (Command1)
xv_expect "no confirmation box" box_shown
xv_expect "the confirmation box never got the keyboard" box_active
xv_key alt+y
xv_expect_files a.bak a.txt b.bak c.bak
[ "$(cat "$XV_FIXTURE/a.bak")" = theirs ] || xv_fail "a.bak is not the file that was there"
[ "$(cat "$XV_FIXTURE/a.txt")" = alpha ] || xv_fail "a.txt does not hold its own content"
[ "$(cat "$XV_FIXTURE/b.bak")" = beta ] || xv_fail "b.bak holds the wrong file"

# The focus is on Rename, not in a text box: Ctrl+Z is the window's.
xv_undo_until_files a.bak a.txt b.txt c.txt
[ "$(cat "$XV_FIXTURE/c.txt")" = gamma ] || xv_fail "c.txt came back with the wrong content"
xv_quit
xv_expect_clean_exit
xv_log "ok"
