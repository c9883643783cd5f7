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

# The line number of the N-th log line containing the text (empty when there are fewer).
nth_line() {
    grep -nF -- "$1" "$log" | sed -n "${2}p" | cut -d: -f1
}

# Fails with the message unless both line numbers exist and the first comes before the second.
before() {
    [ -n "$2" ] && [ -n "$3" ] && [ "$2" -lt "$3" ] || fail "$1 (lines '$2' and '$3')"
}

# Fails unless the game's exit code (the argument) is 0 and every step of its script ran.
expect_script_ran() {
    [ "$1" -eq 0 ] || fail "exit code $1, expected 0"
    if grep -q "input script .*: step [0-9]" "$log"; then
        fail "a script step failed: $(grep "input script .*: step [0-9]" "$log" | head -n 1)"
    fi
}
