#!/usr/bin/env bash
# Takes the screenshots of docs/screenshots/: starts Tavelo under Xvfb in a small fixture folder,
# fills in each page as a user would and saves the window as PNG files. Rerun it whenever the
# window changes:
#
#   scripts/screenshots.sh [path/to/tavelo]      (default: build/tavelo)
#
# Needs xvfb, xauth, xdotool and imagemagick (scripts/install-deps.sh installs them).
root=$(cd "$(dirname "$0")/.." && pwd)
TAVELO=$(realpath "${1:-$root/build/tavelo}")
[ -x "$TAVELO" ] || { echo "No program at $TAVELO: build first (./run.sh or cmake --build)." >&2; exit 1; }
out=$root/docs/screenshots
# A picture of the screen at a failure goes to the temporary folder, not among the screenshots.
XV_OUT=${TMPDIR:-/tmp}
source "$root/tests/xvfb/lib.sh"
xv_init
mkdir -p "$out"

# A fixed, plain folder name, so that the pictures do not change from run to run.
demo=/tmp/tavelo-demo
[ ! -e "$demo" ] || xv_fail "$demo exists already; remove it first"
mkdir -p "$demo/Holiday"
trap 'rm -rf "$demo"; xv_cleanup' EXIT
XV_FIXTURE=$demo/Holiday
mkdir "$XV_FIXTURE/Selected"
for name in "Beach 01.JPG" "Beach 02.JPG" "Beach 10.JPG" "Harbour.JPG" "notes.txt" \
    "packing list.txt" "route_old.txt" "tickets.pdf"; do
    touch "$XV_FIXTURE/$name"
done

xv_start_display
xv_start_tavelo

away() { xdotool mousemove 1000 700; sleep 0.3; }
shot() {
    away
    xv_screenshot "$out/$1.png"
    echo "saved docs/screenshots/$1.png"
}
# Replaces the text of the text box at X, Y.
fill() {
    xv_click "$1" "$2"
    xv_key ctrl+a
    xv_type "$3"
}

# Places in pixels: the design's twips / 15. The tabs are at the top of the tab strip.
tab_massive=(230 34)
tab_single=(274 34)
tab_setting=(315 34)
tab_about=(354 34)

# First start: the Single page. Narrow the list to JPG files, pick one, type its new name.
fill 340 113 JPG       # Search Extension (onefile_ext_text)
xv_click 100 176       # the first file of the list
fill 292 225 "Beach 01 sunset.JPG" # To (OneRenameTo)
shot single

xv_click "${tab_massive[@]}" # keyword mode at the first start
fill 316 201 old       # From (Text5)
fill 316 225 new       # To (Text6)
shot massive-keyword

xv_click 244 264       # "Change to Extension Mode" (Label41)
fill 336 193 JPG       # From Extension (Text1)
fill 336 217 jpg       # To Extension (Text2)
shot massive-extension

xv_click "${tab_setting[@]}"
shot setting

xv_click "${tab_about[@]}"
shot about

xv_click 340 16        # Quit
xv_wait_gone "$TAVELO_PID"
