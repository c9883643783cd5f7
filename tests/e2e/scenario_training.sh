#!/usr/bin/env bash
# Training as the player gets it, behind the start-up sequence: place the cue ball, break, play a
# second shot, open the pause window; screenshots of the aim, the running break and the pause.
#   scenario_training.sh GAME PNG_CHECK SOURCE_DIR WORK_DIR
set -u
mode=training game=$1 checker=$2 here=$3 work=$4
# shellcheck source=e2e_common.sh
. "$here/e2e_common.sh"

# A player who picked the 3D view and lets the game choose the next cue ball.
printf '%s\n' '{"CueballAutoSelect": {"int": 1}, "TopViewActive": {"int": 0}}' >"$work/data/prefs.json"

play --scene TrainingGameScene --script "$here/training_two_shots.json" --data-dir "$work/data" \
     --window 1280x720 --seed 1
rc=$?
[ "$rc" -eq 0 ] || fail "exit code $rc, expected 0"

# The start-up sequence ran in its order and brought training in as the current scene.
for line in BOOT_START LOADER_LOADED APP_STARTED ADS_INITED INIT_COMPLETE LOCATION_SHOWN \
            "Scene TrainingGameScene loaded" TRAINING_GAME_STARTED; do
    expect_log "$line"
done
first=$(grep -nF APP_STARTED "$log" | head -n 1 | cut -d: -f1)
room=$(grep -nF LOCATION_SHOWN "$log" | head -n 1 | cut -d: -f1)
[ "$first" -lt "$room" ] || fail "the room came in before the start-up reports"

stops=$(count_log "==============================Core onPhysicsStopped")
[ "$stops" -eq 2 ] || fail "$stops shots came to rest, expected 2"
expect_log "PAUSE MENU AWAKE"
expect_log "TRAINING_GAME_PAUSED"
expect_log "APP_QUIT"
errors=$(grep -cF "[error]" "$log")
[ "$errors" -eq 0 ] || fail "$errors error lines in the log"
grep -qF '"event":"TRAINING_GAME_PAUSED"' "$work/data/analytics/mobile.jsonl" ||
    fail "the pause never reached the analytics sink"

for shot in aiming running pause; do
    png="$work/data/training-$shot.png"
    expect_log "Screenshot saved to $png"
    "$checker" "$png" --size 1280x720 --min-colours 64 --max-share 0.9 || fail "the $shot screenshot looks blank"
done
echo "PASS ($mode)"
