#!/usr/bin/python3
"""Measures the game's sounds.

    tools/sound_report.py [--data DIR] [--wav MIX.wav] [--stems DIR] [--parts DIR]
                          [--low-parts DIR] [--check]

--data DIR   the sample files (default sound/data): length, peak, RMS, DC offset, clipped
             samples, first and last sample of each; for the music, its silent holes
--wav FILE   a tape's mix as `tavrona-replay --wav` writes it: the same figures
--stems DIR  the songs' voices from `tavrona-synth --stems DIR`: the alias energy of each
             pulse voice, note by note; and each effect without its last fade: how loud it
             still is where that fade begins
--parts DIR  a tape's music and each effect alone from `tavrona-sound-parts`: each effect's
             A-weighted level over the music under it, in 46 ms windows and each time it is
             heard, and how long after its tick each effect starts to sound
--low-parts DIR  the same from `tavrona-sound-parts --sound-latency low`: each effect's onset
             after its tick at both latencies, side by side
--check      exit 1 unless the targets hold: DC within +-1 step in every file, no clipped
             sample in the mix and its peak at most 110 steps, no silent hole in the music,
             alias energy of every pulse voice at most -30 dB, every effect ending in its own
             decay (at most -40 dB before the last fade), every effect at least +3 dB
             (A-weighted) over the music under it every time it is heard, and the frequent
             ones (Jump, Block, Bullet, KillDemon, AttackDemon, Coin) +8 dB in the median
             window and +5 dB the worst time; with --low-parts, every effect heard at low
             latency within 40 ms of the end of the tick that asked for it

Levels are in 8-bit steps around 0x80. A sample is clipped when it sits at 0 or 255, the
mixer's limits.
"""
import argparse
import glob
import math
import os
import sys
import wave

import numpy as np

RATE = 11025
DC_LIMIT = 1.0
ALIAS_LIMIT_DB = -30.0
EFFECT_MARGIN_DB = 3.0
MIX_PEAK_LIMIT = 110
# The effects a player hears all the time, and what they must clear the music by.
FEEDBACK = ["Jump", "Block", "Bullet", "KillDemon", "AttackDemon", "Coin"]
FEEDBACK_MEDIAN_DB = 8.0
FEEDBACK_WORST_DB = 5.0
# 512 samples: the window of the effect measure, and the part of a sounding that counts as
# the effect itself rather than its tail (its windows within BODY_DB of its loudest).
WINDOW = 512
BODY_DB = 10.0
# A run of samples on the zero level at least this long (10 ms) is a hole in the music.
HOLE_SAMPLES = 110
FINAL_LIMIT_DB = -40.0
# The low-latency promise: an effect heard within this long after the end of the tick that asked
# for it. The requests are timed at the tick's start, one tick earlier.
LOW_ONSET_LIMIT_MS = 40.0
TICK_MS = 50.0

# The effects in the catalogue's order (sound/soundman.h), the music first.
MUSIC = ["BackMusic1", "BackMusic2"]
EFFECTS = ["AttackDemon", "AttackBimlo", "Block", "Bullet", "Coin", "Death", "EatFlower",
           "FlowerRise", "Jump", "KillDemon", "BrickBroken"]


def steps(raw):
    """Unsigned 8-bit samples as signed steps around 0x80."""
    return np.frombuffer(raw, dtype=np.uint8).astype(np.float64) - 128.0


def file_figures(raw):
    x = steps(raw)
    u = np.frombuffer(raw, dtype=np.uint8)
    return {
        "length": len(x),
        "peak": float(np.max(np.abs(x))) if len(x) else 0.0,
        "rms": float(np.sqrt(np.mean(x * x))) if len(x) else 0.0,
        "dc": float(np.mean(x)) if len(x) else 0.0,
        "clipped": int(np.count_nonzero((u == 0) | (u == 255))),
        "first": int(u[0]) if len(u) else None,
        "last": int(u[-1]) if len(u) else None,
    }


