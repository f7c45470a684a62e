# Sourced by the end-to-end scripts, after they have made their $work folder.

# Every check says PASS or FAIL on a line of its own; the counts end the run.
failures=0
passes=0
pass() { echo "PASS: $*"; passes=$((passes + 1)); }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Stops the script at once when a tool it needs is missing.
require_tools() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "FAIL: $tool is not installed"
            exit 1
        fi
    done
}

# Starts Xvfb with one screen of the given WIDTHxHEIGHTxDEPTH on a free
# display number (sets $xvfb_pid) and points DISPLAY at it. False, with
# Xvfb's log printed, when it does not start.
start_xvfb() {
    : >"$work/displayfd"
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$work/displayfd" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        if [ -s "$work/displayfd" ]; then
            DISPLAY=":$(head -n1 "$work/displayfd")"
            export DISPLAY
            # The number comes before the server takes clients on a loaded
            # machine; a game started then finds no display.
            for _ in $(seq 50); do
                xwininfo -root >/dev/null 2>&1 && return 0
                sleep 0.1
            done
            cat "$work/xvfb.log"
            return 1
        fi
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    cat "$work/xvfb.log"
    return 1
}

# Waits up to $2 seconds for process $1 to end; its status is left in
# $exit_status (empty if it is still running).
wait_exit() {
    exit_status=
    local tenths=$(($2 * 10))
    for _ in $(seq "$tenths"); do
        if ! kill -0 "$1" 2>/dev/null; then
            wait "$1"
            exit_status=$?
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# $game at scale 1 with the arguments given, its output in $work/game.out
# and game.err: its pid in $game_pid, its window in $window; false when no
# window shows within 10 s.
window=
start_game_window() {
    "$game" --scale 1 "$@" >"$work/game.out" 2>"$work/game.err" &
    game_pid=$!
    window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Tavrona$' 2>/dev/null | head -n1)
    [ -n "$window" ]
}

# The usual frame of a script with one game at a time on its own Xvfb: the
# game and the server are stopped and $work removed at exit, whatever ends it.
# Stops the script when Xvfb does not start.
xvfb_pid=
game_pid=
one_game_on_xvfb() {
    trap stop_game_and_xvfb EXIT
    if ! start_xvfb "$1"; then
        echo "FAIL: Xvfb did not start"
        exit 1
    fi
}
stop_game_and_xvfb() {
    if [ -n "$game_pid" ]; then
        kill "$game_pid" 2>/dev/null
        wait "$game_pid" 2>/dev/null
    fi
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
