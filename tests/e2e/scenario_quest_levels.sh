#!/usr/bin/env bash
# The first quest level as a player past the tutorial gets it: the lobby, the quests window
# (difficulty 0 chosen with its arrow), level 1 on the 10-foot table, the cue ball placed, the aim
# turned onto the ball and the stroke from the power bar potting it, the success window with three
# stars, then the next button into level 2 with level 1 in its launch; the progress file keeps
# level 1 won with 3 stars and level 2 as the current one.
#   scenario_quest_levels.sh GAME PNG_CHECK SOURCE_DIR WORK_DIR
set -u
mode=quest_levels game=$1 checker=$2 here=$3 work=$4
# shellcheck source=e2e_common.sh
. "$here/e2e_common.sh"
dump="$(dirname "$checker")/korvu_progress_dump"

# Last time the player chose the 12-foot table with hints.
cat >"$work/data/prefs.json" <<'JSON'
{"TutorialComplete": {"int": 1}, "TutorialCompleteMSG": {"int": 0}, "LastQuestDifficulty": {"int": 1},
 "TableSize": {"int": 1}, "TopViewActive": {"int": 0}}
JSON

play --script "$here/quest_levels.json" --data-dir "$work/data" --window 1280x720 --seed 3
expect_script_ran $?

before "the lobby comes first" "$(nth_line ", Lobby started" 1)" "$(nth_line "Scene GoalGameLevel_01 is loaded" 1)"
[ "$(count_log "==============================Core onPhysicsStopped")" -eq 1 ] || fail "expected one shot to come to rest"
before "level 1 is won by its one shot" "$(nth_line "Core onPhysicsStopped" 1)" "$(nth_line ", SUCCESS!" 1)"
expect_log "GOAL_GAME_COMPLETED, level=0, difficulty=0, lives left=8"
before "next loads level 2 after the win" "$(nth_line ", SUCCESS!" 1)" "$(nth_line "Scene GoalGameLevel_02 is loaded" 1)"
errors=$(grep -cF "[error]" "$log")
[ "$errors" -eq 0 ] || fail "$errors error lines in the log"

# The pause report of level 2 carries its launch: level 1 (0-based) of difficulty 0.
grep -qF '"event":"GOAL_GAME_PAUSED","parameters":{"Level":1,"Difficulty":0}' "$work/data/analytics/mobile.jsonl" ||
    fail "level 2 was not launched as level 1 of difficulty 0"
grep -qF '"event":"GOAL_GAME_COMPLETED","parameters":{"Level":0,"Difficulty":0,"LivesLeft":8}' \
    "$work/data/analytics/mobile.jsonl" || fail "no completion report for level 1"

# The choices of the quests window are the stored ones afterwards.
prefs=$(tr -d ' \n' <"$work/data/prefs.json")
for kv in '"LastQuestDifficulty":{"int":0}' '"TableSize":{"int":0}'; do
    case "$prefs" in *"$kv"*) ;; *) fail "the stored settings lack $kv" ;; esac
done

progress=$("$dump" "$work/data/player.dat") || fail "the progress file cannot be read"
for line in "difficulty 0: current level 2" "difficulty 0 level 1: open, 3 stars" "difficulty 0 level 2: open, 0 stars"; do
    grep -qxF -- "$line" <<<"$progress" || fail "the progress lacks '$line': $progress"
done

for shot in quests-window level-start level-aimed success-window level-two; do
    png="$work/data/$shot.png"
    expect_log "Screenshot saved to $png"
    "$checker" "$png" --size 1280x720 --min-colours 64 --max-share 0.9 || fail "the $shot screenshot looks blank"
done
echo "PASS ($mode)"