def read_wav(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 1 or w.getnchannels() != 1 or w.getframerate() != RATE:
            raise ValueError(f"{path}: not 8-bit mono {RATE} Hz")
        return w.readframes(w.getnframes())


def a_weight(freqs):
    """The A-weighting curve as a gain (not in dB), 1 at 1 kHz."""
    f2 = np.asarray(freqs, dtype=np.float64) ** 2
    ra = (12194.0 ** 2 * f2 ** 2) / ((f2 + 20.6 ** 2) * np.sqrt((f2 + 107.7 ** 2) *
                                                                (f2 + 737.9 ** 2)) * (f2 + 12194.0 ** 2))
    return ra * 10 ** (2.0 / 20)


def a_energy(x):
    """A-weighted energy of a stretch of samples."""
    if len(x) == 0:
        return 0.0
    spectrum = np.fft.rfft(x)
    gain = a_weight(np.fft.rfftfreq(len(x), 1.0 / RATE))
    return float(np.sum(np.abs(spectrum * gain) ** 2)) / len(x)


def alias_energy(x, f0):
    """(energy off the harmonic series of f0, total energy) of one steady note.

    A Hann window and a fourfold zero-padded FFT; a bin belongs to the series when it lies
    within two and a half main-lobe half widths of a harmonic below half the sample rate.
    Everything else, folded harmonics included, is alias (or noise)."""
    n = len(x)
    window = np.hanning(n)
    size = 1 << (4 * n - 1).bit_length()
    power = np.abs(np.fft.rfft(x * window, size)) ** 2
    freqs = np.fft.rfftfreq(size, 1.0 / RATE)
    tolerance = 2.5 * 2.0 * RATE / n
    harmonic = np.zeros(len(freqs), dtype=bool)
    k = 1
    while k * f0 < RATE / 2:
        harmonic |= np.abs(freqs - k * f0) <= tolerance
        k += 1
    total = float(np.sum(power))
    return total - float(np.sum(power[harmonic])), total


def db(ratio):
    return 10 * math.log10(ratio) if ratio > 0 else -math.inf


def voice_alias(samples, notes, shortest=256):
    """Alias energy of a voice over its notes long enough to resolve: (dB, worst note's dB, notes)."""
    off_sum = total_sum = 0.0
    worst = -math.inf
    count = 0
    for start, length, step, plain in notes:
        if plain < shortest:
            continue
        # A tone that has died away before its end is measured where it sounds.
        note = np.trim_zeros(samples[start:start + plain], "b")
        if len(note) < shortest:
            continue
        f0 = step * RATE / 2 ** 32
        off, total = alias_energy(note, f0)
        if total <= 0:
            continue
        off_sum += off
        total_sum += total
        worst = max(worst, db(off / total))
        count += 1
    return (db(off_sum / total_sum) if total_sum else -math.inf), worst, count


def read_stem(path):
    return np.fromfile(path, dtype="<i2").astype(np.float64) / 256.0


def read_notes(path):
    notes = []
    with open(path) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            start, length, step, plain = (int(v) for v in line.split())
            notes.append((start, length, step, plain))
    return notes


def occurrences(effect, gap=256):
    """Stretches [a, b) where an effect sounds, joining stretches less than `gap` apart."""
    active = np.flatnonzero(effect != 0)
    if len(active) == 0:
        return []
    breaks = np.flatnonzero(np.diff(active) > gap)
    starts = np.concatenate(([active[0]], active[breaks + 1]))
    ends = np.concatenate((active[breaks], [active[-1]])) + 1
    return list(zip(starts.tolist(), ends.tolist()))


def read_parts(parts):
    """The music and each effect alone, as steps."""
    def read(name):
        return steps(open(os.path.join(parts, name + ".u8"), "rb").read())
    return read("music"), {name: read("effect-" + name) for name in EFFECTS}


def parts_mismatch(parts):
    """Samples where music and effects do not add up to the mix (the mixer sums them)."""
    music, effects = read_parts(parts)
    mix = steps(open(os.path.join(parts, "mix.u8"), "rb").read())
    total = music + sum(effects.values())
    return int(np.count_nonzero(np.clip(total, -128, 127) != mix))


def effect_levels(parts):
    """Per effect: (times heard, dB over the music summed over them, lowest single dB)."""
    music, effects = read_parts(parts)
    result = {}
    for name in EFFECTS:
        effect = effects[name]
        e_sum = m_sum = 0.0
        lowest = math.inf
        spans = occurrences(effect)
        for a, b in spans:
            e, m = a_energy(effect[a:b]), a_energy(music[a:b])
            e_sum += e
            m_sum += m
            lowest = min(lowest, db(e / m) if m > 0 else math.inf)
        over = db(e_sum / m_sum) if m_sum > 0 else math.inf
        result[name] = (len(spans), over, lowest)
    return result


def effect_windows(effect, music, spans, window=WINDOW, body_db=BODY_DB):
    """(dB of each body window, dB of each sounding over its body) of one effect over the music.

    Each sounding is cut into windows; those within body_db of its loudest are the effect as
    it is heard, the rest its tail. A window or sounding with no music under it counts as
    infinitely far over it."""
    windows, times = [], []
    for a, b in spans:
        cuts = list(range(a, b, window))
        energies = [(a_energy(effect[c:min(c + window, b)]), a_energy(music[c:min(c + window, b)]))
                    for c in cuts]
        loudest = max(e for e, _ in energies)
        if loudest <= 0:
            continue
        body = [(e, m) for e, m in energies if e >= loudest * 10 ** (-body_db / 10)]
        windows += [db(e / m) if m > 0 else math.inf for e, m in body]
        e_sum = sum(e for e, _ in body)
        m_sum = sum(m for _, m in body)
        times.append(db(e_sum / m_sum) if m_sum > 0 else math.inf)
    return windows, times


def holes(x, shortest=HOLE_SAMPLES):
    """Lengths of the runs of at least `shortest` samples exactly on the zero level, the sound
    taken as a loop (a run over the seam is one run)."""
    silent = np.asarray(x) == 0
    if silent.all():
        return [len(silent)]
    # Start the scan on a sounding sample, so that a run over the seam is not cut in two.
    first = int(np.flatnonzero(~silent)[0])
    s = np.concatenate((np.roll(silent, -first), [False])).astype(np.int8)
    edges = np.diff(np.concatenate(([0], s)))
    starts = np.flatnonzero(edges == 1)
    ends = np.flatnonzero(edges == -1)
    return [int(n) for n in ends - starts if n >= shortest]


def final_level(x, tail=64, window=256):
    """The level of the last `tail` samples against the loudest `window` samples, in dB: how
    loud a sound still is where the last fade takes over."""
    x = np.asarray(x, dtype=np.float64)
    if len(x) < window:
        return -math.inf
    power = np.convolve(x * x, np.ones(window) / window, "valid")
    return db(float(np.mean(x[-tail:] ** 2)) / float(np.max(power)))


def read_requests(parts):
    """[(sample, effect)] from the parts' requests.txt."""
    requests = []
    with open(os.path.join(parts, "requests.txt")) as f:
        for line in f:
            at, name = line.split()
            requests.append((int(at), name))
    return requests


def onset_latencies(requests, effects, quiet=256):
    """Per effect: samples from the tick that asked for it to its first sounding sample. A
    request made while the same effect still sounds (in the `quiet` samples before it) is left
    out: its start cannot be told."""
    result = {name: [] for name in effects}
    for at, name in requests:
        x = effects[name]
        if np.any(x[max(0, at - quiet):at + 1] != 0):
            continue
        sounding = np.flatnonzero(x[at:] != 0)
        if len(sounding):
            result[name].append(int(sounding[0]))
    return result


def onset_text(late):
    """min / median / max in ms, or nothing."""
    if not late:
        return ""
    return (f"{min(late) * 1000 / RATE:.0f} / {np.median(late) * 1000 / RATE:.0f} / "
            f"{max(late) * 1000 / RATE:.0f}")


def late_after_tick(late):
    """The onsets (samples from the tick's start) that come later than the low-latency limit
    after the tick's end."""
    return [n for n in late if n * 1000 / RATE - TICK_MS > LOW_ONSET_LIMIT_MS]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", default="sound/data")
    parser.add_argument("--wav")
    parser.add_argument("--stems")
    parser.add_argument("--parts")
    parser.add_argument("--low-parts")
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    failures = []

    print("| file | length | peak | RMS | DC | clipped | first | last |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|")
    rows = [(name, open(os.path.join(args.data, name + ".u8"), "rb").read())
            for name in MUSIC + EFFECTS]
    if args.wav:
        rows.append((os.path.basename(args.wav) + " (mix)", read_wav(args.wav)))
    for name, raw in rows:
        f = file_figures(raw)
        print(f"| {name} | {f['length']} | {f['peak']:.0f} | {f['rms']:.2f} | {f['dc']:+.2f} | "
              f"{f['clipped']} | {f['first']} | {f['last']} |")
        if abs(f["dc"]) > DC_LIMIT:
            failures.append(f"{name}: DC offset {f['dc']:+.2f} steps")
        if name.endswith("(mix)") and f["clipped"]:
            failures.append(f"{name}: {f['clipped']} clipped samples")
        if name.endswith("(mix)") and f["peak"] > MIX_PEAK_LIMIT:
            failures.append(f"{name}: peak {f['peak']:.0f} steps")

    print()
    print("| music | silent holes | a minute | median length |")
    print("|---|---:|---:|---:|")
    for name, raw in rows[:len(MUSIC)]:
        found = holes(steps(raw))
        minutes = len(raw) / RATE / 60
        median = f"{np.median(found) * 1000 / RATE:.0f} ms" if found else ""
        print(f"| {name} | {len(found)} | {len(found) / minutes:.0f} | {median} |")
        if found:
            failures.append(f"{name}: {len(found)} silent holes")

    if args.stems:
        print()
        print("| voice | notes measured | alias energy | worst note |")
        print("|---|---:|---:|---:|")
        for notes_path in sorted(glob.glob(os.path.join(args.stems, "*.notes"))):
            base = notes_path[:-len(".notes")]
            voice = os.path.basename(base)
            level, worst, count = voice_alias(read_stem(base + ".s16"), read_notes(notes_path))
            print(f"| {voice} | {count} | {level:.1f} dB | {worst:.1f} dB |")
            if count == 0:
                failures.append(f"{voice}: no note long enough to measure")
            elif level > ALIAS_LIMIT_DB:
                failures.append(f"{voice}: alias energy {level:.1f} dB")
        print()
        print("| effect | level before the last fade |")
        print("|---|---:|")
        for name in EFFECTS:
            level = final_level(read_stem(os.path.join(args.stems, name + ".unfaded.s16")))
            print(f"| {name} | {level:.1f} dB |")
            if level > FINAL_LIMIT_DB:
                failures.append(f"{name}: still {level:.1f} dB where it ends")

    if args.parts:
        mismatch = parts_mismatch(args.parts)
        if mismatch:
            failures.append(f"{mismatch} samples of the music and effects do not add up to the mix")
        music, effects = read_parts(args.parts)
        latencies = onset_latencies(read_requests(args.parts), effects)
        print()
        print("| effect | times heard | over the music, all | median window | worst time | "
              "onset after its tick (ms), min / median / max |")
        print("|---|---:|---:|---:|---:|---:|")
        for name, (count, over, lowest) in effect_levels(args.parts).items():
            onset = onset_text(latencies[name])
            if count == 0:
                print(f"| {name} | 0 | | | | {onset} |")
                continue
            windows, times = effect_windows(effects[name], music, occurrences(effects[name]))
            median, worst = float(np.median(windows)), min(times)
            print(f"| {name} | {count} | {over:+.1f} dB | {median:+.1f} dB | {worst:+.1f} dB | "
                  f"{onset} |")
            # Every time it is heard, so the sum over them holds too.
            if lowest < EFFECT_MARGIN_DB:
                failures.append(f"{name}: {lowest:+.1f} dB over the music one time")
            if name in FEEDBACK and median < FEEDBACK_MEDIAN_DB:
                failures.append(f"{name}: {median:+.1f} dB over the music in the median window")
            if name in FEEDBACK and worst < FEEDBACK_WORST_DB:
                failures.append(f"{name}: {worst:+.1f} dB over the music the worst time")

    if args.low_parts:
        mismatch = parts_mismatch(args.low_parts)
        if mismatch:
            failures.append(f"{mismatch} samples of the low-latency music and effects do not "
                            "add up to its mix")
        normal = latencies if args.parts else {}
        _, low_effects = read_parts(args.low_parts)
        low = onset_latencies(read_requests(args.low_parts), low_effects)
        print()
        print("| effect | onset at normal latency (ms), min / median / max | at low latency |")
        print("|---|---:|---:|")
        for name in EFFECTS:
            print(f"| {name} | {onset_text(normal.get(name, []))} | {onset_text(low[name])} |")
            late = late_after_tick(low[name])
            if late:
                failures.append(f"{name}: heard {max(late) * 1000 / RATE - TICK_MS:.0f} ms after "
                                "its tick's end at low latency")

    if failures:
        print()
        print("Targets missed:")
        for f in failures:
            print("  " + f)
    if args.check and failures:
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
