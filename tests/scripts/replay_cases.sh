#!/bin/bash
# The replay tool's options, bad input and every output that can fail, as one
# table: arguments -> exit status and the first line of stderr (or, with
# "out:", of stdout). Then a WAV read back field by field.
#   replay_cases.sh REPLAY ICONS SOURCE_DIR
set -uo pipefail
replay=$(realpath "$1")
icons=$(realpath "$2")
src=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Fixtures.
printf '1 E\n5 R\n' >short.tape
printf '1 E\r\n5 R\r\n' >crlf.tape
printf '1 -\n5 R\x1a\n' >ctrlz.tape
printf '1 -\n' >one.tape
for i in $(seq 22); do echo "100000000 -"; done >huge.tape
echo "7791324 -" >longwav.tape
mkdir dir fullpng fullicons
echo x >file
ln -s /dev/full fullpng/frame_000001.png
ln -s /dev/full fullicons/16x16.png
stamped=$src/tests/tapes/playthrough_small.tape
# Cut right after the checkpoint at tick 300.
sed '/^#! at tick=300 /q' "$stamped" >cut.tape
# One key changed in the first line after that checkpoint that holds R.
awk 'done == 0 && past && /^[0-9]+ [UD]*R/ { sub(/R/, "L"); done = 1 }
     /^#! at tick=300 / { past = 1 } { print }' "$stamped" >changed.tape
printf '#! tavrona-tape 1\n5 R\n#! at tick=5 state=0123\n' >badcheck.tape
# One step too many, and one byte too many (in two-byte comment lines).
yes '0 -' | head -n 1000001 >steps.tape
yes '#' | head -c 16777218 >bytes.tape
# An end line at ticks=0 is the world before any key, and it is wrong here.
printf '#! tavrona-tape 1\n0 E\n#! end ticks=0 level=0 hero=none state=0000000000000000\n' >zero.tape

failed=0
# expect STATUS "FIRST LINE" [out:] ARGS... ; a first line ending in "*" is
# a prefix; standard output goes to the file in the variable `to`, and standard
# input comes from the one in `from`, if set.
expect() {
    local status=$1 line=$2
    shift 2
    local stream=err
    if [ "${1:-}" = out: ]; then
        stream=out
        shift
    fi
    # A bounded time: a reader that never gives up on endless input fails.
    timeout 60 "$replay" "$@" >"${to:-out.txt}" 2>err.txt <"${from:-/dev/null}"
    local got=$?
    local first
    if [ $stream = out ]; then first=$(head -n 1 out.txt); else first=$(head -n 1 err.txt); fi
    local match=0
    if [ "${line: -1}" = "*" ]; then
        [[ "$first" == "${line%\*}"* ]] && match=1
    else
        [ "$first" = "$line" ] && match=1
    fi
    if [ "$got" != "$status" ] || [ $match = 0 ]; then
        echo "FAIL: $* ${to:+> $to}"
        echo "    want: $status $line"
        echo "     got: $got $first"
        failed=1
    else
        echo "ok: $* ${to:+> $to}"
    fi
}

# Options.
expect 2 "tavrona-replay: no tape given"
expect 0 "Usage: tavrona-replay [--trace] [--objects] [--png DIR [--every N]] [--sprites FILE.png] [--wav FILE.wav [--sound-latency normal|low]] [--no-draw] [--save-state TICK FILE] [--load-state FILE] TAPE|-" out: --help
expect 2 'tavrona-replay: unknown option "--bogus"' --bogus short.tape
expect 2 'tavrona-replay: unknown option "-\x1b[2J"' "$(printf -- '-\033[2J')" short.tape
expect 2 "tavrona-replay: --png needs a value" short.tape --png
expect 2 "tavrona-replay: --every needs --png" --every 3 short.tape
for n in +3 " 5" 0 -1 3x "" 99999999999999999999; do
    expect 2 "tavrona-replay: --every takes a whole number of at least 1" --png dir --every "$n" short.tape
done
for v in fast "" LOW; do
    expect 2 "tavrona-replay: --sound-latency takes normal or low" --wav out.wav --sound-latency "$v" short.tape
done
expect 2 "tavrona-replay: --sound-latency needs --wav" --sound-latency low short.tape
expect 2 "tavrona-replay: --no-draw and --png cannot go together" --no-draw --png dir short.tape
expect 2 "tavrona-replay: only one tape can be given" short.tape one.tape
expect 2 "tavrona-replay: --verify, --stamp and --info cannot go together" --verify --stamp short.tape
expect 2 "tavrona-replay: --verify cannot go with --trace, --objects, --png, --wav or --sprites" --verify --trace short.tape
expect 2 "tavrona-replay: no tape given" --verify
expect 2 "tavrona-replay: --draw and --no-draw cannot go together" --verify --draw --no-draw short.tape
expect 2 "tavrona-replay: --draw goes with --verify or --stamp (a play draws unless --no-draw)" --draw short.tape
expect 0 "tavrona-replay $(sed -n 's/^project(Tavrona VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")" out: --version

