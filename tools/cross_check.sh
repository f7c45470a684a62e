#!/bin/bash
# Plays every whole-game tape with the native replay tool and with the
# Windows one under Wine and checks that the traces are identical; on a
# difference it names the first differing tick.
#   tools/cross_check.sh NATIVE-REPLAY WINDOWS-REPLAY.exe [BUILD-WEB]
# With BUILD-WEB the browser build plays them too (tools/cross_check_web.sh).
set -euo pipefail
native=$1
exe=$2
cd "$(dirname "$0")/.."
work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
status=0
for tape in tests/tapes/playthrough_*.tape; do
    name=$(basename "$tape" .tape)
    "$native" --no-draw --trace "$tape" >"$work/$name.native"
    wine "$exe" --no-draw --trace "Z:$(realpath "$tape" | tr / '\\')" 2>/dev/null |
        tr -d '\r' >"$work/$name.wine"
    if cmp -s "$work/$name.native" "$work/$name.wine"; then
        echo "PASS: $name: the Windows build plays it exactly as the native one ($(wc -l <"$work/$name.native") lines)"
    else
        first=$(diff "$work/$name.native" "$work/$name.wine" | sed -n '2p;4p')
        echo "FAIL: $name: the traces differ first at:"
        echo "$first"
        status=1
    fi
done
if [ -n "${3:-}" ]; then
    tools/cross_check_web.sh "$native" "$3" || status=1
fi
exit $status
