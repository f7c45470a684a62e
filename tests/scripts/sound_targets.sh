#!/bin/bash
# The sound targets on the committed files and on what a player hears through a whole-game
# tape: DC offset, clipping, alias energy of the pulse voices, each effect over the music, and
# how soon each effect is heard after its tick at both sound latencies.
#   sound_targets.sh PYTHON SYNTH REPLAY PARTS TAPE DATA-DIR REPORT
set -euo pipefail
python=$1 synth=$2 replay=$3 parts=$4 tape=$5 data=$6 report=$7
work=$(mktemp -d /tmp/tavrona-sound-targets-XXXXXX)
trap 'rm -rf "$work"' EXIT
"$synth" --stems "$work/stems" "$work/made" >/dev/null
"$replay" --no-draw --wav "$work/mix.wav" "$tape" >/dev/null
mkdir -p "$work/parts"
"$parts" "$tape" "$work/parts"
# The parts come from runs of their own; their mix must be what the replay tool heard.
tail -c +45 "$work/mix.wav" | cmp - "$work/parts/mix.u8"
"$replay" --no-draw --wav "$work/low.wav" --sound-latency low "$tape" >/dev/null
mkdir -p "$work/low-parts"
"$parts" --sound-latency low "$tape" "$work/low-parts"
tail -c +45 "$work/low.wav" | cmp - "$work/low-parts/mix.u8"
"$python" "$report" --check --data "$data" --wav "$work/mix.wav" --stems "$work/stems" \
    --parts "$work/parts" --low-parts "$work/low-parts"
