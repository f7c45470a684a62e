#!/usr/bin/env bash
# Builds the release packages from finished builds and checks what a user
# gets: the .deb unpacked into a scratch root holds exactly the game and its
# data files, each where the desktop expects it and accepted by the
# freedesktop and AppStream validators; it declares its SDL2 dependency; the
# unpacked game runs; the .tar.gz holds the same files. With a Windows build
# folder, the .zip holds exactly the exe, its readme and the licences.
#
# Usage: package_check.sh NATIVE_BUILD_DIR [WINDOWS_BUILD_DIR]
# Needs cpack, dpkg-deb, desktop-file-validate (desktop-file-utils),
# appstreamcli (appstream), unzip, Xvfb and xwininfo; for the zip also
# i686-w64-mingw32-objdump (mingw-w64).
set -u

native=${1:?usage: package_check.sh NATIVE_BUILD_DIR [WINDOWS_BUILD_DIR]}
windows=${2:-}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
APP_ID=org.tavrona.Tavrona
ICON_SIZES="16 32 48 64 128 256"
FONT_LICENSE=$source_dir/docs/fonts/LICENSE-unifont.txt
# What a Windows exe of ours may import: system DLLs only, no mingw runtime
# (upper case: Windows matches DLL names without regard to case).
WINDOWS_DLLS="KERNEL32.DLL USER32.DLL GDI32.DLL WINMM.DLL MSVCRT.DLL ADVAPI32.DLL"

failures=0
passes=0
pass() { echo "PASS: $*"; passes=$((passes + 1)); }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# check DESCRIPTION COMMAND...: PASS or FAIL by the command's status.
check() {
    local what=$1
    shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}
finish() {
    echo "$passes passed, $failures failed"
    [ "$failures" -eq 0 ]
    exit
}

tools="cpack dpkg-deb desktop-file-validate appstreamcli unzip Xvfb xwininfo"
[ -n "$windows" ] && tools="$tools i686-w64-mingw32-objdump"
for tool in $tools; do
    if ! command -v "$tool" >/dev/null; then
        fail "$tool is not installed"
        finish
    fi
done

