#!/usr/bin/env bash
# End-to-end check of the SDL game window, each case on a private X server of
# a known size: the window's scale, the help screen's pixels, Enter reaching
# the game, and closing the window the way a user does. Also: with no display
# the game says why in one line and exits 1.
#
# Usage: sdl_window.sh PATH/TO/tavrona
# Needs Xvfb, xdotool, xwininfo, ImageMagick and a C compiler with the Xlib
# headers (which building the game needs anyway).
set -u

game=${1:?usage: sdl_window.sh PATH/TO/tavrona}
VIEW_W=288
VIEW_H=256
BACKGROUND=5080FF
YELLOW=FFFF00

failures=0
passes=0
pass() { echo "PASS: $*"; passes=$((passes + 1)); }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for tool in Xvfb xdotool xwininfo import convert "${CC:-cc}"; do
    if ! command -v "$tool" >/dev/null; then
        echo "FAIL: $tool is not installed"
        exit 1
    fi
done

work=$(mktemp -d)
xvfb_pid=
game_pid=
stop_game() {
    if [ -n "$game_pid" ]; then
        # SDL turns SIGTERM into a quit request, which a broken game may ignore.
        kill "$game_pid" 2>/dev/null
        wait_exit "$game_pid" 2 || kill -KILL "$game_pid" 2>/dev/null
        wait "$game_pid" 2>/dev/null
        game_pid=
    fi
}
stop_xvfb() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
        xvfb_pid=
    fi
}
cleanup() {
    stop_game
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT

# Without a window manager nothing turns a click on a close box into
# WM_DELETE_WINDOW, and `xdotool windowclose` destroys the window instead
# (the game then dies of an X error). This sends the message itself.
cat >"$work/wmclose.c" <<'EOF'
#include <X11/Xlib.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) return 2;
    Window window = (Window)strtoul(argv[1], NULL, 0);
    XEvent event = {0};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    int sent = XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return sent ? 0 : 1;
}
EOF
if ! "${CC:-cc}" -o "$work/wmclose" "$work/wmclose.c" -lX11 2>"$work/wmclose.log"; then
    echo "FAIL: cannot build the close helper:"
    cat "$work/wmclose.log"
    exit 1
fi

