#!/bin/bash
# Measures the SDL game's presentation under Xvfb at scale 4 (1152 x 1024)
# against the floor, tavrona-present-floor, which shows a changing picture
# at the same scale through the same kind of window surface:
#  - CPU on the help screen, where nothing changes;
#  - CPU while playing level 1 (the hero walks left against the view's edge,
#    where nothing reaches it; the script checks the game still runs), then
#    paused there;
#  - CPU while scrolling: the first seconds of the small playthrough shown
#    at its own speed (--play), measured over the same seconds as the floor,
#    which runs meanwhile on a second Xvfb: the machine's moods (another
#    job, a core's clock) then weigh on both alike. The other figures are
#    given against that floor too;
#  - the time from start to the first frame on screen, median of five starts.
#   tools/measure_present.sh BUILD_DIR [SECONDS]
# Needs xvfb, xdotool, bc and python3 (it reads pixels through libX11).
set -euo pipefail
build=$1
seconds=${2:-10}
work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# A free display, told by Xvfb itself, as ":N" in the file NAME; a black root
# so that a window shows nothing until its first frame.
start_xvfb() { # NAME
    : >"$work/$1.fd"
    Xvfb -displayfd 3 -br -screen 0 1280x1024x24 -nolisten tcp 3>"$work/$1.fd" \
        2>"$work/$1.log" &
    pids+=($!)
    for _ in $(seq 100); do
        [ -s "$work/$1.fd" ] && break
        sleep 0.1
    done
    [ -s "$work/$1.fd" ] || { cat "$work/$1.log"; exit 1; }
    echo ":$(head -n1 "$work/$1.fd")" >"$work/$1"
}
start_xvfb game-display
start_xvfb floor-display
export DISPLAY="$(cat "$work/game-display")" SDL_AUDIODRIVER=dummy
# Settings of its own: the player's are neither read nor rewritten, and every
# run starts at the same window size.
mkdir -p "$work/home"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"

cat >"$work/x.py" <<'PY'
# pixel X Y: the root window's pixel as 0xRRGGBB.
# first-frame X Y CMD...: starts CMD and prints the milliseconds until the
# pixel (X, Y) is no longer black, then ends CMD.
import ctypes, subprocess, sys, time
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XGetImage.restype = ctypes.c_void_p
x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                        ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x.XGetPixel.restype = ctypes.c_ulong
x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
x.XFree.argtypes = [ctypes.c_void_p]
display = x.XOpenDisplay(None)
root = x.XDefaultRootWindow(display)

def pixel(px, py):
    image = x.XGetImage(display, root, px, py, 1, 1, 0xFFFFFFFF, 2)  # ZPixmap
    value = x.XGetPixel(image, 0, 0) & 0xFFFFFF
    x.XFree(image)  # the 1x1 image's data leaks: a few bytes a call
    return value

if sys.argv[1] == "pixel":
    print("0x%06X" % pixel(int(sys.argv[2]), int(sys.argv[3])))
else:
    px, py = int(sys.argv[2]), int(sys.argv[3])
    start = time.monotonic()
    child = subprocess.Popen(sys.argv[4:], stdout=subprocess.DEVNULL)
    while pixel(px, py) == 0 and child.poll() is None and time.monotonic() - start < 10:
        time.sleep(0.0005)
    elapsed = (time.monotonic() - start) * 1000
    child.kill()
    child.wait()
    print("%.1f" % elapsed)
PY

cpu_of() { # PID SECONDS -> percent of one core used over that time
    # schedstat's first field is a thread's time on a CPU in nanoseconds;
    # stat's utime and stime count whole clock ticks (10 ms), too coarse for
    # a process that uses well under one percent of a core. Every thread
    # counts (a sound device has one of its own).
    local a b
    a=$(cat /proc/"$1"/task/*/schedstat | awk '{t += $1} END {print t}')
    sleep "$2"
    b=$(cat /proc/"$1"/task/*/schedstat | awk '{t += $1} END {print t}')
    echo "scale=3; ($b - $a) / ($2 * 10000000)" | bc
}
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

# Both windows are centred on the 1280 x 1024 screen at scale 4; the
# screen's centre lies inside each picture.
floor_cmd=("$build/tavrona-present-floor" 4 60)
game_ms=() floor_ms=()
for _ in 1 2 3 4 5; do
    game_ms+=("$(python3 "$work/x.py" first-frame 640 512 "$build/tavrona")")
    floor_ms+=("$(python3 "$work/x.py" first-frame 640 512 "${floor_cmd[@]}")")
done
game_first=$(printf '%s\n' "${game_ms[@]}" | median)
floor_first=$(printf '%s\n' "${floor_ms[@]}" | median)

"$build/tavrona" &
game=$!
pids+=($game)
win=$(xdotool search --sync --name '^Tavrona$' | head -1)
sleep 1
geometry=$(xdotool getwindowgeometry "$win" | awk '/Geometry/ {print $2}')
# Wholly on the screen, wherever the last run left it; its top-left corner
# is where the view's pixels start.
xdotool windowmove --sync "$win" 0 0
read -r wx wy < <(xdotool getwindowgeometry "$win" | awk -F'[ ,]+' '/Position/ {print $3, $4}')
help_cpu=$(cpu_of $game "$seconds")
xdotool windowfocus --sync "$win"
xdotool key Return
sleep 0.5
xdotool keydown Left
play_cpu=$(cpu_of $game "$seconds")
# The view's bottom left is ground while a game runs, background on the
# help screen.
ground=$(python3 "$work/x.py" pixel $((wx + 8 * 4)) $((wy + 248 * 4)))
xdotool keyup Left
xdotool key p
sleep 0.5
pause_cpu=$(cpu_of $game "$seconds")
kill $game
wait $game 2>/dev/null || true
if [ "$ground" = 0x5080FF ] || [ "$ground" = 0x000000 ]; then
    echo "the game was not running at the end of the playing period (pixel $ground)" >&2
    exit 1
fi

"$build/tavrona" --play "$(dirname "$0")/../tests/tapes/playthrough_small.tape" &
game=$!
pids+=($game)
DISPLAY="$(cat "$work/floor-display")" "${floor_cmd[@]}" &
floor=$!
pids+=($floor)
xdotool search --sync --name '^Tavrona' >/dev/null
sleep 1
cpu_of $floor "$seconds" >"$work/floor-cpu" &
scroll_cpu=$(cpu_of $game "$seconds")
wait $!
floor_cpu=$(cat "$work/floor-cpu")
kill $game $floor
wait $game $floor 2>/dev/null || true

ratio() { echo "scale=3; $1 / $2" | bc; }
echo "cores: $(nproc); game window ${geometry}; floor at scale 4; ${seconds} s each"
echo "floor:                ${floor_cpu}% of a core; first frame ${floor_first} ms"
echo "game on help screen:  ${help_cpu}% of a core ($(ratio "$help_cpu" "$floor_cpu")x the floor)"
echo "game playing level 1: ${play_cpu}% of a core ($(ratio "$play_cpu" "$floor_cpu")x the floor)"
echo "game paused:          ${pause_cpu}% of a core ($(ratio "$pause_cpu" "$floor_cpu")x the floor)"
echo "game scrolling:       ${scroll_cpu}% of a core ($(ratio "$scroll_cpu" "$floor_cpu")x the floor)"
echo "game first frame:     ${game_first} ms ($(ratio "$game_first" "$floor_first")x the floor)"
echo "first frames, ms: game ${game_ms[*]}; floor ${floor_ms[*]}"