# Tapes that cannot be read.
expect 2 "tavrona-replay: cannot read tape dir: Is a directory" dir
expect 2 "tavrona-replay: cannot read tape missing.tape: No such file or directory" missing.tape
expect 2 "/dev/zero:1: line longer than 4096 bytes" /dev/zero
expect 2 "huge.tape:2: the tape runs more than 100000000 ticks in all" huge.tape
expect 2 "ctrlz.tape:2: unknown key '\\x1a' (keys are U D L R W Q E, or - for none)" ctrlz.tape
expect 2 'badcheck.tape:3: expected "#! at tick=N state=HHHHHHHHHHHHHHHH"' --verify badcheck.tape
expect 2 "steps.tape:1000001: the tape has more than 1000000 steps" steps.tape
expect 2 "bytes.tape:8388609: the tape is longer than 16777216 bytes" --stamp bytes.tape
from=ctrlz.tape expect 2 "stdin:2: unknown key '\\x1a' (keys are U D L R W Q E, or - for none)" -
# CR LF reads like LF.
expect 0 "$("$replay" short.tape)" out: crlf.tape
expect 2 "tavrona-replay: --wav: the sound of 7791324 ticks is over the WAV limit of 4 GiB" --wav out.wav longwav.tape

# Outputs that cannot be written.
to=/dev/full expect 1 "tavrona-replay: cannot write standard output: No space left on device" --trace short.tape
to=/dev/full expect 1 "tavrona-replay: cannot write standard output: No space left on device" short.tape
to=/dev/full expect 1 "tavrona-replay: cannot write standard output: No space left on device" --stamp short.tape
to=/dev/full expect 1 "tavrona-replay: cannot write standard output: No space left on device" --verify short.tape
expect 1 "tavrona-replay: cannot write /dev/full: No space left on device" --wav /dev/full one.tape
expect 1 "tavrona-replay: cannot write file/x.wav: Not a directory" --wav file/x.wav one.tape
expect 1 "tavrona-replay: cannot write fullpng/frame_000001.png: No space left on device" --png fullpng one.tape
expect 1 "tavrona-replay: cannot write file/frame_000001.png: Not a directory" --png file one.tape
expect 1 "tavrona-replay: cannot write /dev/full: No space left on device" --sprites /dev/full

# Checkpoints.
expect 0 "ok: 1401 ticks, 15 checkpoints" out: --verify "$stamped"
expect 0 "ok: 300 ticks, 3 checkpoints" out: --verify cut.tape
# A tape made with practice says so under its verdict.
sed '1s/.*/#! tavrona-tape 2/; 2a #! assisted rerecords=3' "$stamped" >assisted.tape
expect 0 "ok: 1401 ticks, 15 checkpoints" out: --verify assisted.tape
if [ "$(sed -n 2p out.txt)" != "assisted: 3 rerecords" ]; then
    echo "FAIL: --verify of an assisted tape: $(cat out.txt)"
    failed=1
fi
expect 1 "desync at tick 400: tape has $(sed -n 's/^#! at tick=400 state=//p' changed.tape), game gives *" out: --verify changed.tape
expect 1 "desync at tick 0: tape has 0000000000000000, game gives *" out: --verify zero.tape
expect 0 "ok: 6 ticks, 0 checkpoints" out: --verify short.tape
if [ "$(sed -n 2p out.txt)" != "note: the tape has no checkpoints, so nothing was checked (tavrona-replay --stamp writes them in)" ]; then
    echo "FAIL: no note that nothing was checked: $(cat out.txt)"
    failed=1
fi

# Level packs: a tape made on a pack plays on that pack only, and names it.
builtin=$src/levels/tavrona.tvl
# The first question block made a stone: the level's objects differ from tick 1.
sed 's/^pack tavrona$/pack stony/; 0,/^r10 ...............5/s//r10 ...............2/' "$builtin" >stony.tvl
sed 's/^pack tavrona$/pack other/' "$builtin" >other.tvl
printf '1 E\n150 R\n40 RW\n120 R\n' >plan.tape
"$replay" --levels stony.tvl --stamp plan.tape >stony.tape || failed=1
"$replay" --stamp plan.tape >plain.tape || failed=1
stonySha=$(sha256sum stony.tvl | cut -d' ' -f1)
otherSha=$(sha256sum other.tvl | cut -d' ' -f1)
if [ "$(sed -n 3p stony.tape)" != "#! levels stony sha256=$stonySha" ] || [ "$(head -n 1 stony.tape)" != "#! tavrona-tape 2" ]; then
    echo "FAIL: the stamped tape does not name its pack: $(head -n 3 stony.tape | tr '\n' '|')"
    failed=1
fi
# On the built-in levels the stamp stays format 1, with no pack named.
if [ "$(head -n 1 plain.tape)" != "#! tavrona-tape 1" ] || grep -q '^#! levels' plain.tape; then
    echo "FAIL: a built-in tape names a pack"
    failed=1