work=$(mktemp -d)
xvfb_pid=
game_pid=
# shellcheck disable=SC2317  # run by the EXIT trap
cleanup() {
    [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# The one file matching a glob in a folder, or nothing.
only_file() {
    # shellcheck disable=SC2206  # $2 is the glob
    local matches=("$1"/$2)
    [ ${#matches[@]} -eq 1 ] && [ -f "${matches[0]}" ] && echo "${matches[0]}"
}

# Width and height of a PNG from its IHDR chunk, as WxH.
png_size() {
    [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || return 1
    local w h
    w=$(od -An -tu1 -j16 -N4 "$1" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
    h=$(od -An -tu1 -j20 -N4 "$1" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
    echo "${w}x${h}"
}

# Compares a listing with the expected one; shows the difference on failure.
same_list() {
    local what=$1 expected=$2 actual=$3
    if [ "$expected" = "$actual" ]; then
        pass "$what"
    else
        fail "$what (- expected, + found):"
        diff <(echo "$expected") <(echo "$actual") | grep '^[<>]' | sed 's/^</  -/; s/^>/  +/'
    fi
}

# The value of KEY= in the desktop entry.
desktop_value() {
    sed -n "s/^$1=//p" "$desktop"
}

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$native/CPackConfig.cmake" 2>/dev/null)
if [ -z "$version" ]; then
    fail "no CPack configuration in $native (configure and build it first)"
    finish
fi

# ---------------------------------------------------------------- .deb, .tar.gz
if ! cpack --config "$native/CPackConfig.cmake" -B "$work/native" >"$work/cpack-native.log" 2>&1; then
    fail "cpack in $native:"
    cat "$work/cpack-native.log"
    finish
fi
deb=$(only_file "$work/native" "*.deb")
tgz=$(only_file "$work/native" "*.tar.gz")
check "cpack made one .deb ($(basename "${deb:-none}"))" test -n "$deb"
check "cpack made one .tar.gz ($(basename "${tgz:-none}"))" test -n "$tgz"
if [ -z "$deb" ] || [ -z "$tgz" ]; then finish; fi

expected_files="bin/tavrona
share/applications/$APP_ID.desktop
share/doc/tavrona/LICENSE
share/doc/tavrona/LICENSE-unifont.txt
$(for s in $ICON_SIZES; do echo "share/icons/hicolor/${s}x${s}/apps/$APP_ID.png"; done)
share/metainfo/$APP_ID.metainfo.xml"
expected_files=$(echo "$expected_files" | sort)

root=$work/root
dpkg-deb -x "$deb" "$root"
same_list ".deb holds the game and its data files, nothing else" \
    "$(echo "$expected_files" | sed 's|^|usr/|')" \
    "$(cd "$root" && find . ! -type d | sed 's|^\./||' | sort)"

writable=$(dpkg-deb -c "$deb" | awk 'substr($1, 6, 1) == "w" || substr($1, 9, 1) == "w"')
check ".deb has no group- or world-writable entries" test -z "$writable"
[ -n "$writable" ] && echo "$writable"

field() { dpkg-deb -f "$deb" "$1"; }
check ".deb is package tavrona $version (found: $(field Package) $(field Version))" \
    test "$(field Package) $(field Version)" = "tavrona $version"
check ".deb section games, maintainer: $(field Maintainer)" \
    test "$(field Section)|$(field Maintainer)" = "games|Tavrona developers <dev@tavrona.example>"
check ".deb depends on SDL2 (Depends: $(field Depends))" \
    grep -Eq '(^|, )libsdl2-2\.0-0( |,|$)' <<<"$(field Depends)"

# The game as installed: an executable that finds all its libraries and
# starts far enough to look for a display.
game=$root/usr/bin/tavrona
check "bin/tavrona is executable" test -x "$game"
missing_libs=$(ldd "$game" 2>&1 | grep 'not found')
check "bin/tavrona finds every shared library it needs" test -z "$missing_libs"
[ -n "$missing_libs" ] && echo "$missing_libs"
env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy timeout 20 "$game" \
    >/dev/null 2>"$work/nodisplay.err"
status=$?
if [ "$status" -eq 1 ] && grep -q '^Tavrona: ' "$work/nodisplay.err"; then
    pass "bin/tavrona without a display says why and exits 1"
else
    fail "bin/tavrona without a display: exit $status, stderr:"
    cat "$work/nodisplay.err"
fi

desktop=$root/usr/share/applications/$APP_ID.desktop
if desktop-file-validate "$desktop" >"$work/desktop.log" 2>&1 && [ ! -s "$work/desktop.log" ]; then
    pass "desktop-file-validate accepts $APP_ID.desktop"
else
    fail "desktop-file-validate on $APP_ID.desktop:"
    cat "$work/desktop.log"
fi
for entry in "Exec=tavrona" "Icon=$APP_ID" "Categories=Game;ArcadeGame;" "Type=Application"; do
    check "desktop entry has $entry" grep -qx "$entry" "$desktop"
done

# Docks and task bars match the window to the entry by its WM_CLASS.
: >"$work/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/displayfd" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/displayfd" ] && break
    sleep 0.1
done
window_class=
if [ -s "$work/displayfd" ]; then
    DISPLAY=":$(head -n1 "$work/displayfd")"
    export DISPLAY
    SDL_AUDIODRIVER=dummy "$game" 2>"$work/game.err" &
    game_pid=$!
    for _ in $(seq 100); do
        window_class=$(xwininfo -root -tree 2>/dev/null |
            sed -n 's/^ *0x[0-9a-f]* "Tavrona": ("[^"]*" "\([^"]*\)").*/\1/p' | head -n1)
        [ -n "$window_class" ] && break
        sleep 0.1
    done
    # SDL turns SIGTERM into a quit request; a game that ignores it is killed.
    kill "$game_pid" 2>/dev/null
    for _ in $(seq 50); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
    game_pid=
fi
wm_class=$(desktop_value StartupWMClass)
check "the installed game's window class '${window_class:-no window}' is StartupWMClass '$wm_class'" \
    test -n "$window_class" -a "$window_class" = "$wm_class"

for size in $ICON_SIZES; do
    icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/$APP_ID.png
    found=$(png_size "$icon" 2>/dev/null)
    check "icon ${size}x${size} is a ${found:-missing or broken} PNG" test "$found" = "${size}x${size}"
done

metainfo=$root/usr/share/metainfo/$APP_ID.metainfo.xml
if appstreamcli validate --no-net "$metainfo" >"$work/metainfo.log" 2>&1; then
    pass "appstreamcli validate accepts $APP_ID.metainfo.xml"
else
    fail "appstreamcli validate on $APP_ID.metainfo.xml:"
    cat "$work/metainfo.log"
fi
# validate-tree also ties the metainfo to the desktop entry and the icons.
if appstreamcli validate-tree --no-net "$root" >"$work/tree.log" 2>&1; then
    pass "appstreamcli validate-tree accepts the installed tree"
else
    fail "appstreamcli validate-tree on the installed tree:"
    cat "$work/tree.log"
fi
check "metainfo launches $APP_ID.desktop" \
    grep -q "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" "$metainfo"
newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n1 | cut -d'"' -f2)
check "metainfo's newest release ${newest:-none} is the package version $version" \
    test "$newest" = "$version"

check "the font licence ships unchanged" cmp -s "$FONT_LICENSE" "$root/usr/share/doc/tavrona/LICENSE-unifont.txt"
check "the game's licence ships unchanged" cmp -s "$source_dir/packaging/LICENSE" "$root/usr/share/doc/tavrona/LICENSE"

top=$(basename "$tgz" .tar.gz)
same_list ".tar.gz holds the same files under $top/" \
    "$(echo "$expected_files" | sed "s|^|$top/|")" \
    "$(tar tzf "$tgz" | grep -v '/$' | sort)"

# ------------------------------------------------------------------------ .zip
if [ -n "$windows" ]; then
    if ! cpack --config "$windows/CPackConfig.cmake" -B "$work/windows" >"$work/cpack-windows.log" 2>&1; then
        fail "cpack in $windows:"
        cat "$work/cpack-windows.log"
        finish
    fi
    zip=$(only_file "$work/windows" "*.zip")
    check "cpack made one .zip ($(basename "${zip:-none}"))" test -n "$zip"
    [ -n "$zip" ] || finish
    unzip -l "$zip"

    top=$(basename "$zip" .zip)
    same_list ".zip holds the exe, its readme and the licences under $top/" \
        "$(printf '%s\n' LICENSE-unifont.txt LICENSE.txt README.txt tavrona.exe | sed "s|^|$top/|")" \
        "$(unzip -Z1 "$zip" | grep -v '/$' | sort)"
    unzip -q "$zip" -d "$work/zip"
    dir=$work/zip/$top

    exe=$dir/tavrona.exe
    pe=$(od -An -tu4 -j60 -N4 "$exe" 2>/dev/null | tr -d ' ')
    signature=$(od -An -tx1 -j"${pe:-0}" -N6 "$exe" 2>/dev/null | tr -d ' \n')
    check "tavrona.exe is a 32-bit x86 Windows program" test "$signature" = 504500004c01
    imports=$(i686-w64-mingw32-objdump -p "$exe" 2>/dev/null | sed -n 's/^\s*DLL Name: //p')
    foreign=$(for dll in $imports; do
        case " $WINDOWS_DLLS " in *" ${dll^^} "*) ;; *) echo "$dll" ;; esac
    done)
    check "tavrona.exe imports only system DLLs (${imports//$'\n'/ })" \
        test -n "$imports" -a -z "$foreign"

    readme=$dir/README.txt
    check "README.txt has Windows line ends" \
        test "$(grep -c $'\r$' "$readme")" = "$(wc -l <"$readme")"
    check "README.txt names version $version" grep -q "^Tavrona $version for Windows" "$readme"
    for topic in "tavrona.exe" "No installation" "Arrow keys" "Enter" "LICENSE-unifont.txt" \
        "SIL Open Font License"; do
        check "README.txt mentions '$topic'" grep -q "$topic" "$readme"
    done
    check "LICENSE-unifont.txt in the zip is the font licence" \
        cmp -s "$FONT_LICENSE" <(tr -d '\r' <"$dir/LICENSE-unifont.txt")
    check "LICENSE.txt in the zip is the game's licence" \
        cmp -s "$source_dir/packaging/LICENSE" <(tr -d '\r' <"$dir/LICENSE.txt")
fi

finish
