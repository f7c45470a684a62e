#!/bin/bash
# Builds the browser version and serves it on 127.0.0.1 (this machine only),
# printing the address to open. Ctrl+C stops it.
#   tools/serve_web.sh [PORT]      (default: a free port)
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
ensure_packages cmake make $WEB_PACKAGES
port=${1:-0}
case "$port" in
    '' | *[!0-9]*) echo "usage: tools/serve_web.sh [PORT]" >&2; exit 2 ;;
esac
cmake --preset web >/dev/null
cmake --build build-web -j"$(nproc)" >/dev/null
echo "Tavrona in the browser, at (Ctrl+C stops it):"
exec /usr/bin/python3 web/serve.py build-web --port "$port"
