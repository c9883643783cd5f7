#!/usr/bin/env bash
# Installs the build into a prefix, moves the prefix (a relocated package) and runs the installed
# programs from an unrelated folder. They must find the assets they installed, and nothing else:
# with those hidden they fail naming every place they looked, although the source tree is there.
#   installed_game.sh BUILD_DIR PNG_CHECK PYTHON WORK_DIR
set -u
build=$1 checker=$2 python=$3 work=$4
rm -rf "$work"
mkdir -p "$work/elsewhere" "$work/data"
unset KORVU_ASSETS_DIR
export SDL_AUDIODRIVER=dummy

fail() {
    echo "FAIL: $*" >&2
    for f in "$work"/*.txt "$work/data/korvu.log"; do
        [ -f "$f" ] && { echo "--- $f" >&2; tail -n 40 "$f" >&2; }
    done
    exit 1
}

cmake --install "$build" --prefix "$work/staged" >"$work/install.txt" 2>&1 || fail "cmake --install failed"
mv "$work/staged" "$work/prefix"
p=$work/prefix
assets=$p/share/korvu-pyramid
entry=$p/share/applications/korvu-pyramid.desktop

for f in bin/korvu-pyramid bin/korvu-sim share/korvu-pyramid/Audio/clips.json \
         share/korvu-pyramid/XML/Desc/Table/Pyramid_12.xml share/applications/korvu-pyramid.desktop; do
    [ -e "$p/$f" ] || fail "$f is not installed"
done
# The menu entry starts an installed program and names an installed icon.
program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -x "$p/bin/$program" ] || fail "the menu entry starts '$program', which is not in bin/"
[ -f "$p/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon '$icon'"
for s in 16 22 24 32 48 64 128 256 512; do
    "$checker" "$p/share/icons/hicolor/${s}x${s}/apps/$icon.png" --size "${s}x${s}" --min-colours 8 ||
        fail "the ${s}x${s} icon is missing or blank"
done

cd "$work/elsewhere" || fail "no working folder"

# The game from the start, through the start-up sequence, which reads the sound clips.
xvfb-run -a -s "-screen 0 1280x720x24" "$p/bin/korvu-pyramid" --data-dir "$work/data" --window 1280x720 \
    --frames 30 --screenshot 30:"$work/shot.png" >"$work/game-stdout.txt" 2>"$work/game-stderr.txt"
rc=$?
[ "$rc" -eq 0 ] || fail "the installed game exited with $rc"
grep -qF "assets folder $assets" "$work/data/korvu.log" || fail "the game did not read the installed assets"
"$checker" "$work/shot.png" --size 1280x720 --min-colours 64 --max-share 0.9 || fail "the screenshot looks blank"

# A break on the installed tables: sixteen balls, the rack spread.
sim_break() {
    "$@" physics --rack --strike 0,8000 --json >"$work/sim-stdout.txt" 2>"$work/sim-stderr.txt"
}
check_break() {
    "$python" - "$work/sim-stdout.txt" <<'PY' || fail "$1"
import json, sys
result = json.load(open(sys.argv[1]))
balls = result["balls"]
assert len(balls) == 16, len(balls)
assert sum(b["pathLength"] > 0 for b in balls) > 1, "nothing but the cue ball moved"
PY
}
sim_break "$p/bin/korvu-sim" || fail "the installed korvu-sim exited with $?"
check_break "the installed korvu-sim gave no break"

# Hidden assets: one error line naming both places beside the program, exit code 1.
mv "$assets" "$p/share/elsewhere"
expect_not_found() {
    local name=$1 rc=$2 err=$3
    [ "$rc" -eq 1 ] || fail "$name without assets: exit code $rc, expected 1"
    [ "$(wc -l <"$err")" -eq 1 ] || fail "$name without assets: expected one error line"
    grep -qF "$assets (" "$err" || fail "$name does not name $assets"
    grep -qF "$p/bin/assets (" "$err" || fail "$name does not name $p/bin/assets"
}
sim_break "$p/bin/korvu-sim"
expect_not_found korvu-sim $? "$work/sim-stderr.txt"
"$p/bin/korvu-pyramid" --data-dir "$work/data" --frames 1 >"$work/game-stdout.txt" 2>"$work/game-stderr.txt"
expect_not_found korvu-pyramid $? "$work/game-stderr.txt"

# Named folders win: the environment variable, and --assets.
KORVU_ASSETS_DIR=$p/share/elsewhere sim_break "$p/bin/korvu-sim" || fail "korvu-sim ignored KORVU_ASSETS_DIR"
check_break "korvu-sim with KORVU_ASSETS_DIR gave no break"
: >"$work/data/korvu.log"
xvfb-run -a -s "-screen 0 1280x720x24" "$p/bin/korvu-pyramid" --assets "$p/share/elsewhere" \
    --data-dir "$work/data" --frames 5 >"$work/game-stdout.txt" 2>"$work/game-stderr.txt"
rc=$?
[ "$rc" -eq 0 ] || fail "the installed game with --assets exited with $rc"
grep -qF "assets folder $p/share/elsewhere" "$work/data/korvu.log" || fail "the game ignored --assets"
echo "PASS"
