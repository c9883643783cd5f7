#!/usr/bin/env bash
# Training behind the start-up sequence: the pause window opens, its entrance plays out, and it is
# closed with its resume button; the loop is paced to the game's 60 fps afterwards, as the log's
# last target frame rate says.
#   scenario_frame_rate.sh GAME PNG_CHECK SOURCE_DIR WORK_DIR
set -u
mode=frame_rate game=$1 here=$3 work=$4
# shellcheck source=e2e_common.sh
. "$here/e2e_common.sh"

play --scene TrainingGameScene --script "$here/pause_and_resume.json" --data-dir "$work/data" \
     --window 640x360 --seed 1
rc=$?
[ "$rc" -eq 0 ] || fail "exit code $rc, expected 0"

expect_log "PAUSE MENU AWAKE"
expect_log "Закрываем окно, PauseWindow"
grep -qF '"event":"TRAINING_GAME_RESUMED"' "$work/data/analytics/mobile.jsonl" || fail "the game was never resumed"
last=$(grep -F "Target frame rate: " "$log" | tail -n 1 | sed 's/.*Target frame rate: //')
[ "$last" = "60" ] || fail "the last target frame rate is '$last', expected 60"
echo "PASS ($mode)"
