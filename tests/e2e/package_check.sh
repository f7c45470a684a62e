#!/usr/bin/env bash
# Builds the release packages from finished builds and checks what a user
# gets: the .deb unpacked into a scratch root holds exactly the programs and
# their data files, each where the desktop and Debian expect it and accepted
# by the freedesktop and AppStream validators and by lintian; it declares its
# SDL2 dependency; the unpacked game runs; its copyright file, changelog and
# man pages are in Debian's forms and say what the sources say; the .tar.gz
# holds the same files. With a Windows build folder, the .zip holds exactly
# the exe, its readme, the licences and the shipped level pack in levels/,
# and the exe carries our icon and version.
#
# Usage: package_check.sh NATIVE_BUILD_DIR [WINDOWS_BUILD_DIR]
# Needs cpack, dpkg-deb, dpkg-parsechangelog (dpkg-dev), lintian,
# desktop-file-validate (desktop-file-utils), appstreamcli (appstream),
# groff, /usr/bin/python3 with python3-debian, unzip, Xvfb and xwininfo; for
# the zip also i686-w64-mingw32-objdump (mingw-w64) and wrestool and icotool
# (icoutils).
set -u

native=${1:?usage: package_check.sh NATIVE_BUILD_DIR [WINDOWS_BUILD_DIR]}
windows=${2:-}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
APP_ID=org.tavrona.Tavrona
ICON_SIZES="16 32 48 64 128 256"
FONT_LICENSE=$source_dir/docs/fonts/LICENSE-unifont.txt
KEPT_ICO=$source_dir/packaging/icons/tavrona.ico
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

tools="cpack dpkg-deb dpkg-parsechangelog lintian desktop-file-validate appstreamcli groff unzip"
tools="$tools Xvfb xwininfo"
[ -n "$windows" ] && tools="$tools i686-w64-mingw32-objdump wrestool icotool"
for tool in $tools; do
    if ! command -v "$tool" >/dev/null; then
        fail "$tool is not installed"
        finish
    fi
done
if ! /usr/bin/python3 -c 'import debian.copyright' 2>/dev/null; then
    fail "python3-debian is not installed"
    finish
fi

work=$(mktemp -d)
. "$(dirname "$0")/lib.sh"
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

# A build folder configured before help2man was installed (tools/test.sh
# installs the packaging tools last) looks for it again.
if grep -q '^TAVRONA_HELP2MAN:FILEPATH=.*NOTFOUND' "$native/CMakeCache.txt" 2>/dev/null; then
    cmake "$native" >/dev/null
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

expected_files="games/tavrona
games/tavrona-replay
share/applications/$APP_ID.desktop
share/doc/tavrona/changelog.gz
share/doc/tavrona/copyright
share/doc/tavrona/tapes.md
$(for s in $ICON_SIZES; do echo "share/icons/hicolor/${s}x${s}/apps/$APP_ID.png"; done)
share/man/man1/tavrona-replay.1.gz
share/man/man6/tavrona.6.gz
share/metainfo/$APP_ID.metainfo.xml
share/tavrona/levels/lanterns.tvl"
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

# Every tag lintian finds is shown; an error or a warning fails.
lintian --tag-display-limit 0 -I "$deb" 2>&1 | grep -v 'root privileges is not recommended' >"$work/lintian.log"
lintian_bad=$(grep -E '^[EW]: ' "$work/lintian.log")
if [ -z "$lintian_bad" ] && ! grep -q '^[^EWIPNOX]' "$work/lintian.log"; then
    pass "lintian finds no error and no warning ($(grep -c '^I: ' "$work/lintian.log") info tags)"
else
    fail "lintian:"
fi
sed 's/^/  /' "$work/lintian.log"

# The programs as installed: executables that find all their libraries; the
# game starts far enough to look for a display.
game=$root/usr/games/tavrona
replay=$root/usr/games/tavrona-replay
for program in "$game" "$replay"; do
    name=games/$(basename "$program")
    check "$name is executable" test -x "$program"
    missing_libs=$(ldd "$program" 2>&1 | grep 'not found')
    check "$name finds every shared library it needs" test -z "$missing_libs"
    [ -n "$missing_libs" ] && echo "$missing_libs"
