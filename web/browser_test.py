#!/usr/bin/env python3
"""The browser build in Debian's headless Chromium (software WebGL), served on 127.0.0.1.

A scripted session goes the game's road (garage, ad, buy, drive) and its scene lines reach the
console; a screenshot of the garage shows its car, not a blank page; after a reload the purchase
is still saved. Where Chromium or the page is missing, says the test was skipped and why.
Usage: browser_test.py BUILD_WEB_DIR [SCREENSHOT.png]
"""
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPTS = {
    # The road of the native replay test: the garage's next car, an ad, the purchase, a drive.
    "/road.txt": "frames 2\nclick Next\nwait 1\nclick WatchAd\nwait 6\nclick Buy\nframes 1\nclick Select\n"
                 "wait 2\nprefs\nwait 3\naxis Vertical 1\nwait 2\naxis Vertical 0\nprefs\n",
    "/prefs.txt": "frames 2\nprefs\n",
}
SESSION_SECONDS = 90  # the road takes about 16 s of game time; software WebGL is slow
BOUGHT = '"Car1" int 3'


def skip(reason):
    print("browser test skipped: " + reason)
    print("0 passed, 0 failed, 1 skipped")
    sys.exit(0)


class Handler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        path = self.path.split("?")[0]
        if path in SCRIPTS:
            body = SCRIPTS[path].encode()
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        super().do_GET()

    def log_message(self, *args):
        pass


class Browser:
    """One headless Chromium with one page, driven over the DevTools protocol."""

    def __init__(self, chromium, profile):
        import websocket  # python3-websocket

        self.process = subprocess.Popen(
            [chromium, "--headless=new", "--no-sandbox", "--user-data-dir=" + profile, "--remote-debugging-port=0",
             "--window-size=1280,720", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
             "--ignore-gpu-blocklist", "--autoplay-policy=no-user-gesture-required", "--no-first-run", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while not os.path.exists(port_file) or not open(port_file).read().strip():
            if time.time() > deadline or self.process.poll() is not None:
                raise RuntimeError("Chromium did not start")
            time.sleep(0.1)
        port = int(open(port_file).read().split()[0])
        targets = json.load(urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port, timeout=10))
        page = next(t for t in targets if t["type"] == "page")
        self.ws = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=1, suppress_origin=True)
        self.next_id = 0
        self.console = []
        self.call("Runtime.enable")
        self.call("Page.enable")
        self.call("Log.enable")

    def _read(self):
        import websocket

        try:
            message = json.loads(self.ws.recv())
        except websocket.WebSocketTimeoutException:
            return None
        if message.get("method") == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in message["params"]["args"])
            self.console.extend(text.split("\n"))
        elif message.get("method") == "Runtime.exceptionThrown":
            details = message["params"]["exceptionDetails"]
            self.console.append("uncaught: " + details.get("exception", {}).get("description", details.get("text", "")))
        elif message.get("method") == "Log.entryAdded":
            entry = message["params"]["entry"]
            self.console.append("browser %s: %s" % (entry.get("level"), entry.get("text")))
        return message

    def call(self, method, **params):
        self.next_id += 1
        self.ws.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        deadline = time.time() + 60
        while time.time() < deadline:
            message = self._read()
            if message and message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(method + ": " + message["error"]["message"])
                return message.get("result", {})
        raise RuntimeError(method + " did not answer")

    def wait_for(self, predicate, seconds):
        deadline = time.time() + seconds
        while time.time() < deadline:
            if predicate():
                return True
            self._read()
        return predicate()

    def close(self):
        try:
            self.ws.close()
        finally:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()


def lines_with(lines, text):
    return [l for l in lines if text in l]


def not_blank(png_path):
    """The garage's car stands in the middle of the picture: many colours there, not one fill."""
    from PIL import Image  # python3-pil

    image = Image.open(png_path).convert("RGB")
    w, h = image.size
    middle = image.crop((w // 3, h // 3, 2 * w // 3, 2 * h // 3))
    return len(set(middle.getdata())) > 50


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    web_dir = os.path.abspath(sys.argv[1])
    shot = sys.argv[2] if len(sys.argv) > 2 else os.path.join(web_dir, "browser-test-garage.png")
    chromium = shutil.which("chromium")
    if not chromium:
        skip("Chromium is not installed (bash tools/setup.sh web installs it)")
    if not os.path.exists(os.path.join(web_dir, "index.html")):
        skip("no page in " + web_dir + " (make web builds it)")
    try:
        import PIL  # noqa: F401
        import websocket  # noqa: F401
    except ImportError as e:
        skip("a Python module is missing (" + str(e) + "; bash tools/setup.sh web installs it)")

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=web_dir))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = "http://127.0.0.1:%d/index.html" % server.server_address[1]
    failures = []
    passed = 0

    def check(name, ok, detail=""):
        nonlocal passed
        print(("ok     " if ok else "FAILED ") + name + ("" if ok else ": " + detail))
        if ok:
            passed += 1
        else:
            failures.append(name)

    profile = tempfile.mkdtemp(prefix="carpark-browser-")
    browser = Browser(chromium, profile)
    try:
        # The garage as a player first sees it.
        browser.call("Page.navigate", url=base + "?scene=Garage")
        browser.wait_for(lambda: lines_with(browser.console, " scene Garage"), 60)
        time.sleep(3)
        browser.wait_for(lambda: False, 1)
        import base64

        data = browser.call("Page.captureScreenshot", format="png")["data"]
        with open(shot, "wb") as f:
            f.write(base64.b64decode(data))
        check("the garage is drawn (" + shot + ")", bool(lines_with(browser.console, " scene Garage")) and not_blank(shot),
              "\n".join(browser.console[-20:]))

        # The road: garage, ad, purchase, drive.
        browser.console.clear()
        browser.call("Page.navigate", url=base + "?scene=Garage&script=/road.txt")
        done = browser.wait_for(lambda: len(lines_with(browser.console, BOUGHT)) >= 2, SESSION_SECONDS)
        scenes = [l.split(" scene ")[1] for l in browser.console if " scene " in l]
        check("the scripted session goes the road", done and "Garage" in scenes and "Day_Scene" in scenes,
              "scenes %s; last lines:\n%s" % (scenes, "\n".join(browser.console[-30:])))
        print("  scenes: " + ", ".join(scenes))

        # A reload: the purchase was saved in IndexedDB.
        browser.console.clear()
        browser.call("Page.navigate", url=base + "?scene=Garage&script=/prefs.txt")
        kept = browser.wait_for(lambda: lines_with(browser.console, BOUGHT), 60)
        check("after a reload the purchase is still saved", kept, "\n".join(browser.console[-30:]))
    finally:
        browser.close()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    print("%d passed, %d failed" % (passed, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
