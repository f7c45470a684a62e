#!/bin/bash
# Measures the CPU the SDL game takes to play a level under Xvfb at its
# default scale, against the floor: tavrona-present-floor showing a changing
# picture at the same scale through the same kind of window surface.
#   tools/measure_present.sh BUILD_DIR [SECONDS]
# Needs xvfb, xdotool and bc. The hero walks right from the start of level 1.
set -euo pipefail
build=$1
seconds=${2:-10}
hz=$(getconf CLK_TCK)
Xvfb :57 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=:57 SDL_AUDIODRIVER=dummy
sleep 1

cpu_of() {  # PID SECONDS -> percent of one core used over that time
    local a b
    a=$(awk '{print $14 + $15}' "/proc/$1/stat")
    sleep "$2"
    b=$(awk '{print $14 + $15}' "/proc/$1/stat")
    echo "scale=2; ($b - $a) * 100 / ($hz * $2)" | bc
}
rss_of() { awk '/VmRSS/ {print int($2 / 1024) " MB"}' "/proc/$1/status"; }

"$build/tavrona" &
game=$!
win=$(xdotool search --sync --name '^Tavrona$' | head -1)
sleep 1
geometry=$(xdotool getwindowgeometry "$win" | awk '/Geometry/ {print $2}')
scale=$((${geometry%x*} / 288))
xdotool key --window "$win" Return
sleep 0.5
xdotool keydown --window "$win" Right
game_cpu=$(cpu_of $game "$seconds")
game_rss=$(rss_of $game)
xdotool keyup --window "$win" Right
kill $game; wait $game 2>/dev/null || true

"$build/tavrona-present-floor" "$scale" $((seconds + 3)) &
floor=$!
sleep 1
floor_cpu=$(cpu_of $floor "$seconds")
floor_rss=$(rss_of $floor)
wait $floor || true

echo "cores: $(nproc); window ${geometry} (scale $scale)"
echo "game playing level 1: ${game_cpu}% of a core, ${game_rss}"
echo "floor (same scale):   ${floor_cpu}% of a core, ${floor_rss}"
echo "ratio: $(echo "scale=2; $game_cpu / $floor_cpu" | bc)"
