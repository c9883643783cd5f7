#!/usr/bin/env bash
# The table in play in a virtual X server: both views of the aim check scene start, run and exit
# cleanly, and their screenshots (aim.png behind the cue ball, top.png from the top camera) show
# the cloth, the balls and the aim line where the scene puts them.
#   AimShots.sh GAME CHECKER WORK_DIR
set -u
game=$1 checker=$2 work=$3

rm -rf "$work"
mkdir -p "$work"
export SDL_AUDIODRIVER=dummy

fail() {
    echo "FAIL: $*" >&2
    for f in "$work/$view.stdout" "$work/$view.stderr" "$log"; do
        [ -f "$f" ] && { echo "--- $f" >&2; tail -n 40 "$f" >&2; }
    done
    exit 1
}

# shoot VIEW SCENE: runs the scene and leaves VIEW.png in the work folder.
shoot() {
    view=$1
    local scene=$2
    mkdir -p "$work/$view-data"
    log="$work/$view-data/korvu.log"
    xvfb-run -a -s "-screen 0 1920x1080x24" "$game" --scene "$scene" --data-dir "$work/$view-data" --seed 7 \
        --window 1280x720 --screenshot 20:"$work/$view.png" --frames 30 >"$work/$view.stdout" 2>"$work/$view.stderr"
    local rc=$?
    [ "$rc" -eq 0 ] || fail "$scene: exit code $rc, expected 0"
    grep -qF "Scene $scene loaded" "$log" || fail "$scene: the scene was not loaded"
    grep -qE "AimCheckScene: cue ball 0 aimed at ball [0-9]+, 16 balls on the table" "$log" ||
        fail "$scene: the core did not rack the balls and aim the cue"
    if grep -q "\[error\]" "$log"; then fail "$scene: the log has errors"; fi
    [ -f "$work/$view.png" ] || fail "$scene: no screenshot written"
}

# Behind the cue ball the aim runs straight up the middle of the picture: the cue ball and the
# aim line on the centre column, the rack at its end, the cloth around them.
shoot aim AimCheckScene
"$checker" "$work/aim.png" --size 1280x720 \
    --cloth 0.10,0.60,0.90,1.00:0.85 --cloth 0.00,0.60,0.45,1.00:0.9 \
    --ivory 0.42,0.48,0.58,0.58:400 \
    --white 0.49,0.58,0.51,0.66:40 --white 0.46,0.66,0.54,0.76:300 || fail "aim.png does not show the aim"

# From above, the table's length across the picture: the cue ball on the left, the rack on the
# right and the aim line between them, on the cloth that fills the table; each of the six
# pockets a dark hole (the four corners and the two middles).
shoot top AimCheckSceneTop
"$checker" "$work/top.png" --size 1280x720 \
    --cloth 0.07,0.10,0.93,0.90:0.85 \
    --ivory 0.70,0.40,0.80,0.60:1500 \
    --white 0.35,0.48,0.65,0.52:300 --white 0.26,0.47,0.30,0.53:150 \
    --hole 0.02,0.04,0.08,0.14:600 --hole 0.92,0.04,0.98,0.14:600 --hole 0.47,0.02,0.53,0.12:600 \
    --hole 0.02,0.86,0.08,0.96:600 --hole 0.92,0.86,0.98,0.96:600 --hole 0.47,0.88,0.53,0.98:600 \
    || fail "top.png does not show the table from above"
echo "PASS"
