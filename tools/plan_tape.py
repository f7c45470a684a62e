#!/usr/bin/env python3
"""Finds a tape that plays through the game, by beam search over short key
segments, replaying every candidate from the start with tavrona-replay (the
world orders its objects by address, so only a fresh run is faithful).

    tools/plan_tape.py REPLAY OUT.tape [--prefix TAPE] [--goal small|any]
        [--segment 4] [--beam 6] [--max-ticks 9000] [--levels PACK.tvl]

--goal small keeps the hero small; --goal power rewards growing.

The result is a plain tape; edit its comments by hand before committing it.
"""
import argparse
import re
import subprocess
import sys

ACTIONS = ["RQ", "RQW", "R", "RW", "-", "L", "LW"]
TRACE = re.compile(r"tick=(\d+) level=(\d+) scroll=(-?\d+) hero=(\S+) objects=(\d+)")


PACK = []  # ["--levels", FILE] when a pack is planned
HEADER = [""]  # and the header that names it, for the candidates' tapes
LEVELS = [2]  # the pack's level count: past the last one the game is won


def run(replay, steps):
    tape = HEADER[0] + "".join(f"{n} {k}\n" for n, k in steps)
    out = subprocess.run([replay] + PACK + ["--no-draw", "--trace", "-"], input=tape,
                         capture_output=True, text=True, check=True).stdout
    last = None
    for line in out.splitlines():
        m = TRACE.match(line)
        if m:
            last = m
    return last


def score(m, goal):
    """Progress along the game, or None for a lost hero."""
    level, scroll, hero = int(m.group(2)), int(m.group(3)), m.group(4)
    if hero == "none":
        return 10**9 if level == LEVELS[0] else None
    x, y, vx, vy, form, state = map(int, hero.split(","))
    if state != 1 or y > 240:
        return None
    if goal == "small" and form != 1:
        return None
    bonus = 0
    if goal == "power":
        # Growing is worth a detour; losing a form is not.
        bonus = {1: 0, 2: 6000, 3: 12000}[form]
    return level * 100000 + scroll + x + bonus


def compress(steps):
    out = []
    for n, k in steps:
        if out and out[-1][1] == k:
            out[-1] = (out[-1][0] + n, k)
        else:
            out.append((n, k))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("replay")
    ap.add_argument("out")
    ap.add_argument("--prefix")
    ap.add_argument("--goal", default="any")
    ap.add_argument("--segment", type=int, default=4)
    ap.add_argument("--beam", type=int, default=6)
    ap.add_argument("--lookahead", type=int, default=12)
    ap.add_argument("--max-ticks", type=int, default=9000)
    ap.add_argument("--levels")
    a = ap.parse_args()
    if a.levels:
        PACK[:] = ["--levels", a.levels]
        ok = subprocess.run([a.replay, "--check-levels", a.levels], capture_output=True,
                            text=True, check=True).stdout
        m = re.match(r"ok: (\S+), (\d+) levels?, sha256=(\w+)", ok)
        LEVELS[0] = int(m.group(2))
        HEADER[0] = f"#! tavrona-tape 2\n#! levels {m.group(1)} sha256={m.group(3)}\n"

    start = [(1, "E"), (20, "-")]
    if a.prefix:
        start = []
        for line in open(a.prefix):
            line = line.split("#")[0].split()
            if line:
                start.append((int(line[0]), line[1]))
    beam = [(0, start)]
    history = []  # the beams before each step, for backing up when stuck
    ticks = sum(n for n, _ in start)
    segment = a.segment
    retries = 0
    while ticks < a.max_ticks:
        candidates = []
        seen = set()
        for _, steps in beam:
            for act in ACTIONS:
                cand = steps + [(segment, act)]
                m = run(a.replay, cand)
                s = score(m, a.goal) if m else None
                if s is None:
                    continue
                key = m.group(0).split(" objects")[0].split(" ", 1)[1]
                if key in seen:
                    continue
                seen.add(key)
                # Look ahead: prefer states that still leave a way on.
                s2 = None
                for follow in ([(a.lookahead, "RQ")], [(2, "RQ"), (a.lookahead, "RQW")]):
                    ahead = run(a.replay, cand + follow)
                    v = score(ahead, a.goal) if ahead else None
                    if v is not None and (s2 is None or v > s2):
                        s2 = v
                candidates.append((s + (s2 if s2 is not None else s - 2000) // 4, cand, s))
        if not candidates:
            # Back up a few steps and search there more finely and widely.
            retries += 1
            if retries > 6 or len(history) < 2:
                print("stuck at tick", ticks, file=sys.stderr)
                break
            back = min(len(history), 3 * retries)
            beam, ticks = history[-back]
            del history[-back:]
            segment = max(2, a.segment // 2)
            print("backing up to tick", ticks, file=sys.stderr, flush=True)
            continue
        history.append((beam, ticks))
        candidates.sort(key=lambda c: -c[0])
        width = a.beam * (2 if segment != a.segment else 1)
        beam = [(c[0], c[1]) for c in candidates[:width]]
        ticks += segment
        if segment != a.segment and len(history) % 10 == 0:
            segment = a.segment  # back to normal once past the trouble
            retries = 0
        if candidates[0][2] >= 10**9:
            print("finished at tick", ticks, file=sys.stderr)
            break
        if len(history) % 30 == 0:
            print("tick", ticks, "score", candidates[0][2], file=sys.stderr, flush=True)
            write(a.out, beam[0][1])
    write(a.out, beam[0][1])


def write(path, steps):
    with open(path, "w") as f:
        for n, k in compress(steps):
            f.write(f"{n} {k}\n")


if __name__ == "__main__":
    main()
