#!/usr/bin/env bash
# The pictures a player judges the look by, at each graphics quality, at 1280x720: the aim view
# and the top view of the aim check scene, training while aiming and while the balls roll, the
# match while aiming and while the balls roll, and the lobby. Writes VIEW-qQ.png into OUT_DIR.
#   screenshots.sh GAME OUT_DIR [QUALITIES...]   (default qualities: 0 2)
# Under a virtual X server: xvfb-run -a -s "-screen 0 1920x1080x24" screenshots.sh ...
set -u
game=$1 out=$2
shift 2
qualities=${*:-0 2}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy

# As the frame-cost benchmark plays it: the cue ball placed, aimed, then a firm break.
cat >"$work/shot.json" <<JSON
{"steps": [
  {"frame": 240, "action": "pressButton", "path": "GameUI/DragStatePanel/CueballDragDoneButton"},
  {"frame": 470, "action": "screenshot", "file": "MODE-aim.png"},
  {"frame": 490, "action": "mouseMove", "norm": [0.9427, 0.70]},
  {"after": 2, "action": "mouseDown"},
  {"after": 2, "action": "mouseMove", "norm": [0.9427, 0.60]},
  {"after": 2, "action": "mouseMove", "norm": [0.9427, 0.52]},
  {"after": 4, "action": "mouseUp"},
  {"frame": 545, "action": "screenshot", "file": "MODE-run.png"},
  {"frame": 550, "action": "quit"}
]}
JSON

# run Q NAME SCENE ARGS...: the scene at stored quality Q in a fresh data folder.
run() {
    local q=$1 name=$2 scene=$3
    shift 3
    local data="$work/$name-q$q"
    mkdir -p "$data"
    printf '{"GraphicsQuality": {"int": %d}, "TopViewActive": {"int": 0}}\n' "$q" >"$data/prefs.json"
    "$game" --scene "$scene" --data-dir "$data" --seed 7 --no-ads --window 1280x720 "$@" \
        >"$data/stdout" 2>&1 || echo "$name q$q: exit $?" >&2
    echo "$data"
}

for q in $qualities; do
    run "$q" aim AimCheckScene --screenshot 20:"$out/aimview-q$q.png" --frames 22 >/dev/null
    run "$q" top AimCheckSceneTop --screenshot 20:"$out/topview-q$q.png" --frames 22 >/dev/null
    run "$q" lobby LobbyScene --screenshot 200:"$out/lobby-q$q.png" --frames 202 >/dev/null
    for mode in training match; do
        scene=TrainingGameScene
        [ "$mode" = match ] && scene=PVEGameScene
        sed "s/MODE/$mode/" "$work/shot.json" >"$work/$mode.json"
        data=$(run "$q" "$mode" "$scene" --script "$work/$mode.json")
        for moment in aim run; do
            [ -f "$data/$mode-$moment.png" ] && mv "$data/$mode-$moment.png" "$out/$mode-$moment-q$q.png"
        done
    done
done
ls "$out"
