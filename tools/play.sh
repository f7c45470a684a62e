#!/bin/bash
# Builds the native (SDL2) game and plays it.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
ensure_packages $NATIVE_PACKAGES
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target tavrona
exec build/tavrona
