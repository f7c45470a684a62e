#!/bin/bash
# Builds everything and runs every test: unit and scenario tests, tapes and
# the end-to-end window checks (native, then under ASan + UBSan), then the
# Windows cross build under Wine. Set TAVRONA_REQUIRE_ALL=1 to fail instead
# of skipping the Windows and browser checks when their packages are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
ensure_packages $NATIVE_PACKAGES $TEST_PACKAGES
jobs=$(nproc)
status=0

step() { echo; echo "=== $*"; }

step "clang-format"
# Every C and C++ file we keep, as .clang-format lays it out.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t sources < <(git ls-files '*.c' '*.cpp' '*.h')
else
    mapfile -t sources < <(find app bench core graphics objects sound tests tools world \
        \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) -print)
fi
clang-format --dry-run -Werror "${sources[@]}" || status=1

step "native build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRONA_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
step "native tests"
(cd build && ctest --output-on-failure -j"$jobs") || status=1

step "ASan + UBSan build"
cmake --preset asan -DTAVRONA_WERROR=ON >/dev/null
cmake --build build-asan -j"$jobs"
step "ASan + UBSan tests"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j"$jobs") || status=1

step "tape fuzzer (short run)"
if command -v clang++ >/dev/null; then
    tools/fuzz.sh 30 || status=1
elif [ "${TAVRONA_REQUIRE_ALL:-0}" = 1 ]; then
    echo "FAIL: the fuzzer needs clang"
    status=1
else
    echo "SKIPPED: tape fuzzer (clang not installed)"
fi

step "Windows build under Wine"
if ! ensure_packages $WINDOWS_PACKAGES; then
    if [ "${TAVRONA_REQUIRE_ALL:-0}" = 1 ]; then
        echo "FAIL: the Windows checks need mingw-w64 and Wine"
        status=1
    else
        echo "SKIPPED: Windows build and Wine checks (mingw-w64 / Wine not installed)"
    fi
else
    cmake --preset windows >/dev/null
    cmake --build build-windows -j"$jobs"
    tests/e2e/win32_window.sh build-windows/tavrona.exe || status=1
    step "the same tapes on every build"
    tools/cross_check.sh build/tavrona-replay build-windows/tavrona-replay.exe \
        build-asan/tavrona-replay || status=1
fi

step "browser build in headless Chromium"
if ensure_packages $WEB_PACKAGES; then
    cmake --preset web -DTAVRONA_WERROR=ON >/dev/null
    cmake --build build-web -j"$jobs"
    cmake --build build-web --target web-zip >/dev/null
    # The page loads the whole module before the first picture. Its size is
    # a goal, reported like the speed figures.
    size=$(gzip -9c build-web/tavrona.wasm | wc -c)
    goal=$((150 * 1024))
    echo "tavrona.wasm: $size bytes gzipped" \
        "($([ "$size" -le $goal ] && echo "within" || echo "above") the goal of 150 KB)"
    web_check() { /usr/bin/python3 tests/web/web_check.py "$@"; }
    web_check tapes build-web build/tavrona-replay build/tests/tavrona-web-record || status=1
    web_check states build-web build/tavrona-replay || status=1
    web_check play build-web build/tavrona-replay || status=1
    web_check devices build-web || status=1
    web_check run build-web build/tavrona-replay || status=1
    web_check editor build-web build/tavrona-replay || status=1
    web_check ghost build-web build/tavrona-replay || status=1
    web_check zip build-web/tavrona-*-web.zip || status=1
    tools/cross_check_web.sh build/tavrona-replay build-web || status=1
elif [ "${TAVRONA_REQUIRE_ALL:-0}" = 1 ]; then
    echo "FAIL: the browser checks need$(missing_packages $WEB_PACKAGES)"
    status=1
else
    echo "SKIPPED: browser build and checks (missing$(missing_packages $WEB_PACKAGES))"
fi

step "packages"
if ensure_packages $PACKAGE_PACKAGES; then
    if [ -f build-windows/tavrona.exe ]; then
        tests/e2e/package_check.sh build build-windows || status=1
    else
        tests/e2e/package_check.sh build || status=1
    fi
elif [ "${TAVRONA_REQUIRE_ALL:-0}" = 1 ]; then
    echo "FAIL: the package checks need$(missing_packages $PACKAGE_PACKAGES)"
    status=1
else
    echo "SKIPPED: package checks (missing$(missing_packages $PACKAGE_PACKAGES))"
fi

echo
if [ $status -eq 0 ]; then echo "ALL TESTS PASSED"; else echo "SOME TESTS FAILED"; fi
exit $status
