# Sourced by play.sh and test.sh: makes sure the Debian packages a step needs
# are installed, installing them when we may (root, or sudo without a
# password), else saying exactly what to install.

# The game alone (tools/play.sh): no test libraries. The shells read their
# options with CLI11; the world's state checksum is xxHash.
PLAY_PACKAGES="cmake g++ make pkg-config libsdl2-dev libx11-dev libstb-dev libcli11-dev libxxhash-dev"
NATIVE_PACKAGES="$PLAY_PACKAGES libgtest-dev"
TEST_PACKAGES="xvfb xdotool x11-utils imagemagick python3-minimal python3-numpy libclang-rt-14-dev clang-format"
WINDOWS_PACKAGES="mingw-w64 wine wine32:i386"
PACKAGE_PACKAGES="desktop-file-utils appstream unzip dpkg-dev lintian help2man groff-base icoutils python3-debian"
# The browser build (clang for wasm32) and its checks in headless Chromium.
WEB_PACKAGES="clang-14 lld-14 llvm-14 wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32
    libclang-rt-14-dev-wasm32 chromium python3-websockets imagemagick"

missing_packages() {
    local p missing=""
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
            missing="$missing $p"
    done
    echo "$missing"
}

ensure_packages() {
    local missing
    missing=$(missing_packages "$@")
    [ -z "$missing" ] && return 0
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
            sudo="sudo"
        else
            echo "Missing Debian packages:$missing" >&2
            echo "Install them with: sudo apt-get install -y$missing" >&2
            return 1
        fi
    fi
    case "$missing" in
        *:i386*) $sudo dpkg --add-architecture i386 ;;
    esac
    echo "Installing:$missing"
    $sudo apt-get update -qq &&
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing >/dev/null
}
