# Helpers for the packaging checks: messages, a private temporary folder removed on exit, and
# the tools a check needs. Sourced by the scripts in this folder.

set -euo pipefail

PK_NAME=$(basename "$0" .sh)
PK_TMP=""
PK_PIDS=()

pk_log() { echo "[$PK_NAME] $*" >&2; }

pk_fail() {
    pk_log "FAIL: $*"
    exit 1
}

pk_cleanup() {
    local i pid
    # Only what this script started, newest first.
    for ((i = ${#PK_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${PK_PIDS[i]}
        kill "$pid" 2>/dev/null || continue
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    if [ -n "$PK_TMP" ]; then
        rm -rf "$PK_TMP"
    fi
}

# A private temporary folder in $PK_TMP, removed (with every process started here) on exit.
pk_init() {
    PK_TMP=$(mktemp -d "${TMPDIR:-/tmp}/tavelo-$PK_NAME.XXXXXX")
    trap pk_cleanup EXIT
    trap 'exit 130' INT TERM
}

# The packaging tools come with scripts/install-deps.sh; a missing one is a failure, not a skip.
pk_need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || pk_fail "$tool is not installed (run scripts/install-deps.sh)"
    done
}

# The value of KEY in the [Desktop Entry] group of a desktop file.
pk_desktop_value() {
    awk -v k="$2" '
        /^\[/ { in_entry = ($0 == "[Desktop Entry]"); next }
        in_entry { i = index($0, "="); if (i && substr($0, 1, i - 1) == k) { print substr($0, i + 1); exit } }
    ' "$1"
}
