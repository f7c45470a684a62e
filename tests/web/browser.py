"""Headless Chromium driven over the DevTools protocol, for the browser checks.

Finds chromium on PATH (or $CHROMIUM), starts it with a fresh profile and
no network services of its own, and talks to one page over a websocket
(python3-websockets). Nothing is downloaded.
"""
import asyncio
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading

import websockets

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web"))
import serve  # noqa: E402

FLAGS = [
    "--headless",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--remote-debugging-port=0",
]

# windowsVirtualKeyCode and key for the codes the checks press.
KEYS = {
    "Enter": (13, "Enter"),
    "ArrowRight": (39, "ArrowRight"),
    "ArrowLeft": (37, "ArrowLeft"),
    "KeyW": (87, "w"),
    "KeyQ": (81, "q"),
    "KeyP": (80, "p"),
    "Escape": (27, "Escape"),
    "Tab": (9, "Tab"),
    "Space": (32, " "),
    "KeyM": (77, "m"),
    "KeyT": (84, "t"),
    "KeyS": (83, "s"),
    "Period": (190, "."),
    "F5": (116, "F5"),
    "F8": (119, "F8"),
    "Backspace": (8, "Backspace"),
    "Digit1": (49, "1"),
    "Digit2": (50, "2"),
}


def find_chromium():
    for name in (os.environ.get("CHROMIUM"), "chromium", "chromium-browser"):
        if name and shutil.which(name):
            return shutil.which(name)
    return None


class Server:
    """The page's files on 127.0.0.1 at a free port, in a thread."""

    def __init__(self, root, mounts):
        self.httpd = serve.make_server(root, mounts)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Page:
    """One tab: commands, and the events the checks look at."""

    def __init__(self, browser, session):
        self.browser = browser
        self.session = session
        self.errors = []    # console errors and uncaught exceptions
        self.requests = []  # every URL the page asked for

    async def send(self, method, **params):
        return await self.browser.send(method, params, self.session)

    def on_event(self, method, params):
        if method == "Runtime.exceptionThrown":
            d = params["exceptionDetails"]
            self.errors.append("exception: %s" % d.get("exception", {}).get("description", d["text"]))
        elif method == "Runtime.consoleAPICalled" and params["type"] in ("error", "assert"):
            self.errors.append("console.%s: %s" % (params["type"], " ".join(
                str(a.get("value", a.get("description", ""))) for a in params["args"])))
        elif method == "Log.entryAdded" and params["entry"]["level"] == "error":
            self.errors.append("log: %s %s" % (params["entry"]["text"], params["entry"].get("url", "")))
        elif method == "Network.requestWillBeSent":
            self.requests.append(params["request"]["url"])

    async def evaluate(self, expression):
        reply = await self.send("Runtime.evaluate", expression=expression, returnByValue=True,
                                awaitPromise=True)
        if "exceptionDetails" in reply:
            raise RuntimeError("%s: %s" % (expression, reply["exceptionDetails"]["text"]))
        return reply["result"].get("value")

    async def open(self, url, timeout=60, navigate=True):
        """Loads url and waits until the page says it is ready."""
        if navigate:
            self.errors.clear()
            self.requests.clear()
            await self.send("Page.navigate", url=url)
        loop = asyncio.get_running_loop()
        end = loop.time() + timeout
        while loop.time() < end:
            try:
                if await self.evaluate("document.body && document.body.dataset.ready === '1'"):
                    return
            except RuntimeError:
                pass
            await asyncio.sleep(0.05)
        raise TimeoutError("%s did not get ready in %d s" % (url, timeout))

    async def key(self, code, down, alt=False):
        vk, key = KEYS[code]
        text = {"Enter": "\r", "Space": " "}.get(code, key if len(key) == 1 else "")
        await self.send("Input.dispatchKeyEvent", type="keyDown" if down else "keyUp", code=code,
                        key=key, windowsVirtualKeyCode=vk, nativeVirtualKeyCode=vk,
                        modifiers=1 if alt else 0, text=text if down and not alt else "")

    async def press(self, code):
        await self.key(code, True)
        await self.key(code, False)

    async def touch(self, kind, points):
        """points: (x, y) pairs; kind touchStart, touchMove or touchEnd."""
        await self.send("Input.dispatchTouchEvent", type=kind,
                        touchPoints=[{"x": x, "y": y, "id": i} for i, (x, y) in enumerate(points)])

    async def tap(self, x, y):
        await self.touch("touchStart", [(x, y)])
        await self.touch("touchEnd", [])

    async def centre(self, selector):
        return await self.evaluate(
            "(() => { const r = document.querySelector(%r).getBoundingClientRect();"
            " return [r.x + r.width / 2, r.y + r.height / 2]; })()" % selector)


class Browser:
    def __init__(self, chromium):
        self.profile = tempfile.mkdtemp(prefix="tavrona-chromium-")
        flags = FLAGS + ["--user-data-dir=" + self.profile]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")  # Chromium's sandbox refuses to run as root
        self.process = subprocess.Popen([chromium] + flags + ["about:blank"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.socket = None
        self.next_id = 0
        self.waiting = {}
        self.pages = {}
        self.reader = None

    async def start(self, timeout=30):
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        loop = asyncio.get_running_loop()
        end = loop.time() + timeout
        while not os.path.exists(port_file) or len(open(port_file).read().split()) < 2:
            if self.process.poll() is not None:
                raise RuntimeError("chromium exited with %d" % self.process.returncode)
            if loop.time() > end:
                raise TimeoutError("chromium did not open its DevTools port")
            await asyncio.sleep(0.05)
        port, path = open(port_file).read().split()[:2]
        self.socket = await websockets.connect("ws://127.0.0.1:%s%s" % (port, path), max_size=None)
        self.reader = asyncio.ensure_future(self.read())

    async def read(self):
        async for text in self.socket:
            message = json.loads(text)
            if "id" in message:
                future = self.waiting.pop(message["id"], None)
                if future is not None and not future.done():
                    future.set_result(message)
            elif message.get("sessionId") in self.pages:
                self.pages[message["sessionId"]].on_event(message["method"], message["params"])

    async def send(self, method, params=None, session=None):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        future = asyncio.get_running_loop().create_future()
        self.waiting[self.next_id] = future
        await self.socket.send(json.dumps(message))
        reply = await asyncio.wait_for(future, 120)
        if "error" in reply:
            raise RuntimeError("%s: %s" % (method, reply["error"]["message"]))
        return reply["result"]

    async def new_page(self):
        target = await self.send("Target.createTarget", {"url": "about:blank"})
        attached = await self.send("Target.attachToTarget",
                                   {"targetId": target["targetId"], "flatten": True})
        page = Page(self, attached["sessionId"])
        self.pages[page.session] = page
        for domain in ("Page", "Runtime", "Log", "Network"):
            await page.send(domain + ".enable")
        return page

    async def close(self):
        try:
            if self.socket is not None:
                await self.send("Browser.close")
        except Exception:
            pass
        if self.reader is not None:
            self.reader.cancel()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)
