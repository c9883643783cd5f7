#!/usr/bin/env bash
# The game as a returning player starts it: the lobby, the match window (difficulty 0, the
# 10-foot table), the match, back to the lobby through the pause and exit windows, then training
# from the lobby in the same run; the choices are stored.
#   scenario_lobby_to_match.sh GAME PNG_CHECK SOURCE_DIR WORK_DIR
set -u
mode=lobby_to_match game=$1 checker=$2 here=$3 work=$4
# shellcheck source=e2e_common.sh
. "$here/e2e_common.sh"

# The tutorial is done; the stored match was the hardest on the 12-foot table; the player breaks.
cat >"$work/data/prefs.json" <<'JSON'
{"TutorialComplete": {"int": 1}, "PVEDifficulty": {"int": 3}, "TableSize": {"int": 1},
 "PVEBreaker": {"int": 0}, "TopViewActive": {"int": 0}}
JSON

play --script "$here/lobby_to_match.json" --data-dir "$work/data" --window 1280x720 --seed 3
expect_script_ran $?

[ "$(count_log ", Lobby started")" -eq 2 ] || fail "the lobby started $(count_log ", Lobby started") times, expected 2"
[ "$(count_log "LOBBY_ON_START_SHOWN")" -ge 1 ] || fail "no LOBBY_ON_START_SHOWN"
before "the lobby is shown before the match" "$(nth_line ", Lobby started" 1)" "$(nth_line "Scene PVEGameScene is loaded" 1)"
before "the match starts before the way back" "$(nth_line "PVE_GAME_STARTED" 1)" "$(nth_line "PVE_GAME_INTERRUPTED" 1)"
before "the exit brings the lobby back" "$(nth_line "PVE_GAME_INTERRUPTED" 1)" "$(nth_line ", Lobby started" 2)"
expect_log "Scene LobbyScene is loaded"
before "training comes from the second lobby" "$(nth_line ", Lobby started" 2)" "$(nth_line "Scene TrainingGameScene is loaded" 1)"
expect_log "TRAINING_GAME_STARTED"
errors=$(grep -cF "[error]" "$log")
[ "$errors" -eq 0 ] || fail "$errors error lines in the log"

# The choices made in the match window are the stored ones afterwards.
prefs=$(tr -d ' \n' <"$work/data/prefs.json")
for kv in '"PVEDifficulty":{"int":0}' '"TableSize":{"int":0}'; do
    case "$prefs" in *"$kv"*) ;; *) fail "the stored settings lack $kv" ;; esac
done

for shot in lobby match-window match-window-chosen match exit-window lobby-again training; do
    png="$work/data/$shot.png"
    expect_log "Screenshot saved to $png"
    "$checker" "$png" --size 1280x720 --min-colours 64 --max-share 0.9 || fail "the $shot screenshot looks blank"
done
echo "PASS ($mode)"
