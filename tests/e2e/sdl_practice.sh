#!/usr/bin/env bash
# End-to-end check of practice in the SDL game on a private X server: a
# recording with a quick save, the hero walked into the first enemy until he
# dies, a quick load back to before, a rewind held, and the recording ended
# with Escape twice. The tape verifies from tick 0, --info names it assisted
# with its rerecords, and the run it keeps has no death in it.
#
# Usage: sdl_practice.sh PATH/TO/tavrona PATH/TO/tavrona-replay
# Needs Xvfb, xdotool, xwininfo and ImageMagick.
set -u

game=${1:?usage: sdl_practice.sh PATH/TO/tavrona PATH/TO/tavrona-replay}
replay=${2:?usage: sdl_practice.sh PATH/TO/tavrona PATH/TO/tavrona-replay}

work=$(mktemp -d)
. "$(dirname "$0")/lib.sh"
require_tools Xvfb xdotool xwininfo import convert
one_game_on_xvfb 1024x768x24
export SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS=disabled: XDG_CONFIG_HOME="$work/config"
states="$work/config/tavrona/states"

# The share of the picture's top band that is the notice's dark grey, in %.
band() {
    import -window "$1" "$work/shot.png" 2>/dev/null
    convert "$work/shot.png" -crop 288x20+0+0 +repage -format '%[fx:int(100*mean+0.5)]' info:
}

if ! start_game_window --record "$work/run.tape"; then
    fail "no window"
    cat "$work/game.err"
else
    sleep 1
    xdotool key --window "$window" Return
    sleep 1.5
    xdotool key --window "$window" F5
    sleep 0.5
    saved=$(band "$window")
    if [ -f "$states/slot1.state" ]; then
        pass "F5: slot 1 saved as $states/slot1.state, the top band ${saved}% bright"
    else
        fail "F5: no slot 1: $(ls "$states" 2>&1) $(cat "$work/game.err")"
    fi
    # Walking right from the start meets the first enemy within six seconds.
    xdotool keydown --window "$window" Right
    sleep 7
    xdotool keyup --window "$window" Right
    sleep 0.5
    xdotool key --window "$window" F8
    sleep 0.3
    loaded=$(band "$window")
    sleep 2.5
    # Back again, held for half a second.
    xdotool keydown --window "$window" BackSpace
    sleep 0.5
    xdotool keyup --window "$window" BackSpace
    sleep 0.5
    xdotool key --window "$window" Escape
    sleep 0.3
    xdotool key --window "$window" Escape
    if wait_exit "$game_pid" 10; then
        game_pid=
        if [ "$exit_status" -eq 0 ]; then
            pass "Escape twice ends the recording, status 0"
        else
            fail "exit status $exit_status: $(cat "$work/game.err")"
        fi
    else
        fail "still running after Escape twice"
    fi
    # Said on the standard output, which the game hands over as it ends.
    if grep -q "Slot 1 saved at tick" "$work/game.out" && grep -q "Slot 1 loaded" "$work/game.out"; then
        pass "F5, F8: $(grep "Slot 1" "$work/game.out" | tr '\n' ' ')(top band ${loaded}% bright)"
    else
        fail "F5, F8: $(cat "$work/game.out" "$work/game.err")"
    fi
    if verified=$("$replay" --verify "$work/run.tape" 2>&1) &&
        grep -Eq "^assisted: [0-9]+ rerecords$" <<<"$verified"; then
        pass "--verify: $(tr '\n' ' ' <<<"$verified")"
    else
        fail "--verify: $verified"
    fi
    info=$("$replay" --info "$work/run.tape" 2>&1)
    rerecords=$(sed -n 's/^rerecords: //p' <<<"$info")
    if grep -q "^assisted: yes$" <<<"$info" && [ "${rerecords:-0}" -ge 2 ] &&
        grep -q "deaths 0" <<<"$info"; then
        pass "--info: assisted, $rerecords rerecords, no death kept"
    else
        fail "--info: $info"
    fi
    if head -n 3 "$work/run.tape" | grep -q "^#! assisted rerecords=$rerecords$"; then
        pass "the header: $(head -n 3 "$work/run.tape" | tr '\n' ' ')"
    else
        fail "the header: $(head -n 3 "$work/run.tape")"
    fi
fi

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
