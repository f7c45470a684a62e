#!/bin/bash
# Plays every whole-game tape with the native replay tool and in the browser
# build (headless Chromium) and checks that the traces are identical; on a
# difference it names the first differing tick. A pack's tapes,
# tests/tapes/PACK/*.tape, play on PACK.tvl from levels/, else tests/levels/.
#   tools/cross_check_web.sh NATIVE-REPLAY BUILD-WEB
set -euo pipefail
native=$1
web=$2
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
# TAPE [LEVELS.tvl]
check() {
    local tape=$1 levels=${2:-}
    local name given=()
    name=$(echo "${tape#tests/tapes/}" | tr / _)
    name=${name%.tape}
    [ -n "$levels" ] && given=(--levels "$levels")
    "$native" --trace "${given[@]}" "$tape" >"$work/$name.native"
    if ! /usr/bin/python3 tests/web/web_check.py trace "$web" "$tape" $levels >"$work/$name.web"; then
        echo "FAIL: $name: the browser build did not play it"
        status=1
        return
    fi
    if cmp -s "$work/$name.native" "$work/$name.web"; then
        echo "PASS: $name: the browser build plays it exactly as the native one ($(wc -l <"$work/$name.native") lines)"
    else
        first=$(diff "$work/$name.native" "$work/$name.web" | sed -n '2p;4p')
        echo "FAIL: $name: the traces differ first at:"
        echo "$first"
        status=1
    fi
}
for tape in tests/tapes/playthrough_*.tape; do
    check "$tape"
done
for folder in tests/tapes/*/; do
    pack=$(basename "$folder")
    levels=levels/$pack.tvl
    [ -f "$levels" ] || levels=tests/levels/$pack.tvl
    if [ ! -f "$levels" ]; then
        echo "FAIL: $folder: no $pack.tvl in levels/ or tests/levels/"
        status=1
        continue
    fi
    for tape in "$folder"*.tape; do
        [ -e "$tape" ] && check "$tape" "$levels"
    done
done
exit $status
