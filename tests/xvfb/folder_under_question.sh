#!/usr/bin/env bash
# The Massive page's Delete question is open in the real window while a second process acts: a
# later start asks for another folder, or another program moves the folder asked about, removes
# it, puts a link to another folder at its path, or makes new files in it. Yes moves to the Trash
# the files the question counted, from that folder wherever it is now, or nothing where it is
# gone; the later start's folder is shown once the question is answered; the folder above, the
# other folder and the new files are never touched. With no question open, a folder replaced by a
# link is left for the folder above, and Rename renames nothing of the link's folder. Once more as
# an unprivileged user, whose folder shared with others another user changes.
TAVELO=$1
source "$(dirname "$0")/lib.sh"
xv_init
export QT_LOGGING_RULES="tavelo.files.watch.debug=true"
xv_start_display
# A window manager gives the box the keyboard, and the window the keyboard back after it.
xv_start_wm

refreshes() {
    grep -c 'the folder changed' "$XV_TMP/tavelo.log" || true
}
box() {
    xdotool search --onlyvisible --name '^Confirmation$' 2>/dev/null | head -n 1
}
box_active() {
    local b
    b=$(box)
    [ -n "$b" ] && [ "$(xdotool getactivewindow)" = "$b" ]
}

# Every file and link under the folder $1, with its content or target, on one line.
contents() {
    [ -d "$1" ] || return 0
    (cd "$1" && find . -type f -o -type l | LC_ALL=C sort | while read -r f; do
        if [ -L "$f" ]; then echo "$f->$(readlink "$f")"; else echo "$f=$(cat "$f")"; fi
    done) | tr '\n' ' ' | sed 's/ $//'
}

# The case's folder $1: the folder asked about, "work", with two .tmp files; a .tmp file in
# the folder above; another folder of the user's, "other", with .tmp files of its own.
make_folders() {
    mkdir -p "$1/work" "$1/other"
    echo a >"$1/work/a.tmp"
    echo b >"$1/work/b.tmp"
    echo keep >"$1/work/keep.doc"
    echo parent >"$1/p.tmp"
    echo theirs-a >"$1/other/a.tmp"
    echo theirs-v >"$1/other/v.tmp"
}

# A fresh start: no remembered values (a first start shows keyword mode), no journal, no Trash.
fresh_start() {
    rm -rf "$XDG_CONFIG_HOME/Tavelo" "$XDG_STATE_HOME/tavelo" "$XDG_DATA_HOME/Trash"
    xv_start_tavelo "$1"
}

# Another program's work in the folder $1, as the user XV_OTHER_USER when that is set.
other_program() {
    local as=()
    [ -z "${XV_OTHER_USER:-}" ] || as=(setpriv --reuid="$XV_OTHER_USER" --regid="$XV_OTHER_USER" --clear-groups)
    (cd "$1" && "${as[@]}" sh -ec "$2") || xv_fail "the other program failed: $2"
}

# Waits until the folder $1 holds exactly the files $2, and the Trash the files $3.
expect_contents() {
    XV_WANT_FILES=$2 XV_WANT_TRASH=$3 XV_CASE_DIR=$1
    xv_wait_for 10 eval '[ "$(contents "$XV_CASE_DIR")" = "$XV_WANT_FILES" ] &&
        [ "$(contents "$XDG_DATA_HOME/Trash/files")" = "$XV_WANT_TRASH" ]' ||
        xv_fail "$CASE: files [$(contents "$1")], expected [$2]; Trash [$(contents "$XDG_DATA_HOME/Trash/files")], expected [$3]"
}

# Quits, and the folder the window showed last is $1.
expect_shown_at_the_end() {
    xv_quit
    xv_wait_gone "$TAVELO_PID"
    xv_expect_setting LastLogin LastDir "$(cd "$1" && pwd -P)"
}

