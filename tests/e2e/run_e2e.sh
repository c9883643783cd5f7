#!/usr/bin/env bash
# End-to-end checks of korvu-pyramid under a virtual X server.
#   run_e2e.sh MODE GAME PNG_CHECK SOURCE_DIR WORK_DIR
set -u
mode=$1 game=$2 checker=$3 here=$4 work=$5

. "$here/e2e_common.sh"

case "$mode" in
screenshot)
    play --scene EngineCheckScene --data-dir "$work/data" --window 1280x720 \
         --screenshot 30:"$work/shot.png" --frames 60
    rc=$?
    [ "$rc" -eq 0 ] || fail "exit code $rc, expected 0"
    expect_log "Scene EngineCheckScene loaded"
    expect_log "Screenshot saved to $work/shot.png"
    [ -f "$work/shot.png" ] || fail "no screenshot written"
    "$checker" "$work/shot.png" --size 1280x720 --min-colours 64 --max-share 0.9 || fail "the screenshot looks blank"
    # A screenshot that cannot be written is an error, never reported as saved.
    for target in /dev/full "$work/shot.png/inside-a-file.png"; do
        : >"$log"
        play --scene EngineCheckScene --data-dir "$work/data" --window 640x360 --screenshot 5:"$target" --frames 10
        rc=$?
        [ "$rc" -eq 1 ] || fail "$target: exit code $rc, expected 1"
        expect_log "Screenshot $target cannot be"
        ! grep -qF "Screenshot saved to $target" "$log" || fail "$target reported as saved"
    done
    ;;
click)
    # A scripted mouse click on the check scene's button, then a screenshot by the script.
    play --scene EngineCheckScene --data-dir "$work/data" --window 1280x720 \
         --script "$here/click_check_button.json" --frames 90
    rc=$?
    [ "$rc" -eq 0 ] || fail "exit code $rc, expected 0"
    expect_log "Check button clicked"
    [ "$(grep -cF "Check button clicked" "$log")" -eq 1 ] || fail "one click logged more than once"
    expect_log "Check toggle: off"
    expect_log "Screenshot saved to $work/data/after-click.png"
    "$checker" "$work/data/after-click.png" --size 1280x720 || fail "the scripted screenshot looks blank"
    ;;
touch)
    # Touch mode: a tap on the button and a drag along the slider.
    play --touch --scene EngineCheckScene --data-dir "$work/data" --window 1280x720 \
         --script "$here/touch_check_widgets.json" --frames 90
    rc=$?
    [ "$rc" -eq 0 ] || fail "exit code $rc, expected 0"
    expect_log "Check button clicked"
    expect_log "Check volume: 25%"
    expect_log "Check volume: 100%"
    ;;
arguments)
    # Bad arguments: one error line on stderr and exit code 2, without opening a window.
    for args in "--window big" "--frames 0" "--screenshot soon:x.png" "--no-such-option"; do
        # shellcheck disable=SC2086
        "$game" $args --data-dir "$work/data" >"$work/stdout.txt" 2>"$work/stderr.txt"
        rc=$?
        [ "$rc" -eq 2 ] || fail "'$args': exit code $rc, expected 2"
        [ "$(wc -l <"$work/stderr.txt")" -eq 1 ] || fail "'$args': expected one error line"
    done
    "$game" --script "$here/broken_script.json" --data-dir "$work/data" >"$work/stdout.txt" 2>"$work/stderr.txt"
    rc=$?
    [ "$rc" -eq 2 ] || fail "broken script: exit code $rc, expected 2"
    grep -q "broken_script.json" "$work/stderr.txt" || fail "the script error does not name the file"
    "$game" --version >"$work/stdout.txt" 2>"$work/stderr.txt" || fail "--version failed"
    grep -q "korvu-pyramid" "$work/stdout.txt" || fail "--version prints no name"
    "$game" --help >"$work/stdout.txt" 2>"$work/stderr.txt" || fail "--help failed"
    grep -q -- "--screenshot" "$work/stdout.txt" || fail "--help lists no --screenshot"
    grep -q "Scenes for --scene: .*PVEGameScene" "$work/stdout.txt" || fail "--help lists no scenes"
    ;;
no-display)
    # No X server and no Wayland: the game says so in one line and still draws its screenshot.
    env -u DISPLAY -u WAYLAND_DISPLAY "$game" --scene EngineCheckScene --data-dir "$work/data" --window 640x360 \
        --screenshot 10:"$work/shot.png" --frames 20 >"$work/stdout.txt" 2>"$work/stderr.txt"
    rc=$?
    [ "$rc" -eq 0 ] || fail "exit code $rc, expected 0"
    [ "$(grep -c "^korvu-pyramid: no display found" "$work/stderr.txt")" -eq 1 ] || fail "no one-line notice on stderr"
    grep -q "^korvu-pyramid: .*invisible window" "$work/stderr.txt" || fail "the notice does not say what happens"
    "$checker" "$work/shot.png" --size 640x360 || fail "no screenshot without a display"
    ;;
unknown-scene)
    "$game" --scene NoSuchScene --data-dir "$work/data" >"$work/stdout.txt" 2>"$work/stderr.txt"
    rc=$?
    [ "$rc" -eq 2 ] || fail "exit code $rc, expected 2"
    grep -q "NoSuchScene" "$work/stderr.txt" || fail "the error does not name the scene"
    ;;
*)
    echo "run_e2e.sh: unknown mode $mode" >&2
    exit 2
    ;;
esac
echo "PASS ($mode)"
