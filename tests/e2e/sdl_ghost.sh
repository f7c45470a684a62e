#!/usr/bin/env bash
# End-to-end check of racing a ghost in the SDL game on a private X server.
# A tape shown to its end keeps its last frame, so the check is exact: that
# frame with a ghost differs from tavrona-replay's own frame of the tape
# only inside the ghost's box (its hero and rim, where the ghost tape's hero
# stands at the tick it has reached), and without a ghost not at all. A game
# recorded with a ghost verifies; a bad ghost file stops the game with status
# 2 before any window opens.
#
# Usage: sdl_ghost.sh PATH/TO/tavrona PATH/TO/tavrona-replay TAPES_FOLDER
# Needs Xvfb, xdotool, xwininfo and ImageMagick.
set -u

game=${1:?usage: sdl_ghost.sh PATH/TO/tavrona PATH/TO/tavrona-replay TAPES_FOLDER}
replay=${2:?usage: sdl_ghost.sh PATH/TO/tavrona PATH/TO/tavrona-replay TAPES_FOLDER}
tapes=${3:?usage: sdl_ghost.sh PATH/TO/tavrona PATH/TO/tavrona-replay TAPES_FOLDER}

work=$(mktemp -d)
. "$(dirname "$0")/lib.sh"
require_tools Xvfb xdotool xwininfo import convert compare
one_game_on_xvfb 1024x768x24
export SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS=disabled: XDG_CONFIG_HOME="$work/config"

stop_game() {
    kill "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
    game_pid=
}
# The first tick of tape $1's trace with a hero: its first game's first tick.
first_game_tick() { "$replay" --trace "$1" | grep -v 'hero=none' | head -n1 | sed 's/^tick=\([0-9]*\) .*/\1/'; }

# The live tape, and as its ghost the same run with 30 ticks more of waiting
# after its first Enter: at the live tape's end it is some way behind.
live="$tapes/world_basics.tape"
ghost="$work/ghost.tape"
grep -v -e '^#! at ' -e '^#! end ' "$live" | sed '0,/^22 -$/s//52 -/' >"$ghost"
end=$(sed -n 's/^#! end ticks=\([0-9]*\) .*/\1/p' "$live")
mkdir "$work/frames"
"$replay" --png "$work/frames" "$live" >/dev/null
reference=$(printf '%s/frames/frame_%06d.png' "$work" "$end")

# Where the ghost stands in the view at the live tape's last tick.
live_scroll=$("$replay" --trace "$live" | sed -n "${end}s/.* scroll=\([-0-9]*\) .*/\1/p")
ghost_tick=$((end - $(first_game_tick "$live") + $(first_game_tick "$ghost")))
read -r gx gy gform gscroll < <("$replay" --trace "$ghost" |
    sed -n "${ghost_tick}s/.* scroll=\([-0-9]*\) hero=\([-0-9]*\),\([-0-9]*\),[-0-9]*,[-0-9]*,\([0-9]*\),.*/\2 \3 \4 \1/p")
height=$([ "$gform" = 1 ] && echo 16 || echo 32)
x0=$((gx + gscroll - live_scroll - 1)) y0=$((gy - 1))
x1=$((x0 + 18)) y1=$((y0 + height + 2))

# The last frame of the shown tape, which stays; --from brings it near.
# $1: where the screenshot goes; the rest: more options.
last_frame() {
    local shot=$1
    shift
    if start_game_window --play "$live" --from $((end - 20)) "$@"; then
        sleep 3
        import -window "$window" "$shot.png" 2>/dev/null
        stop_game
    fi
}
last_frame "$work/plain"
last_frame "$work/raced" --ghost "$ghost"
plain_diff=$(compare -metric AE "$work/plain.png" "$reference" null: 2>&1)
if [ "$plain_diff" = 0 ]; then
    pass "without a ghost the last frame is the replay's"
else
    fail "without a ghost the last frame differs from the replay's in $plain_diff pixels"
fi
raced_diff=$(compare -metric AE "$work/raced.png" "$reference" null: 2>&1)
box=$(convert "$work/raced.png" "$reference" -compose difference -composite -threshold 0 \
    -format '%@' info: 2>/dev/null)
read -r bw bh bx by < <(echo "$box" | sed 's/^\([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\1 \2 \3 \4/')
if [ -n "${bx:-}" ] && [ "$raced_diff" -ge 100 ] && [ "$bx" -ge "$x0" ] && [ "$by" -ge "$y0" ] &&
    [ $((bx + bw)) -le "$x1" ] && [ $((by + bh)) -le "$y1" ] && [ "$x0" -ge 0 ] && [ "$x1" -le 288 ]; then
    pass "the ghost: $raced_diff pixels within $box, its box being ${x0},${y0} to ${x1},${y1}"
else
    fail "the ghost: $raced_diff pixels within '$box', its box ${x0},${y0} to ${x1},${y1}"
    cat "$work/game.err"
fi

# A game recorded while racing verifies: the ghost changed nothing in it.
if start_game_window --record "$work/raced.tape" --ghost "$ghost"; then
    xdotool key --window "$window" Return
    sleep 1
    xdotool keydown --window "$window" Right
    sleep 5
    xdotool keyup --window "$window" Right
    sleep 1
    xdotool key --window "$window" Escape
    sleep 0.3
    xdotool key --window "$window" Escape 2>/dev/null
    wait_exit "$game_pid" 10 || { kill "$game_pid"; wait "$game_pid"; exit_status=killed; }
    game_pid=
    ticks=$(sed -n 's/^#! end ticks=\([0-9]*\) .*/\1/p' "$work/raced.tape")
    if [ "$exit_status" = 0 ] && [ "${ticks:-0}" -ge 100 ] &&
        "$replay" --verify "$work/raced.tape" >"$work/verify.out" 2>&1; then
        pass "a game recorded with a ghost verifies ($ticks ticks)"
    else
        fail "recorded with a ghost: exit $exit_status, ${ticks:-no} ticks, $(cat "$work/verify.out")"
        cat "$work/game.err"
    fi
else
    fail "recording with a ghost: no window"
fi

# A bad ghost: status 2 and one line, before any window.
printf 'not a tape\n' >"$work/notes.txt"
while IFS='|' read -r what file said; do
    "$game" --scale 1 --ghost "$file" >"$work/bad.out" 2>"$work/bad.err" &
    game_pid=$!
    wait_exit "$game_pid" 10 || { stop_game; exit_status=killed; }
    game_pid=
    if [ "$exit_status" = 2 ] && grep -q -- "$said" "$work/bad.err" &&
        [ "$(wc -l <"$work/bad.err")" = 1 ] &&
        ! xdotool search --onlyvisible --name '^Tavrona$' >/dev/null 2>&1; then
        pass "a ghost that is $what: status 2, '$(cat "$work/bad.err")'"
    else
        fail "a ghost that is $what: status $exit_status, '$(cat "$work/bad.err")'"
    fi
done <<LIST
missing|$work/none.tape|^tavrona: --ghost: cannot read tape $work/none.tape
no tape|$work/notes.txt|^tavrona: --ghost: $work/notes.txt:1:
of another pack|$tapes/lanterns/playthrough_lanterns.tape|played on level pack lanterns (sha256=[0-9a-f]*), not on the built-in levels$
LIST

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
