#!/usr/bin/env bash
# A match against the computer, which breaks: its break with the cue over the cue ball, the
# human's tap on a ball and pull on the power bar, then the computer's next shot with its arrows
# over the declared ball and pocket, in the 3D view and in the top view.
#   scenario_match.sh GAME PNG_CHECK SOURCE_DIR WORK_DIR
set -u
mode=match game=$1 checker=$2 here=$3 work=$4
. "$here/e2e_common.sh"

# The stored breaker is the computer; the hardest computer always plays to pot once the table is
# open; the 3D view to start with.
cat >"$work/data/prefs.json" <<'EOF'
{"PVEBreaker": {"int": 1}, "PVEDifficulty": {"int": 3}, "TopViewActive": {"int": 0}}
EOF

# The script counts frames: each step leaves room for the camera and cue moves, which take a few
# more frames at a higher frame rate; the log checks below make sure each picture caught its moment.
play --scene PVEGameScene --script "$here/match_computer_breaks.json" --data-dir "$work/data" \
     --window 1280x720 --seed 7
rc=$?
[ "$rc" -eq 0 ] || fail "exit code $rc, expected 0"
expect_log "Scene PVEGameScene loaded"
# Every scripted tap, press and drag found its target.
if grep -q "input script .*: step [0-9]" "$log"; then
    fail "a script step failed: $(grep "input script .*: step [0-9]" "$log" | head -n 1)"
fi

# The line number of the N-th line containing the text (empty when there are fewer).
nth_line() {
    grep -nF -- "$1" "$log" | sed -n "${2}p" | cut -d: -f1
}
shot_line() {
    nth_line "Screenshot saved to $work/data/$1" 1
}
# Fails unless line $2 comes before line $3; $1 says what that order means.
before() {
    [ -n "$2" ] && [ -n "$3" ] && [ "$2" -lt "$3" ] || fail "$1 (lines '$2' and '$3')"
}

# The computer's break: it decides and draws the cue back; the stroke strikes the cue ball.
wait1=$(nth_line "WAITING FOR DECISION" 1)
drag1=$(nth_line "START DRAG. TILT=" 1)
strike1=$(nth_line ", DIR, " 1)
before "the computer decides before it draws the cue back" "$wait1" "$drag1"
before "the computer draws the cue back before its break stroke" "$drag1" "$strike1"
before "the first screenshot shows the computer before its break stroke" "$wait1" "$(shot_line break-spectate.png)"
before "the first screenshot shows the computer before its break stroke" "$(shot_line break-spectate.png)" "$strike1"
before "the second screenshot follows the break" "$strike1" "$(shot_line break-after.png)"

# The human's shot: the pull on the power bar is released and the cue strikes.
pull=$(nth_line ", DIST, " 1)
strike2=$(nth_line ", DIR, " 2)
before "the break is judged before the human pulls the cue" "$(nth_line "Core onPhysicsStopped" 1)" "$pull"
before "the human's release strikes" "$pull" "$strike2"
before "the human's shot runs in its screenshot" "$strike2" "$(shot_line human-shot.png)"
before "the human's shot runs in its screenshot" "$(shot_line human-shot.png)" "$(nth_line "Core onPhysicsStopped" 2)"

# The computer's next shot: a pot, so the arrows show, caught before its stroke in both views.
wait2=$(nth_line "WAITING FOR DECISION" 2)
strike3=$(nth_line ", DIR, " 3)
[ -n "$strike3" ] || fail "the computer's second stroke never came"
before "the computer's second decision is made after the human's shot" "$strike2" "$wait2"
before "the arrows screenshot follows the computer's decision" "$wait2" "$(shot_line arrows.png)"
before "the arrows screenshot comes before the computer's stroke" "$(shot_line arrows.png)" "$strike3"
before "the top-view arrows screenshot comes before the computer's stroke" "$(shot_line arrows-top.png)" "$strike3"
before "the last screenshot follows the computer's stroke" "$strike3" "$(shot_line after.png)"
sed -n "${wait2},${strike3}p" "$log" | grep -qF "Отыгрыш!" && fail "the computer played safe: no arrows to see"
expect_log "2D MODE"

for shot in break-spectate break-after human-shot arrows arrows-top after; do
    "$checker" "$work/data/$shot.png" --size 1280x720 --min-colours 64 --max-share 0.9 ||
        fail "the screenshot $shot.png looks blank"
done
exit 0
