#!/usr/bin/env bash
# End-to-end check of the timer in the SDL game on a private X server: with
# --timer run the top right corner shows yellow text on a dark box that
# changes as the tape plays, and T turns it to the level's timer and off.
#
# Usage: sdl_timer.sh PATH/TO/tavrona TAPE
# Needs Xvfb, xdotool, xwininfo and ImageMagick.
set -u

game=${1:?usage: sdl_timer.sh PATH/TO/tavrona TAPE}
tape=${2:?usage: sdl_timer.sh PATH/TO/tavrona TAPE}

work=$(mktemp -d)
. "$(dirname "$0")/lib.sh"
require_tools Xvfb xdotool xwininfo import convert
one_game_on_xvfb 1024x768x24
export SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS=disabled: XDG_CONFIG_HOME="$work/config"

# The corner's yellow pixels, and a digest of the corner, of window $1.
corner() {
    import -window "$1" "$work/shot.png" 2>/dev/null
    convert "$work/shot.png" -crop 88x18+200+0 +repage "$work/corner.png"
    yellow=$(convert "$work/corner.png" -fill black +opaque '#FFFF00' -fill white -opaque '#FFFF00' \
        -format '%[fx:int(mean*w*h+0.5)]' info:)
    digest=$(md5sum <"$work/corner.png" | cut -c1-32)
}

if ! start_game_window --timer run --play "$tape"; then
    fail "no window"
    cat "$work/game.err"
else
    sleep 3
    corner "$window"
    first=$digest first_yellow=$yellow
    sleep 1
    corner "$window"
    if [ "$first_yellow" -gt 20 ] && [ "$yellow" -gt 20 ] && [ "$first" != "$digest" ]; then
        pass "run timer: $first_yellow and $yellow yellow pixels, the text changed"
    else
        fail "run timer: $first_yellow and $yellow yellow pixels, digests $first $digest"
    fi
    # Run -> level -> off.
    xdotool key --window "$window" t
    sleep 0.5
    corner "$window"
    level_yellow=$yellow
    xdotool key --window "$window" t
    sleep 0.5
    corner "$window"
    if [ "$level_yellow" -gt "$first_yellow" ] && [ "$yellow" -eq 0 ]; then
        pass "T: level timer ($level_yellow yellow pixels), then none"
    else
        fail "T: level timer $level_yellow yellow pixels, then $yellow"
    fi
    kill "$game_pid"
    wait "$game_pid" 2>/dev/null
    game_pid=
fi

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
