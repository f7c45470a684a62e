#!/usr/bin/python3
"""tavrona-replay --info against the trace of the same tape.

  test_info.py REPLAY TAPES-DIR

The levels, deaths and wins --info reports are derived here a second way,
from the --trace lines (level= and hero= each tick), and must agree; a table
of tapes covers a death, a win, a cut tape, an edited one and the longest.
"""
import json
import os
import subprocess
import sys
import tempfile

replay, tapes = sys.argv[1], sys.argv[2]
failures = []


def check(ok, what):
    print(("PASS: " if ok else "FAIL: ") + what, flush=True)
    if not ok:
        failures.append(what)


def run(*args):
    return subprocess.run([replay] + list(args), capture_output=True, text=True)


def from_trace(path):
    """(index, entered, left, how) per stay in a level, read off the trace."""
    stays, playing, level = [], False, 0
    for line in run("--trace", path).stdout.splitlines()[:-1]:
        fields = dict(w.split("=", 1) for w in line.split())
        tick, now, lv = int(fields["tick"]), fields["hero"] != "none", int(fields["level"])
        if now and not playing:
            stays.append([lv, tick - 1, None, "playing"])
        elif playing and (not now or lv != level):
            stays[-1][2:] = [tick, "finished" if lv != level else "died"]
            if now:
                stays.append([lv, tick, None, "playing"])
        playing, level = now, lv
    return [tuple(s) for s in stays]


def info(path):
    r = run("--info", "--json", path)
    return r.returncode, (json.loads(r.stdout) if r.stdout else {}), r.stderr


def stays(facts):
    return [(l["index"], l["entered"], l["left"], l["how"]) for l in facts.get("levels", [])]


# Every tape in the test set: --info's levels are the trace's.
for name in sorted(f for f in os.listdir(tapes) if f.endswith(".tape")):
    path = os.path.join(tapes, name)
    status, facts, _ = info(path)
    want = from_trace(path)
    end = run(path).stdout.split()[1]  # "ticks=N"
    check(status == 0 and stays(facts) == want and "ticks=%d" % facts["ticks"] == end,
          "%s: the levels are the trace's %s" % (name, want))

power = os.path.join(tapes, "playthrough_power.tape")
lines = open(power, "rb").read().split(b"\n")
work = tempfile.mkdtemp(prefix="tavrona-info-")


def tape(name, data):
    path = os.path.join(work, name)
    with open(path, "wb") as f:
        f.write(data)
    return path


# The tape cut after the checkpoint at tick 1400: level 2 is still on.
cut_at = lines.index(next(l for l in lines if l.startswith(b"#! at tick=1400 ")))
cut = tape("cut.tape", b"\n".join(lines[:cut_at + 1]) + b"\n")
# One step walks where it stood: the next checkpoint no longer holds.
first = next(i for i, l in enumerate(lines) if l.startswith(b"30 -"))
edited = tape("edited.tape", b"\n".join(lines[:first] + [b"30 R"] + lines[first + 1:]))
verify_edited = run("--verify", edited).stdout.split()
plain = tape("plain.tape", b"1 E\n20 -\n30 R\n")
# Format 2 says whether the run was made with rewinds and how many takes it had.
assisted = tape("assisted.tape", b"#! tavrona-tape 2\n#! game 1.0.0\n#! assisted rerecords=7\n"
                b"1 E\n20 -\n")
unassisted = tape("unassisted.tape", b"#! tavrona-tape 2\n#! game 1.0.0\n1 E\n20 -\n")

cases = [
    # name, path, status, what the facts must hold
    ("a win", power, 0, {"wins": 1, "deaths": 0, "games": 1, "verifies": "ok",
                         "compared": 23, "checkpoints": 23}),
    ("a death", os.path.join(tapes, "enemy_walk_into.tape"), 0,
     {"wins": 0, "deaths": 1, "games": 2}),
    ("a cut tape", cut, 0, {"ticks": 1400, "verifies": "ok", "wins": 0, "compared": 14}),
    ("an edited tape", edited, 1,
     {"verifies": "desync", "desync": {"tick": int(verify_edited[3].rstrip(":")),
                                       "tape": verify_edited[6].rstrip(","),
                                       "game": verify_edited[9]}}),
    ("a format-0 tape", plain, 0, {"format": 0, "game": None, "verifies": "unchecked",
                                   "ticks": 51, "compared": 0}),
    ("an assisted tape", assisted, 0, {"format": 2, "assisted": True, "rerecords": 7}),
    ("a format-2 tape played straight", unassisted, 0, {"assisted": False, "rerecords": None}),
    ("a format-1 tape keeps neither", power, 0, {"assisted": None, "rerecords": None}),
    ("the longest tape", tape("long.tape", b"100000000 -\n"), 0,
     {"ticks": 100000000, "time": "83333:20.00", "games": 0, "levels": []}),
]
for what, path, want_status, want in cases:
    status, facts, err = info(path)
    got = {k: facts.get(k) for k in want}
    check(status == want_status and got == want,
          "%s: status %d, %s (got %d, %s %s)" % (what, want_status, want, status, got, err))
check(stays(info(cut)[1])[-1][2:] == (None, "playing"), "the cut tape ends in a level still on")

# The plain lines say the same as the JSON, in a person's numbering and m:ss.cc.
text = run("--info", power).stdout.splitlines()
check("ticks: 2224 (1:51.20)" in text and
      "level 1: entered at 0 (0:00.00), finished at 1335 (1:06.75), took 1335 (1:06.75)" in text and
      text[-1] == "verifies: ok",
      "the plain lines of the win: %s" % text)
text = run("--info", assisted).stdout.splitlines()
check("assisted: yes" in text and "rerecords: 7" in text, "the plain lines of the assisted tape: %s"
      % text)
text = run("--info", edited).stdout.splitlines()
check(text[-1] == "verifies: no, " + " ".join(verify_edited),
      "the edited tape's verdict is --verify's: %s" % text[-1:])

for args in (["--json", power], ["--info", "--stamp", power], ["--info", "--trace", power],
             ["--info"]):
    r = run(*args)
    check(r.returncode == 2 and r.stdout == "", "%s is refused: %s" % (args, r.stderr.split("\n")[0]))

sys.exit(1 if failures else 0)
