#!/usr/bin/env bash
# Camera pictures on a FAT volume, which ignores letter case: From JPG To jpg over many files,
# and the program is killed (SIGKILL, as a logout after its timeout does) while a file is
# under its temporary name. The next start finds every picture whole under its old or its new
# name; the batch then runs to its end, and Delete and Ctrl+Z work on the volume too.
TAVELO=$1
source "$(dirname "$0")/lib.sh"
export PATH=$PATH:/usr/sbin:/sbin
xv_init
xv_fat_fixture
# fusefat takes a fifth of a second for each step of a rename: enough pictures for a batch that
# runs for seconds.
COUNT=60
for i in $(seq -f %04g "$COUNT"); do
    echo "photo $i" >"$XV_FIXTURE/IMG_$i.JPG"
done
echo notes >"$XV_FIXTURE/notes.txt"
xv_start_display
# A window manager gives the window the keyboard back when the message box closes.
xv_start_wm
xv_start_tavelo

xv_extension_from JPG
xv_click 336 217 # To Extension (Text2)
xv_type jpg
# Rename (Command1), without waiting for the batch: it is to be killed in the middle.
xdotool mousemove --window "$WID" 332 240 click 1
# Some files renamed, and one of them under its temporary name right now.
mid_batch() {
    [ "$(xv_fixture_names | grep -c '\.jpg$')" -ge 3 ] && xv_fixture_names | grep -q '\.tavelo-'
}
# Every thread of the program stopped: no step that has begun is still under way.
all_stopped() {
    local task
    for task in "/proc/$TAVELO_PID/task/"*/stat; do
        [ "$(sed 's/^.*) //' "$task" | cut -c1)" = T ] || return 1
    done
}
# The batch ran to its end: every picture renamed, none under a temporary name.
batch_done() {
    [ "$(xv_fixture_names | grep -c '\.jpg$')" -eq "$COUNT" ] && ! xv_fixture_names | grep -q '\.tavelo-'
}
# Stopped where a file is under its temporary name, then killed there; a step that was under
# way when the program stopped may have ended that, and the program goes on. That name lasts
# only until fusefat has done the rename after it, so a batch may end before a stop lands at
# the right moment (about one run in eight with 60 pictures): Ctrl+Z then takes it back, and
# Rename is pressed again.
end=$((SECONDS + 120))
attempts=1
while :; do
    [ $SECONDS -lt $end ] || xv_fail "the program was never stopped with a file under a temporary name"
    kill -0 "$TAVELO_PID" 2>/dev/null || xv_fail "the program ended during the batch"
    if batch_done && [ $attempts -lt 4 ]; then
        xv_settle
        xv_undo_until_files $(seq -f 'IMG_%04g.JPG' "$COUNT") notes.txt
        attempts=$((attempts + 1))
        xdotool mousemove --window "$WID" 332 240 click 1
    elif mid_batch; then
        kill -STOP "$TAVELO_PID"
        xv_wait_for 10 all_stopped || xv_fail "the program did not stop"
        if mid_batch; then
            kill -KILL "$TAVELO_PID"
            break
        fi
        kill -CONT "$TAVELO_PID"
    fi
    xv_sleep 0.05
done
xv_wait_gone "$TAVELO_PID"
[ "$XV_STATUS" -eq 137 ] || xv_fail "the program was not killed: $(xv_status_text "$XV_STATUS")"
xv_log "killed at the batch's attempt $attempts with $(xv_fixture_names | grep -c '\.jpg$') of $COUNT renamed;" \
    "left under a temporary name: $(xv_fixture_names | grep '\.tavelo-' | tr '\n' ' ')"

# The next start puts every picture back under a name the user knows.
xv_start_tavelo
names=$(xv_fixture_names)
! grep -q '\.tavelo-' <<<"$names" || xv_fail "a temporary name is left: $(grep '\.tavelo-' <<<"$names")"
[ "$(wc -l <<<"$names")" -eq $((COUNT + 1)) ] || xv_fail "$(wc -l <<<"$names") names instead of $((COUNT + 1))"
for i in $(seq -f %04g "$COUNT"); do
    found=$(grep -cE "^IMG_$i\.(JPG|jpg)\$" <<<"$names" || true)
    [ "$found" -eq 1 ] || xv_fail "IMG_$i is under $found names"
    name=$(grep -E "^IMG_$i\.(JPG|jpg)\$" <<<"$names")
    [ "$(cat "$XV_FIXTURE/$name")" = "photo $i" ] || xv_fail "$name does not hold its picture"
done
[ "$(cat "$XV_FIXTURE/notes.txt")" = notes ] || xv_fail "notes.txt changed"
# The undo history stays, as it should: it is the way back (with the running Tavelo's lock). No
# record of a move is left.
left=$(ls -A "$XDG_STATE_HOME/tavelo" |
    grep -vE '^undo-journal-[0-9a-f]{16}-[0-9a-f]{8}-[0-9a-f]{16}-[0-9]{8}[ab]$|^undo-run-[0-9a-f]{16}$' || true)
[ -z "$left" ] || xv_fail "records are left: $left"

# The batch, run again, ends what the kill interrupted.
xv_extension_from JPG
xv_click 336 217 # To Extension (Text2)
xv_key ctrl+a
xv_type jpg
# Rename (Command1); the batch takes longer than a click is given to be handled.
xdotool mousemove --window "$WID" 332 240 click 1
EXPECTED=$(seq -f 'IMG_%04g.jpg' "$COUNT" | sed '$a notes.txt' | LC_ALL=C sort)
xv_wait_for 150 eval '[ "$(xv_fixture_names)" = "$EXPECTED" ]' ||
    xv_fail "the batch did not end with every picture renamed: $(xv_fixture_names | grep -v jpg)"
xv_settle

# Delete into the volume's own trash, and Ctrl+Z back. The page is in extension mode already.
xv_click 336 193 # From Extension (Text1)
xv_key ctrl+a
xv_type txt
xv_click 260 240 # Delete (Command7)
xv_expect "no confirmation box" xdotool search --onlyvisible --name '^Confirmation$'
xv_key Return # Yes, the default button
TRASH=$XV_FIXTURE/.Trash-$(id -u)
xv_expect "notes.txt is not in the volume's trash" test -f "$TRASH/files/notes.txt"
[ "$(cat "$TRASH/files/notes.txt")" = notes ] || xv_fail "the trash holds the wrong notes.txt"
end=$((SECONDS + 20))
until [ -f "$XV_FIXTURE/notes.txt" ]; do
    [ $SECONDS -lt $end ] || xv_fail "Ctrl+Z did not bring notes.txt back"
    xv_key ctrl+z
    xv_wait_for 3 test -f "$XV_FIXTURE/notes.txt" || true
done
[ "$(cat "$XV_FIXTURE/notes.txt")" = notes ] || xv_fail "notes.txt came back with the wrong content"
[ -z "$(ls -A "$TRASH/files")" ] || xv_fail "left in the trash: $(ls -A "$TRASH/files")"

xv_quit
xv_expect_clean_exit
xv_log "ok"