done
env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy timeout 20 "$game" \
    >/dev/null 2>"$work/nodisplay.err"
status=$?
if [ "$status" -eq 1 ] && grep -q '^tavrona: ' "$work/nodisplay.err"; then
    pass "games/tavrona without a display says why and exits 1"
else
    fail "games/tavrona without a display: exit $status, stderr:"
    cat "$work/nodisplay.err"
fi

# The shipped pack, as it is in the sources, found by name beside the
# unpacked program (under no system folder and no player's folder).
check "share/tavrona/levels/lanterns.tvl is levels/lanterns.tvl" \
    cmp -s "$source_dir/levels/lanterns.tvl" "$root/usr/share/tavrona/levels/lanterns.tvl"
mkdir -p "$work/home" "$work/no-data"
listed=$(env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME HOME="$work/home" \
    XDG_DATA_DIRS="$work/no-data" timeout 20 "$game" --list-levels 2>&1)
check "games/tavrona --list-levels finds the installed lanterns pack (found: ${listed//$'\n'/; })" \
    grep -qxF "lanterns: 3 levels by Tavrona developers (installed: $root/usr/games/../share/tavrona/levels/lanterns.tvl)" <<<"$listed"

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
# Exec names no folder: /usr/games is on Debian's PATH, and the .tar.gz may
# be unpacked under any prefix.
exec_program=$(desktop_value Exec | cut -d' ' -f1)
check "the desktop entry's command '$exec_program' is the packaged game" \
    test -x "$root/usr/games/$exec_program"

# Docks and task bars match the window to the entry by its WM_CLASS.
window_class=
if start_xvfb 1024x768x24; then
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
# Software centres show the age rating: a cartoon game with mild cartoon
# violence (stomping) and nothing else.
rating=$(tr -d '\n' <"$metainfo" | grep -o '<content_rating type="oars-1.1">.*</content_rating>' |
    grep -o '<content_attribute id="[^"]*">[^<]*' | sed 's/<content_attribute id="//; s/">/=/')
check "metainfo's OARS 1.1 rating is violence-cartoon=mild only (found: ${rating:-none})" \
    test "$rating" = "violence-cartoon=mild"
newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n1 | cut -d'"' -f2)
check "metainfo's newest release ${newest:-none} is the package version $version" \
    test "$newest" = "$version"

# ------------------------------------------------ copyright, changelog, man pages
doc=$root/usr/share/doc/tavrona
# Machine-readable, and both licences and the font's notes in it word for
# word: it is the only licence file the package has.
if /usr/bin/python3 - "$doc/copyright" "$source_dir/packaging/LICENSE" "$FONT_LICENSE" \
    >"$work/copyright.log" 2>&1 <<'PYTHON'; then
import sys
from debian.copyright import Copyright

copyright_path, game_licence, font_licence = sys.argv[1:]
with open(copyright_path, encoding="utf-8") as f:
    c = Copyright(f, strict=True)
texts = {p.license.synopsis: p.license.text for p in c.all_license_paragraphs()}
problems = []
game = c.find_files_paragraph("world/game.cpp")
font = c.find_files_paragraph("graphics/font_data.inc")
if game is None or game.license.synopsis != "Expat":
    problems.append("the game's files are not under Expat")
if font is None or font.license.synopsis != "OFL-1.1":
    problems.append("the font is not under OFL-1.1")
licence = open(game_licence, encoding="utf-8").read()
holder = [l for l in licence.splitlines() if l.startswith("Copyright (c) ")][0][14:]
if game is not None and game.copyright != holder:
    problems.append(f"game copyright {game.copyright!r}, licence file says {holder!r}")
if texts.get("Expat", "").strip() != licence[licence.index("Permission"):].strip():
    problems.append("the Expat text is not packaging/LICENSE's")
font_text = open(font_licence, encoding="utf-8").read()
notes, ofl = font_text.split("\n---", 1)
# A field's continuation lines keep their leading space; " ." is a blank line.
comment = font.comment.splitlines()[1:] if font is not None and font.comment else []
notes_in_copyright = "\n".join("" if l == " ." else l[1:] for l in comment)
if notes_in_copyright.strip() != notes.strip():
    problems.append("the font's notes differ from docs/fonts/LICENSE-unifont.txt")
