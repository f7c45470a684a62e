#!/usr/bin/env bash
# End-to-end check of the playback and practice keys in the SDL game on a
# private X server: slow motion at 12 % runs an eighth of the ticks; a tape
# shown with --play is seeked 15 seconds on, then taken over by a key, and
# the new tape keeps the old one's keys up to there, goes on with the
# player's and verifies from tick 0; --from shows a tape at that tick.
#
# Usage: sdl_playback.sh PATH/TO/tavrona PATH/TO/tavrona-replay TAPE
# Needs Xvfb, xdotool, xwininfo and ImageMagick.
set -u

game=${1:?usage: sdl_playback.sh PATH/TO/tavrona PATH/TO/tavrona-replay TAPE}
replay=${2:?usage: sdl_playback.sh PATH/TO/tavrona PATH/TO/tavrona-replay TAPE}
source_tape=${3:?usage: sdl_playback.sh PATH/TO/tavrona PATH/TO/tavrona-replay TAPE}

work=$(mktemp -d)
. "$(dirname "$0")/lib.sh"
require_tools Xvfb xdotool xwininfo import convert
one_game_on_xvfb 1024x768x24
export SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS=disabled: XDG_CONFIG_HOME="$work/config"
unset LANGUAGE LC_ALL LC_MESSAGES

# Escape twice: pause, then quit; the exit status in $exit_status.
quit_game() {
    xdotool key --window "$window" Escape
    sleep 0.3
    # The window may go before the key's release is sent.
    xdotool key --window "$window" Escape 2>/dev/null
    wait_exit "$game_pid" 10 || { kill "$game_pid"; wait "$game_pid"; exit_status=killed; }
    game_pid=
}
# The ticks of tape $1, as its end line counts them.
end_ticks() { sed -n 's/^#! end ticks=\([0-9]*\) .*/\1/p' "$1"; }
# The keys held through each tick of tape $1, a line a tick.
keys_by_tick() {
    awk '!/^#/ && NF == 2 { for (i = 0; i < $1; i++) print $2 }' "$1"
}

# --- slow motion: four presses of S go 50, 25, 12 % and back to full; three
# stop at 12 %. Four seconds at 12 % are some 10 ticks, at full speed 80.
if start_game_window --record "$work/slow.tape"; then
    xdotool key --window "$window" s s s
    sleep 4
    quit_game
    ticks=$(end_ticks "$work/slow.tape")
    if [ "$exit_status" = 0 ] && [ -n "$ticks" ] && [ "$ticks" -ge 4 ] && [ "$ticks" -le 40 ]; then
        pass "slow motion: 4 s at 12 % ran $ticks ticks"
    else
        fail "slow motion: exit $exit_status, $ticks ticks in 4 s at 12 %"
        cat "$work/game.err"
    fi
else
    fail "slow motion: no window"
fi

# --- seek on, then take over with a key of the game's.
taken="$work/taken.tape"
if start_game_window --play "$source_tape" --record "$taken"; then
    sleep 0.5
    xdotool key --window "$window" Next Next Next
    sleep 0.5
    [ -e "$taken.part" ] && fail "take over: a recording began before any key"
    xdotool keydown --window "$window" Left
    sleep 1
    xdotool keyup --window "$window" Left
    sleep 0.5
    quit_game
    keys_by_tick "$source_tape" >"$work/old.keys"
    keys_by_tick "$taken" >"$work/new.keys"
    # The first tick where the two differ: where the player took over.
    at=$(cmp "$work/old.keys" "$work/new.keys" 2>/dev/null | sed -n 's/.* line \([0-9]*\)$/\1/p')
    verified=$("$replay" --verify "$taken" 2>&1)
    verify_status=$?
    if [ "$exit_status" != 0 ] || [ -z "$at" ]; then
        fail "take over: exit $exit_status, no taken-over tape that differs from the shown one"
        cat "$work/game.err"
    elif [ "$at" -le 300 ]; then
        fail "take over: the new tape leaves the old one at tick $at, before the 15 s seeked"
    elif ! sed -n "${at}p" "$work/new.keys" | grep -q L; then
        fail "take over: tick $at is not the player's Left: $(sed -n "${at}p" "$work/new.keys")"
    elif [ "$verify_status" != 0 ] || [ "${verified#ok: }" = "$verified" ]; then
        fail "take over: --verify says (status $verify_status): $verified"
    else
        pass "take over: the old tape's keys through tick $((at - 1)), then Left; --verify: $verified"
    fi
else
    fail "take over: no window"
fi

# --- --from: the tape shown at that tick at once, not its help screen.
if start_game_window --play "$source_tape" --from 600; then
    sleep 0.3
    import -window "$window" "$work/from.png" 2>/dev/null
    colours=$(convert "$work/from.png" -format %k info: 2>/dev/null)
    quit_game
    # The help screen has two colours; a level has many.
    if [ "$exit_status" = 0 ] && [ -n "$colours" ] && [ "$colours" -gt 4 ]; then
        pass "--from 600: a level in view at once ($colours colours)"
    else
        fail "--from 600: exit $exit_status, $colours colours"
        cat "$work/game.err"
    fi
else
    fail "--from: no window"
fi

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
