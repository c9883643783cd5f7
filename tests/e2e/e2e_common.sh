# Shared by the end-to-end scripts: sourced after setting mode, game, checker, here, work.
#   scenario_NAME.sh GAME PNG_CHECK SOURCE_DIR WORK_DIR
rm -rf "$work"
mkdir -p "$work/data"
log="$work/data/korvu.log"
export SDL_AUDIODRIVER=dummy

fail() {
    echo "FAIL ($mode): $*" >&2
    for f in "$work/stdout.txt" "$work/stderr.txt" "$log"; do
        [ -f "$f" ] && { echo "--- $f" >&2; tail -n 60 "$f" >&2; }
    done
    exit 1
}

# Runs the game in its own virtual X server; stdout and stderr go to files.
play() {
    xvfb-run -a -s "-screen 0 1920x1080x24" "$game" "$@" >"$work/stdout.txt" 2>"$work/stderr.txt"
}

expect_log() {
    grep -qF -- "$1" "$log" || fail "the log has no line with '$1'"
}

# The number of log lines containing the text.
count_log() {
    grep -cF -- "$1" "$log"
}
