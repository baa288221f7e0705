#!/usr/bin/env bash
# A second start with a file, while the program runs, hands the file over and
# ends at once (exit 0); the running copy goes on. Before the hand-over, the
# second start showed a modal "already running" box and dropped the file.
#   open_in_running.sh PATH/TO/vellumark
set -euo pipefail
program=$(readlink -f "$1")
work=$(mktemp -d)
first=
cleanup() {
    local status=$?
    if [ -n "$first" ]; then
        kill "$first" 2>/dev/null || true
        wait "$first" 2>/dev/null || true
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$work/first.log" ] && cat "$work/first.log" >&2; exit 1; }

mkdir -p "$work/home" "$work/config" "$work/tmp" "$work/runtime"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" TMPDIR="$work/tmp" \
    XDG_RUNTIME_DIR="$work/runtime" VELLUMARK_LOCK_FILE="$work/vellumark.lock" QT_QPA_PLATFORM=offscreen

"$program" > "$work/first.log" 2>&1 &
first=$!
for _ in $(seq 1 150); do
    [ -S "$work/vellumark.lock.socket" ] && break
    kill -0 "$first" 2>/dev/null || fail "the first copy ended at start"
    sleep 0.2
done
[ -S "$work/vellumark.lock.socket" ] || fail "the running copy opened no channel for later starts"

printf 'The good dog runs.\n' > "$work/article.txt"
start=$(date +%s)
status=0
timeout 60 "$program" "$work/article.txt" > "$work/second.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the second start ended with $status: $(cat "$work/second.log")"
# The running copy answers from its event loop, busy for a while after its start (the meaning data).
[ $(( $(date +%s) - start )) -lt 30 ] || fail "the second start took 30 s or more to hand the file over"
kill -0 "$first" 2>/dev/null || fail "the running copy ended when the second start handed its file over"
echo "The second start handed its file to the running copy and ended."
