#!/usr/bin/env bash
# A second instance started while the first runs ends at once and shows no window; the first
# keeps running with its one window.
TAVELO=$1
source "$(dirname "$0")/lib.sh"
xv_init
xv_start_display
xv_start_tavelo
first=$TAVELO_PID

(cd "$XV_FIXTURE" && exec "$TAVELO") >>"$XV_TMP/second.log" 2>&1 &
second=$!
XV_PIDS+=("$second")
# Watch for any window of the second process while it runs.
end=$((SECONDS + 5))
while kill -0 "$second" 2>/dev/null; do
    [ $SECONDS -lt $end ] || xv_fail "the second instance still runs after 5 s"
    [ -z "$(xdotool search --onlyvisible --pid "$second" 2>/dev/null || true)" ] ||
        xv_fail "the second instance showed a window"
    sleep 0.05
done
rc=0
wait "$second" || rc=$?
[ "$rc" = 0 ] || xv_fail "the second instance ended with status $rc"

kill -0 "$first" 2>/dev/null || xv_fail "the first instance ended too"
count=$(xdotool search --onlyvisible --name "^${XV_CAPTION//./\\.}\$" | wc -l)
[ "$count" = 1 ] || xv_fail "$count Tavelo windows on the screen, expected 1"

xv_click 340 16 # Quit
xv_wait_gone "$first"
xv_log "ok"
