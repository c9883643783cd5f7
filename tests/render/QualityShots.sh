#!/usr/bin/env bash
# The graphics quality in the game: the training scene with the quality stored as low (0) and as
# high (2) starts, runs and exits cleanly at each; the log shows the 3D image at the level's size;
# both screenshots show the table, and the two differ, the low one softer (a reduced resolution
# stretched to the window).
#   QualityShots.sh GAME SHOT_CHECKER QUALITY_CHECKER WORK_DIR
set -u
game=$1 shot_checker=$2 quality_checker=$3 work=$4

rm -rf "$work"
mkdir -p "$work"
export SDL_AUDIODRIVER=dummy

fail() {
    echo "FAIL: $*" >&2
    for f in "$work/q$q.stdout" "$work/q$q.stderr" "$log"; do
        [ -f "$f" ] && { echo "--- $f" >&2; tail -n 40 "$f" >&2; }
    done
    exit 1
}

# shoot Q SIZE: the training scene at stored quality Q, its 3D pass expected at SIZE.
shoot() {
    q=$1
    local size=$2
    local data="$work/q$q-data"
    mkdir -p "$data"
    log="$data/korvu.log"
    printf '{"GraphicsQuality": {"int": %d}, "TopViewActive": {"int": 1}}\n' "$q" >"$data/prefs.json"
    xvfb-run -a -s "-screen 0 1920x1080x24" "$game" --scene TrainingGameScene --data-dir "$data" --seed 7 \
        --no-ads --window 1280x720 --screenshot 120:"$work/q$q.png" --frames 125 >"$work/q$q.stdout" 2>"$work/q$q.stderr"
    local rc=$?
    [ "$rc" -eq 0 ] || fail "quality $q: exit code $rc, expected 0"
    grep -qF "Scene TrainingGameScene loaded" "$log" || fail "quality $q: the scene was not loaded"
    if grep -q "\[error\]" "$log"; then fail "quality $q: the log has errors"; fi
    # The last size the 3D pass took is the level's.
    local last
    last=$(grep -o "3D pass at [0-9]*x[0-9]*" "$log" | tail -n 1)
    [ "$last" = "3D pass at $size" ] || fail "quality $q: '$last', expected '3D pass at $size'"
    [ -f "$work/q$q.png" ] || fail "quality $q: no screenshot written"
    # After the loading screen has faded. Not blank: the cloth over most of the table, the rack's balls on the right.
    "$shot_checker" "$work/q$q.png" --size 1280x720 --cloth 0.20,0.45,0.60,0.78:0.85 \
        --ivory 0.63,0.42,0.74,0.60:300 || fail "q$q.png does not show the table"
}

shoot 0 730x411
shoot 2 1280x720
q=2
# The rack's numbered balls hold the finest detail of the 3D image.
"$quality_checker" "$work/q0.png" "$work/q2.png" --differ 0.5 --detail 0.63,0.42,0.74,0.60:1.08 ||
    fail "low and high quality do not differ as they should"
echo "PASS"
