#!/bin/bash
# Builds the tape fuzzer with clang (libFuzzer + ASan + UBSan) and runs it,
# then the savestate, the settings and the level file fuzzers for as long each.
#   tools/fuzz.sh [SECONDS]       default 60, for each
# TAVRONA_FUZZ_BUILD names another build folder; TAVRONA_FUZZ_JOBS=N runs N
# fuzzing processes side by side (libFuzzer's fork mode).
# The corpus grows in BUILD/corpus from run to run; the committed tapes and a
# few small ones written here are its seeds. A crash leaves its input in
# BUILD/artifacts and makes the script fail; run it alone with
#   BUILD/tests/tavrona-fuzz-tape BUILD/artifacts/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
case "$seconds" in
    '' | *[!0-9]*) echo "usage: tools/fuzz.sh [SECONDS]" >&2; exit 2 ;;
esac
build=${TAVRONA_FUZZ_BUILD:-build-fuzz}
. tools/deps.sh
ensure_packages $NATIVE_PACKAGES clang libclang-rt-14-dev

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAVRONA_SANITIZE=ON -DTAVRONA_FUZZ=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target tavrona-fuzz-tape tavrona-fuzz-settings \
    tavrona-fuzz-state tavrona-replay tavrona-fuzz-levels

seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds" "$build/corpus" "$build/artifacts"
for tape in tests/tapes/*.tape; do
    [ -e "$tape" ] && cp "$tape" "$seeds/"
done
# Small tapes of our own: a started game with running, jumps and fire, a
# game lost and restarted, comments and blank lines, one malformed tape and
# one for the stamp.
printf '2 E\n40 RQ\n1 RQW\n20 RQ\n1 RW\n30 R\n' >"$seeds/run.tape"
printf '# lost and started again\n2 E\n300 R\n\n200 -\n2 E\n60 LQ\n5 UD\n' >"$seeds/restart.tape"
printf '1 E # start\n  10\tR\n3 WQ\n0 -\n' >"$seeds/spacing.tape"
printf '2 E\n5 RX\n' >"$seeds/bad_key.tape"
# For the stamp: a step cut at a checkpoint between the reader's odd blanks,
# a NUL in a comment, and keys after the last tick.
printf '2\vE\f\n\f150\r-\v# run\0x\n# \377\376\n0 W\n' >"$seeds/stamp.tape"
# (count, keys) pairs: the first byte selects that reading.
printf '\377\002\100\050\050\001\070\050\050' >"$seeds/pairs.bin"

dict="$build/tape.dict"
cat >"$dict" <<'WORDS'
"E"
"R"
"RQ"
"RQW"
"RW"
"L"
"-"
"UDLRWQE"
"\x0a"
"# "
" "
"100000000"
"100000001"
WORDS

# Room for the longest seed, so no committed tape is cut short.
max_len=8192
for seed in "$seeds"/*; do
    size=$(wc -c <"$seed")
    [ "$size" -gt "$max_len" ] && max_len=$size
done

jobs=${TAVRONA_FUZZ_JOBS:-1}
fork=()
[ "$jobs" -gt 1 ] && fork=(-fork="$jobs")

echo "fuzzing for ${seconds}s"
ASAN_OPTIONS=detect_leaks=1 "$build/tests/tavrona-fuzz-tape" "${fork[@]}" "$build/corpus" "$seeds" \
    -dict="$dict" -max_total_time="$seconds" -max_len="$max_len" -timeout=120 \
    -artifact_prefix="$build/artifacts/" -print_final_stats=1

# Savestates written by the replay tool along two tapes, and one's snapshot alone (the
# input's first byte 0xFE reads the rest as a snapshot's bytes, past the file's digest).
state_seeds="$build/state-seeds"
rm -rf "$state_seeds"
mkdir -p "$state_seeds" "$build/state-corpus"
"$build/tavrona-replay" --save-state 1 "$state_seeds/first.state" tests/tapes/enemy_stomp.tape >/dev/null
"$build/tavrona-replay" --save-state 900 "$state_seeds/power.state" \
    tests/tapes/playthrough_power.tape >/dev/null
python3 -c '
import sys
lines = open(sys.argv[1]).read().split("\n")
i = next(n for n, l in enumerate(lines) if l.startswith("#! snapshot bytes="))
hexed = ""
for l in lines[i + 1:]:
    if l.startswith("#!"): break
    hexed += l
open(sys.argv[2], "wb").write(b"\xfe" + bytes.fromhex(hexed))
' "$state_seeds/power.state" "$state_seeds/power.snapshot"
echo "fuzzing the savestates for ${seconds}s"
ASAN_OPTIONS=detect_leaks=1 "$build/tests/tavrona-fuzz-state" "${fork[@]}" "$build/state-corpus" \
    "$state_seeds" -max_total_time="$seconds" -max_len=65536 -timeout=30 \
    -artifact_prefix="$build/artifacts/" -print_final_stats=1

# The settings file: six bytes of changes, then the file's text.
settings_seeds="$build/settings-seeds"
rm -rf "$settings_seeds"
mkdir -p "$settings_seeds" "$build/settings-corpus"
printf '\007\000\001\000\001\062# mine\nmute = false # off\r\nwindow_size = none\nVolume = 5\n' \
    >"$settings_seeds/kept.cfg"
printf '\001\000\000\000\000\000\357\273\277[x]\nmute\000 = 1\njump = W\npause = W\nmute =' \
    >"$settings_seeds/odd.cfg"
echo "fuzzing the settings for ${seconds}s"
ASAN_OPTIONS=detect_leaks=1 "$build/tests/tavrona-fuzz-settings" "${fork[@]}" "$build/settings-corpus" \
    "$settings_seeds" -max_total_time="$seconds" -max_len=4096 -timeout=30 \
    -artifact_prefix="$build/artifacts/" -print_final_stats=1

# Level packs: the built-in pack, the soak's crowded one and a few broken ones.
levels_seeds="$build/levels-seeds"
rm -rf "$levels_seeds"
mkdir -p "$levels_seeds" "$build/levels-corpus"
cp levels/*.tvl tests/levels/*.tvl "$levels_seeds/"
printf 'tavrona-levels 1\npack p\nauthor a\nlicence l\nlevel x\nstart 1 2\nr04 ..\n' \
    >"$levels_seeds/cut.tvl"
printf 'tavrona-levels 2\r\n' >"$levels_seeds/newer.tvl"
echo "fuzzing the level reader for ${seconds}s"
ASAN_OPTIONS=detect_leaks=1 "$build/tests/tavrona-fuzz-levels" "${fork[@]}" "$build/levels-corpus" \
    "$levels_seeds" -max_total_time="$seconds" -max_len=65536 -timeout=60 \
    -artifact_prefix="$build/artifacts/" -print_final_stats=1
