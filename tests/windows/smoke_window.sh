#!/usr/bin/env bash
# Starts the built program on a display of its own (Xvfb), waits until its input
# window "Vellumark" is on screen, then ends it. Runs with a throwaway home,
# settings, temporary folder and lock, so it never touches a real user's
# settings nor meets another running copy.
#   smoke_window.sh PATH/TO/vellumark
# SMOKE_DATA_HOME names the data folder (where an installed copy makes the
# user's database) when the caller wants to look at it afterwards.
set -euo pipefail

program=$(readlink -f "$1")
folder=$(dirname "$program")
# Beside the program in the build folder, or installed under share/.
if [ ! -f "$folder/Words.mdb" ] && [ ! -f "$folder/../share/vellumark/Words.mdb" ]; then
    echo "Words.mdb is missing beside $program and in $folder/../share/vellumark" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/config" "$work/tmp" "$work/runtime"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="${SMOKE_DATA_HOME:-$work/data}" TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/runtime"
export VELLUMARK_LOCK_FILE="$work/vellumark.lock"
unset QT_QPA_PLATFORM

cat > "$work/on_display.sh" <<'INNER'
#!/usr/bin/env bash
set -u
"$1" > "$2/program.log" 2>&1 &
pid=$!
status=1
for _ in $(seq 1 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "the program ended before showing its window" >&2
        break
    fi
    windows=$(xwininfo -root -tree 2>/dev/null || true)
    if echo "$windows" | grep -q '"Application Error"'; then
        echo "the program reported an error at start:" >&2
        echo "$windows" | grep '"Application Error"' >&2
        break
    fi
    # Form1: titled "Vellumark", 536 x 491.
    if echo "$windows" | grep -qE '"Vellumark": .* 536x491\+'; then
        status=0
        break
    fi
    sleep 0.2
done
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
[ "$status" -eq 0 ] || cat "$2/program.log" >&2
exit "$status"
INNER
chmod +x "$work/on_display.sh"

xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$work/on_display.sh" "$program" "$work"
echo "The input window appeared."
