#!/usr/bin/env bash
# The Rename click of the real window, the built program under Xvfb driven as a person drives
# it, against the plain rename loop in the folder's own order on the same file system:
#   bench/window_rename.sh BUILD [N] [RUNS]
# BUILD is an optimized build that holds tavelo and bench/tavelo_rename_loop; N files (default
# 100000), RUNS runs (default 5). Each run times a click on Rename (txt -> bak) from the click
# until the program is idle with every file renamed (the last status shown, the list refreshed
# and counted), between two takes of the loop on folders of their own, and prints the click
# against their mean, and against one take of the loop that looks each chunk's names up ahead
# on helper threads as the program does; Ctrl+Z then takes the files back, untimed. The folders are made in
# TMPDIR (default /tmp). Speed is printed here, never asserted.
set -euo pipefail
BUILD=$(cd "${1:?usage: window_rename.sh BUILD [N] [RUNS]}" && pwd)
N=${2:-100000}
RUNS=${3:-5}
TAVELO=$BUILD/tavelo
LOOP=$BUILD/bench/tavelo_rename_loop
[ -x "$TAVELO" ] && [ -x "$LOOP" ] || { echo "no tavelo or tavelo_rename_loop in $BUILD" >&2; exit 2; }
source "$(dirname "$0")/../tests/xvfb/lib.sh"
xv_init
rmdir "$XV_FIXTURE"
"$LOOP" make "$XV_FIXTURE" "$N"
xv_start_display
xv_start_tavelo
xv_extension_from txt
xv_click 336 217 # To Extension (Text2)
xv_type bak

now_ms() { local t=${EPOCHREALTIME/[.,]/}; echo $((t / 1000)); }
# Waits until the program is idle twice in a row and prints the time of the first of the two.
idle_since() {
    local first=""
    while :; do
        if xv_idle; then
            [ -z "$first" ] || { echo "$first"; return; }
            first=$(now_ms)
        else
            first=""
        fi
        xv_sleep 0.005
    done
}
limit() {
    local folder=$XV_TMP/limit-$1
    "$LOOP" make "$folder" "$N"
    "$LOOP" "${2:-folder-order}" "$folder"
    rm -rf "$folder"
}

ratios=()
aheadRatios=()
clicks=()
for run in $(seq "$RUNS"); do
    # The first and the last file of either order: the program's run is over when the last of
    # both has its new name, and Ctrl+Z is over when the first of both has its old one.
    first=$(ls -f "$XV_FIXTURE" | grep '\.txt$' | sed -n 1p)
    last=$("$LOOP" last "$XV_FIXTURE")
    list_last=$(printf 'f%06d' "$N")
    before=$(limit a)
    sync -f "$XV_FIXTURE"
    start=$(now_ms)
    xdotool mousemove --window "$WID" 332 240 click 1 # Rename (Command1)
    until [ -e "$XV_FIXTURE/${last%.txt}.bak" ] && [ -e "$XV_FIXTURE/$list_last.bak" ]; do
        xv_sleep 0.005
    done
    end=$(idle_since)
    after=$(limit b)
    ahead=$(limit c folder-order-ahead)
    click=$((end - start))
    ratio=$(awk -v c="$click" -v a="$before" -v b="$after" 'BEGIN { printf "%.3f", c / ((a + b) / 2) }')
    aheadRatio=$(awk -v c="$click" -v a="$ahead" 'BEGIN { printf "%.3f", c / a }')
    echo "run $run: Rename click $click ms, folder-order limit $before / $after ms, $ratio x;" \
        "looked up ahead $ahead ms, $aheadRatio x"
    clicks+=("$click")
    ratios+=("$ratio")
    aheadRatios+=("$aheadRatio")
    xv_key ctrl+z
    xv_wait_for 600 eval '[ -e "$XV_FIXTURE/$first" ] && [ -e "$XV_FIXTURE/f000001.txt" ]' ||
        xv_fail "Ctrl+Z did not bring the files back"
    xv_settle
done
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "N = $N, $RUNS runs: Rename click median $(median "${clicks[@]}") ms, run by run $(median "${ratios[@]}") x the folder-order limit (goal <= 1.05)," \
    "$(median "${aheadRatios[@]}") x the same loop with its names looked up ahead"
# The program's own peak, its clicks and undos all in it.
echo "peak resident memory of the program: $(awk '/^VmHWM/ { printf "%.1f MB", $2 / 1024 }' "/proc/$TAVELO_PID/status")"
xv_click 340 16 # Quit
xv_wait_gone "$TAVELO_PID"
