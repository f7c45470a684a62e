#!/bin/bash
# Plays every whole-game tape with the native replay tool and in the browser
# build (headless Chromium) and checks that the traces are identical; on a
# difference it names the first differing tick.
#   tools/cross_check_web.sh NATIVE-REPLAY BUILD-WEB
set -euo pipefail
native=$1
web=$2
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for tape in tests/tapes/playthrough_*.tape; do
    name=$(basename "$tape" .tape)
    "$native" --trace "$tape" >"$work/$name.native"
    if ! /usr/bin/python3 tests/web/web_check.py trace "$web" "$tape" >"$work/$name.web"; then
        echo "FAIL: $name: the browser build did not play it"
        status=1
        continue
    fi
    if cmp -s "$work/$name.native" "$work/$name.web"; then
        echo "PASS: $name: the browser build plays it exactly as the native one ($(wc -l <"$work/$name.native") lines)"
    else
        first=$(diff "$work/$name.native" "$work/$name.web" | sed -n '2p;4p')
        echo "FAIL: $name: the traces differ first at:"
        echo "$first"
        status=1
    fi
done
exit $status