if texts.get("OFL-1.1", "").strip() != font_text[font_text.index("SIL OPEN FONT LICENSE"):].strip():
    problems.append("the OFL text differs from docs/fonts/LICENSE-unifont.txt")
print("\n".join(problems))
sys.exit(1 if problems else 0)
PYTHON
    pass "copyright is machine-readable and holds both licences and the font's notes word for word"
else
    fail "copyright:"
    sed 's/^/  /' "$work/copyright.log"
fi

changelog_version=$(zcat "$doc/changelog.gz" | dpkg-parsechangelog -l- -SVersion 2>&1)
check "changelog.gz's newest entry is $version (found: $changelog_version)" \
    test "$changelog_version" = "$version"

# The installed man pages against the installed programs: every option their
# --help names is in the page, and groff renders the page without a warning.
man_page() {
    local program=$1 page=$2 options missing
    if ! zcat "$page" | groff -man -Tutf8 -ww -P-cbou >"$work/page.txt" 2>"$work/groff.log" ||
        [ -s "$work/groff.log" ]; then
        fail "groff on $(basename "$page"):"
        sed 's/^/  /' "$work/groff.log"
        return
    fi
    options=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$program" --help 2>/dev/null |
        grep -oE -- '--[a-z][a-z0-9-]*' | sort -u)
    missing=$(for o in $options; do grep -qF -- "$o" "$work/page.txt" || echo "$o"; done)
    check "$(basename "$page") names all $(echo "$options" | wc -w) options of --help${missing:+ (missing: $missing)}" \
        test -n "$options" -a -z "$missing"
}
man_page "$game" "$root/usr/share/man/man6/tavrona.6.gz"
man_page "$replay" "$root/usr/share/man/man1/tavrona-replay.1.gz"
zcat "$root/usr/share/man/man6/tavrona.6.gz" >"$work/tavrona.6"
for section in FILES "KEY BINDINGS" ENVIRONMENT EXAMPLES "EXIT STATUS"; do
    check "tavrona.6 has a $section section" grep -qE "^\.SH \"?$section\"?\$" "$work/tavrona.6"
done
zcat "$root/usr/share/man/man1/tavrona-replay.1.gz" >"$work/tavrona-replay.1"
check "tavrona-replay.1 has an EXIT STATUS section" grep -qE '^\.SH "?EXIT STATUS"?$' "$work/tavrona-replay.1"
# Each usage line of --help is a line of its own in the synopsis.
for page in tavrona.6 tavrona-replay.1; do
    program=${page%.*}
    usages=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$root/usr/games/$program" --help 2>/dev/null |
        grep -cE '^(Usage|  or): ')
    synopsis=$(zcat "$root/usr/share/man/man${page##*.}/$page.gz" | groff -man -Tutf8 -P-cbou 2>/dev/null |
        sed -n '/^SYNOPSIS/,/^[A-Z]/p' | grep -cE "^ +$program( |\$)")
    check "$page's synopsis has its $usages usage lines on lines of their own (found $synopsis)" \
        test "$usages" -gt 0 -a "$usages" = "$synopsis"
done
# What the man pages point to is installed.
for page in tavrona.6 tavrona-replay.1; do
    pointed=$(grep -ohE '/usr/share/doc/tavrona/[A-Za-z0-9._-]+' "$work/$page" | sort -u)
    check "$page points to the installed docs (${pointed:-none})" test -n "$pointed"
    for doc_file in $pointed; do
        check "$page points to $doc_file, which the package holds" test -f "$root$doc_file"
    done
