#!/usr/bin/python3
"""The browser build in headless Chromium.

  web_check.py tapes BUILD-WEB REPLAY RECORD
                                        every tape plays in the page as natively:
                                        end line, trace hash, frames, sound, state
                                        checksums (RECORD: tavrona-web-record); bad tapes;
                                        every pack's tapes on their pack given as bytes
  web_check.py states BUILD-WEB REPLAY [EVERY]
                                        savestates of a tape every EVERY (50) ticks, each
                                        restored into a fresh module instance, play on as
                                        straight play; states to and from tavrona-replay
  web_check.py play BUILD-WEB REPLAY    the game in real time: Enter, Right held, and
                                        the rest of the page; its tape replays natively
  web_check.py devices BUILD-WEB [SHOTS]
                                        phones in both orientations by touch, keyboard
                                        only, a pad only, a hidden tab, settings, loading
                                        and offline (screenshots into SHOTS)
  web_check.py first-picture BUILD-WEB...
                                        each build's first picture on emulated links
  web_check.py run BUILD-WEB REPLAY     the run page: a tape verified in slices as natively,
                                        played back and seeked; a long tape cancelled; bad
                                        tapes and links; run links both ways and "Share run"
  web_check.py editor BUILD-WEB REPLAY  the level editor: a level painted, checked as natively,
                                        undone, copied, test-played, saved, autosaved and
                                        shared; the game page opens the pack by link and file
  web_check.py ghost BUILD-WEB REPLAY   "Race this run" on the run page: the game page
                                        races the run, its ghost drawn only in its box
                                        over the native frame, the live game's state and
                                        tape as without it; bad ghost links
  web_check.py zip ZIP                  the release zip holds the pages and plays
  web_check.py trace BUILD-WEB TAPE [LEVELS.tvl]
                                        prints the page's whole trace of TAPE (played
                                        on the pack LEVELS.tvl)
  web_check.py shot BUILD-WEB OUT.png  the README's picture of the run page, verified and
                                        paused in level 1 of playthrough_power
  web_check.py editor-shot BUILD-WEB OUT.png
                                        the README's picture of the editor: level 2 of
                                        levels/lanterns.tvl with a stray plant marked
  web_check.py bench BUILD-WEB TAPE [ROUNDS]
                                        the bench and floor pages, alternating

Exits 0 when every check passes, 1 otherwise, 77 when chromium is missing.
"""
import asyncio
import base64
import gzip
import hashlib
import json
import os
import re
import subprocess
import sys
import tempfile
import urllib.parse
import zipfile
import zlib

from browser import Browser, Server, find_chromium

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TAPES = os.path.join(ROOT, "tests", "tapes")
LEVELS = os.path.join(ROOT, "levels")
TEST_LEVELS = os.path.join(ROOT, "tests", "levels")
FRAME_EVERY = 100  # native frames are written every this many ticks

failures = []


