#!/bin/bash
# Builds the native (SDL2) game alone and plays it: no test libraries, no
# tests and no tools, in a build folder of its own so that the test build's
# settings stay as they are. Options go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
ensure_packages $PLAY_PACKAGES
cmake -S . -B build-play -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build build-play -j"$(nproc)" --target tavrona
exec build-play/tavrona "$@"
