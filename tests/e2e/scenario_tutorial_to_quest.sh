#!/usr/bin/env bash
# A new player's first minute: the game started from a fresh data folder without a scene opens
# tutorial 1 with its hand panel; a scripted player follows each tutorial's panels (aim, fine-aim
# wheel, power bar, tip offset, tilt) and wins all four, so quest level 1 opens with the
# tutorial-complete window; started again, the game opens the lobby.
#   scenario_tutorial_to_quest.sh GAME PNG_CHECK SOURCE_DIR WORK_DIR
set -u
mode=tutorial_to_quest game=$1 checker=$2 here=$3 work=$4
# shellcheck source=e2e_common.sh
. "$here/e2e_common.sh"

play --script "$here/tutorial_to_quest.json" --data-dir "$work/data" --window 1280x720 --seed 5
expect_script_ran $?

# Each level's panels in the order its steps show them, and each level won.
panels=$(grep -o -e "Tutorial panel: show [A-Za-z]*" -e "Scene TutorialGameScene_0[1-4] is loaded" "$log" |
         sed -e 's/Tutorial panel: show //' -e 's/Scene \(TutorialGameScene_0[1-4]\) is loaded/\1/' | tr '\n' ' ')
expected="TutorialGameScene_01 Aiming SetPower Around TutorialGameScene_02 PreciseAiming SetPower \
TutorialGameScene_03 Aiming PreciseAiming OffsetMode OffsetToTargetPoint OffsetConfirm SetPower \
TutorialGameScene_04 Aiming TiltMode TiltToTargetAngle TiltConfirm OffsetMode OffsetToTargetPoint OffsetConfirm SetPower "
[ "$panels" = "$expected" ] || fail "the panels shown were: $panels"
for event in TUTORIAL_01_COMPLETED TUTORIAL_03_COMPLETED; do
    [ "$(count_log "$event")" -ge 1 ] || fail "no $event"
done
[ "$(grep -c "\] TUTORIAL_02_COMPLETED" "$log")" -eq 2 ] || fail "tutorials 02 and 022 were not both won"
grep -q "TUTORIAL_0[1-3]_FAILED" "$log" && fail "a tutorial level was lost"

# The hand panel is up when the first picture is taken; the quest opens on the tutorial-complete window.
before "the first picture shows the aiming hand" "$(nth_line "Tutorial panel: show Aiming" 1)" \
    "$(nth_line "Screenshot saved to $work/data/tutorial1-aiming.png" 1)"
before "the aiming hand is still up for the first picture" \
    "$(nth_line "Screenshot saved to $work/data/tutorial1-aiming.png" 1)" "$(nth_line "Tutorial panel: hide Aiming" 1)"
before "the last tutorial comes before the first quest" "$(nth_line "TUTORIAL_03_COMPLETED" 1)" \
    "$(nth_line "Scene GoalGameLevel_01 loaded" 1)"
before "the tutorial-complete window opens in the first quest" "$(nth_line "Scene GoalGameLevel_01 loaded" 1)" \
    "$(nth_line "Открываем окно, Windows/TutorialCompleteWindow" 1)"
before "the tutorial-complete window is up for the last picture" "$(nth_line "Открываем окно, Windows/TutorialCompleteWindow" 1)" \
    "$(nth_line "Screenshot saved to $work/data/quest1-tutorial-complete.png" 1)"
errors=$(grep -cF "[error]" "$log")
[ "$errors" -eq 0 ] || fail "$errors error lines in the log"
for shot in tutorial1-aiming tutorial2-fine-aim tutorial3-offset-target tutorial4-tilt-target quest1-tutorial-complete; do
    "$checker" "$work/data/$shot.png" --size 1280x720 --min-colours 64 --max-share 0.9 || fail "the $shot screenshot looks blank"
done
first_start_lines=$(wc -l <"$log")

# The second start (its lines follow the first start's in the log): the lobby, no tutorial.
play --data-dir "$work/data" --window 1280x720 --screenshot 200:"$work/data/lobby.png" --frames 210
rc=$?
[ "$rc" -eq 0 ] || fail "second start: exit code $rc, expected 0"
second_start=$(tail -n +"$((first_start_lines + 1))" "$log")
grep -qF "Scene LobbyScene loaded" <<<"$second_start" || fail "the second start did not open the lobby"
grep -qF "Scene TutorialGameScene_01" <<<"$second_start" && fail "the second start opened the tutorial"
"$checker" "$work/data/lobby.png" --size 1280x720 --min-colours 64 --max-share 0.9 || fail "the lobby screenshot looks blank"
echo "PASS ($mode)"