# Starts Xvfb with one screen of the given WIDTHxHEIGHTxDEPTH on a free
# display number and points DISPLAY at it.
start_xvfb() {
    : >"$work/displayfd"
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$work/displayfd" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        if [ -s "$work/displayfd" ]; then
            export DISPLAY=":$(head -n1 "$work/displayfd")"
            return 0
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

# True when colour $1 is within $3 of colour $2 in each channel (RRGGBB).
colour_near() {
    local a=$1 b=$2 tol=$3 i
    for i in 0 2 4; do
        local d=$((16#${a:i:2} - 16#${b:i:2}))
        [ "${d#-}" -le "$tol" ] || return 1
    done
}

# Colours of the image $1 at the points "x,y" that follow, as RRGGBB words.
pixel_colours() {
    local image=$1 format="" point
    shift
    for point in "$@"; do format+="%[hex:p{$point}] "; done
    convert "$image" -depth 8 -format "$format" info:
}

# The distinct colours of the region ($2 = WxH+X+Y) of image $1, one
# "COUNT RRGGBB" a line.
region_histogram() {
    convert "$1" -crop "$2" +repage -depth 8 -format %c histogram:info:- |
        sed -n 's/^ *\([0-9]*\):.*#\([0-9A-Fa-f]\{6\}\).*/\1 \2/p'
}

# The colours in region $2 of image $1 that are neither the background
# (within $3 per channel) nor the help text, as " RRGGBB(COUNT)" words.
foreign_colours() {
    region_histogram "$1" "$2" | while read -r count colour; do
        colour=${colour^^}
        colour_near "$colour" "$BACKGROUND" "$3" || [ "$colour" = "$YELLOW" ] ||
            echo -n " $colour($count)"
    done
}

# One case: screen size and depth, what SDL is told the usable area is
# (- for the whole screen), the scale the window must get, the per-channel
# colour tolerance of that depth, and the key (an X keysym) that must start a
# game, - for none.
#   A 16-bit screen stores 5-6-5 bits, so the background comes back rounded
#   and the game presents through SDL's converting blit, not its own loop.
cases=(
    "1200x900x24   -               3 0 Return   height-limited desktop"
    "1280x1100x24  0,0,1280,1000   3 0 -        usable area below a panel, not the whole screen"
    "800x1200x24   -               2 0 -        width-limited desktop"
    "320x240x24    -               1 0 -        screen smaller than the view: scale 1"
    "1200x900x16   -               3 8 KP_Enter 16-bit screen"
)

run_case() {
    local screen=$1 usable=$2 scale=$3 tol=$4 press=$5 label=$6
    local name="$label ($screen)"
    local want_w=$((VIEW_W * scale)) want_h=$((VIEW_H * scale))
    if ! start_xvfb "$screen"; then
        fail "$name: Xvfb did not start"
        return
    fi
    local screen_w=${screen%%x*} rest=${screen#*x}
    local screen_h=${rest%%x*}

    # No session bus on a private X server: without this libdbus tries to
    # start one through X (and, when it cannot, leaks a buffer that fails the
    # sanitizer builds).
    local -a env_args=(SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS=disabled:)
    [ "$usable" != - ] && env_args+=(SDL_DISPLAY_USABLE_BOUNDS="$usable")
    env "${env_args[@]}" "$game" >"$work/game.out" 2>"$work/game.err" &
    game_pid=$!

    local window
    window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Tavrona$' 2>/dev/null | head -n1)
    if [ -z "$window" ]; then
        fail "$name: no visible window named Tavrona within 10 s"
        cat "$work/game.err"
        stop_game
        stop_xvfb
        return
    fi

    # The help text appears with the first frame, one tick after start.
    local shot=$work/shot.ppm x y w h crop yellow=0
    for _ in $(seq 50); do
        local info
        info=$(xwininfo -id "$window")
        x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
        y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
        w=$(awk '/^ *Width:/ {print $NF}' <<<"$info")
        h=$(awk '/^ *Height:/ {print $NF}' <<<"$info")
        # Only the part of the window that is on the screen can be looked at.
        local x0=$((x > 0 ? x : 0)) y0=$((y > 0 ? y : 0))
        local x1=$((x + w < screen_w ? x + w : screen_w)) y1=$((y + h < screen_h ? y + h : screen_h))
        crop="$((x1 - x0))x$((y1 - y0))+$x0+$y0"
        import -window root "$shot"
        yellow=$(region_histogram "$shot" "$crop" | awk -v c="$YELLOW" 'toupper($2) == c {print $1}')
        [ -n "$yellow" ] && break
        yellow=0
        sleep 0.1
    done

    if [ "$w" -eq "$want_w" ] && [ "$h" -eq "$want_h" ]; then
        pass "$name: client area ${w}x$h (scale $scale)"
    else
        fail "$name: client area ${w}x$h, want ${want_w}x$want_h (scale $scale)"
    fi

    if [ "$yellow" -gt 0 ]; then
        pass "$name: $yellow yellow help text pixels"
    else
        fail "$name: no yellow help text pixels in the window"
    fi

    # The picture must reach every edge of the window, and the help screen
    # has nothing but background and text.
    local corners=("$x0,$y0" "$((x1 - 1)),$y0" "$x0,$((y1 - 1))" "$((x1 - 1)),$((y1 - 1))")
    local seen bad=""
    for seen in $(pixel_colours "$shot" "${corners[@]}"); do
        colour_near "${seen:0:6}" "$BACKGROUND" "$tol" || bad+=" $seen"
    done
    if [ -z "$bad" ]; then
        pass "$name: background $BACKGROUND at the window's corners"
    else
        fail "$name: corners show$bad, want $BACKGROUND"
    fi
    local others
    others=$(foreign_colours "$shot" "$crop" "$tol")
    if [ -z "$others" ]; then
        pass "$name: help screen holds only background and text"
    else
        fail "$name: help screen has other colours:$others"
    fi

    if [ "$press" != - ]; then
        # A real key press through the X server; with no window manager
        # the game's window has the input focus already.
        xdotool key "$press"
        local changed=""
        for _ in $(seq 50); do
            import -window root "$shot"
            changed=$(foreign_colours "$shot" "$crop" "$tol")
            [ -n "$changed" ] && break
            sleep 0.1
        done
        if [ -n "$changed" ]; then
            pass "$name: $press starts a game (the level's colours appear)"
        else
            fail "$name: the picture still shows only the help screen after $press"
        fi
    fi

    "$work/wmclose" "$window"
    if wait_exit "$game_pid" 5; then
        game_pid=
        if [ "$exit_status" -eq 0 ]; then
            pass "$name: closing the window ends the game with status 0"
        else
            fail "$name: closing the window ended the game with status $exit_status"
            cat "$work/game.err"
        fi
    else
        fail "$name: the game still runs 5 s after its window was closed"
        stop_game
    fi
    stop_xvfb
}

for entry in "${cases[@]}"; do
    read -r screen usable scale tol press label <<<"$entry"
    run_case "$screen" "$usable" "$scale" "$tol" "$press" "$label"
done

# No display at all, and a display name nobody answers on: one line on
# stderr and status 1, not a game running in an invisible window. A private
# XDG_RUNTIME_DIR keeps the Wayland client library from adding its own
# complaint about a desktop session that is not there.
mkdir -m 700 "$work/xdg"
# A display number that was just given up is one nobody answers on.
start_xvfb 640x480x24 || fail "Xvfb did not start"
dead=$DISPLAY
stop_xvfb
for entry in "DISPLAY unset|-" "no X server on $dead|$dead"; do
    label=${entry%%|*}
    display=${entry#*|}
    env_args=(-u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work/xdg" SDL_AUDIODRIVER=dummy
        DBUS_SESSION_BUS_ADDRESS=disabled:)
    [ "$display" != - ] && env_args+=(DISPLAY="$display")
    env "${env_args[@]}" "$game" >"$work/game.out" 2>"$work/game.err" &
    game_pid=$!
    if ! wait_exit "$game_pid" 10; then
        fail "$label: the game still runs after 10 s"
        stop_game
        continue
    fi
    game_pid=
    lines=$(wc -l <"$work/game.err")
    if [ "$exit_status" -eq 1 ] && [ "$lines" -eq 1 ] && grep -q '^Tavrona: ' "$work/game.err"; then
        pass "$label: exit 1 with: $(cat "$work/game.err")"
    else
        fail "$label: exit status $exit_status, stderr ($lines lines):"
        cat "$work/game.err"
    fi
done

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
