#!/usr/bin/env bash
# The frame's cost on this machine's renderer at 1280x720: training and the match in the
# player's view, idle and while the balls of a shot roll, at each graphics quality. Reads the
# game's own "Frames A-B: CPU ..." lines (--frame-report) and prints one row per moment.
#   frame_cost.sh GAME WORK_DIR [QUALITIES...]   (default qualities: 0 1 2)
# Under a virtual X server: xvfb-run -a -s "-screen 0 1920x1080x24" frame_cost.sh ...
set -u
game=$1 work=$2
shift 2
qualities=${*:-0 1 2}
mkdir -p "$work"
export SDL_AUDIODRIVER=dummy

# Both modes: place the cue ball, aim, then a firm break; the balls roll from about frame 500 on.
cat >"$work/shot.json" <<'JSON'
{"steps": [
  {"frame": 240, "action": "pressButton", "path": "GameUI/DragStatePanel/CueballDragDoneButton"},
  {"frame": 490, "action": "mouseMove", "norm": [0.9427, 0.70]},
  {"after": 2, "action": "mouseDown"},
  {"after": 2, "action": "mouseMove", "norm": [0.9427, 0.60]},
  {"after": 2, "action": "mouseMove", "norm": [0.9427, 0.52]},
  {"after": 4, "action": "mouseUp"},
  {"frame": 700, "action": "quit"}
]}
JSON

# window FROM TO LOG: the mean CPU and real ms per frame of the report lines inside FROM..TO.
window() {
    grep -o "Frames [0-9]*-[0-9]*: CPU [0-9.]* ms per frame, [0-9.]* ms real" "$3" | tr -- '-:' '  ' |
        awk -v from="$1" -v to="$2" '
            $2 >= from && $3 <= to { cpu += $5; real += $9; n++ }
            END { if (n) printf "%7.2f %7.2f", cpu / n, real / n; else printf "%7s %7s", "-", "-" }'
}

printf '%-8s %-7s %-6s %7s %7s\n' mode quality moment cpu_ms real_ms
for q in $qualities; do
    for mode in ${MODES:-training match}; do
        data="$work/$mode-q$q"
        rm -rf "$data"
        mkdir -p "$data"
        printf '{"GraphicsQuality": {"int": %d}, "TopViewActive": {"int": 0}}\n' "$q" \
            >"$data/prefs.json"
        scene=TrainingGameScene
        [ "$mode" = match ] && scene=PVEGameScene
        "$game" --scene "$scene" --script "$work/shot.json" --data-dir "$data" --seed 7 --no-ads \
            --window 1280x720 --fps 0 --frame-report 30 >"$data/stdout" 2>&1 || echo "$mode q$q: exit $?" >&2
        log="$data/korvu.log"
        printf '%-8s %-7s %-6s %s\n' "$mode" "$q" idle "$(window 401 480 "$log")"
        printf '%-8s %-7s %-6s %s\n' "$mode" "$q" shot "$(window 511 630 "$log")"
    done
done