def check(ok, what):
    print(("PASS: " if ok else "FAIL: ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


async def with_page(build, mounts, body):
    server = Server(build, mounts)
    browser = Browser(find_chromium())
    try:
        await browser.start()
        page = await browser.new_page()
        return await body(page, server.url)
    finally:
        await browser.close()
        server.close()


def native(replay, *args):
    return subprocess.run([replay] + list(args), capture_output=True, text=True)


def native_error(replay, folder, name, mount):
    """The native refusal of FOLDER/NAME, its file named as the page names it."""
    err = subprocess.run([os.path.abspath(replay), name], capture_output=True, text=True,
                         cwd=folder).stderr.strip()
    return mount + err if err.startswith(name + ":") else err


def rgba_sha256(png):
    raw = subprocess.run(["convert", png, "-depth", "8", "RGBA:-"], capture_output=True,
                         check=True).stdout
    return hashlib.sha256(raw).hexdigest()


def pack_tapes():
    """Every tape of a level pack, tests/tapes/PACK/NAME.tape, with its pack: PACK.tvl in
    levels/, else in tests/levels/. Each as (tape path, its path under /tapes/, pack path,
    the pack's path on the page's server)."""
    found = []
    for pack in sorted(os.listdir(TAPES)):
        folder = os.path.join(TAPES, pack)
        if not os.path.isdir(folder):
            continue
        for levels, mount in ((LEVELS, "/levels/"), (TEST_LEVELS, "/test-levels/")):
            if os.path.isfile(os.path.join(levels, pack + ".tvl")):
                break
        else:
            raise SystemExit("tests/tapes/%s/ has no pack %s.tvl in levels/ or tests/levels/" %
                             (pack, pack))
        for name in sorted(f for f in os.listdir(folder) if f.endswith(".tape")):
            found.append((os.path.join(folder, name), pack + "/" + name,
                          os.path.join(levels, pack + ".tvl"), mount + pack + ".tvl"))
    return found


# Where pack_tapes() finds the packs on the page's server.
PACK_MOUNTS = {"/levels/": LEVELS, "/test-levels/": TEST_LEVELS}


async def check_tapes(build, replay, record):
    tapes = sorted(f for f in os.listdir(TAPES) if f.endswith(".tape"))
    work = tempfile.mkdtemp(prefix="tavrona-web-")
    # Bad tapes: each one the native tool refuses, with its reason.
    bad = {
        "unknown_key.tape": "# fine\n10 -\n5 RX\n",
        "no_keys.tape": "20 R\n7\n",
        "count_word.tape": "1 E\nten R\n",
        # Given no levels, the page plays the built-in ones.
        "other_pack.tape": "#! tavrona-tape 2\n#! levels hills sha256=" + "0" * 64 + "\n1 E\n",
    }
    rec_dir = os.path.join(work, "rec")
    os.mkdir(rec_dir)
    bad_dir = os.path.join(work, "bad")
    os.mkdir(bad_dir)
    for name, text in bad.items():
        with open(os.path.join(bad_dir, name), "w") as f:
            f.write(text)
    # Tapes whose bytes a page reading text would change, and keys after the
    # last tick, which no tick plays: each plays (or is refused) as natively.
    odd = {
        "trailing_enter.tape": b"10 -\n0 E\n0 -\n",
        "trailing_jump.tape": b"2 E\n40 -\n0 W\n",
        "nul.tape": b"2 E\n# a\0b\n40 R\n",
        "bom.tape": b"\xef\xbb\xbf2 E\n40 R\n",
        "bad_utf8.tape": b"2 E\n# " + b"\xff" * 2000 + b"\n40 R\n",
    }
    odd_dir = os.path.join(work, "odd")
    os.mkdir(odd_dir)
    for name, data in odd.items():
        with open(os.path.join(odd_dir, name), "wb") as f:
            f.write(data)

    async def plays_as_natively(page, url, path, tape, levels=None, levels_url=None):
        given = ["--levels", levels] if levels else []
        run = native(replay, "--trace", *given, path)
        end = run.stdout.splitlines()[-1]
        digest = hashlib.sha256(run.stdout.encode()).hexdigest()
        frames_dir = os.path.join(work, tape.replace("/", "_"))
        os.mkdir(frames_dir)
        native(replay, "--png", frames_dir, "--every", str(FRAME_EVERY), *given, path)
        ticks = int(end.split()[1].split("=")[1])
        # The first, a middle and the last of the native frames.
        multiples = list(range(FRAME_EVERY, ticks + 1, FRAME_EVERY))
        wanted = sorted({multiples[0], multiples[len(multiples) // 2], multiples[-1]})
        wav = os.path.join(work, tape.replace("/", "_") + ".wav")
        native(replay, "--wav", wav, *given, path)
        with open(wav, "rb") as f:
            heard = hashlib.sha256(f.read()[44:]).hexdigest()  # the samples after the header
        stamped = native(replay, "--stamp", *given, path).stdout.splitlines()[-1]
        await page.open("%stape.html?tape=/tapes/%s&frames=%s&sound=1%s" %
                        (url, tape, ",".join(map(str, wanted)),
                         "&levels=" + levels_url if levels else ""))
        result = await page.evaluate("document.getElementById('result').textContent")
        lines = result.split("\n")
        check(lines == [end, "sha256=" + digest, "state=" + stamped.split("state=")[1],
                        "sound_sha256=" + heard, ""],
              "%s: the page ends with the native end line, trace, state and sound (%s)" %
              (tape, end))
        frames = await page.evaluate("window.tavronaFrames || {}")
        for tick in wanted:
            png = os.path.join(frames_dir, "frame_%06d.png" % tick)
            check(frames.get(str(tick)) == rgba_sha256(png),
                  "%s: the canvas at tick %d is the native frame" % (tape, tick))
        check(not page.errors, "%s: no console error %s" % (tape, page.errors))

    async def body(page, url):
        for tape in tapes:
            path = os.path.join(TAPES, tape)
            await plays_as_natively(page, url, path, tape)
            run = native(replay, "--trace", path)
            end = run.stdout.splitlines()[-1]
            digest = hashlib.sha256(run.stdout.encode()).hexdigest()
            # Recorded natively with checkpoints every 100 ticks: the page's player
            # meets every one and the end state.
            recorded = os.path.join(rec_dir, tape)
            subprocess.run([record, path, recorded], check=True)
            with open(recorded) as f:
                native_state = f.read().splitlines()[-1].split("state=")[1]
            await page.open("%stape.html?tape=/rec/%s" % (url, tape))
            result = await page.evaluate("document.getElementById('result').textContent")
            check(result == "%s\nsha256=%s\nstate=%s\n" % (end, digest, native_state),
                  "%s: recorded natively, it plays with the native checksums (%s)" % (tape, native_state))

        # A pause shows its notice over the picture and leaves nothing behind.
        tape = "playthrough_small.tape"
        await page.open("%stape.html?tape=/tapes/%s&frames=100,800&pause=95" % (url, tape))
        frames = await page.evaluate("window.tavronaFrames || {}")
        for tick in (100, 800):
            png = os.path.join(work, tape, "frame_%06d.png" % tick)
            check(frames.get(str(tick)) == rgba_sha256(png),
                  "%s paused at tick 95: the canvas at tick %d is the native frame" % (tape, tick))

        # The sounds the module makes are the committed files, byte for byte.
        names = re.findall(r"X\((\w+), [A-Z_]+, \d+\)",
                           open(os.path.join(ROOT, "sound", "sound_list.h")).read())
        want = [hashlib.sha256(open(os.path.join(ROOT, "sound", "data", n + ".u8"), "rb").read())
                .hexdigest() for n in names]
        made = await page.evaluate("window.tavronaSounds")
        check(len(names) == 13 and made == want,
              "the module makes the %d sounds of sound/data exactly: %s" % (
                  len(names), [n for n, a, b in zip(names, made or [], want) if a != b] or
                  "%d made" % len(made or [])))

        # A recording whose end state is not the game's is caught.
        with open(os.path.join(rec_dir, tapes[0])) as f:
            text = f.read()
        wrong = text[:-2] + ("0" if text[-2] != "0" else "1") + "\n"
        with open(os.path.join(rec_dir, "wrong.tape"), "w") as f:
            f.write(wrong)
        await page.open("%stape.html?tape=/rec/wrong.tape" % url)
        result = await page.evaluate("document.getElementById('result').textContent")
        check(result.split("\n")[3].startswith("mismatch tick="),
              "a recording with the wrong end state is reported: %r" % result.split("\n")[3:])

        # A pack's tapes on their pack given as bytes; on other levels each is refused
        # with both packs named, as natively.
        packs = pack_tapes()
        for path, tape, levels, levels_url in packs:
            await plays_as_natively(page, url, path, tape, levels, levels_url)
        path, tape, own = packs[0][0], packs[0][1], packs[0][2]
        folder, name = os.path.split(path)
        for mount, levels in PACK_MOUNTS.items():
            for other in sorted(f for f in os.listdir(levels) if f.endswith(".tvl")):
                if os.path.join(levels, other) == own:
                    continue
                said = native(replay, "--check-levels", os.path.join(levels, other)).stdout
                given = ("the built-in levels" if other == "tavrona.tvl" else
                         "level pack " + said.split(",")[0][4:] + " (sha256=" +
                         said.split("sha256=")[1].strip() + ")")
                want = subprocess.run([os.path.abspath(replay), "--levels",
                                       os.path.join(levels, other), name],
                                      capture_output=True, text=True, cwd=folder).stderr.strip()
                await page.open("%stape.html?tape=/tapes/%s&levels=%s%s" %
                                (url, tape, mount, other))
                result = await page.evaluate("document.getElementById('result').textContent")
                check(result == "error: /tapes/%s%s\n" % (tape[:-len(name)], want) and
                      ("level pack %s (sha256=" % tape.split("/")[0]) in result and
                      result.strip().endswith("not on " + given),
                      "%s on %s%s is refused as natively, both named: %r" %
                      (tape, mount, other, result.strip()))

        # Levels that do not read stop the tape with the reader's own lines.
        with open(os.path.join(bad_dir, "cut.tvl"), "wb") as f:
            f.write(open(own, "rb").read()[:300])
        want = subprocess.run([os.path.abspath(replay), "--levels", "cut.tvl", path],
                              capture_output=True, text=True, cwd=bad_dir).stderr.strip()
        await page.open("%stape.html?tape=/tapes/%s&levels=/bad/cut.tvl" % (url, tape))
        result = await page.evaluate("document.getElementById('result').textContent")
        check(want.startswith("cut.tvl:") and result == "error: %s\n" % want,
              "a cut pack is refused with the native reader's lines: %r" % result.strip())

        for name in sorted(odd):
            path = os.path.join(odd_dir, name)
            run = subprocess.run([replay, "--trace", path], capture_output=True)
            await page.open("%stape.html?tape=/odd/%s" % (url, name))
            result = await page.evaluate("document.getElementById('result').textContent")
            if run.returncode != 0:
                want = "error: %s\n" % native_error(replay, odd_dir, name, "/odd/")
            else:
                stamped = subprocess.run([replay, "--stamp", path],
                                         capture_output=True).stdout.splitlines()[-1].decode()
                want = "%s\nsha256=%s\nstate=%s\n" % (
                    run.stdout.decode().splitlines()[-1], hashlib.sha256(run.stdout).hexdigest(),
                    stamped.split("state=")[1])
            check(result == want, "odd tape %s plays as natively: %r" % (name, result.strip()))

        cases = [(name, native_error(replay, bad_dir, name, "/bad/")) for name in sorted(bad)]
        cases += [
            ("missing.tape", "cannot load tape /bad/missing.tape: HTTP 404"),
        ]
        for name, reason in cases:
            await page.open("%stape.html?tape=/bad/%s" % (url, name))
            result = await page.evaluate("document.getElementById('result').textContent")
            check(result == "error: %s\n" % reason, "bad tape %s: %r" % (name, result.strip()))
            check(not any(e.startswith("exception") for e in page.errors),
                  "bad tape %s: no exception escapes %s" % (name, page.errors))
        # A tape from another site is not fetched at all.
        await page.open("%stape.html?tape=http://192.0.2.1/x.tape" % url)
        result = await page.evaluate("document.getElementById('result').textContent")
        check(result.startswith("error: tape http://192.0.2.1/x.tape is not on this site") and
              not any(urllib.parse.urlsplit(r).hostname == "192.0.2.1" for r in page.requests),
              "a tape from another site is refused unasked: %r" % result.strip())

    await with_page(build, {"/tapes/": TAPES, "/bad/": bad_dir, "/rec/": rec_dir,
                            "/odd/": odd_dir, **PACK_MOUNTS}, body)


async def check_play(build, replay):
    downloads = tempfile.mkdtemp(prefix="tavrona-downloads-")

    async def body(page, url):
        await check_game_page(page, url, replay, downloads)
        await check_timer(page, url, replay)
        await check_practice(page, url, replay)
        await check_states(page, url, replay)
        # ?sound_latency=low: the worklet pulls quarter blocks, about 43 a second, and the
        # choice is kept for the next visit until the address says normal.
        for address, block in (("?sound_latency=low", 256), ("", 256),
                               ("?sound_latency=normal", 1024)):
            await page.open(url + "index.html" + address)
            await page.key("Enter", True)
            await page.key("Enter", False)
            await asyncio.sleep(1)
            sound = await page.evaluate("[tavrona.audioPath(), tavrona.soundBlock(),"
                                        " tavrona.mixed()]")
            fast = 30 if block == 256 else 8
            check(sound[0] == "worklet" and sound[1] == block and sound[2] >= fast,
                  "index.html%s mixes blocks of %d, at least %d in a second: %s"
                  % (address, block, fast, sound))
        # Where no AudioWorklet exists the ScriptProcessor plays the same mix.
        await page.send("Page.addScriptToEvaluateOnNewDocument", source=(
            "Object.defineProperty(BaseAudioContext.prototype, 'audioWorklet',"
            " {get: () => undefined})"))
        await page.open(url + "index.html")
        await page.key("Enter", True)
        await page.key("Enter", False)
        await asyncio.sleep(1)
        sound = await page.evaluate("[tavrona.audioPath(), tavrona.audio(), tavrona.mixed()]")
        check(sound[:2] == ["script", "running"] and sound[2] >= 8,
              "without a worklet the ScriptProcessor mixes: %s" % sound)

    await with_page(build, {"/downloads/": downloads}, body)


# Hashes of the canvas as each tick in a range is shown, polled between the
# page's ticks: [tick, the picture less the timer's corner, the corner].
WATCH_FRAMES_JS = """(async (first, last) => {
  const c = document.getElementById('screen').getContext('2d');
  const seen = [];
  let shown = -1;
  const hash = (px, inCorner) => {
    let h = 0x811c9dc5;
    for (let y = 0; y < 256; ++y)
      for (let x = 0; x < 288; ++x) {
        if ((y < 18 && x >= 288 - 90) !== inCorner) continue;
        const i = (y * 288 + x) * 4;
        h = Math.imul(h ^ (px[i] | px[i + 1] << 8 | px[i + 2] << 16), 16777619) >>> 0;
      }
    return h;
  };
  while (tavrona.ticks() <= last) {
    const t = tavrona.ticks();
    if (t !== shown && t >= first) {
      const px = c.getImageData(0, 0, 288, 256).data;
      seen.push([t, hash(px, false), hash(px, true)]);
    }
    shown = t;
    await new Promise((r) => setTimeout(r, 2));
  }
  return seen;
})"""


async def check_timer(page, url, replay):
    """The timer's corner and the splits on the game page, watching a run link."""
    small = os.path.join(TAPES, "playthrough_small.tape")
    link = run_link(open(small, "rb").read())
    # Level 1 of the small run ends at tick 395 (tavrona-replay --info).
    facts = native(replay, "--info", small).stdout
    check("finished at 395 (0:19.75)" in facts, "the small run's first level ends at tick 395")
    pack_sha = hashlib.sha256(open(os.path.join(ROOT, "levels", "tavrona.tvl"), "rb").read())
    await page.open(url + "index.html")
    await page.evaluate("localStorage.clear()")

    # Timer off: the frames as the game draws them. (Each address differs
    # before its fragment, or the page would not load again.)
    await page.open(url + "index.html?off" + link)
    plain = {t: (p, c) for t, p, c in await page.evaluate(WATCH_FRAMES_JS + "(60, 80)")}

    # A splits file from before the packs' hashes, 0.25 s slower on level 1.
    old = "# kept by hand\nbuiltin 1 400\n"
    await page.evaluate("localStorage.setItem('tavrona-splits.txt', %r)" % old)
    await page.open(url + "index.html?on" + link)
    await page.press("KeyT")
    timed = await page.evaluate(WATCH_FRAMES_JS + "(60, 80)")
    both = [(t, p, c) for t, p, c in timed if t in plain]
    check(len(both) >= 10 and all(p == plain[t][0] for t, p, c in both),
          "with the timer on the picture outside its corner is the game's, frame by frame "
          "(%d frames alike of %d)" % (sum(p == plain[t][0] for t, p, c in both), len(both)))
    corners = set(c for t, p, c in timed)
    check(len(both) >= 10 and all(c != plain[t][1] for t, p, c in both) and
          len(corners) >= len(timed) - 1,
          "T shows the timer in the corner, its text new every tick: %d corners in %d frames"
          % (len(corners), len(timed)))
    await page.evaluate("(async () => { while (tavrona.ticks() < 400)"
                        " await new Promise((r) => setTimeout(r, 50)); })()")
    got = await page.evaluate("[tavrona.splits(), [...document.querySelectorAll('#splits li')]"
                              ".map((li) => li.className), localStorage.getItem('tavrona-splits.txt')]")
    check(got[0] == ["level 1  0:19.75  -0:00.25"] and got[1] == ["ahead"],
          "level 1 done, its split shows under the picture against the old best: %s" % got[:2])
    want = old + "builtin sha256=%s 1 395\n" % pack_sha.hexdigest()
    check(got[2] == want, "the bests are kept with the pack's hash, the old lines as they were: %r"
          % got[2])

    # The settings panel's timer is kept and shown from the next frame on.
    await page.evaluate("(() => { const t = document.getElementById('timer'); t.value = 'level';"
                        " t.dispatchEvent(new Event('change')); })()")
    check(await page.evaluate("tavrona.setting('timer')") == "level" and
          "timer = level" in await page.evaluate("localStorage.getItem('tavrona.cfg')"),
          "the settings panel's timer is kept")
    await page.evaluate("localStorage.clear()")
    check(not page.errors, "no console error while timing: %s" % page.errors)


async def ticks_in(page, seconds):
    before = await page.evaluate("tavrona.ticks()")
    await asyncio.sleep(seconds)
    return await page.evaluate("tavrona.ticks()") - before


async def check_practice(page, url, replay):
    """Slow motion and the step on the game page, and the game played the same."""
    await page.open(url + "index.html?practice")
    await page.press("Enter")
    await asyncio.sleep(0.3)
    # S: 50 %, 25 %, 12 %, full speed. 20 ticks a second at full speed.
    speeds = []
    for presses, seconds in ((1, 1.0), (2, 1.6), (1, 1.0)):
        for _ in range(presses):
            await page.press("KeyS")
        speeds.append(await ticks_in(page, seconds))
    check(6 <= speeds[0] <= 14 and 1 <= speeds[1] <= 6 and 15 <= speeds[2] <= 25,
          "S plays at half speed, then an eighth, then full speed: %s ticks in 1, 1.6, 1 s"
          % speeds)

    # The step key pauses, then runs one tick a press with the keys held now;
    # the game stays paused with its frame in view, not the notice.
    await page.press("Period")
    paused_at = await page.evaluate("[tavrona.ticks(), tavrona.paused()]")
    notice = await canvas_sha256(page)
    await page.key("ArrowRight", True)
    for _ in range(5):
        await page.press("Period")
    await asyncio.sleep(0.3)
    stepped = await page.evaluate("[tavrona.ticks(), tavrona.paused(), tavrona.keys()]")
    check(paused_at[1] and stepped[:2] == [paused_at[0] + 5, True],
          "Period pauses, then steps a tick a press and stays paused: %s -> %s"
          % (paused_at, stepped))
    shown = await canvas_sha256(page)
    work = tempfile.mkdtemp(prefix="tavrona-step-")
    tape = os.path.join(work, "stepped.tape")
    with open(tape, "w") as f:
        f.write(await page.evaluate("tavrona.sessionTape()"))
    native(replay, "--png", work, tape)
    frame = os.path.join(work, "frame_%06d.png" % stepped[0])
    check(os.path.exists(frame) and shown == rgba_sha256(frame) and shown != notice,
          "after the steps the canvas is the native frame of tick %d, no notice over it"
          % stepped[0])
    verified = native(replay, "--verify", tape).stdout
    held = [line for line in open(tape).read().splitlines() if line.endswith(" R")]
    check(verified.startswith("ok: ") and held,
          "the session with slow motion and steps, Right held through them, verifies "
          "natively: %s" % verified.strip())
    # Escape brings the notice back; P goes on.
    await page.press("Escape")
    again = await page.evaluate("[tavrona.ticks(), tavrona.paused()]")
    covered = await canvas_sha256(page)
    await page.key("ArrowRight", False)
    await page.press("KeyP")
    check(again == stepped[:2] and covered != shown and await ticks_in(page, 0.5) >= 5,
          "Escape brings the notice back over the stepped frame, P goes on")
    # By touch: the pad's Slow and Step buttons do what S and Period do.
    await page.tap(5, 5)
    slow = await page.centre("#touchpad .slow")
    step = await page.centre("#touchpad .step")
    await page.tap(*slow)
    halved = await ticks_in(page, 1.0)
    for _ in range(3):
        await page.tap(*slow)
    await page.tap(*step)
    before = await page.evaluate("[tavrona.ticks(), tavrona.paused()]")
    await page.tap(*step)
    await page.tap(*step)
    after = await page.evaluate("[tavrona.ticks(), tavrona.paused()]")
    check(6 <= halved <= 14 and before[1] and after == [before[0] + 2, True],
          "the touch pad's Slow halves the speed (%d ticks in 1 s), Step pauses and steps: "
          "%s -> %s" % (halved, before, after))
    check(not page.errors, "no console error in slow motion and steps: %s" % page.errors)


def native_frame(replay, tape_text, tick):
    """The native frame of a tape at a tick: the RGBA bytes' SHA-256."""
    work = tempfile.mkdtemp(prefix="tavrona-frame-")
    tape = os.path.join(work, "t.tape")
    with open(tape, "w") as f:
        f.write(tape_text)
    native(replay, "--png", work, tape)
    frame = os.path.join(work, "frame_%06d.png" % tick)
    return rgba_sha256(frame) if os.path.exists(frame) else None


def verifies(replay, tape_text):
    work = tempfile.mkdtemp(prefix="tavrona-run-")
    tape = os.path.join(work, "session.tape")
    with open(tape, "w") as f:
        f.write(tape_text)
    return native(replay, "--verify", tape).stdout.strip()


async def check_states(page, url, replay):
    """Savestates in the browser's storage and rewinding, on the game page."""
    await page.open(url + "index.html?states")
    await page.evaluate("localStorage.clear()")
    await page.open(url + "index.html?states2")
    await page.press("Enter")
    await page.key("ArrowRight", True)
    await asyncio.sleep(1.5)
    await page.key("ArrowRight", False)
    # Saved while paused: the tick and the frame are then the state's.
    await page.press("KeyP")
    await page.press("F5")
    saved = await page.evaluate("[tavrona.ticks(), localStorage.getItem('tavrona-state-1'),"
                                " document.getElementById('notice').textContent]")
    tick, state, told = saved
    check(state is not None and state.startswith("#! tavrona-state 1\n") and
          told == "Slot 1 saved at tick %d" % tick,
          "F5 keeps the game in slot 1 of the browser's storage: %r" % told)
    # The state's own tape, played natively, shows that tick's frame.
    prefix = state[state.index("#! tavrona-tape"):state.index("#! digest")] if state else ""
    want = native_frame(replay, prefix, tick) if state else None
    await page.press("KeyP")
    await asyncio.sleep(1)
    await page.press("KeyP")
    on = await page.evaluate("tavrona.ticks()")
    await page.press("F8")
    loaded = await page.evaluate("[tavrona.ticks(), tavrona.paused(), tavrona.rerecords()]")
    frame = await canvas_sha256(page)
    check(on > tick and loaded == [tick, True, 1] and want is not None and frame == want,
          "played on to tick %d and paused, F8 loads slot 1: tick %s, its frame native %s"
          % (on, loaded, frame == want))
    await page.press("KeyP")
    await asyncio.sleep(0.5)
    session = await page.evaluate("tavrona.sessionTape()")
    check("#! assisted rerecords=1\n" in session and verifies(replay, session).startswith("ok: "),
          "the session after a load is one tape that verifies natively, one rerecord: %s"
          % verifies(replay, session))

    # Slot 2 is empty: nothing changes.
    await page.press("Digit2")
    before = await page.evaluate("tavrona.ticks()")
    await page.press("F8")
    after = await page.evaluate("[tavrona.ticks(), tavrona.slot(),"
                                " document.getElementById('notice').textContent]")
    check(after[0] >= before and after[1:] == [2, "Slot 2 not loaded: it is empty"],
          "an empty slot loads nothing: %s" % after)

    # Another visit finds slot 1; rewinding goes back while held, silent.
    await page.open(url + "index.html?states3")
    await page.press("Enter")
    await asyncio.sleep(0.3)
    await page.press("F8")
    check(await page.evaluate("tavrona.ticks()") in (tick, tick + 1),
          "slot 1 is kept for the next visit: at tick %d" % tick)
    # Right pressed and let go within what the rewind goes back over.
    await asyncio.sleep(0.3)
    await page.key("ArrowRight", True)
    await asyncio.sleep(0.3)
    await page.key("ArrowRight", False)
    await asyncio.sleep(0.2)
    top = await page.evaluate("tavrona.ticks()")
    await page.key("Backspace", True)
    await asyncio.sleep(0.5)
    back = await page.evaluate("tavrona.ticks()")
    await page.key("Backspace", False)
    await asyncio.sleep(0.5)
    again = await page.evaluate("[tavrona.ticks(), tavrona.rerecords()]")
    check(top - 14 <= back <= top - 5 and again[0] > back and again[1] == 2,
          "Backspace held half a second goes back about 10 ticks (%d -> %d), let go the game "
          "goes on (%d), two rerecords (%d)" % (top, back, again[0], again[1]))
    session = await page.evaluate("tavrona.sessionTape()")
    check("#! assisted rerecords=2\n" in session and verifies(replay, session).startswith("ok: "),
          "after a load and a rewind the session verifies natively: %s"
          % verifies(replay, session))
    # The bar's Rewind, held with the pointer, does what Backspace does.
    box = await page.centre("#rewind")
    top = await page.evaluate("tavrona.ticks()")
    await page.send("Input.dispatchMouseEvent", type="mousePressed", x=box[0], y=box[1],
                    button="left", clickCount=1)
    await asyncio.sleep(0.5)
    back = await page.evaluate("tavrona.ticks()")
    await page.send("Input.dispatchMouseEvent", type="mouseReleased", x=box[0], y=box[1],
                    button="left", clickCount=1)
    await asyncio.sleep(0.3)
    on = await page.evaluate("tavrona.ticks()")
    check(back < top and on > back, "the bar's Rewind held goes back (%d -> %d), let go the "
          "game goes on (%d)" % (top, back, on))
    # Paused with Backspace still held, then stepped with Left held: the
    # rewind ends at the tick shown and the steps play on from it.
    await asyncio.sleep(0.3)
    cuts = await page.evaluate("tavrona.rerecords()")
    await page.key("Backspace", True)
    await asyncio.sleep(0.5)
    await page.press("KeyP")
    back = await page.evaluate("tavrona.ticks()")
    await page.key("ArrowLeft", True)
    for _ in range(4):
        await page.press("Period")
    stepped = await page.evaluate("[tavrona.ticks(), tavrona.paused(), tavrona.rerecords()]")
    await page.key("Backspace", False)
    await page.key("ArrowLeft", False)
    await page.press("KeyP")
    await asyncio.sleep(0.5)
    session = await page.evaluate("tavrona.sessionTape()")
    check(stepped == [back + 4, True, cuts + 1] and verifies(replay, session).startswith("ok: "),
          "stepped while paused in a rewind, the game goes on from the tick shown (%d -> %s) "
          "and the session verifies natively: %s" % (back, stepped, verifies(replay, session)))
    await page.evaluate("localStorage.clear()")
    check(not page.errors, "no console error with savestates and rewinding: %s" % page.errors)


async def click(page, element_id):
    box = await page.evaluate(
        "(() => { const r = document.getElementById('%s').getBoundingClientRect();"
        " return [r.x + r.width / 2, r.y + r.height / 2]; })()" % element_id)
    for kind in ("mousePressed", "mouseReleased"):
        await page.send("Input.dispatchMouseEvent", type=kind, x=box[0], y=box[1],
                        button="left", clickCount=1)


async def check_game_page(page, url, replay, downloads):
    """The game page in real time, with its keys, pads, touch pad and settings."""
    await page.open(url + "index.html")
    gate = await page.evaluate("document.getElementById('gate').hidden ? '' : "
                               "document.getElementById('gate-text').textContent")
    check(gate == "tap, click or press a key to play", "the page asks for a gesture: %r" % gate)
    sharp = await page.evaluate(
        "(() => { const c = document.getElementById('screen');"
        " const w = c.getBoundingClientRect().width * devicePixelRatio;"
        " return [w, getComputedStyle(c).imageRendering]; })()")
    check(sharp[0] >= 288 and sharp[0] % 288 == 0 and sharp[1] == "pixelated",
          "the canvas is a whole scale, pixelated: %s" % sharp)

    # Sound needs a gesture here: a context made before any key stays suspended.
    unasked = await page.evaluate(
        "(async () => { const c = new AudioContext(); const s = c.state; await c.close();"
        " return s; })()")
    check(unasked == "suspended", "before a key, audio would not start: %s" % unasked)
    # A bigger page gets the next whole scale.
    await page.send("Emulation.setDeviceMetricsOverride", width=1000, height=900,
                    deviceScaleFactor=1, mobile=False)
    await asyncio.sleep(0.2)
    width = await page.evaluate("document.getElementById('screen').getBoundingClientRect().width")
    check(width == 3 * 288, "a 1000 x 900 page shows the picture at scale 3: %s" % width)
    await page.send("Emulation.clearDeviceMetricsOverride")

    await page.key("Enter", True)
    await page.key("Enter", False)
    await asyncio.sleep(0.2)
    check(await page.evaluate("window.tavrona.playing()"), "Enter starts a game")
    await page.key("ArrowRight", True)
    await asyncio.sleep(2)
    held = await page.evaluate("window.tavrona.keys()")
    await page.key("ArrowRight", False)
    state = await page.evaluate("[tavrona.ticks(), tavrona.scroll(), tavrona.audio()]")
    check(held == 0x08, "Right is held as the key mask's right bit: %#x" % held)
    check(state[1] > 0, "after two seconds of Right the level has scrolled: %d" % state[1])
    # 50 ms ticks: about 44 in 2.2 s; far fewer or more is a broken clock.
    check(30 <= state[0] <= 60, "ticks in about 2.2 seconds: %d" % state[0])
    check(state[2] == "running", "the AudioContext is running: %s" % state[2])
    # 11025 samples a second in blocks of 1024: about 11 blocks a second.
    sound = await page.evaluate("[tavrona.audioPath(), tavrona.mixed()]")
    check(sound[0] == "worklet" and sound[1] >= 16,
          "the AudioWorklet pulls the mix block by block: %s" % sound)

    # A page busy for 600 ms misses twelve ticks; the late one is one tick,
    # counted in the page 30 ms on: within one tick's time, where catching up
    # would have run them all.
    late = await page.evaluate(
        "(async () => { const t = tavrona.ticks(), s = performance.now();"
        " while (performance.now() - s < 600) {}"
        " await new Promise((r) => setTimeout(r, 30)); return tavrona.ticks() - t; })()")
    check(1 <= late <= 2, "after 600 ms busy the game runs on, not catching up: %d ticks" % late)

    # The focus lost, every key is let go.
    await page.key("ArrowRight", True)
    await page.evaluate("window.dispatchEvent(new Event('blur'))")
    check(await page.evaluate("tavrona.keys()") == 0, "a blur lets go of the keys")

    # Paused, no tick runs; going on, they run again.
    await page.key("KeyP", True)
    await page.key("KeyP", False)
    before = await page.evaluate("tavrona.ticks()")
    await asyncio.sleep(0.5)
    after = await page.evaluate("[tavrona.ticks(), tavrona.paused(), tavrona.audio()]")
    check(after[:2] == [before, True] and after[2] == "suspended",
          "P pauses the ticks and the sound: %s -> %s" % (before, after))
    await page.key("KeyP", True)
    await page.key("KeyP", False)
    await asyncio.sleep(0.3)
    check(await page.evaluate("tavrona.ticks()") > before, "P again goes on")

    # Pads: the standard layout's buttons and the left stick, as the SDL port maps them.
    await page.evaluate(
        "window.fakePad = {index: 0, connected: true, axes: [0, 0],"
        " buttons: Array.from({length: 17}, () => ({pressed: false}))};"
        "navigator.getGamepads = () => [window.fakePad]")
    pad_cases = [
        ([0], [0, 0], 0x10),            # south: jump
        ([1], [0, 0], 0x20),            # east: fire
        ([2], [0, 0], 0x20),            # west: fire
        ([3], [0, 0], 0),               # north: nothing
        ([9], [0, 0], 0x40),            # start
        ([12, 15], [0, 0], 0x09),       # d-pad up and right
        ([], [-0.9, 0.9], 0x06),        # stick down-left
        ([], [0.2, -0.2], 0),           # inside the dead zone
    ]
    for pressed, axes, mask in pad_cases:
        await page.evaluate(
            "fakePad.buttons.forEach((b, i) => b.pressed = %s.includes(i)); fakePad.axes = %s"
            % (pressed, axes))
        await asyncio.sleep(0.1)
        got = await page.evaluate("tavrona.keys()")
        check(got == mask, "pad buttons %s, stick %s hold %#x: %#x" % (pressed, axes, mask, got))
    await page.evaluate("navigator.getGamepads = () => []")
    await asyncio.sleep(0.1)
    check(await page.evaluate("tavrona.keys()") == 0, "a pad pulled out holds nothing")

    # A touch shows the on-screen pad; a finger on Jump holds jump.
    jump = await page.evaluate(
        "(() => { const r = document.querySelector('#touchpad .jump').getBoundingClientRect();"
        " return [r.x + r.width / 2, r.y + r.height / 2, r.width]; })()")
    check(jump[2] == 0, "the on-screen pad is hidden before a touch")
    await page.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": 5, "y": 5}])
    await page.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
    jump = await page.evaluate(
        "(() => { const r = document.querySelector('#touchpad .jump').getBoundingClientRect();"
        " return [r.x + r.width / 2, r.y + r.height / 2, r.width]; })()")
    check(jump[2] > 0, "a touch shows the on-screen pad")
    point = [{"x": jump[0], "y": jump[1]}]
    await page.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
    held = await page.evaluate("tavrona.keys()")
    await page.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
    check(held == 0x10 and await page.evaluate("tavrona.keys()") == 0,
          "a finger on Jump holds jump until lifted: %#x" % held)
    await page.key("ArrowLeft", True)
    await page.key("ArrowLeft", False)
    check(await page.evaluate("document.getElementById('touchpad').offsetWidth") == 0,
          "a key hides the on-screen pad")

    # Paused, the session's tape stands still: download it, and it plays
    # back natively and in the tape page to the game as it is now.
    await page.key("KeyP", True)
    await page.key("KeyP", False)
    session = await page.evaluate("tavrona.sessionTape()")
    await page.browser.send("Browser.setDownloadBehavior",
                            {"behavior": "allow", "downloadPath": downloads})
    await click(page, "download")
    name = None
    for _ in range(100):
        done = [f for f in os.listdir(downloads) if f.endswith(".tape")]
        if done:
            name = done[0]
            break
        await asyncio.sleep(0.05)
    downloaded = open(os.path.join(downloads, name)).read() if name else ""
    check(name is not None and downloaded == session,
          "Download tape saves the session's tape (%s, %d lines)" % (name, session.count("\n")))
    end_line, state = session.splitlines()[-1][3:].rsplit(" state=", 1)  # "#! end ... state=H"
    replayed = native(replay, "--trace", os.path.join(downloads, name or "none")).stdout
    verified = native(replay, "--verify", os.path.join(downloads, name or "none")).stdout
    check(replayed.splitlines()[-1:] == [end_line] and verified.startswith("ok: "),
          "the session's tape replays natively to the same end and verifies: %s; %s" %
          (end_line, verified.strip()))
    await page.open("%stape.html?tape=/downloads/%s" % (url, name))
    result = (await page.evaluate("document.getElementById('result').textContent")).split("\n")
    check(result[0] == end_line and result[2] == "state=" + state and result[3] == "",
          "the session's tape plays in the tape page with every checkpoint met: %s" % result)
    await page.open(url + "index.html")

    # The fullscreen button gives the picture the whole screen.
    await click(page, "fullscreen")
    await asyncio.sleep(0.3)
    check(await page.evaluate("document.fullscreenElement?.id === 'game'"),
          "the fullscreen button gives the picture the whole screen")
    await page.evaluate("document.exitFullscreen()")

    # At an output rate of 44100 each mix sample is held for four output
    # samples, across the blocks, and silence fills in when the mix runs out.
    held = await page.evaluate(
        "(async () => { await new Promise((ok) => { const s = document.createElement('script');"
        " s.src = 'tavrona-audio.js'; s.onload = ok; document.head.appendChild(s); });"
        " const f = new TavronaFeeder(44100);"
        " f.add(Float32Array.from({length: 3}, (_, i) => i + 1));"
        " f.add(Float32Array.from({length: 2}, (_, i) => i + 4));"
        " const out = new Float32Array(24); f.fill(out); return [Array.from(out), f.queued]; })()")
    check(held == [[1] * 4 + [2] * 4 + [3] * 4 + [4] * 4 + [5] * 4 + [0] * 4, 0],
          "the feeder holds each mix sample for the output rate: %s" % held)

    # Volume and mute are kept for the next visit.
    await page.evaluate(
        "(() => { const v = document.getElementById('volume'); v.value = 30;"
        " v.dispatchEvent(new Event('input')); document.getElementById('mute').click(); })()")
    await page.open(url + "index.html")
    kept = await page.evaluate("[document.getElementById('volume').value,"
                               " document.getElementById('mute').getAttribute('aria-pressed')]")
    check(kept == ["30", "true"], "volume and mute are kept for the next visit: %s" % kept)

    check(not page.errors, "no console error: %s" % page.errors)
    outside = [r for r in page.requests if not r.startswith(url) and
               not r.startswith("blob:" + url)]
    check(not outside, "no request outside the page's own files: %s" % outside)


# Every visible control of the game page, with its box and whether its text fits.
CONTROLS_JS = """(() => {
  const out = [];
  for (const el of document.querySelectorAll('#bar button, #bar label, #touchpad button')) {
    const r = el.getBoundingClientRect();
    if (r.width === 0 || getComputedStyle(el).visibility === 'hidden') continue;
    out.push({name: (el.id || el.className || el.textContent).trim().slice(0, 20),
              box: [r.left, r.top, r.right, r.bottom], fits: el.scrollWidth <= el.clientWidth + 1,
              inBar: !!el.closest('#bar'), label: el.tagName === 'LABEL'});
  }
  return [out, innerWidth, innerHeight];
})()"""


def overlaps(a, b):
    return a[0] < b[2] - 0.5 and b[0] < a[2] - 0.5 and a[1] < b[3] - 0.5 and b[1] < a[3] - 0.5


async def screenshot(page, name, shots):
    if shots:
        shot = await page.send("Page.captureScreenshot", format="png")
        path = os.path.join(shots, name + ".png")
        with open(path, "wb") as f:
            f.write(base64.b64decode(shot["data"]))
        print("screenshot: %s" % path)


async def check_layout(page, what):
    controls, width, height = await page.evaluate(CONTROLS_JS)
    outside = [c["name"] for c in controls if c["box"][0] < 0 or c["box"][1] < 0 or
               c["box"][2] > width + 0.5 or c["box"][3] > height + 0.5]
    check(not outside, "%s: no control leaves the screen: %s" % (what, outside))
    crossed = [(a["name"], b["name"]) for i, a in enumerate(controls) for b in controls[i + 1:]
               if overlaps(a["box"], b["box"])]
    check(not crossed, "%s: no control overlaps another: %s" % (what, crossed))
    wrapped = [c["name"] for c in controls if not c["fits"]]
    check(not wrapped, "%s: every label fits its control: %s" % (what, wrapped))


async def check_phone(page, url, width, height, shots):
    what = "%dx%d" % (width, height)
    await page.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                    deviceScaleFactor=2, mobile=True)
    await page.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    await page.open(url + "index.html")
    shown = await page.evaluate("document.getElementById('touchpad').offsetWidth > 0")
    check(shown, "%s: a touch screen shows the pad at once" % what)
    check(await page.evaluate("tavrona.help()") == 1, "%s: the help names the pad's buttons" % what)
    await check_layout(page, what)

    # One tap on the picture: the game's sound runs.
    await page.tap(*(await page.centre("#screen")))
    await asyncio.sleep(0.3)
    await screenshot(page, what, shots)
    check(await page.evaluate("tavrona.audio()") == "running",
          "%s: one tap and the sound runs: %s" % (what, await page.evaluate("tavrona.audio()")))

    # Fullscreen from its button by touch; the pad is inside and still plays.
    await page.tap(*(await page.centre("#fullscreen")))
    await asyncio.sleep(0.4)
    inside = await page.evaluate(
        "!!document.fullscreenElement && document.fullscreenElement.contains("
        "document.getElementById('touchpad'))")
    check(inside, "%s: fullscreen holds the pad" % what)
    await check_layout(page, what + " fullscreen")
    await page.tap(*(await page.centre("#touchpad .start")))
    await asyncio.sleep(0.2)
    check(await page.evaluate("tavrona.playing()"), "%s: Start on the pad starts, fullscreen" % what)
    await asyncio.sleep(1)
    await screenshot(page, what + "-playing", shots)
    jump = await page.centre("#touchpad .jump")
    await page.touch("touchStart", [jump])
    held = await page.evaluate("tavrona.keys()")
    await page.touch("touchEnd", [])
    check(held == 0x10, "%s: Jump on the pad in fullscreen holds jump: %#x" % (what, held))

    # A finger sliding from Right onto Left lets go of Right; a second finger
    # on Fire is held throughout.
    right, left = await page.centre("#touchpad .right"), await page.centre("#touchpad .left")
    fire = await page.centre("#touchpad .fire")
    slide = [((right,), 0x08), ((right, fire), 0x28),
             ((((right[0] + left[0]) / 2, right[1]), fire), 0x20), ((left, fire), 0x24)]
    for points, mask in slide:
        await page.touch("touchStart" if points is slide[0][0] else "touchMove", list(points))
        await asyncio.sleep(0.1)  # moves reach the page with the next frame
        got = await page.evaluate("tavrona.keys()")
        check(got == mask, "%s: fingers at %s hold %#x: %#x" % (
            what, [tuple(round(v) for v in p) for p in points], mask, got))
    await page.touch("touchEnd", [])
    check(await page.evaluate("tavrona.keys()") == 0, "%s: fingers lifted hold nothing" % what)

    await page.tap(*(await page.centre("#touchpad .pause")))
    paused = await page.evaluate("[tavrona.paused(), tavrona.audio()]")
    await page.tap(*(await page.centre("#touchpad .pause")))
    check(paused == [True, "suspended"] and not await page.evaluate("tavrona.paused()"),
          "%s: Pause on the pad pauses with the sound, and goes on: %s" % (what, paused))
    await page.evaluate("document.exitFullscreen()")
    await page.send("Emulation.setTouchEmulationEnabled", enabled=False)
    await page.send("Emulation.clearDeviceMetricsOverride")


async def check_keyboard(page, url):
    """Keyboard only: the bar's buttons by Tab, Space and Enter, M, and the slider."""
    await page.open(url + "index.html")
    order, outlines = [], set()
    for _ in range(9):
        await page.press("Tab")
        order.append(await page.evaluate("document.activeElement.id"))
        if order[-1]:
            outlines.add(await page.evaluate(
                "getComputedStyle(document.activeElement).outlineStyle"))
    check(order[:8] == ["fullscreen", "mute", "volume", "settings-open", "save-state",
                        "load-state", "rewind", "download"],
          "Tab goes along the bar in order: %s" % order)
    check(outlines == {"solid"}, "the focused control shows it: outline %s" % outlines)
    for _ in range(5):
        await page.key("Tab", True)
        await page.key("Tab", False)
    await page.evaluate("document.getElementById('mute').focus()")
    for code in ("Space", "Enter"):
        before = await page.evaluate("tavrona.setting('mute')")
        await page.press(code)
        await asyncio.sleep(0.1)
        after = await page.evaluate("[tavrona.setting('mute'), document.activeElement.id,"
                                    " tavrona.playing()]")
        check(after[0] != before and after[1:] == ["mute", False],
              "%s works the focused Sound button, and neither the focus nor the game moves: "
              "%s -> %s" % (code, before, after))
    await page.press("KeyM")
    check(await page.evaluate("tavrona.setting('mute')") == "true", "M mutes")
    await page.press("KeyM")
    check(await page.evaluate("tavrona.setting('mute')") == "false", "M again unmutes")
    await page.evaluate("document.getElementById('volume').focus()")
    await page.press("ArrowLeft")
    await page.press("ArrowLeft")
    kept = await page.evaluate("[tavrona.setting('volume'), tavrona.keys()]")
    check(kept == ["98", 0], "arrows on the slider turn the volume down, not the hero: %s" % kept)
    await page.press("Enter")
    await asyncio.sleep(0.2)
    check(await page.evaluate("tavrona.playing()"), "after the slider Enter still starts the game")
    await page.key("KeyW", True)
    held = await page.evaluate("tavrona.keys()")
    await page.key("KeyW", False)
    check(held == 0x10, "after the slider W still jumps: %#x" % held)
    await page.press("KeyP")
    check(await page.evaluate("tavrona.paused()"), "P pauses from the keyboard")
    await page.press("KeyP")


async def check_gamepad(page, url):
    """A pad alone: its Start dismisses the notice, starts a game and the sound."""
    await page.send("Page.addScriptToEvaluateOnNewDocument", source=(
        "window.fakePad = {index: 0, connected: true, axes: [0, 0],"
        " buttons: Array.from({length: 17}, () => ({pressed: false}))};"
        "navigator.getGamepads = () => [window.fakePad];"))
    await page.open(url + "index.html")
    await page.evaluate("fakePad.buttons[9].pressed = true")
    await asyncio.sleep(0.2)
    await page.evaluate("fakePad.buttons[9].pressed = false")
    await asyncio.sleep(0.3)
    got = await page.evaluate("[document.getElementById('gate').hidden, tavrona.playing(),"
                              " tavrona.help(), tavrona.audio()]")
    check(got[:3] == [True, True, 2], "a pad's Start hides the notice and starts: %s" % got)
    # Chromium takes no pad button as a gesture, so a pad alone cannot start
    # the sound there; the page says so, and the next click starts it.
    await asyncio.sleep(0.5)
    hint = await page.evaluate("document.getElementById('notice').hidden ? '' :"
                               " document.getElementById('notice').textContent")
    check(got[3] == "running" or "sound" in hint,
          "with a pad alone the sound runs, or the page says what starts it: %s %r" % (got[3], hint))
    await click(page, "screen")
    await asyncio.sleep(0.2)
    check(await page.evaluate("tavrona.audio()") == "running", "after the pad a click starts the sound")
    await page.evaluate("fakePad.buttons[8].pressed = true")
    await asyncio.sleep(0.2)
    check(await page.evaluate("tavrona.paused()"), "the pad's Back pauses")


async def check_hidden(page, url):
    """A hidden tab pauses the game and its sound; coming back, it waits for the player."""
    await page.open(url + "index.html")
    await page.press("Enter")
    await asyncio.sleep(0.3)
    other = await page.browser.send("Target.createTarget", {"url": "about:blank"})
    await asyncio.sleep(0.3)
    hidden = await page.evaluate("[document.visibilityState, tavrona.paused(), tavrona.audio()]")
    await page.browser.send("Target.closeTarget", {"targetId": other["targetId"]})
    await page.send("Page.bringToFront")
    await asyncio.sleep(0.3)
    back = await page.evaluate("[document.visibilityState, tavrona.paused()]")
    check(hidden == ["hidden", True, "suspended"] and back == ["visible", True],
          "a hidden tab pauses with its sound, and stays paused on coming back: %s, %s" %
          (hidden, back))
    await page.press("KeyP")
    check(not await page.evaluate("tavrona.paused()"), "P goes on after a hidden tab")


async def check_settings(page, url):
    """Settings in the panel survive a reload; a bad kept value falls back, with a notice."""
    await page.open(url + "index.html")
    await page.evaluate("localStorage.clear()")
    await page.open(url + "index.html")

    async def field(name, value):
        return await page.evaluate(
            "(() => { const f = document.querySelector('#bindings input[name=%s]');"
            " f.value = %r; f.dispatchEvent(new Event('change'));"
            " return [f.value, document.getElementById('settings-message').textContent]; })()"
            % (name, value))

    await page.evaluate("document.getElementById('settings-open').click()")
    check(await page.evaluate("document.activeElement.id") == "language",
          "the settings panel opens with the focus in it")
    got = await field("jump", "Space, W")
    check(got == ["Space, W", ""], "jump can be bound to Space and W: %s" % got)
    refused = [("fire", "Space", "Space is bound to jump already"),
               ("fire", "Nokey", "Nokey"), ("start", "Escape", "Escape")]
    for name, value, why in refused:
        got = await field(name, value)
        check(got[0] != value and why in got[1], "%s = %s is refused: %s" % (name, value, got))
    await page.evaluate("(() => { const l = document.getElementById('language'); l.value = 'zh';"
                        " l.dispatchEvent(new Event('change'));"
                        " const p = document.getElementById('pause-hidden'); p.click(); })()")
    await page.press("Escape")
    check(await page.evaluate("document.getElementById('settings').hidden && "
                              "document.activeElement.id === 'settings-open'"),
          "Escape closes the panel, back on its button")
    await page.open(url + "index.html")
    kept = await page.evaluate("['jump', 'fire', 'language', 'pause_on_focus_loss']"
                               ".map(tavrona.setting)")
    check(kept == ["Space, W", "Q", "zh", "false"], "the settings survive a reload: %s" % kept)
    await page.evaluate("document.getElementById('screen').focus()")
    await page.key("Space", True)
    held = await page.evaluate("tavrona.keys()")
    await page.key("Space", False)
    check(held == 0x10, "Space bound to jump jumps: %#x" % held)
    await page.evaluate("document.getElementById('settings-defaults').click()")
    check(await page.evaluate("tavrona.setting('jump')") == "W", "Default keys puts W back on jump")

    for text, name, want in [("volume = loud\n", "volume", "100"),
                             ("mute = perhaps\n", "mute", "false"),
                             ("jump = Q\n", "jump", "W")]:
        await page.evaluate("localStorage.setItem('tavrona.cfg', %r)" % text)
        await page.open(url + "index.html")
        got = await page.evaluate("[tavrona.setting(%r), document.getElementById('notice').hidden,"
                                  " document.getElementById('notice').textContent]" % name)
        check(got[0] == want and not got[1] and "settings:1:" in got[2],
              "kept %r falls back to %s with a notice: %s" % (text.strip(), want, got))
    await page.evaluate("localStorage.clear()")


async def check_loading(page, url, server):
    """Loading: progress shown, an Enter made meanwhile kept; from a file, how to serve it."""
    # The figures go past the service worker, which the network emulation never sees.
    await page.send("Network.setBypassServiceWorker", bypass=True)
    await page.send("Network.setCacheDisabled", cacheDisabled=True)
    for mbit in (10, 1.6):
        await page.send("Network.emulateNetworkConditions", offline=False, latency=40,
                        downloadThroughput=mbit * 1e6 / 8, uploadThroughput=mbit * 1e6 / 8)
        await page.open(url + "index.html")
        picture = await page.evaluate("Number(document.body.dataset.firstPicture)")
        wasm = os.path.getsize(os.path.join(server, "tavrona.wasm"))
        print("first picture on %g Mbit/s, 40 ms: %.2f s (tavrona.wasm: %d bytes, gzip %d)" % (
            mbit, picture / 1000, wasm, len(gzip.compress(open(os.path.join(
                server, "tavrona.wasm"), "rb").read(), 9))))
    # Unpacked, the module's length is known and the bar counts up to it.
    await page.send("Network.setExtraHTTPHeaders", headers={"Accept-Encoding": "identity"})
    await page.send("Network.emulateNetworkConditions", offline=False, latency=40,
                    downloadThroughput=1.6e6 / 8, uploadThroughput=1.6e6 / 8)
    await page.send("Page.navigate", url=url + "index.html")
    seen = []
    for _ in range(200):
        state = await page.evaluate(
            "(() => { const p = document.getElementById('progress');"
            " return p ? [p.value, !p.hidden] : [0, false]; })()")
        if state[1]:
            seen.append(state[0])
        if state[1] and 0 < state[0] < 100:
            break
        await asyncio.sleep(0.05)
    check(any(0 < v < 100 for v in seen), "the progress bar moves while loading: %s" % seen[-3:])
    await page.press("Enter")
    await page.open(url + "index.html", navigate=False)
    await asyncio.sleep(0.2)
    got = await page.evaluate("[document.getElementById('gate').hidden, tavrona.playing()]")
    check(got == [True, True], "an Enter made while loading starts the game: %s" % got)
    await page.send("Network.setExtraHTTPHeaders", headers={})
    await page.send("Network.emulateNetworkConditions", offline=False, latency=0,
                    downloadThroughput=-1, uploadThroughput=-1)
    await page.send("Network.setCacheDisabled", cacheDisabled=False)
    await page.send("Network.setBypassServiceWorker", bypass=False)



    await page.send("Page.navigate", url="file://" + os.path.abspath(os.path.join(server,
                                                                                    "index.html")))
    message = ""
    for _ in range(100):
        message = await page.evaluate("document.getElementById('gate-text')?.textContent || ''")
        if "serve" in message.lower():
            break
        await asyncio.sleep(0.05)
    check("tools/serve_web.sh" in message and "http.server" in message,
          "from a file the page says how to serve it: %r" % message)


async def check_offline(page, url, server):
    """After one visit the game starts with the server gone."""
    await page.open(url + "index.html")
    ready = await page.evaluate(
        "navigator.serviceWorker.ready.then(() => new Promise((ok) => {"
        " if (navigator.serviceWorker.controller) ok(true);"
        " else navigator.serviceWorker.addEventListener('controllerchange', () => ok(true)); }))")
    check(ready, "the service worker controls the page")
    manifest = await page.evaluate(
        "fetch(document.querySelector('link[rel=manifest]').href).then((r) => r.json())"
        ".then((m) => [m.name, m.icons.length])")
    check(manifest == ["Tavrona", 2], "the manifest names the game and its icons: %s" % manifest)
    server.close()
    await page.open(url + "index.html")
    await page.press("Enter")
    await asyncio.sleep(0.3)
    check(await page.evaluate("tavrona.playing()"), "with the server gone the game starts offline")


async def check_devices(build, shots):
    async def body(page, url):
        for width, height in ((390, 844), (844, 390), (320, 568)):
            await check_phone(page, url, width, height, shots)
        await check_keyboard(page, url)
        await check_hidden(page, url)
        await check_settings(page, url)
        await check_loading(page, url, build)
        # The file:// page's refused loads are its own check's point.
        errors = [e for e in page.errors if "file://" not in e]
        check(not errors, "no console error: %s" % errors)

    await with_page(build, {}, body)
    await with_page(build, {}, lambda page, url: check_gamepad(page, url))
    server = Server(build, {})
    browser = Browser(find_chromium())
    try:
        await browser.start()
        await check_offline(await browser.new_page(), server.url, server)
    finally:
        await browser.close()
        server.close()


async def first_picture(builds):
    """The time to the first picture of each build's page, in one browser, on
    two emulated links: the first putImageData, from the navigation's start."""
    browser = Browser(find_chromium())
    try:
        await browser.start()
        page = await browser.new_page()
        await page.send("Page.addScriptToEvaluateOnNewDocument", source=(
            "const put = CanvasRenderingContext2D.prototype.putImageData;"
            "CanvasRenderingContext2D.prototype.putImageData = function (...a) {"
            " if (window.firstPut === undefined) window.firstPut = performance.now();"
            " return put.apply(this, a); };"))
        await page.send("Network.setBypassServiceWorker", bypass=True)
        await page.send("Network.setCacheDisabled", cacheDisabled=True)
        for mbit in (10, 1.6):
            await page.send("Network.emulateNetworkConditions", offline=False, latency=40,
                            downloadThroughput=mbit * 1e6 / 8, uploadThroughput=mbit * 1e6 / 8)
            for build in builds:
                server = Server(build, {})
                try:
                    times = []
                    for _ in range(3):
                        await page.open(server.url + "index.html")
                        times.append(await page.evaluate("window.firstPut"))
                finally:
                    server.close()
                wasm = open(os.path.join(build, "tavrona.wasm"), "rb").read()
                print("%-40s %4g Mbit/s: first picture %s ms (module %d bytes, gzip -6 %d)" % (
                    build, mbit, " ".join("%.0f" % t for t in times), len(wasm),
                    len(gzip.compress(wasm, 6))), flush=True)
    finally:
        await browser.close()


async def check_zip(path):
    work = tempfile.mkdtemp(prefix="tavrona-zip-")
    with zipfile.ZipFile(path) as z:
        names = sorted(z.namelist())
        z.extractall(work)
    top = os.path.splitext(os.path.basename(path))[0] + "/"
    shipped = ["index.html", "tavrona.js", "tavrona-audio.js", "tavrona.css", "tavrona.wasm",
               "tavrona.webmanifest", "tavrona-sw.js", "icon-32.png", "icon-128.png",
               "icon-256.png", "README.txt", "run.html", "run.js", "run.css", "runlink.js", "wasi.js",
               "editor.html", "editor.js", "editor.css",
               "LICENSE", "LICENSE-unifont.txt", "lanterns.tvl"]
    check(names == sorted([top] + [top + f for f in shipped]),
          "the zip holds the pages, their files, the licences and the level pack, no test page: %s"
          % names)
    with open(os.path.join(work, top, "lanterns.tvl"), "rb") as got, \
            open(os.path.join(LEVELS, "lanterns.tvl"), "rb") as want:
        check(got.read() == want.read(), "the zip's lanterns.tvl is levels/lanterns.tvl")

    async def body(page, url):
        await page.open(url + "index.html")
        await page.key("Enter", True)
        await page.key("Enter", False)
        await asyncio.sleep(0.3)
        check(await page.evaluate("tavrona.playing()") and not page.errors,
              "the unpacked zip plays: %s" % page.errors)
        # A pack that ships beside the page opens by its name; a name that would reach any
        # other file is refused before anything is fetched.
        for query, shown in (("?levels=lanterns", "Levels: lanterns (lanterns.tvl), sha256 " +
                              hashlib.sha256(open(os.path.join(LEVELS, "lanterns.tvl"),
                                                  "rb").read()).hexdigest()),
                             ("?levels=../index", "No level pack is called"),
                             ("?levels=nowhere", "cannot be loaded: HTTP 404")):
            await page.open(url + "index.html" + query)
            status = await page.evaluate("document.getElementById('pack-status').textContent")
            check(shown in status, "index.html%s: %r" % (query, status))
        with open(os.path.join(TAPES, "enemy_stomp.tape"), "rb") as f:
            await page.open(url + "run.html" + run_link(f.read()))
        state = await wait_run(page)
        check(state == "ok" and not page.errors,
              "the unpacked zip's run page verifies a run link: %s %s" % (state, page.errors))

    await with_page(os.path.join(work, top), {}, body)


def run_link(data, prefix="#run="):
    """The fragment the pages make of a tape: raw deflate, base64url, no padding."""
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    packed = packer.compress(data) + packer.flush()
    return prefix + base64.urlsafe_b64encode(packed).decode().rstrip("=")


def from_link(fragment):
    assert fragment.startswith("#run=")
    data = fragment[len("#run="):]
    return zlib.decompress(base64.urlsafe_b64decode(data + "=" * (-len(data) % 4)), -15)


async def wait_run(page, timeout=60):
    """Waits until the run page has done with its tape; returns its state."""
    loop = asyncio.get_running_loop()
    end = loop.time() + timeout
    while loop.time() < end:
        state = await page.evaluate("tavronaRun.state()")
        if state not in ("idle", "verifying"):
            return state
        await asyncio.sleep(0.05)
    return "timeout"


async def canvas_sha256(page):
    return await page.evaluate(
        "(async () => { const c = document.getElementById('screen');"
        " const px = c.getContext('2d').getImageData(0, 0, 288, 256).data;"
        " const d = new Uint8Array(await crypto.subtle.digest('SHA-256', px));"
        " return Array.from(d, (b) => b.toString(16).padStart(2, '0')).join(''); })()")


async def set_file(page, selector, path):
    doc = await page.send("DOM.getDocument")
    node = await page.send("DOM.querySelector", nodeId=doc["root"]["nodeId"], selector=selector)
    await page.send("DOM.setFileInputFiles", files=[path], nodeId=node["nodeId"])


async def check_run(build, replay):
    work = tempfile.mkdtemp(prefix="tavrona-run-")
    power = os.path.join(TAPES, "playthrough_power.tape")
    frames = os.path.join(work, "frames")
    os.mkdir(frames)
    native(replay, "--png", frames, "--every", "100", power)
    verify = native(replay, "--verify", power).stdout.splitlines()[0]
    end = native(replay, "--trace", power).stdout.splitlines()[-1]
    state = native(replay, "--stamp", power).stdout.splitlines()[-1].split("state=")[1]
    info = subprocess.run([os.path.abspath(replay), "--info", "playthrough_power.tape"],
                          capture_output=True, text=True, cwd=TAPES).stdout

    def write(name, data):
        path = os.path.join(work, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    async def body(page, url):
        # What the page shows while it verifies, slice by slice.
        await page.send("Page.addScriptToEvaluateOnNewDocument", source=(
            "window.seen = []; new MutationObserver(() => { const s = document.getElementById"
            "('status'); if (s) seen.push(s.textContent); }).observe(document,"
            " {subtree: true, childList: true, characterData: true})"))
        await page.send("DOM.enable")
        await page.open(url + "run.html")
        await set_file(page, "#file", power)
        got = await wait_run(page)
        status = (await page.evaluate("tavronaRun.status()")).split("\n")
        check(got == "ok" and status == [verify, end, "state=" + state],
              "playthrough_power verifies in the page as natively: %s" % status)
        seen = await page.evaluate("seen")
        ticks = [int(s.split("tick ")[1].split(" ")[0]) for s in seen if ": tick " in s]
        check(any(0 < t < 2224 for t in ticks) and ticks == sorted(ticks),
              "the progress moves on slice by slice: ticks %s" % ticks)
        check(await page.evaluate("tavronaRun.factsText()") == info,
              "the page's facts are tavrona-replay --info's")

        # Played back: seek to a tick and the picture is the native frame there,
        # forward and back; paused, the ticks stand still.
        await page.evaluate("document.getElementById('play').click()")
        for tick in (1500, 500, 2200):
            await page.evaluate("(() => { const s = document.getElementById('seek');"
                                " s.value = %d; s.dispatchEvent(new Event('input')); })()" % tick)
            for _ in range(200):
                if not await page.evaluate("tavronaRun.seeking()"):
                    break
                await asyncio.sleep(0.02)
            await asyncio.sleep(0.1)
            at = await page.evaluate("tavronaRun.ticks()")
            check(at == tick and await canvas_sha256(page) == rgba_sha256(
                os.path.join(frames, "frame_%06d.png" % tick)),
                "seeked to %d, the canvas is the native frame (at %d)" % (tick, at))
        await page.evaluate("(() => { document.getElementById('seek').value = 0;"
                            " document.getElementById('seek').dispatchEvent(new Event('input'));"
                            " document.getElementById('speed').value = '4';"
                            " document.getElementById('play').click(); })()")
        await asyncio.sleep(1)
        ran = await page.evaluate("tavronaRun.ticks()")
        check(50 <= ran <= 110, "at speed 4 a second plays about 80 ticks: %d" % ran)

        # A tape of 100,000,000 ticks, dropped on the page: the page answers
        # at once all along, the progress moves, and Cancel stops it.
        await page.evaluate(
            "(() => { const t = new DataTransfer();"
            " t.items.add(new File(['100000000 -\\n'], 'long.tape'));"
            " document.dispatchEvent(new DragEvent('drop', {dataTransfer: t})); })()")
        waits, marks = [], []
        for _ in range(10):
            start = asyncio.get_running_loop().time()
            marks.append(await page.evaluate(
                "new Promise((r) => setTimeout(() => r(tavronaRun.progress()[0]), 0))"))
            waits.append(asyncio.get_running_loop().time() - start)
            await asyncio.sleep(0.1)
        check(max(waits) < 0.2 and marks == sorted(marks) and 0 < marks[-1] < 100000000 and
              marks[0] < marks[-1],
              "verifying 100,000,000 ticks the page answers within %.0f ms, progress %s..%s" %
              (max(waits) * 1000, marks[0], marks[-1]))
        await click(page, "cancel")
        await asyncio.sleep(0.3)
        got = await page.evaluate("[tavronaRun.state(), tavronaRun.status()]")
        await asyncio.sleep(0.3)
        later = await page.evaluate("tavronaRun.status()")
        check(got[0] == "cancelled" and got[1] == later and got[1].endswith(" of 100000000"),
              "Cancel stops the check where it is: %s" % got[1])
        check(not page.errors, "no console error %s" % page.errors)

        # Bad tapes give the native reader's errors; bad links say what is wrong.
        nul = b"1 E\n10 -\0\n"
        write("nul.tape", nul)
        write("link", nul)
        await page.open(url + "run.html?file")
        await set_file(page, "#file", os.path.join(work, "nul.tape"))
        await wait_run(page)
        check(await page.evaluate("tavronaRun.status()") ==
              "error: " + native_error(replay, work, "nul.tape", ""),
              "a NUL in a tape's step is the native error: %s" %
              await page.evaluate("tavronaRun.status()"))
        good = run_link(open(power, "rb").read())
        cases = [
            ("a NUL", run_link(nul), "error: " + native_error(replay, work, "link", "")),
            ("a bad character", good[:40] + "*" + good[41:],
             "error: this link is damaged: character 41 is not base64url"),
            ("cut short", good[:len(good) // 2 // 4 * 4],
             "error: this link is damaged: its data does not unpack"),
            ("too long", "#run=" + "A" * 2000000,
             "error: this link is too long: 2000005 characters, at most 2000000"),
            ("a bomb", run_link(b"0 -\n" * (4 * 1024 * 1024 + 1)),
             "error: this link is too long: its tape is over 16777216 bytes"),
        ]
        for i, (what, fragment, want) in enumerate(cases):
            await page.open("%srun.html?case=%d%s" % (url, i, fragment))
            got = await wait_run(page)
            status = await page.evaluate("tavronaRun.status()")
            check(got == "error" and status == want, "a link with %s: %r" % (what, status))

        # Links both ways against the native files, byte for byte.
        for name in ("playthrough_small.tape", "enemy_plant.tape"):
            data = open(os.path.join(TAPES, name), "rb").read()
            await page.open("%srun.html?%s%s" % (url, name, run_link(data)))
            got = await wait_run(page)
            decoded = await page.evaluate(
                "TavronaRunLink.decode(location.hash).then((b) => Array.from(b))")
            check(got == "ok" and bytes(decoded) == data,
                  "%s: a link made here opens in the page as the file's bytes" % name)
            made = await page.evaluate(
                "TavronaRunLink.encode(new Uint8Array(%s))" % list(data))
            check(from_link(made) == data, "%s: the page's link unpacks here to the file" % name)

        # The game page's "Share run": the session's tape, byte for byte, and it verifies.
        await page.open(url + "index.html")
        await page.key("Enter", True)
        await page.key("Enter", False)
        await page.key("ArrowRight", True)
        await asyncio.sleep(1)
        await page.key("ArrowRight", False)
        await page.key("KeyP", True)
        await page.key("KeyP", False)
        session = await page.evaluate("tavrona.sessionTape()")
        await click(page, "share")
        link = None
        for _ in range(100):
            link = await page.evaluate("document.getElementById('shared').href || null")
            if link:
                break
            await asyncio.sleep(0.05)
        fragment = "#" + link.split("#", 1)[1] if link and "#" in link else ""
        check(link is not None and link.split("#")[0] == url + "run.html" and
              from_link(fragment).decode() == session,
              "Share run links the run page to the session's tape (%d lines)" %
              session.count("\n"))
        await page.open(url + "run.html?shared" + fragment)
        got = await wait_run(page)
        check(got == "ok", "the shared run verifies on the run page: %s" %
              await page.evaluate("tavronaRun.status()"))

        # A tape made with rewinds says so, and how many takes it had, as --info does.
        assisted = write("assisted.tape", b"#! tavrona-tape 2\n#! game 1.0.0\n"
                         b"#! assisted rerecords=7\n1 E\n20 -\n")
        await page.open(url + "run.html?assisted")
        await set_file(page, "#file", assisted)
        await wait_run(page)
        shown = await page.evaluate("tavronaRun.factsText()")
        native_info = native(replay, "--info", assisted).stdout
        check("assisted: yes\nrerecords: 7\n" in shown and
              shown.split("\n")[1:] == native_info.split("\n")[1:],
              "the run page shows an assisted tape's rerecords as --info: %r" % shown)

        # The game page in watch mode plays a link's tape in real time; keys
        # held meanwhile change nothing.
        small = os.path.join(TAPES, "playthrough_small.tape")
        scrolls = {}
        for line in native(replay, "--trace", small).stdout.splitlines()[:-1]:
            fields = dict(w.split("=", 1) for w in line.split())
            scrolls[int(fields["tick"])] = int(fields["scroll"])
        await page.open(url + "index.html" + run_link(open(small, "rb").read()))
        await page.key("ArrowLeft", True)
        await asyncio.sleep(2.5)
        at = await page.evaluate(
            "[tavrona.watching(), tavrona.ticks(), tavrona.scroll(), tavrona.keys()]")
        await page.key("ArrowLeft", False)
        check(at[0] and at[1] >= 40 and scrolls.get(at[1]) == at[2] > 0 and at[3] == 0,
              "watching a link, the game page is where the tape is, Left held or not: "
              "tick %d scroll %d keys %d" % tuple(at[1:]))
        await page.open(url + "index.html?bad" + good[:40] + "*" + good[41:])
        gate = await page.evaluate("document.getElementById('gate-text').textContent")
        check(gate == "The game cannot start here: this link is damaged: character 41 is not "
              "base64url", "a damaged link on the game page says so: %r" % gate)

    await with_page(build, {}, body)


async def run_page_shot(build, out):
    async def body(page, url):
        await page.send("Emulation.setDeviceMetricsOverride", width=680, height=900,
                        deviceScaleFactor=1, mobile=False)
        await page.send("DOM.enable")
        await page.open(url + "run.html")
        await set_file(page, "#file", os.path.join(TAPES, "playthrough_power.tape"))
        if await wait_run(page) != "ok":
            return 1
        await page.evaluate("(() => { document.getElementById('play').click();"
                            " const s = document.getElementById('seek'); s.value = 420;"
                            " s.dispatchEvent(new Event('input')); })()")
        await asyncio.sleep(0.5)
        shot = await page.send("Page.captureScreenshot", format="png", captureBeyondViewport=True)
        with open(out, "wb") as f:
            f.write(base64.b64decode(shot["data"]))
        return 0

    return await with_page(build, {}, body)


async def editor_shot(build, out):
    async def body(page, url):
        await page.send("Emulation.setDeviceMetricsOverride", width=1280, height=760,
                        deviceScaleFactor=1, mobile=False)
        with open(os.path.join(ROOT, "levels", "lanterns.tvl"), "rb") as f:
            await page.open(url + "editor.html" + pack_link(f.read()))
        await page.evaluate("(() => { const s = document.getElementById('level'); s.value = 1;"
                            " s.dispatchEvent(new Event('change')); })()")
        await click_on(page, "#palette [data-char='E']")
        await drag(page, [(28, 10)])
        await click(page, "tool-select")
        await drag(page, [(12, 10), (13, 10)])
        await mouse(page, "mouseMoved", await editor_cell(page, 20, 4))
        await asyncio.sleep(0.3)
        shot = await page.send("Page.captureScreenshot", format="png")
        with open(out, "wb") as f:
            f.write(base64.b64decode(shot["data"]))
        return 1 if page.errors else 0

    return await with_page(build, {}, body)


async def print_trace(build, tape, levels=None):
    folder, name = os.path.split(os.path.abspath(tape))
    mounts = {"/tapes/": folder}
    if levels:
        mounts["/levels/"] = os.path.dirname(os.path.abspath(levels))

    async def body(page, url):
        given = "&levels=/levels/" + os.path.basename(levels) if levels else ""
        await page.open("%stape.html?tape=/tapes/%s%s" % (url, name, given))
        result = await page.evaluate("document.getElementById('result').textContent")
        if result.startswith("error:"):
            sys.stderr.write(result)
            return 1
        sys.stdout.write(await page.evaluate("window.tavronaTrace"))
        return 0

    return await with_page(build, mounts, body)


async def check_tape_states(build, replay, every):
    """Savestates of a tape in the page: a chain of fresh module instances, each going on
    from the state the one before took, plays as straight play; states cross between the
    page and tavrona-replay both ways; a state that is not the tape's is refused."""
    work = tempfile.mkdtemp(prefix="tavrona-states-")
    tape = "playthrough_power.tape"
    path = os.path.join(TAPES, tape)
    run = native(replay, "--trace", path)
    trace = run.stdout
    end = trace.splitlines()[-1]
    at = 1000  # in level 1, the hero moving
    native_state = os.path.join(work, "native.state")
    native(replay, "--save-state", str(at), native_state, path)

    async def body(page, url):
        for chained, levels in ((tape, None), *((p[1], p[3]) for p in pack_tapes()[:1])):
            given = "&levels=" + levels if levels else ""
            await page.open("%stape.html?tape=/tapes/%s&states=%d%s" % (url, chained, every, given))
            result = await page.evaluate("document.getElementById('result').textContent")
            got = await page.evaluate("window.tavronaStates || null")
            if not check(got is not None, "%s: the chain of states ran: %r" % (chained, result)):
                continue
            straight, chain = got["straight"], got["chain"]
            # A state's tape holds a checkpoint at the tick it was taken, and one taken
            # after it holds those too, as natively: all but them (their line count and
            # the digest) is straight play's.
            for seen in (*straight["frames"].values(), *chain["frames"].values()):
                seen[2] = [line for line in seen[2].splitlines()
                           if not line.startswith(("#! at tick=", "#! tape lines=", "#! digest "))]
            ticks = len(straight["trace"].splitlines()) - 1
            differ = ["%s:%s" % (t, [n for n, (a, b) in enumerate(zip(seen, chain["frames"][t]))
                                     if a != b])
                      for t, seen in straight["frames"].items()
                      if chain["frames"].get(t, seen) != seen]
            missing = [t for t in straight["frames"] if int(t) > every and t not in chain["frames"]]
            check(chain["error"] == "" and chain["restored"] == (ticks - 1) // every,
                  "%s: %d fresh instances each went on from the state after %d ticks more: %r" %
                  (chained, chain["restored"], every, chain["error"]))
            first = next((i for i, (a, b) in enumerate(zip(straight["trace"].splitlines(),
                                                           chain["trace"].splitlines()))
                          if a != b), None)
            check(chain["trace"] == straight["trace"],
                  "%s: the chain's trace is straight play's, every tick and the end (first "
                  "difference at line %s)" % (chained, first))
            check(not differ and not missing and chain["frame"] == straight["frame"] and
                  chain["state"] == straight["state"],
                  "%s: the frame, the state checksum and the savestate's bytes at every %dth "
                  "tick after a restore, and the end, are straight play's: differ at %s, "
                  "missing %s" %
                  (chained, every, differ[:5], missing[:5]))
            check(chain["mismatch"] == "" and straight["mismatch"] == "",
                  "%s: every instance met the tape's checkpoints after its state: %r" %
                  (chained, chain["mismatch"]))
            check(not page.errors, "%s: no console error %s" % (chained, page.errors))

        # The native state goes on in the page to the native end, tick for tick, and
        # sounds as tavrona-replay --load-state does.
        wav = os.path.join(work, "rest.wav")
        native(replay, "--load-state", native_state, "--wav", wav, path)
        with open(wav, "rb") as f:
            heard = hashlib.sha256(f.read()[44:]).hexdigest()
        await page.open("%stape.html?tape=/tapes/%s&state=/states/native.state&sound=1" %
                        (url, tape))
        result = await page.evaluate("document.getElementById('result').textContent")
        page_trace = await page.evaluate("window.tavronaTrace || ''")
        lines = result.split("\n")
        check(lines[0] == end and page_trace.splitlines() == trace.splitlines()[at:] and
              lines[3:] == ["sound_sha256=" + heard, ""],
              "a state tavrona-replay wrote at tick %d plays on in the page to the native end, "
              "trace and sound: %r" % (at, lines[0]))

        # The page's state at that tick: tavrona-replay's own bytes, and it verifies.
        await page.open("%stape.html?tape=/tapes/%s&save=%d&sound=1" % (url, tape, at))
        text = await page.evaluate("window.tavronaState || ''")
        written = os.path.join(work, "page.state")
        with open(written, "w") as f:
            f.write(text)
        with open(native_state) as f:
            check(text == f.read(), "the page's state after tick %d is the one tavrona-replay "
                  "writes, byte for byte (%d bytes)" % (at, len(text)))
        for args, want in ((["--verify", "--load-state", written, path], "ok: "),
                           (["--verify", "--load-state", written], "ok: "),
                           (["--load-state", written, path], end)):
            done = native(replay, *args)
            check(done.returncode == 0 and done.stdout.splitlines()[-1:] == [want] or
                  want == "ok: " and done.returncode == 0 and done.stdout.startswith(want),
                  "the page's state loads natively: tavrona-replay %s: %s" %
                  (" ".join(a if a != written else "page.state" for a in args),
                   (done.stdout + done.stderr).strip().splitlines()[:1]))

        # States that are not the tape's are refused, the tape then unplayed.
        with open(os.path.join(work, "damaged.state"), "w") as f:
            f.write(text.replace("\n", "\n\n", 3))
        small = os.path.join(TAPES, "playthrough_small.tape")
        cases = [
            ("playthrough_small.tape", "native.state",
             native(replay, "--load-state", native_state, small).stderr.strip()),
            (tape, "damaged.state",
             native(replay, "--load-state", os.path.join(work, "damaged.state"), path).stderr
             .strip()),
        ]
        for name, state, native_says in cases:
            await page.open("%stape.html?tape=/tapes/%s&state=/states/%s" % (url, name, state))
            result = await page.evaluate("document.getElementById('result').textContent")
            check(result.startswith("error: ") and native_says != "",
                  "%s from %s is refused (%r), as natively (%r)" %
                  (state, name, result.strip(), native_says))

    await with_page(build, {"/tapes/": TAPES, "/states/": work, **PACK_MOUNTS}, body)


async def bench(build, tape, rounds):
    folder, name = os.path.split(os.path.abspath(tape))

    async def body(page, url):
        for i in range(rounds):
            for what in ("bench.html?tape=/tapes/" + name, "floor.html?frames=2000"):
                await page.open(url + what)
                result = await page.evaluate("document.getElementById('result').textContent")
                print("round %d %-6s %s" % (i + 1, what.split(".")[0], result), flush=True)

    await with_page(build, {"/tapes/": folder}, body)


# The pack the editor check paints from the new pack (40 columns of ground): a pipe with its
# plant at column 10, the same copied to column 25, a pit at columns 30 and 31.
EDITED_PACK = """tavrona-levels 1
pack hills
author Test Author
licence CC0-1.0

level The first level
# columns 0 to 39
#   0         1         2         3
r04 ........................................
r05 ........................................
r06 ........................................
r07 ........................................
r08 ........................................
r09 ........................................
r10 ..........E..............E..............
r11 ........................................
r12 ..........4..............4..............
r13 ..........3..............3..............
r14 FFFFFFFFFFFFFFFFFFFFFFFFFFFFFF..FFFFFFFF
r15 FFFFFFFFFFFFFFFFFFFFFFFFFFFFFF..FFFFFFFF
"""


def pack_link(data):
    return "#pack=" + run_link(data)[len("#run="):]


def from_pack_link(fragment):
    assert fragment.startswith("#pack=")
    return from_link("#run=" + fragment[len("#pack="):])


def level_grids(text):
    """Each level's title and its rows r04 to r15 joined across the blocks."""
    levels = []
    for line in text.splitlines():
        if line.startswith("level "):
            levels.append([line[6:]] + [""] * 12)
        elif re.match(r"^r(0[4-9]|1[0-5]) ", line):
            levels[-1][int(line[1:3]) - 3] += line[4:]
    return levels


def native_notes(replay, text, name):
    """What tavrona-replay --check-levels says of TEXT in a file called NAME, a line each."""
    folder = tempfile.mkdtemp(prefix="tavrona-levels-")
    with open(os.path.join(folder, name), "w") as f:
        f.write(text)
    out = subprocess.run([os.path.abspath(replay), "--check-levels", name], capture_output=True,
                         text=True, cwd=folder)
    return [line for line in out.stderr.splitlines() if re.match(r"^[^:]+:\d+:\d+: ", line)]


async def editor_cell(page, column, row):
    """The middle of the editor's cell at level column and row (4 to 15), in the page."""
    return await page.evaluate(
        "(() => { const r = document.getElementById('grid').getBoundingClientRect();"
        " const g = tavronaEditor.grid();"
        " return [r.x + %d * g.size - g.scroll + g.size / 2, r.y + %d * g.size + g.size / 2]; })()"
        % (column, row - 4))


async def mouse(page, kind, point, button="left"):
    buttons = {"left": 1, "right": 2}[button] if kind != "mouseReleased" else 0
    await page.send("Input.dispatchMouseEvent", type=kind, x=point[0], y=point[1], button=button,
                    buttons=buttons, clickCount=1)


async def drag(page, cells, button="left"):
    """Presses on the first cell, moves over the rest and lets go on the last."""
    points = [await editor_cell(page, c, r) for c, r in cells]
    await mouse(page, "mousePressed", points[0], button)
    for point in points[1:]:
        await mouse(page, "mouseMoved", point, button)
    await mouse(page, "mouseReleased", points[-1], button)


async def click_on(page, selector):
    point = await page.centre(selector)
    await mouse(page, "mousePressed", point)
    await mouse(page, "mouseReleased", point)


async def ctrl_key(page, key, shift=False):
    code = "Key" + key.upper()
    for kind in ("rawKeyDown", "keyUp"):
        await page.send("Input.dispatchKeyEvent", type=kind, code=code,
                        key=key.upper() if shift else key, windowsVirtualKeyCode=ord(key.upper()),
                        modifiers=2 | (8 if shift else 0))


async def type_into(page, element_id, words):
    """Clicks a field, types over what it holds and leaves it with Tab, as a player would."""
    await click(page, element_id)
    await page.evaluate("document.getElementById('%s').select()" % element_id)
    await page.send("Input.insertText", text=words)
    await page.key("Tab", True)
    await page.key("Tab", False)


async def editor_errors(page):
    return [n["text"] for n in await page.evaluate("tavronaEditor.notes()") if not n["warning"]]


async def check_editor(build, replay):
    downloads = tempfile.mkdtemp(prefix="tavrona-downloads-")
    bad_folder = tempfile.mkdtemp(prefix="tavrona-bad-")
    edited = EDITED_PACK.encode()
    digest = hashlib.sha256(edited).hexdigest()

    async def body(page, url):
        await page.send("Emulation.setDeviceMetricsOverride", width=1280, height=900,
                        deviceScaleFactor=1, mobile=False)
        await page.open(url + "editor.html")
        # The palette is the reader's cell list, each drawn by the module from the sprite store.
        icons = await page.evaluate(
            "Array.from(document.querySelectorAll('#palette .cell'), (b) => {"
            " const px = b.querySelector('canvas').getContext('2d').getImageData(0, 0, 32, 32).data;"
            " let drawn = 0; for (let i = 0; i < px.length; i += 4)"
            "  if (px[i] !== 0x50 || px[i + 1] !== 0x80 || px[i + 2] !== 0xff) ++drawn;"
            " return [b.dataset.char, drawn]; })")
        check([c for c, _ in icons] == list(".123456789ABCDEFGH") and icons[0][1] == 0 and
              all(n > 20 for _, n in icons[1:]),
              "the palette holds every cell code, each but '.' with its picture: %s" % icons)

        await type_into(page, "pack-name", "hills")
        await type_into(page, "pack-author", "Test Author")
        for char, column, row in (("4", 10, 12), ("3", 10, 13), ("E", 10, 10), ("E", 20, 10)):
            await click_on(page, "#palette [data-char='%s']" % char)
            await drag(page, [(column, row)])
        # A plant with no pipe under it: the reader's message, as natively, marked at its cell.
        text = await page.evaluate("tavronaEditor.text()")
        notes = await page.evaluate("tavronaEditor.notes()")
        plant = [n for n in notes if "plant" in n["text"]]
        check(len(plant) == 1 and (plant[0]["level"], plant[0]["row"], plant[0]["column"]) ==
              (0, 6, 20) and not plant[0]["warning"],
              "a plant over no pipe is an error marked at level 1, row 10, column 20: %s" % plant)
        check([n["text"] for n in notes] == native_notes(replay, text, "hills.tvl"),
              "the editor's messages are tavrona-replay --check-levels's: %s" %
              [n["text"] for n in notes])
        listed = await page.evaluate("document.getElementById('messages').textContent")
        check(plant != [] and plant[0]["text"] in listed, "the message is listed: %r" % listed)

        # Undone and redone from the keyboard, then mended with the right button.
        await ctrl_key(page, "z")
        check(await editor_errors(page) == [], "Ctrl+Z takes the plant back")
        for shift, key in ((False, "y"), (True, "z")):
            await ctrl_key(page, key, shift)
            check(len(await editor_errors(page)) == 1,
                  "%s puts it back" % ("Ctrl+Shift+Z" if shift else "Ctrl+Y"))
            await ctrl_key(page, "z")
        await ctrl_key(page, "y")
        await drag(page, [(20, 10)], "right")
        check(await editor_errors(page) == [], "the right button erases it")

        # A pit in one stroke, which is one undo step; the warning of no gap goes.
        await click_on(page, "#palette [data-char='.']")
        await drag(page, [(30, 14), (30, 15), (31, 15), (31, 14)])
        gapless = [n for n in await page.evaluate("tavronaEditor.notes()") if "gap" in n["text"]]
        check(gapless == [], "with a pit the level has no warning: %s" % gapless)
        before_pit = await page.evaluate("tavronaEditor.text()")
        await click(page, "undo")
        after_undo = await page.evaluate("tavronaEditor.text()")
        await click(page, "redo")
        check(after_undo.count("FF..FF") == 0 and
              await page.evaluate("tavronaEditor.text()") == before_pit,
              "the Undo and Redo buttons take the whole stroke back and forth")

        # The pipe and plant, selected, copied and pasted five columns right.
        await click(page, "tool-select")
        await drag(page, [(10, 10), (11, 12), (11, 13)])
        await ctrl_key(page, "c")
        await drag(page, [(25, 10)])
        await ctrl_key(page, "v")
        text = await page.evaluate("tavronaEditor.text()")
        check(text == EDITED_PACK, "the painted pack is the expected .tvl:\n%s" % text)

        # The level's width and a new level, each a step that the Undo button takes back.
        await type_into(page, "level-width", "45")
        await click(page, "level-add")
        await type_into(page, "level-title", "Second")
        text = await page.evaluate("tavronaEditor.text()")
        check(re.findall(r"^level .*", text, re.M) == ["level The first level", "level Second"] and
              "r14 " + "F" * 30 + ".." + "F" * 13 + "\n" in text and
              "r04 " + "." * 45 + "\n" in text,
              "a wider level continues its ground, and a level is added and named")
        for _ in range(3):
            await click(page, "undo")
        check(await page.evaluate("[tavronaEditor.text(), tavronaEditor.level()]") ==
              [EDITED_PACK, 0], "three undos are back at the pack as it was, on level 1")

        # Test play from column 12: the level plays in the page, the view scrolls with
        # the right arrow held, and Escape is back to the editor as it was.
        await type_into(page, "play-from", "12")
        await click(page, "play")
        await asyncio.sleep(0.3)
        started = await page.evaluate("[tavronaEditor.playing(), tavronaEditor.scroll()]")
        await page.key("ArrowRight", True)
        await asyncio.sleep(3)
        await page.key("ArrowRight", False)
        moved = await page.evaluate("tavronaEditor.scroll()")
        check(started == [True, 0] and moved > 0,
              "test play starts at once and the hero walks the view on: %s, then %d" %
              (started, moved))
        sound = await page.evaluate("tavronaEditor.audio()")
        check(sound[0] == "running" and sound[1] >= 16,
              "test play mixes the game's sound, blocks of 1024 (%s)" % sound)
        await page.key("Escape", True)
        await page.key("Escape", False)
        back = await page.evaluate("[tavronaEditor.playing(), tavronaEditor.text(),"
                                   " document.getElementById('playing').hidden,"
                                   " tavronaEditor.audio()[0]]")
        check(back == [False, EDITED_PACK, True, "suspended"],
              "Escape is back to editing, the pack intact, the sound stopped: %s" % back[2:])

        # Saved through a download link: the same bytes, and a pack the native reader takes.
        await page.browser.send("Browser.setDownloadBehavior",
                                {"behavior": "allow", "downloadPath": downloads})
        await click(page, "save")
        saved = os.path.join(downloads, "hills.tvl")
        for _ in range(100):
            if os.path.exists(saved):
                break
            await asyncio.sleep(0.05)
        data = open(saved, "rb").read() if os.path.exists(saved) else b""
        checked = native(replay, "--check-levels", saved)
        check(data == edited and checked.returncode == 0 and digest in checked.stdout,
              "Save downloads hills.tvl, the expected bytes, which --check-levels takes: %s" %
              checked.stdout.strip())

        # Shared as a link that carries the same bytes.
        await click(page, "share")
        for _ in range(100):
            shared = await page.evaluate("tavronaEditor.shared") or ""
            if shared:
                break
            await asyncio.sleep(0.05)
        fragment = shared[shared.find("#"):]
        check(fragment.startswith("#pack=") and from_pack_link(fragment) == edited,
              "Share link carries the pack's bytes in #pack= (%d characters)" % len(fragment))
        check(page.errors == [], "the editor ran without errors: %s" % page.errors)

        # Autosaved: a new visit finds the pack as it was; a new pack keeps it as a draft.
        await page.open(url + "editor.html")
        check(await page.evaluate("tavronaEditor.text()") == EDITED_PACK,
              "a new visit restores the pack from the autosave")
        # Two tabs on one draft: the tab that writes second after the other goes on in a
        # draft of its own, so that neither's edits are written over.
        other = await page.browser.new_page()
        await other.send("Emulation.setDeviceMetricsOverride", width=1280, height=900,
                         deviceScaleFactor=1, mobile=False)
        await other.open(url + "editor.html")
        await click_on(other, "#palette [data-char='5']")
        await drag(other, [(5, 8)])
        await click_on(page, "#palette [data-char='5']")
        await drag(page, [(6, 8)])
        texts = await page.evaluate(
            "Object.values(JSON.parse(localStorage.getItem('tavrona.editor.drafts')))"
            ".map((d) => d.text)")
        rows = ["r08 " + "." * c + "5" + "." * (39 - c) + "\n" for c in (5, 6)]
        check(sorted([r in t for r in rows] for t in texts) == [[False, True], [True, False]],
              "two tabs on one draft keep two drafts, each with its own edit (%d drafts)" %
              len(texts))
        # Behind the other tab the game page would pause, as a hidden tab does.
        await page.send("Page.bringToFront")
        await ctrl_key(page, "z")

        await click(page, "new")
        drafts = await page.evaluate(
            "Object.values(JSON.parse(localStorage.getItem('tavrona.editor.drafts')))"
            ".map((d) => d.text)")
        check(len(drafts) == len(texts) + 1 and EDITED_PACK in drafts and
              await page.evaluate("tavronaEditor.text()") != EDITED_PACK,
              "a new pack is a draft of its own, the edited one kept (%d drafts)" % len(drafts))

        # The link opens the same bytes in a fresh editor, and in the game page.
        await page.send("Page.navigate", url="about:blank")
        await asyncio.sleep(0.2)
        await page.open(url + "editor.html" + fragment)
        status = await page.evaluate("document.getElementById('status').textContent")
        check(await page.evaluate("tavronaEditor.text()") == EDITED_PACK and "hills" in status and
              digest in status, "the editor opens the link to the same bytes: %r" % status)
        check(await page.evaluate("location.hash") == "",
              "the opened link leaves the address, so that a reload keeps the edits")
        for address in ("editor.html#pack=abc*def", "editor.html#pack=A"):
            await page.send("Page.navigate", url="about:blank")
            await asyncio.sleep(0.2)
            await page.open(url + address)
            status = await page.evaluate("document.getElementById('status').textContent")
            check("refused" in status and "damaged" in status,
                  "the editor refuses %s: %r" % (address, status))

        # A pack of several levels in blocks, with comments, opened with the file button:
        # the editor writes its own layout, but every level's title and rows are the file's.
        lanterns = os.path.join(ROOT, "levels", "lanterns.tvl")
        await page.send("DOM.enable")
        await set_file(page, "#file", lanterns)
        for _ in range(100):
            text = await page.evaluate("tavronaEditor.text()")
            if "pack lanterns" in text:
                break
            await asyncio.sleep(0.05)
        with open(lanterns) as f:
            original = f.read()
        check(level_grids(text) == level_grids(original) and len(level_grids(text)) == 3 and
              native_notes(replay, text, "lanterns.tvl") == [],
              "Open .tvl reads lanterns.tvl's three levels cell for cell, and writes a pack "
              "that reads")
        newer = os.path.join(bad_folder, "newer.tvl")
        with open(newer, "w") as f:
            f.write(EDITED_PACK.replace("tavrona-levels 1", "tavrona-levels 2"))
        await set_file(page, "#file", newer)
        await asyncio.sleep(0.3)
        status = await page.evaluate("document.getElementById('status').textContent")
        check("format 2" in status and await page.evaluate("tavronaEditor.text()") == text,
              "a pack of a newer format is not opened, nor the pack shown changed: %r" % status)

        await page.open(url + "index.html" + fragment)
        shown = await page.evaluate("document.getElementById('pack-status').textContent")
        check("Levels: hills" in shown and digest in shown,
              "the game page opens the link, naming the pack and its sha256: %r" % shown)
        help_frame = await canvas_sha256(page)
        await page.key("Enter", True)
        await page.key("Enter", False)
        # The keys reach the game at its next tick, which a busy page may take a while to run.
        for _ in range(30):
            await asyncio.sleep(0.1)
            if await page.evaluate("tavrona.playing()"):
                break
        tape = await page.evaluate("tavrona.sessionTape()")
        check(await page.evaluate("tavrona.playing()") and
              "#! levels hills sha256=" + digest in tape,
              "Enter plays it, and the session's tape names it: %r" % tape.splitlines()[:3])

        # Dropped onto the page while a game is paused: the game ends, unpaused, on the help
        # screen, not on the frame the pause kept.
        await page.key("KeyP", True)
        await page.key("KeyP", False)
        paused = await page.evaluate("tavrona.paused()")
        await page.evaluate(
            "(() => { const t = new DataTransfer();"
            " t.items.add(new File([%s], 'dropped.tvl'));"
            " document.dispatchEvent(new DragEvent('drop', {dataTransfer: t, bubbles: true,"
            " cancelable: true})); })()" % json.dumps(EDITED_PACK))
        await asyncio.sleep(0.3)
        shown = await page.evaluate("document.getElementById('pack-status').textContent")
        check("Levels: hills (dropped.tvl)" in shown and digest in shown,
              "a .tvl dropped on the game page is opened: %r" % shown)
        after = await page.evaluate("[tavrona.paused(), tavrona.playing()]")
        check(paused and after == [False, False] and await canvas_sha256(page) == help_frame,
              "opened over a paused game, the pack shows its help screen, unpaused: %s, %s" %
              (paused, after))
        await page.send("Page.navigate", url="about:blank")
        await asyncio.sleep(0.2)
        await page.open(url + "index.html#pack=abc*def")
        shown = await page.evaluate("document.getElementById('pack-status').textContent")
        check("refused" in shown and "not base64url" in shown,
              "the game page refuses a damaged link: %r" % shown)

        # "Open level pack" with a pack that has an error: the reader's lines, as natively.
        bad = EDITED_PACK.replace("r10 ..........E", "r10 .....E....E")
        with open(os.path.join(bad_folder, "bad.tvl"), "w") as f:
            f.write(bad)
        await page.send("DOM.enable")
        await set_file(page, "#pack-file", os.path.join(bad_folder, "bad.tvl"))
        await asyncio.sleep(0.3)
        shown = await page.evaluate("document.getElementById('pack-status').textContent")
        want = native_notes(replay, bad, "bad.tvl")
        check(want != [] and shown.splitlines()[1:] == want and "cannot be played" in shown,
              "a picked pack with an error shows its lines: %r" % shown)
        check(page.errors == [], "the game page ran without errors: %s" % page.errors)

    await with_page(build, {}, body)


def first_game_tick(replay, tape):
    """The first tick of TAPE's native trace with a hero: its first game's first tick."""
    for line in native(replay, "--trace", tape).stdout.splitlines():
        if line.startswith("tick=") and "hero=none" not in line:
            return int(line.split()[0][5:])
    return None


def trace_line(replay, tape, tick):
    """TAPE's native trace line of TICK as a dict of its fields."""
    line = native(replay, "--trace", tape).stdout.splitlines()[tick - 1]
    return dict(field.split("=", 1) for field in line.split())


async def check_ghost(build, replay):
    work = tempfile.mkdtemp(prefix="tavrona-ghost-")
    ghost = os.path.join(TAPES, "world_basics.tape")
    with open(ghost, "rb") as f:
        ghost_bytes = f.read()

    async def body(page, url):
        await page.send("DOM.enable")
        await page.open(url + "run.html")
        await set_file(page, "#file", ghost)
        check(await wait_run(page) == "ok", "the ghost's run verifies on the run page")
        # The button comes with the player, once its module is up.
        for _ in range(200):
            if not await page.evaluate("document.getElementById('race').disabled"):
                break
            await asyncio.sleep(0.05)
        await page.evaluate("document.getElementById('race').click()")
        for _ in range(600):
            try:
                where = await page.evaluate(
                    "location.pathname.endsWith('/index.html') && document.body &&"
                    " document.body.dataset.ready === '1' ? location.hash : null")
            except RuntimeError:
                where = None
            if where is not None:
                break
            await asyncio.sleep(0.05)
        check(where is not None and where.startswith("#ghost=") and
              from_link("#run=" + where[len("#ghost="):]) == ghost_bytes,
              "Race this run opens the game page with the run as #ghost=, coded as #run= is")

        # The live hero stands where it lands; the ghost goes on with its own run.
        await page.key("Enter", True)
        await page.key("Enter", False)
        seen = False
        for _ in range(100):
            await asyncio.sleep(0.05)
            seen = await page.evaluate("tavrona.ghost()")
            if seen:
                break
        # A moment on, when it has jumped clear of the live hero.
        await asyncio.sleep(1.5)
        # All in one turn of the page, between two ticks.
        got = await page.evaluate(
            "(() => { const c = document.getElementById('screen');"
            " const px = c.getContext('2d').getImageData(0, 0, 288, 256).data;"
            " let s = ''; for (let i = 0; i < px.length; i += 0x8000)"
            " s += String.fromCharCode.apply(null, px.subarray(i, i + 0x8000));"
            " return {ticks: tavrona.ticks(), tape: tavrona.sessionTape(), state: tavrona.state(),"
            " shown: tavrona.ghost(), canvas: btoa(s)}; })()")
        check(seen and got["shown"], "the ghost is drawn while it races")
        session = os.path.join(work, "session.tape")
        with open(session, "w") as f:
            f.write(got["tape"])
        end = [l for l in got["tape"].splitlines() if l.startswith("#! end ")]
        check(end and ("ticks=%d " % got["ticks"]) in end[0] and
              end[0].endswith("state=" + got["state"]),
              "the session tape ends at the page's tick with the live state: %s, %s" %
              (end, got["state"]))
        verify = native(replay, "--verify", session)
        check(verify.returncode == 0,
              "played without a ghost the session gives the same states: %s" %
              (verify.stdout + verify.stderr).strip())

        # Against the native frame of that tick: different only within the
        # ghost's box, where the ghost's own tape has its hero then.
        frames = os.path.join(work, "frames")
        os.mkdir(frames)
        native(replay, "--png", frames, session)
        ticks = got["ticks"]
        want = subprocess.run(["convert", os.path.join(frames, "frame_%06d.png" % ticks),
                               "-depth", "8", "RGBA:-"], capture_output=True, check=True).stdout
        have = base64.b64decode(got["canvas"])
        differ = [(i // 4 % 288, i // 4 // 288) for i in range(0, len(want), 4)
                  if want[i:i + 3] != have[i:i + 3]]
        at = ticks - first_game_tick(replay, session) + first_game_tick(replay, ghost)
        g = trace_line(replay, ghost, at)
        live = trace_line(replay, session, ticks)
        gx, gy = (int(v) for v in g["hero"].split(",")[:2])
        x0 = gx + int(g["scroll"]) - int(live["scroll"]) - 1
        height = 16 if g["hero"].split(",")[4] == "1" else 32
        box = (x0, gy - 1, x0 + 18, gy + height + 1)
        inside = all(box[0] <= x < box[2] and box[1] <= y < box[3] for x, y in differ)
        check(len(differ) >= 100 and inside,
              "at tick %d the canvas differs from the native frame in %d pixels, all within "
              "the ghost's box %s: %s" % (ticks, len(differ), box, inside))
        check(not page.errors, "no console error %s" % page.errors)

        # Bad ghost links say why, and the game plays on without a ghost.
        lanterns = os.path.join(TAPES, "lanterns", "playthrough_lanterns.tape")
        with open(lanterns, "rb") as f:
            foreign = f.read()
        for fragment, said in (("?bad#ghost=!!", "No ghost to race: this link is damaged"),
                               ("?foreign" + run_link(foreign, "#ghost="),
                                "No ghost to race: ghost: the tape was played on level pack "
                                "lanterns")):
            await page.open(url + "index.html" + fragment)
            notice = await page.evaluate("document.getElementById('notice').textContent")
            await page.key("Enter", True)
            await page.key("Enter", False)
            await asyncio.sleep(0.5)
            playing = await page.evaluate("[tavrona.playing(), tavrona.ghost()]")
            check(notice.startswith(said) and playing == [True, False],
                  "a bad ghost link is told (%r) and the game plays without one: %s" %
                  (notice, playing))

    await with_page(build, {}, body)


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    if find_chromium() is None:
        print("SKIPPED: chromium not found (set CHROMIUM or install chromium)")
        return 77
    what, build = argv[1], argv[2]
    if what == "zip" and len(argv) == 3:
        asyncio.run(check_zip(build))
    elif what == "tapes" and len(argv) == 5:
        asyncio.run(check_tapes(build, argv[3], argv[4]))
    elif what == "play" and len(argv) == 4:
        asyncio.run(check_play(build, argv[3]))
    elif what == "first-picture":
        asyncio.run(first_picture(argv[2:]))
        return 0
    elif what == "devices" and len(argv) in (3, 4):
        asyncio.run(check_devices(build, argv[3] if len(argv) == 4 else None))
    elif what == "shot" and len(argv) == 4:
        return asyncio.run(run_page_shot(build, argv[3]))
    elif what == "run" and len(argv) == 4:
        asyncio.run(check_run(build, argv[3]))
    elif what == "editor" and len(argv) == 4:
        asyncio.run(check_editor(build, argv[3]))
    elif what == "editor-shot" and len(argv) == 4:
        return asyncio.run(editor_shot(build, argv[3]))
    elif what == "ghost" and len(argv) == 4:
        asyncio.run(check_ghost(build, argv[3]))
    elif what == "trace" and len(argv) in (4, 5):
        return asyncio.run(print_trace(build, argv[3], argv[4] if len(argv) == 5 else None))
    elif what == "states" and len(argv) in (4, 5):
        asyncio.run(check_tape_states(build, argv[3], int(argv[4]) if len(argv) == 5 else 50))
    elif what == "bench" and len(argv) in (4, 5):
        asyncio.run(bench(build, argv[3], int(argv[4]) if len(argv) == 5 else 5))
        return 0
    else:
        sys.stderr.write(__doc__)
        return 2
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
