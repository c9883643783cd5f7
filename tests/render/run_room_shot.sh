#!/usr/bin/env bash
# The room scene in a virtual X server: it starts, runs, and its screenshot shows a lit table.
#   run_room_shot.sh GAME CHECKER WORK_DIR
set -u
game=$1 checker=$2 work=$3

rm -rf "$work"
mkdir -p "$work/data"
log="$work/data/korvu.log"
export SDL_AUDIODRIVER=dummy

fail() {
    echo "FAIL: $*" >&2
    for f in "$work/stdout.txt" "$work/stderr.txt" "$log"; do
        [ -f "$f" ] && { echo "--- $f" >&2; tail -n 40 "$f" >&2; }
    done
    exit 1
}

xvfb-run -a -s "-screen 0 1920x1080x24" "$game" --scene DefaultLocation --data-dir "$work/data" \
    --window 1280x720 --screenshot 30:"$work/table.png" --frames 40 >"$work/stdout.txt" 2>"$work/stderr.txt"
rc=$?
[ "$rc" -eq 0 ] || fail "exit code $rc, expected 0"
grep -qF "Scene DefaultLocation loaded" "$log" || fail "the scene was not loaded"
if grep -q "\[error\]" "$log"; then fail "the log has errors"; fi
[ -f "$work/table.png" ] || fail "no screenshot written"
"$checker" "$work/table.png" --size 1280x720 || fail "the screenshot does not show the table"
echo "PASS"
