#!/bin/bash
# Redraws the README's pictures from the whole-game tape, so they follow the
# art: level 1 at tick 420, level 2 at tick 1900 (the pipe plants), and the
# star hero running past walkers, ticks 1060-1140 at the game's 50 ms a frame.
# All at twice the size. Needs ImageMagick's convert.
#
# usage: tools/update_screenshots.sh [BUILD-DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
replay=${1:-build}/tavrona-replay
[ -x "$replay" ] || { echo "no $replay: build the game first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$replay" --png "$work" tests/tapes/playthrough_power.tape >/dev/null
frame() { printf '%s/frame_%06d.png' "$work" "$1"; }
convert "$(frame 420)" -filter point -resize 200% docs/screenshot-level1.png
convert "$(frame 1900)" -filter point -resize 200% docs/screenshot-level2.png
frames=()
for t in $(seq 1060 1140); do frames+=("$(frame "$t")"); done
convert -delay 5 -loop 0 "${frames[@]}" -filter point -resize 200% -layers Optimize \
    docs/gameplay.gif
echo "wrote docs/screenshot-level1.png, docs/screenshot-level2.png, docs/gameplay.gif"