done
game_version=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$game" --version 2>&1 | head -n1)
check "games/tavrona --version says 'tavrona $version' (found: '$game_version')" \
    test "$game_version" = "tavrona $version"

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
    same_list ".zip holds the exe, its readme, the licences and the level pack under $top/" \
        "$(printf '%s\n' LICENSE-unifont.txt LICENSE.txt README.txt levels/lanterns.tvl tavrona.exe | sed "s|^|$top/|")" \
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

    # Explorer shows the exe's icon group and its version block; the window
    # class loads the same group.
    resources=$(wrestool -l "$exe" 2>&1)
    groups=$(grep -c -- "--type=14 " <<<"$resources")
    check "tavrona.exe has one icon group (found $groups) and a version block" \
        test "$groups" = 1 -a "$(grep -c -- "--type=16 " <<<"$resources")" = 1
    # wrestool pads what it extracts with zeros; the kept file must lead it.
    wrestool -x --type=14 "$exe" >"$work/exe.ico" 2>/dev/null
    check "tavrona.exe's icon is packaging/icons/tavrona.ico ($(icotool -l "$work/exe.ico" 2>/dev/null | wc -l) sizes)" \
        cmp -s -n "$(stat -c %s "$KEPT_ICO")" "$KEPT_ICO" "$work/exe.ico"
    wrestool -x --raw --type=16 "$exe" >"$work/version.bin" 2>/dev/null
    if /usr/bin/python3 - "$work/version.bin" "$version" >"$work/version.log" 2>&1 <<'PYTHON'; then
import struct
import sys

data = open(sys.argv[1], "rb").read()
version = sys.argv[2]


def node(at):
    """One VS_VERSIONINFO node: (key, value bytes, value type, children)."""
    length, value_length, kind = struct.unpack_from("<HHH", data, at)
    end_key = data.index(b"\0\0", at + 6)
    while (end_key - at) % 2:
        end_key = data.index(b"\0\0", end_key + 1)
    key = data[at + 6:end_key].decode("utf-16-le")
    value_at = (end_key + 2 + 3) & ~3
    size = value_length * 2 if kind == 1 else value_length
    value = data[value_at:value_at + size]
    children, child = [], (value_at + size + 3) & ~3
    while child < at + length:
        children.append(node(child))
        child = (child + struct.unpack_from("<H", data, child)[0] + 3) & ~3
    return key, value, kind, children


key, fixed, _, children = node(0)
problems = []
if key != "VS_VERSION_INFO" or struct.unpack_from("<I", fixed)[0] != 0xFEEF04BD:
    problems.append("no VS_VERSION_INFO with a fixed file info")
else:
    ms, ls = struct.unpack_from("<II", fixed, 8)
    fixed_version = f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}"
    if fixed_version != version or ls & 0xFFFF:
        problems.append(f"fixed file version {fixed_version}.{ls & 0xFFFF}, not {version}.0")
strings = {}
for name, _, _, tables in children:
    if name == "StringFileInfo":
        for _, _, _, entries in tables:
            for k, v, _, _ in entries:
                strings[k] = v.decode("utf-16-le").rstrip("\0")
want = {"FileVersion": version, "ProductVersion": version, "ProductName": "Tavrona",
        "OriginalFilename": "tavrona.exe"}
for k, v in want.items():
    if strings.get(k) != v:
        problems.append(f"{k} is {strings.get(k)!r}, not {v!r}")
for k in ("FileDescription", "LegalCopyright"):
    if not strings.get(k):
        problems.append(f"no {k}")
print("; ".join(f"{k}={v}" for k, v in sorted(strings.items())))
print("\n".join(problems))
sys.exit(1 if problems else 0)
PYTHON
        pass "tavrona.exe's version block says $version: $(head -n1 "$work/version.log")"
    else
        fail "tavrona.exe's version block:"
        sed 's/^/  /' "$work/version.log"
    fi

    readme=$dir/README.txt
    check "README.txt has Windows line ends" \
        test "$(grep -c $'\r$' "$readme")" = "$(wc -l <"$readme")"
    check "README.txt names version $version" grep -q "^Tavrona $version for Windows" "$readme"
    for topic in "tavrona.exe" "No installation" "Arrow keys" "Enter" "LICENSE-unifont.txt" \
        "%APPDATA%.Tavrona.tavrona.cfg" "F11 or Alt+Enter" "tavrona.exe --levels lanterns" \
        "SIL Open Font License"; do
        check "README.txt mentions '$topic'" grep -q "$topic" "$readme"
    done
    check "LICENSE-unifont.txt in the zip is the font licence" \
        cmp -s "$FONT_LICENSE" <(tr -d '\r' <"$dir/LICENSE-unifont.txt")
    check "LICENSE.txt in the zip is the game's licence" \
        cmp -s "$source_dir/packaging/LICENSE" <(tr -d '\r' <"$dir/LICENSE.txt")
fi

finish
