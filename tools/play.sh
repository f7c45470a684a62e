#!/bin/bash
# Builds the native (SDL2) game alone and plays it: no test libraries, no
# tests and no tools, in a build folder of its own so that the test build's
# settings stay as they are. Options go to the game.
#
# A player sees the game, not the build: CMake's and the compiler's output go
# to build-play/build.log, shown only when the build fails.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
ensure_packages $PLAY_PACKAGES
mkdir -p build-play
log=build-play/build.log
echo "Building Tavrona (the compiler's output goes to $log)..." >&2
# No man pages: they are for the packages, and help2man need not be there.
if ! {
    cmake -S . -B build-play -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
        -DTAVRONA_MAN_PAGES=OFF &&
        cmake --build build-play -j"$(nproc)" --target tavrona
} >"$log" 2>&1; then
    cat "$log" >&2
    echo "tools/play.sh: the build failed (the output above is also in $log)" >&2
    exit 1
fi
exec build-play/tavrona "$@"