# One case with the question open: $1 its name, $2 what happens meanwhile ("later-start", or a
# shell command run in the case's folder), $3 the files expected afterwards, $4 those in the
# Trash, $5 the folder shown at the end (relative to the case's folder).
question_case() {
    CASE=$1
    local folder=$XV_FIXTURE/$1 before
    make_folders "$folder"
    [ -z "${XV_USER:-}" ] || share_with_others "$folder"
    fresh_start "$folder/work"
    xv_extension_from tmp
    xv_click 260 240 # Delete (Command7)
    xv_expect "$CASE: no confirmation box" box_active
    before=$(refreshes)
    if [ "$2" = later-start ]; then
        xv_launch "$folder/other" >>"$XV_TMP/later.log" 2>&1 &
        xv_wait_gone $!
        [ "$XV_STATUS" = 0 ] || xv_fail "$CASE: the later start ended with status $XV_STATUS"
    else
        other_program "$folder" "$2"
        xv_expect "$CASE: the window never saw the other program's change" \
            eval '[ "$(refreshes)" -gt "$before" ]'
    fi
    xv_settle
    xv_expect "$CASE: the question is no longer there to answer" box_active
    xv_key Return # Yes, the default button
    xv_wait_for 10 eval '[ -z "$(box)" ]' || xv_fail "$CASE: the box stayed"
    expect_contents "$folder" "$3" "$4"
    expect_shown_at_the_end "$folder/$5"
}

OTHER='./other/a.tmp=theirs-a ./other/v.tmp=theirs-v'
TRASHED='./a.tmp=a ./b.tmp=b'
question_case later-start later-start \
    "$OTHER ./p.tmp=parent ./work/keep.doc=keep" "$TRASHED" other
question_case moved 'mv work moved' \
    "./moved/keep.doc=keep $OTHER ./p.tmp=parent" "$TRASHED" .
question_case removed 'rm -r work' \
    "$OTHER ./p.tmp=parent" "" .
question_case link 'mv work moved && ln -s other work' \
    "./moved/keep.doc=keep $OTHER ./p.tmp=parent ./work->other" "$TRASHED" .
question_case new-files 'echo late >work/c.tmp && echo late >work/d.tmp' \
    "$OTHER ./p.tmp=parent ./work/c.tmp=late ./work/d.tmp=late ./work/keep.doc=keep" "$TRASHED" work

# No question open: the folder replaced by a link. The window goes to the folder above, whose
# file Rename then renames; the link's folder and the folder moved away keep theirs.
CASE=link-no-question
folder=$XV_FIXTURE/$CASE
make_folders "$folder"
fresh_start "$folder/work"
xv_extension_from tmp
xv_click 336 217 # To Extension (Text2)
xv_type bak
before=$(refreshes)
other_program "$folder" 'mv work moved && ln -s other work'
xv_expect "$CASE: the window never saw the other program's change" eval '[ "$(refreshes)" -gt "$before" ]'
xv_settle
xv_click 332 240 # Rename (Command1)
expect_contents "$folder" \
    "./moved/a.tmp=a ./moved/b.tmp=b ./moved/keep.doc=keep $OTHER ./p.bak=parent ./work->other" ""
expect_shown_at_the_end "$folder"

# As an unprivileged user: the folder asked about is shared (others may write in it and in the
# folder above); "other" is the user's alone, and another user puts a link to it in its place.
if [ "$(id -u)" != 0 ] || ! command -v setpriv >/dev/null; then
    xv_log "SKIP of the unprivileged case: needs root to run as two other users"
    xv_log "ok"
    exit 0
fi
XV_USER=65534
XV_OTHER_USER=65533
share_with_others() {
    chown -R "$XV_USER:$XV_USER" "$1"
    chmod 0777 "$1" "$1/work"
    chmod 0700 "$1/other"
}
chmod 0755 "$XV_TMP"
chmod 0644 "$XAUTHORITY"
mkdir -p "$XDG_STATE_HOME"
chown -R "$XV_USER:$XV_USER" "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME" \
    "$XDG_STATE_HOME"
chmod 0700 "$XDG_STATE_HOME"
question_case link-unprivileged 'mv work moved && ln -s other work' \
    "./moved/keep.doc=keep $OTHER ./p.tmp=parent ./work->other" "$TRASHED" .
xv_log "ok"
