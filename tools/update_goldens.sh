#!/bin/bash
# Regenerates the golden checksums of the whole-game tapes from the native
# build. A changed golden value means the gameplay or a picture changed:
# look at the diff (git diff tests/golden) and the frames before committing.
#   tools/update_goldens.sh [TAPE-NAME...]   (default: every tape with a golden file)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target tavrona-replay
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    for g in tests/golden/*.golden; do names+=("$(basename "$g" .golden)"); done
fi
for n in "${names[@]}"; do
    cmake -DREPLAY=build/tavrona-replay -DTAPE="tests/tapes/$n.tape" \
        -DGOLDEN="tests/golden/$n.golden" -DWORK="build/tests/golden/$n" -DUPDATE=1 \
        -P tests/scripts/golden.cmake
done
git --no-pager diff --stat -- tests/golden || true
