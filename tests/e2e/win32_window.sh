#!/usr/bin/env bash
# End-to-end check of tavrona.exe under Wine on a private Xvfb display:
# the window appears with our icon and a 288 x 256 client area, the help
# screen is on it the right way up and in the right colours, Enter starts a
# game and its music reaches the sound device (silence before), a held arrow
# is let go when the window loses the focus, and closing the window ends the
# process with status 0. The whole session is recorded with --record; the
# Windows replay tool next to the exe plays the tape to the state it ends with.
# A second start at --scale 2 opens a 576 x 512 client area showing the same
# picture with every pixel doubled; F11 makes it a borderless window over
# the whole screen with the picture at the largest whole scale, centred on
# black; Alt+Enter brings the window back without the game seeing Enter.
# The next start opens the window at the size it was left; the recording
# with one key changed, timed, exits with status 1.
#
# usage: win32_window.sh path/to/tavrona.exe [dir to keep the screenshots in]
set -u

if [ $# -lt 1 ] || [ ! -f "$1" ]; then
    echo "usage: $0 path/to/tavrona.exe [screenshot dir]" >&2
    exit 2
fi
EXE=$(realpath "$1")
ICONS=$(cd "$(dirname "$0")/../../packaging/icons" && pwd)
KEEP=${2:-}
REPLAY=$(dirname "$EXE")/tavrona-replay.exe

failures=0
pass() { echo "PASS: $*"; }
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

work=$(mktemp -d /tmp/tavrona-win32-e2e.XXXXXX)
. "$(dirname "$0")/lib.sh"
xvfb_pid=
game_pid=
export WINEPREFIX="$work/prefix" WINEARCH=win32 WINEDEBUG=-all
# No Mono or Gecko install dialogs in a fresh prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="

cleanup() {
    if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then kill "$game_pid" 2>/dev/null; fi
    if [ -d "$WINEPREFIX" ]; then wineserver -k 2>/dev/null; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; fi
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

finish() {
    if [ "$failures" -eq 0 ]; then
        echo "PASS: win32 window end-to-end"
        exit 0
    fi
    if [ -s "$work/game.log" ]; then
        echo "--- last lines the game printed:"
        tail -n 20 "$work/game.log"
    fi
    echo "FAIL: win32 window end-to-end ($failures failed)"
    exit 1
}

# Seconds-bounded poll: wait_for SECONDS COMMAND...
wait_for() {
    local limit=$(($1 * 10))
    shift
    for ((i = 0; i < limit; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# --- display: Xvfb picks a free display number itself and reports it.
if ! start_xvfb 1024x768x24; then
    fail "Xvfb did not start"
    finish
fi

# --- a fresh prefix; the first boot of a prefix is slow.
if ! timeout 180 wineboot -i >"$work/wineboot.log" 2>&1; then
    fail "wineboot did not finish: $(tail -n 3 "$work/wineboot.log")"
    finish
fi
timeout 60 wineserver -w

# --- start the game, recording. Wine's ALSA driver plays into a file instead of a sound
# card (the config below is read from HOME), so what the game sends to its
# wave output stream can be looked at.
mkdir -p "$work/home"
capture=$work/sound.raw
cat >"$work/home/.asoundrc" <<EOF
pcm.!default {
    type file
    slave.pcm "null"
    file "$capture"
    format "raw"
}
EOF
tape="$work/session.tape"
HOME="$work/home" wine "$EXE" --scale 1 --record "$(winepath -w "$tape")" >"$work/game.log" 2>&1 &
game_pid=$!

find_window() {
    win=$(xdotool search --onlyvisible --name '^Tavrona$' 2>/dev/null | head -n 1)
    [ -n "$win" ]
}
win=
if ! wait_for 60 find_window; then
    fail "no visible window named Tavrona within 60 s"
    finish
fi
pass "window 'Tavrona' is shown"

# --- the window shows the exe's own icon, which its class loads: Wine hands
# it to X as _NET_WM_ICON, and each image there must be our PNG of that size.
xprop -id "$win" -notype -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON >"$work/wm_icon.txt" 2>&1
if /usr/bin/python3 - "$work/wm_icon.txt" "$ICONS" >"$work/wm_icon.log" 2>&1 <<'PYTHON'; then
import subprocess
import sys

text = open(sys.argv[1]).read()
if "=" not in text:
    sys.exit("no _NET_WM_ICON: " + text.strip())
values = [int(v) for v in text.split("=", 1)[1].split(",")]
sizes, at = [], 0
while at + 2 <= len(values):
    w, h = values[at], values[at + 1]
    pixels = values[at + 2:at + 2 + w * h]
    at += 2 + w * h
    png = f"{sys.argv[2]}/{w}x{h}.png"
    rgba = subprocess.run(["convert", png, "-depth", "8", "rgba:-"], capture_output=True).stdout
    if len(rgba) != 4 * w * h or len(pixels) != w * h:
        sys.exit(f"a {w}x{h} image, and we have no such icon")
    for n, argb in enumerate(pixels):
        r, g, b, a = rgba[4 * n:4 * n + 4]
        want = (a << 24) | (r << 16) | (g << 8) | b if a else 0
        if (argb if argb >> 24 else 0) != want:
            sys.exit(f"{w}x{h} pixel ({n % w}, {n // w}) is {argb:08x}, in {png} {want:08x}")
    sizes.append(f"{w}x{h}")
if not sizes:
    sys.exit("no image in _NET_WM_ICON")
print(" ".join(sizes))
PYTHON
    pass "the window's icon is ours ($(cat "$work/wm_icon.log"))"
else
    fail "the window's icon: $(cat "$work/wm_icon.log")"
fi

# Without a window manager Wine gives the window no frame of its own: the X
# window is exactly the Win32 client area. The corner pixels below confirm
# that the picture starts at its origin and fills it.
info=$(xwininfo -id "$win")
geom() { sed -n "s/^ *$1: *//p" <<<"$info"; }
width=$(geom Width)
height=$(geom Height)
left=$(geom 'Absolute upper-left X')
top=$(geom 'Absolute upper-left Y')
if [ "$width" = 288 ] && [ "$height" = 256 ]; then
    pass "client area is 288 x 256"
else
    fail "client area is ${width} x ${height}, expected 288 x 256"
fi

BG='#5080FF'
YELLOW='#FFFF00'

# shoot NAME: a screenshot of the root window cropped to the client area,
# and its pixels as "x y #RRGGBB" lines.
shoot() {
    import -window root "$work/root-$1.png" &&
        convert "$work/root-$1.png" -crop "288x256+${left}+${top}" +repage "$work/$1.png" &&
        convert "$work/$1.png" -depth 8 txt:- |
        sed -n 's/^\([0-9]*\),\([0-9]*\): .* \(#[0-9A-F]\{6\}\).*/\1 \2 \3/p' >"$work/$1.txt"
    if [ -n "$KEEP" ]; then mkdir -p "$KEEP" && cp "$work/$1.png" "$KEEP/"; fi
}
pixel() { awk -v x="$2" -v y="$3" '$1 == x && $2 == y { print $3 }' "$work/$1.txt"; }

# The help screen is drawn on every tick; give the first ones time to come.
sleep 2
shoot help

corners_ok=1
for xy in "0 0" "287 0" "0 255" "287 255"; do
    read -r cx cy <<<"$xy"
    got=$(pixel help "$cx" "$cy")
    if [ "$got" != "$BG" ]; then
        corners_ok=0
        fail "help screen pixel ($cx, $cy) is ${got:-missing}, expected background $BG"
    fi
done
[ "$corners_ok" = 1 ] && pass "help screen fills the client area with background $BG"

others=$(awk -v bg="$BG" -v ye="$YELLOW" '$3 != bg && $3 != ye' "$work/help.txt" | wc -l)
yellow=$(awk -v ye="$YELLOW" '$3 == ye' "$work/help.txt" | wc -l)
if [ "$others" -eq 0 ] && [ "$yellow" -gt 200 ]; then
    pass "help screen is background and yellow text only ($yellow yellow pixels)"
else
    fail "help screen has $yellow yellow pixels and $others of other colours"
fi

# The heading starts at (16, 4) and the first control at (24, 23), the
# Windows program's 13 lines being 19 apart; a buffer shown upside down or
# mirrored puts other lines (or none) in these bands.
for band in "4 16" "23 24"; do
    read -r y0 x0 <<<"$band"
    first=$(awk -v ye="$YELLOW" -v y0="$y0" \
        '$3 == ye && $2 >= y0 && $2 < y0 + 20 && (m == "" || $1 < m) { m = $1 } END { print m }' \
        "$work/help.txt")
    if [ -n "$first" ] && [ "$first" -ge "$x0" ] && [ "$first" -lt $((x0 + 10)) ]; then
        pass "text in rows $y0..$((y0 + 19)) starts at x $first"
    else
        fail "text in rows $y0..$((y0 + 19)) starts at x ${first:-none}, expected $x0..$((x0 + 9))"
    fi
done

# Counts the bytes of the capture from offset $1 on that are not the 8-bit
# zero level (the driver passes our unsigned 8-bit stream through).
sound_bytes_from() {
    tail -c +"$(($1 + 1))" "$capture" 2>/dev/null | tr -d '\200' | wc -c
}
silent_before=$(stat -c %s "$capture" 2>/dev/null || echo 0)
if [ "$silent_before" -gt 0 ] && [ "$(sound_bytes_from 0)" -eq 0 ]; then
    pass "the sound stream runs and is silent on the help screen ($silent_before bytes)"
else
    fail "the sound stream wrote $silent_before bytes before Enter, $(sound_bytes_from 0) not silent"
fi

# --- Enter, typed like a user into the focused window, starts a game.
xdotool windowfocus --sync "$win" 2>/dev/null
xdotool key Return
sleep 1
shoot game
sleep 1
heard=$(sound_bytes_from "$silent_before")
if [ "$heard" -gt 1000 ]; then
    pass "the level music is heard after Enter ($heard bytes not silent)"
else
    fail "only $heard bytes of sound after Enter"
fi
if cmp -s "$work/help.txt" "$work/game.txt"; then
    fail "the picture did not change after Enter"
else
    pass "Enter leaves the help screen"
fi

# --- P pauses: the picture stands still, with the notice; P goes on. The
# walkers keep the picture moving while the game runs.
xdotool key p
sleep 0.5
shoot pause1
sleep 1
shoot pause2
notice=$(awk -v ye="$YELLOW" '$3 == ye && $2 >= 116 && $2 < 140' "$work/pause1.txt" | wc -l)
if cmp -s "$work/pause1.txt" "$work/pause2.txt" && [ "$notice" -gt 100 ]; then
    pass "P pauses: the picture stands still a second, the notice over it"
else
    fail "after P the picture changes, or no notice ($notice yellow pixels in its band)"
fi
xdotool key p
sleep 0.5
shoot going
if cmp -s "$work/pause2.txt" "$work/going.txt"; then
    fail "the picture still stands after P again"
else
    pass "P again goes on"
fi

# --- T shows the run's timer in the top right corner, its text changing;
# two more presses (the level's, none) leave the picture as it was.
xdotool key t
sleep 0.5
shoot timer1
sleep 1
shoot timer2
corner_yellow() { awk -v ye="$YELLOW" '$3 == ye && $1 >= 200 && $2 < 18' "$work/$1.txt"; }
timer1=$(corner_yellow timer1 | wc -l)
if [ "$timer1" -gt 20 ] && ! cmp -s <(corner_yellow timer1) <(corner_yellow timer2); then
    pass "T shows the timer in the corner ($timer1 yellow pixels), its text changing"
else
    fail "after T: $timer1 yellow pixels in the corner, or its text stood still"
fi
xdotool key t
sleep 0.2
xdotool key t

# --- a jump whose key goes down and up between two ticks: a "0 W" line,
# visible in the part file, which is written at least once a second.
jumped=
for _ in 1 2 3 4 5; do
    xdotool key w
    sleep 1.5
    if grep -q '^0 W$' "$tape.part" 2>/dev/null; then
        jumped=1
        break
    fi
done
if [ -n "$jumped" ]; then
    pass "the recording holds a jump pressed and let go between two ticks"
else
    fail "no '0 W' line in the recording after five quick jumps"
fi

# --- F5 saves the game in slot 1, F8 loads it: the recording is cut back
# and written anew at once, its header naming the rerecord.
xdotool key F5
sleep 1
xdotool key F8
sleep 0.5
if grep -q '^#! assisted rerecords=1$' "$tape.part" 2>/dev/null; then
    pass "F5 then F8 cut the recording back: $(head -n 3 "$tape.part" | tr '\n' ' ')"
else
    fail "after F5 and F8 the part file's header is $(head -n 3 "$tape.part" 2>&1 | tr '\n' ' ')"
fi

# Last before closing (without a window manager Wine does not take the
# keyboard back once the focus went to another X window): the focus mend.
# Right is held, the focus goes to another window and Right is let go there,
# so the game never hears that key-up. The recording shows what the
# controller got: Right held, then every key let go.
xdotool keydown Right
sleep 1
root=$(xwininfo -root | awk '/Window id:/ {print $4}')
xdotool windowfocus "$root"
xdotool keyup Right
sleep 1

# --- close it the way the close box does: WM_DELETE_WINDOW, which Wine turns
# into WM_CLOSE. (Destroying the X window instead would leave the Win32
# window and the process alive.)
close_window() {
    /usr/bin/python3 - "$1" <<'EOF'
import ctypes
import sys

x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                           ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("l", ctypes.c_long * 5)]


class Event(ctypes.Union):  # XEvent is 24 longs
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
event = Event()
event.xclient.type = 33  # ClientMessage
event.xclient.window = int(sys.argv[1], 0)
event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.l[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
if not x11.XSendEvent(display, event.xclient.window, 0, 0, ctypes.byref(event)):
    sys.exit("XSendEvent failed")
x11.XFlush(display)
x11.XCloseDisplay(display)
EOF
}
close_window "$win"

game_gone() { ! kill -0 "$game_pid" 2>/dev/null; }
if wait_for 5 game_gone; then
    wait "$game_pid"
    status=$?
    game_pid=
    if [ "$status" -eq 0 ]; then
        pass "closing the window ends the process with status 0"
    else
        fail "closing the window ended the process with status $status"
    fi
else
    fail "the process was still running 5 s after the window was closed"
fi

# --- the recording: renamed at the clean exit; played by the replay tool it
# ends where the game did (its trace's last line is the tape's end line
# without the state).
end=$(grep '^#! end ' "$tape" 2>/dev/null)
if [ ! -f "$tape" ] || [ -e "$tape.part" ] || [ -z "$end" ]; then
    fail "no finished recording ($(ls "$work" | tr '\n' ' '))"
elif [ ! -f "$REPLAY" ]; then
    fail "no replay tool at $REPLAY"
else
    verified=$(wine "$REPLAY" --verify "$(winepath -w "$tape")" 2>/dev/null)
    verify_status=$?
    verified=$(tr -d '\r' <<<"$verified")
    if [ "$verify_status" = 0 ] && [ "${verified#ok: }" != "$verified" ]; then
        pass "the recording verifies: $verified"
    else
        fail "--verify of the recording (status $verify_status): $verified"
    fi
    facts=$(wine "$REPLAY" --info "$(winepath -w "$tape")" 2>/dev/null | tr -d '\r')
    if grep -q '^assisted: yes$' <<<"$facts" && grep -q '^rerecords: 1$' <<<"$facts"; then
        pass "--info: the recording is assisted, with 1 rerecord"
    else
        fail "--info of the recording: $facts"
    fi
    traced=$(wine "$REPLAY" --trace "$(winepath -w "$tape")" 2>/dev/null | tr -d '\r' | tail -n 1)
    want=${end#\#! }
    want=${want% state=*}
    if [ "$traced" = "$want" ]; then
        pass "the recording replays to the state the game reached: $want"
    else
        fail "the recording replays to '$traced', the game reached '$want'"
    fi
    # The last two keys the controller got: Right held, then nothing.
    last=$(grep -E '^[0-9]+ ' "$tape" | awk '$2 != k {k = $2; print k}' | tail -n 2 | tr '\n' ' ')
    if [ "$last" = "R - " ]; then
        pass "losing the focus lets the held Right go"
    else
        fail "the keys at the end of the recording are '$last', want 'R - '"
    fi
fi

# --- --help names the settings file where it really is.
help_text=$(HOME="$work/home" wine "$EXE" --help 2>/dev/null | tr -d '\r')
kept_in=$(sed -n 's/^Settings, kept in \(.*\) (made on the first run.*/\1/p' <<<"$help_text")
if [[ "$kept_in" == [A-Z]:\\*\\Tavrona\\tavrona.cfg ]]; then
    pass "--help names the settings file: $kept_in"
else
    fail "--help names the settings file as '${kept_in}'"
fi

# --- a second start at twice the size. The settings file the first one made
# is read again; the command line's scale wins over the size kept in it.
HOME="$work/home" wine "$EXE" --scale 2 >"$work/game2.log" 2>&1 &
game_pid=$!
win=
if ! wait_for 60 find_window; then
    fail "no window at --scale 2 within 60 s"
    finish
fi

# window_geometry: the window's size and place as W H X Y.
window_geometry() {
    xwininfo -id "$win" | awk '/^ *Width:/ {w = $2} /^ *Height:/ {h = $2}
        /Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4}
        END {print w, h, x, y}'
}
read -r width height left top < <(window_geometry)
if [ "$width" = 576 ] && [ "$height" = 512 ]; then
    pass "--scale 2: client area is 576 x 512"
else
    fail "--scale 2: client area is ${width} x ${height}, expected 576 x 512"
fi

# shoot_area NAME W H X Y: the root window cropped to W x H at X, Y.
shoot_area() {
    import -window root "$work/root-$1.png" &&
        convert "$work/root-$1.png" -crop "$2x$3+$4+$5" +repage "$work/$1.png"
    if [ -n "$KEEP" ]; then mkdir -p "$KEEP" && cp "$work/$1.png" "$KEEP/"; fi
}
# scaled_exactly NAME SCALE: the picture is the first start's help screen
# with every pixel repeated SCALE x SCALE times, none blended.
scaled_exactly() {
    convert "$work/$1.png" -sample "$((288))x$((256))!" "$work/$1-small.png" &&
        convert "$work/$1-small.png" -sample "$((288 * $2))x$((256 * $2))!" "$work/$1-again.png" &&
        [ "$(compare -metric AE "$work/$1.png" "$work/$1-again.png" null: 2>&1)" = 0 ] &&
        [ "$(compare -metric AE "$work/$1-small.png" "$work/help.png" null: 2>&1)" = 0 ]
}
# all_black NAME W H X Y: that part of NAME's root shot is black.
all_black() {
    [ "$(convert "$work/root-$1.png" -crop "$2x$3+$4+$5" +repage \
        -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)" = 0 ]
}

sleep 2
shoot_area help2 576 512 "$left" "$top"
if scaled_exactly help2 2; then
    pass "--scale 2: the help screen with every pixel doubled, none blended"
else
    fail "--scale 2: the picture is not the help screen doubled pixel for pixel"
fi

# --- F11: a borderless window over the whole 1024 x 768 screen. Scale 3
# (864 x 768) is the largest that fits: 80 black columns on either side.
xdotool windowfocus --sync "$win" 2>/dev/null
xdotool key F11
sleep 2
find_window
read -r width height left top < <(window_geometry)
if [ "$width $height $left $top" = "1024 768 0 0" ]; then
    pass "F11: the window covers the screen (1024 x 768 at 0, 0)"
else
    fail "F11: the window is ${width} x ${height} at ${left}, ${top}"
fi
shoot_area full 864 768 80 0
if scaled_exactly full 3 && all_black full 80 768 0 0 && all_black full 80 768 944 0; then
    pass "F11: the picture at scale 3 in the middle, black bars of 80 columns"
else
    fail "F11: not the help screen at scale 3 between two black bars"
fi

# --- Alt+Enter: back to the window. Alt goes up first, so the key-up of
# Alt comes while Enter is still held: had Enter reached the game, the help
# screen would have given way to a level.
xdotool keydown alt keydown Return
sleep 0.2
xdotool keyup alt
sleep 0.2
xdotool keyup Return
sleep 2
find_window
read -r width height left top < <(window_geometry)
if [ "$width" = 576 ] && [ "$height" = 512 ]; then
    pass "Alt+Enter: back to the 576 x 512 window"
else
    fail "Alt+Enter: the window is ${width} x ${height}, expected 576 x 512"
fi
shoot_area back 576 512 "$left" "$top"
if scaled_exactly back 2; then
    pass "Alt+Enter: the help screen is still shown, so the game never saw Enter"
else
    fail "Alt+Enter: the picture is no longer the help screen"
fi

# --- resized from outside to 700 x 600: scale 2 still, centred at 62, 44.
xdotool windowsize "$win" 700 600
sleep 2
read -r width height left top < <(window_geometry)
shoot_area resized 576 512 $((left + 62)) $((top + 44))
if [ "$width $height" = "700 600" ] && scaled_exactly resized 2 &&
    all_black resized 700 44 "$left" "$top" && all_black resized 62 600 "$left" "$top" &&
    all_black resized 700 44 "$left" $((top + 556)) && all_black resized 62 600 $((left + 638)) "$top"; then
    pass "resized to 700 x 600: the picture at scale 2 in the middle, black around"
else
    fail "resized to ${width} x ${height}: not the help screen at scale 2 centred on black"
fi

close_window "$win"
if wait_for 5 game_gone; then
    wait "$game_pid"
    status=$?
    game_pid=
    if [ "$status" -eq 0 ]; then
        pass "the second start ends with status 0"
    else
        fail "the second start ended with status $status"
    fi
else
    fail "the second start was still running 5 s after its window was closed"
fi

# --- a third start with nothing asked: the window as the second was left.
HOME="$work/home" wine "$EXE" >"$work/game3.log" 2>&1 &
game_pid=$!
win=
if wait_for 60 find_window; then
    read -r width height left top < <(window_geometry)
    if [ "$width $height" = "700 600" ]; then
        pass "the next start opens the window at the size it was left (700 x 600)"
    else
        fail "the next start opens at ${width} x ${height}, the window was left at 700 x 600"
    fi
    close_window "$win"
    wait_for 5 game_gone
    wait "$game_pid" 2>/dev/null
    game_pid=
else
    fail "no window at the third start within 60 s"
fi

# --- the recording with its first held Right turned into Left, timed: told
# once, and the status is 1.
if [ -f "$tape" ]; then
    awk '!done && /^[0-9]+ [A-Z]*R/ {sub(/R/, "L"); done = 1} {print}' "$tape" >"$work/changed.tape"
    HOME="$work/home" timeout 120 wine "$EXE" --timedemo "$(winepath -w "$work/changed.tape")" \
        >"$work/td.out" 2>"$work/td.err"
    status=$?
    told=$(grep -c 'no longer plays the same' "$work/td.err")
    if [ "$status" = 1 ] && [ "$told" = 1 ] && grep -q '^timedemo: [0-9]* ticks' "$work/td.out"; then
        pass "--timedemo of a changed tape: told once, timed to the end, status 1"
    else
        fail "--timedemo of a changed tape: status $status, told $told times"
        cat "$work/td.out" "$work/td.err"
    fi
fi

finish
