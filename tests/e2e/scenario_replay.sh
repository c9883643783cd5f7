#!/usr/bin/env bash
# Training behind the start-up sequence: the break, then a shot whose object ball passes a corner
# pocket's near jaw by a few millimetres; the miss notice, the replay of that shot at half speed,
# ended by a touch, then a time-back with the last attempt's ghost drawn in the top view.
#   scenario_replay.sh GAME PNG_CHECK SOURCE_DIR WORK_DIR
set -u
mode=replay game=$1 checker=$2 here=$3 work=$4
# shellcheck source=e2e_common.sh
. "$here/e2e_common.sh"

printf '%s\n' '{"CueballAutoSelect": {"int": 1}, "TopViewActive": {"int": 0}}' >"$work/data/prefs.json"

play --scene TrainingGameScene --script "$here/training_replay.json" --data-dir "$work/data" \
     --window 1280x720 --seed 1
rc=$?
[ "$rc" -eq 0 ] || fail "exit code $rc, expected 0"
if grep -q "input script .*: step [0-9]" "$log"; then
    fail "a script step failed: $(grep "input script .*: step [0-9]" "$log" | head -n 1)"
fi

expect_log "Shot notice, Missed the corner pocket by "
notice=$(grep -F "Shot notice" "$log" | head -n 1)
mm=$(sed -n 's/.*Missed the corner pocket by \([0-9]*\) mm.*/\1/p' <<<"$notice")
[ -n "$mm" ] && [ "$mm" -le 10 ] || fail "not a narrow miss: $notice"
# The replay and the time-back left the game's shots as they were: two strikes, two rests.
stops=$(count_log "==============================Core onPhysicsStopped")
[ "$stops" -eq 2 ] || fail "$stops shots came to rest, expected 2"
shots=$(find "$work/data/shots" -name 'shot-*.json' | wc -l)
[ "$shots" -eq 2 ] || fail "$shots shot files, expected 2"
expect_log "APP_QUIT"
errors=$(grep -cF "[error]" "$log")
[ "$errors" -eq 0 ] || fail "$errors error lines in the log"

for shot in notice half-speed ghost; do
    png="$work/data/replay-$shot.png"
    expect_log "Screenshot saved to $png"
    "$checker" "$png" --size 1280x720 --min-colours 64 --max-share 0.9 || fail "the $shot screenshot looks blank"
done
echo "PASS ($mode)"
