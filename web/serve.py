#!/usr/bin/python3
"""Serves the browser build on 127.0.0.1 only.

  serve.py ROOT [--mount /PREFIX/=DIR ...] [--port N] [--address-file FILE]

ROOT is served at /, each DIR under its /PREFIX/. Port 0 (the default) takes
a free port; the address is printed (and written to FILE) once the server is
listening. The responses carry the cross-origin isolation headers, so the
page's timers are fine-grained for the bench, and no-cache, so a rebuilt
module is always the one played. The module goes gzipped to a browser
that takes it.
"""
import argparse
import functools
import gzip
import http.server
import os
import sys
import urllib.parse


class Handler(http.server.SimpleHTTPRequestHandler):
    mounts = {}

    def translate_path(self, path):
        clean = urllib.parse.unquote(urllib.parse.urlsplit(path).path)
        for prefix, folder in self.mounts.items():
            if clean.startswith(prefix):
                rest = clean[len(prefix):]
                # Only names inside the folder, never a way out of it.
                parts = [p for p in rest.split("/") if p not in ("", ".", "..")]
                return os.path.join(folder, *parts)
        return super().translate_path(path)

    def do_GET(self):
        # The module gzipped when the browser takes it, as a real server
        # would send it, so that the loading figures are a player's.
        path = self.translate_path(self.path)
        if (path.endswith(".wasm") and os.path.isfile(path) and
                "gzip" in self.headers.get("Accept-Encoding", "")):
            with open(path, "rb") as f:
                body = gzip.compress(f.read(), 6)
            self.send_response(200)
            self.send_header("Content-Type", "application/wasm")
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            self.wfile.write(body)
            return
        super().do_GET()

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        pass


def make_server(root, mounts, port=0):
    handler = functools.partial(Handler, directory=os.path.abspath(root))
    Handler.mounts = {p: os.path.abspath(d) for p, d in mounts.items()}
    Handler.extensions_map = dict(Handler.extensions_map, **{".wasm": "application/wasm"})
    return http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root")
    parser.add_argument("--mount", action="append", default=[], metavar="/PREFIX/=DIR")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--address-file")
    args = parser.parse_args()
    mounts = {}
    for m in args.mount:
        prefix, _, folder = m.partition("=")
        if not prefix.startswith("/") or not prefix.endswith("/") or not folder:
            parser.error("--mount takes /PREFIX/=DIR")
        mounts[prefix] = folder
    server = make_server(args.root, mounts, args.port)
    address = "http://127.0.0.1:%d/" % server.server_address[1]
    print(address, flush=True)
    if args.address_file:
        with open(args.address_file, "w") as f:
            f.write(address + "\n")
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
