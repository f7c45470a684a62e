#!/bin/bash
# Savestates through their files, in new processes of the replay tool: a state
# saved at a tick and loaded again plays the rest of the tape with the very
# trace, frames and sound of an uninterrupted play; --verify says what it
# could check; bad state files and targets are refused with their reasons.
#   savestate_cases.sh REPLAY SOURCE_DIR [WRAPPER...]
# A wrapper (wine) runs the tool for the Windows build.
set -uo pipefail
replay=$(realpath "$1")
src=$(realpath "$2")
shift 2
run=("$@" "$replay")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

# A few tapes, at ticks in the middle of play and on its first and last; a
# pack's tape (PACK/NAME) on its pack, in a level the built-in pack does not have.
cases=(
    "playthrough_power 1000"
    "lanterns/playthrough_lanterns 750"
    "playthrough_power 2224"
    "playthrough_small 350"
    "enemy_shell_kick 1"
    "blocks_and_powerups 777"
)
for c in "${cases[@]}"; do
    set -- $c
    tape=$src/tests/tapes/$1.tape
    tick=$2
    levels=()
    [ "$1" = "${1%/*}" ] || levels=(--levels "$src/levels/${1%/*}.tvl")
    rm -rf full rest
    mkdir full rest
    "${run[@]}" "${levels[@]}" --trace --png full --every 10 --wav full.wav --save-state "$tick" \
        s.state "$tape" >full.trace || fail "$c: the play that saves"
    "${run[@]}" "${levels[@]}" --trace --png rest --every 10 --wav rest.wav --load-state s.state \
        "$tape" >rest.trace || fail "$c: the play that loads"
    tr -d '\r' <full.trace | sed -n "$((tick + 1)),\$p" >want.trace
    tr -d '\r' <rest.trace >got.trace
    cmp -s want.trace got.trace || fail "$c: the trace after tick $tick differs"
    # Every tenth frame after the tick (PNGs take most of the time here).
    for f in full/*.png; do
        n=${f#full/frame_}
        n=$((10#${n%.png}))
        [ "$n" -gt "$tick" ] || continue
        cmp -s "$f" "rest/${f#full/}" || {
            fail "$c: frame $n differs or is missing"
            break
        }
    done
    [ "$(ls rest | wc -l)" -eq "$(ls full | awk -F'[_.]' -v t="$tick" '$2 + 0 > t' | wc -l)" ] ||
        fail "$c: frames that should not be there"
    # The rest's samples start where the state's tick ends; the device's two blocks in
    # flight then are silence, and everything after them is the mix as it was.
    skip=$((tick * 11025 / 20 / 1024 * 1024))
    tail -c +$((44 + skip + 2048 + 1)) full.wav >want.mix
    tail -c +$((44 + 2048 + 1)) rest.wav >got.mix
    cmp -s want.mix got.mix || fail "$c: the sound after tick $tick differs"
    out=$("${run[@]}" "${levels[@]}" --verify --load-state s.state "$tape" | tr -d '\r')
    case "$out" in
        "ok: "*"from tick $tick of s.state: "*" not checked"*) ;;
        *) fail "$c: --verify --load-state says: $out" ;;
    esac
    # The state's own tape verifies from tick 0 on its own.
    sed -n '/^#! tape lines=/,$p' s.state | sed '1d;$d' >way.tape
    out=$("${run[@]}" "${levels[@]}" --verify way.tape | tr -d '\r')
    case "$out" in
        "ok: $tick ticks, "*) ;;
        *) fail "$c: the state's tape does not verify: $out" ;;
    esac
    [ ${#levels[@]} -eq 0 ] || cp s.state pack.state
done

# Bad files: arguments -> status and the start of stderr's first line.
cp s.state good.state
sed 's/^#! tick 777$/#! tick 778/' good.state >edited.state
cmp -s good.state edited.state && fail "the edit changed nothing"
head -c 2000 good.state >cut.state
mkdir dir
expect() {
    local status=$1 want=$2
    shift 2
    "${run[@]}" "$@" >/dev/null 2>err
    local got=$?
    local first
    first=$(head -n 1 err | tr -d '\r')
    if [ "$got" -ne "$status" ] || [ "${first#*$want}" = "$first" ]; then
        fail "$* -> $got '$first' (wanted $status '$want')"
    fi
}
tape=$src/tests/tapes/blocks_and_powerups.tape
expect 2 "damaged or edited" --load-state edited.state "$tape"
expect 2 "cut short" --load-state cut.state "$tape"
expect 2 "cannot read state missing.state" --load-state missing.state "$tape"
expect 2 "not a regular file" --load-state dir "$tape"
expect 2 "not a savestate file" --load-state "$tape" "$tape"
expect 2 "does not lead to the state" --load-state good.state "$src/tests/tapes/enemy_plant.tape"
expect 2 "pack.state: the tape was played on level pack lanterns" --verify --load-state pack.state
expect 2 "not played" --load-state good.state --save-state 5 x.state "$tape"
expect 2 "not played" --save-state 99999 x.state "$tape"
expect 2 "whole number of ticks" --save-state x x.state "$tape"
expect 2 "cannot go with --stamp" --stamp --load-state good.state "$tape"
expect 2 "goes with a play that draws" --no-draw --save-state 5 x.state "$tape"
expect 1 "not a regular file" --save-state 5 dir "$tape"
expect 1 "cannot write state" --save-state 5 nodir/x.state "$tape"
[ -e x.state ] && fail "a refused save left x.state"
ls dir nodir 2>/dev/null | grep -q part && fail "a part file was left"
# Written over an older state, the new one replaces it whole.
"${run[@]}" --save-state 10 good.state "$tape" >/dev/null || fail "saving over a state"
grep -q '^#! tick 10$' good.state || fail "the state was not replaced"
ls | grep -q '\.part' && fail "a part file was left beside"
exit $failed