fi
grep -v '^#! levels' stony.tape | sed 's/^#! tavrona-tape 2$/#! tavrona-tape 1/' >unnamed.tape
expect 0 "ok: 311 ticks, 4 checkpoints" out: --levels stony.tvl --verify stony.tape
expect 0 "ok: 311 ticks, 4 checkpoints" out: --levels "$builtin" --verify plain.tape
expect 2 "stony.tape: the tape was played on level pack stony (sha256=$stonySha), not on the built-in levels" --verify stony.tape
expect 2 "stony.tape: the tape was played on level pack stony (sha256=$stonySha), not on level pack other (sha256=$otherSha)" --levels other.tvl --verify stony.tape
expect 2 "plain.tape: the tape was played on the built-in levels, not on level pack stony (sha256=$stonySha)" --levels stony.tvl plain.tape
expect 2 "stony.tape: the tape was played on level pack stony (sha256=$stonySha), not on level pack other*" --levels other.tvl --stamp stony.tape
# Without its line the tape is taken for a built-in one, and the checks show the pack mattered.
expect 1 "desync at tick 100: *" out: --verify unnamed.tape
to=restamped.tape expect 0 "" --levels stony.tvl --stamp stony.tape
cmp -s restamped.tape stony.tape || { echo "FAIL: a second stamp changed the tape"; failed=1; }
# A tape made with rewinds says so, and the stamp keeps it.
printf '#! tavrona-tape 2\n#! assisted rerecords=5\n1 E\n30 R\n' >assisted.tape
"$replay" --stamp assisted.tape >assisted.stamped || failed=1
for row in "stony.tape|--levels stony.tvl|assisted: no|rerecords: none" \
    "assisted.stamped||assisted: yes|rerecords: 5"; do
    IFS='|' read -r tape args assisted rerecords <<<"$row"
    # shellcheck disable=SC2086
    "$replay" $args --info "$tape" >info.txt
    if ! grep -qx "$assisted" info.txt || ! grep -qx "$rerecords" info.txt; then
        echo "FAIL: --info $tape: $(grep -E '^(assisted|rerecords):' info.txt | tr '\n' '|')"
        failed=1
    else
        echo "ok: --info $tape: $assisted, $rerecords"
    fi
done
grep -qx '#! assisted rerecords=5' assisted.stamped || { echo "FAIL: the stamp lost the rewinds"; failed=1; }
expect 0 "ok: stony, 2 levels, sha256=$stonySha" out: --check-levels stony.tvl
sed '0,/^r12 /s/^r12 ./r12 x/' "$builtin" >badcell.tvl
badLine=$(grep -n '^r12 ' badcell.tvl | head -n 1 | cut -d: -f1)
expect 2 "badcell.tvl:$badLine:5: unknown cell 'x' (cells are '.', 1 to 9 and A to H)" --check-levels badcell.tvl
expect 2 "badcell.tvl:$badLine:5: unknown cell 'x'*" --levels badcell.tvl plain.tape
expect 2 "cannot read level pack dir: not a regular file" --check-levels dir
expect 2 "tavrona-replay: --check-levels goes alone" --check-levels stony.tvl plain.tape
printf '#! tavrona-tape 1\n#! levels stony sha256=%s\n1 E\n' "$stonySha" >format1.tape
expect 2 'format1.tape:2: "#! levels" belongs to tape format 2; this tape says format 1' format1.tape

# The icon generator checks its files too.
"$icons" fullicons 2>err.txt
status=$?
if [ $status != 1 ] || [ "$(head -n 1 err.txt)" != "tavrona-icons: cannot write fullicons/16x16.png: No space left on device" ]; then
    echo "FAIL: tavrona-icons into a full device: $status $(head -n 1 err.txt)"
    failed=1
else
    echo "ok: tavrona-icons into a full device"
fi

# A WAV read back: RIFF sizes, format fields, and the mix of whole blocks (1024
# samples, 256 at low latency) up to the end of the last of the tape's 171 ticks.
for latency in normal low; do
    "$replay" --wav stomp.wav --sound-latency $latency "$src/tests/tapes/enemy_stomp.tape" >/dev/null ||
        failed=1
    python3 - stomp.wav $latency <<'PY' || failed=1
import struct, sys, os
data = open(sys.argv[1], 'rb').read()
riff, size, wave, fmt, fmtsize, pcm, channels, rate, rate2, align, bits, tag, n = \
    struct.unpack('<4sI4s4sIHHIIHH4sI', data[:44])
block = 256 if sys.argv[2] == "low" else 1024
samples = 171 * 11025 // 20 // block * block
want = (b'RIFF', len(data) - 8, b'WAVE', b'fmt ', 16, 1, 1, 11025, 11025, 1, 8, b'data', samples)
got = (riff, size, wave, fmt, fmtsize, pcm, channels, rate, rate2, align, bits, tag, n)
if got != want or len(data) != 44 + samples or len(set(data[44:])) < 3:
    print("FAIL: WAV header (%s)" % sys.argv[2], got, "want", want, "bytes", len(data))
    sys.exit(1)
print("ok: WAV header and size (%s)" % sys.argv[2])
PY
done

exit $failed
