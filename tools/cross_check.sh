#!/bin/bash
# Plays every whole-game tape with the native replay tool, with the Windows
# one under Wine and, when given, with the sanitizer build, and checks that
# all of them play it exactly alike: the same trace, and the same world-state
# checksum at every hundredth tick and at the end (`--stamp`), and that each
# build verifies the committed checkpoints (`--verify`). On a difference it
# names the first differing line.
#   tools/cross_check.sh NATIVE-REPLAY WINDOWS-REPLAY.exe [ASAN-REPLAY]
# With TAVRONA_WEB_BUILD=build-web the browser build plays the tapes too
# (tools/cross_check_web.sh).
set -euo pipefail
native=$1
exe=$2
asan=${3:-}
cd "$(dirname "$0")/.."
work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
status=0

# run BUILD TAPE ARGS...: the build's output, with Windows line ends undone.
# A tape in tests/tapes/PACK/ plays on levels/PACK.tvl, or on
# tests/levels/PACK.tvl for a pack made only for the tests.
run() {
    local build=$1 tape=$2
    shift 2
    local pack=() folder file
    folder=$(basename "$(dirname "$tape")")
    if [ "$folder" != tapes ]; then
        file=levels/$folder.tvl
        [ -e "$file" ] || file=tests/levels/$folder.tvl
        pack=(--levels "$file")
        [ $build = wine ] && pack=(--levels "Z:$(realpath "$file" | tr / '\\')")
    fi
    case $build in
        native) "$native" "${pack[@]}" "$@" "$tape" ;;
        asan) "$asan" "${pack[@]}" "$@" "$tape" ;;
        wine) wine "$exe" "${pack[@]}" "$@" "Z:$(realpath "$tape" | tr / '\\')" 2>/dev/null | tr -d '\r' ;;
    esac
}

# same NAME WHAT FILE-A FILE-B
same() {
    if cmp -s "$3" "$4"; then
        echo "PASS: $1: $2 ($(wc -l <"$3") lines)"
    else
        echo "FAIL: $1: $2 differ first at:"
        diff "$3" "$4" | sed -n '2p;4p'
        status=1
    fi
}

builds="native wine"
[ -n "$asan" ] && builds="native asan wine"
for tape in tests/tapes/playthrough_*.tape tests/tapes/*/playthrough_*.tape; do
    [ -e "$tape" ] || continue
    name=$(basename "$tape" .tape)
    for b in $builds; do
        run $b "$tape" --no-draw --trace >"$work/$name.$b.trace" || true
        run $b "$tape" --no-draw --stamp >"$work/$name.$b.stamp" || true
        run $b "$tape" --verify >"$work/$name.$b.verify" || true
        if grep -q '^ok: ' "$work/$name.$b.verify"; then
            echo "PASS: $name: $b verifies: $(cat "$work/$name.$b.verify")"
        else
            echo "FAIL: $name: $b does not verify: $(head -n 1 "$work/$name.$b.verify")"
            status=1
        fi
    done
    for b in $builds; do
        [ $b = native ] && continue
        same "$name" "the traces of native and $b" "$work/$name.native.trace" "$work/$name.$b.trace"
        same "$name" "the state checksums of native and $b" "$work/$name.native.stamp" "$work/$name.$b.stamp"
    done
done

# Savestates cross the builds: each build saves the same bytes at a tick, and
# each plays the rest of the tape from the other's state with the trace and
# checkpoints of an uninterrupted native play.
winpath() { echo "Z:$(realpath "$1" | tr / '\\')"; }
tape=tests/tapes/playthrough_power.tape
at=1000
"$native" --trace --save-state $at "$work/native.state" "$tape" | sed -n "$((at + 1)),\$p" \
    >"$work/state.want"
wine "$exe" --trace --save-state $at "$(winpath "$work/wine.state")" "$(winpath "$tape")" \
    >/dev/null 2>&1 || true
same savestate "the states native and wine save at tick $at" "$work/native.state" "$work/wine.state"
for pair in "native wine" "wine native"; do
    set -- $pair
    if [ $2 = wine ]; then
        wine "$exe" --trace --load-state "$(winpath "$work/$1.state")" "$(winpath "$tape")" \
            2>/dev/null | tr -d '\r' >"$work/state.$2"
    else
        "$native" --trace --load-state "$work/$1.state" "$tape" >"$work/state.$2"
    fi
    same savestate "$2 playing on from $1's state" "$work/state.want" "$work/state.$2"
done

# The Windows build reads tapes in binary, from a file and from standard
# input: a 0x1A byte is a bad character there, not the end of the tape.
printf '1 -\n\x1a\n5 R\n' >"$work/ctrlz.tape"
for from in file stdin; do
    if [ $from = file ]; then
        wine "$exe" "Z:$(realpath "$work/ctrlz.tape" | tr / '\\')" >"$work/ctrlz.out" 2>&1 || true
    else
        wine "$exe" - <"$work/ctrlz.tape" >"$work/ctrlz.out" 2>&1 || true
    fi
    # The message names the file, or stdin.
    name='ctrlz\.tape'
    [ $from = stdin ] && name='^stdin'
    if grep -q "$name:2: expected COUNT KEYS" "$work/ctrlz.out"; then
        echo "PASS: the Windows build refuses a 0x1A byte in a tape from $from"
    else
        echo "FAIL: the Windows build reads a tape from $from with a 0x1A byte as: $(tr -d '\r' <"$work/ctrlz.out" | head -n 1)"
        status=1
    fi
done
if [ -n "${TAVRONA_WEB_BUILD:-}" ]; then
    tools/cross_check_web.sh "$native" "$TAVRONA_WEB_BUILD" || status=1
fi
exit $status
