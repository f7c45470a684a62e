"""The sound report's measures on signals whose answer is known, so that a target it passes
means something: a naively sampled pulse must show its folded harmonics, a band-limited one
must not."""
import math
import os
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tools"))
import sound_report  # noqa: E402

RATE = sound_report.RATE


def naive_pulse(f0, duty, n):
    phase = (np.arange(n) * f0 / RATE) % 1.0
    x = np.where(phase < duty, 1.0, -1.0)
    return x - x.mean()


def band_limited_pulse(f0, duty, n):
    t = np.arange(n) / RATE
    x = np.zeros(n)
    k = 1
    while k * f0 < RATE / 2:
        x += 4 / (math.pi * k) * math.sin(math.pi * k * duty) * np.cos(
            2 * math.pi * k * f0 * t - math.pi * k * duty)
        k += 1
    return x



class AliasMeasure(unittest.TestCase):
    # (what, signal, f0, dB at least, dB at most)
    CASES = [
        ("naive 25 % pulse at G6", naive_pulse(1568.0, 0.25, 2048), 1568.0, -20, -5),
        ("naive 12.5 % pulse at C6", naive_pulse(1046.5, 0.125, 2048), 1046.5, -20, -5),
        # The window's own leakage puts the floor near -53 dB.
        ("band-limited 25 % pulse at G6", band_limited_pulse(1568.0, 0.25, 2048), 1568.0, None,
         -45),
        ("band-limited 50 % pulse at A3", band_limited_pulse(220.0, 0.5, 4096), 220.0, None, -45),
    ]

    def test_folded_harmonics_are_counted_and_clean_ones_are_not(self):
        for what, x, f0, low, high in self.CASES:
            with self.subTest(what):
                off, total = sound_report.alias_energy(x, f0)
                level = sound_report.db(off / total)
                if low is not None:
                    self.assertGreaterEqual(level, low)
                self.assertLessEqual(level, high)

    def test_a_voice_is_measured_over_its_notes_only(self):
        # A clean note, then a stretch of noise that belongs to no note: the noise must not
        # count, and a note too short to resolve is left out.
        clean = band_limited_pulse(880.0, 0.25, 2000)
        samples = np.concatenate([clean, np.random.default_rng(1).normal(0, 1, 3000)])
        step = int(880.0 * 2 ** 32 / RATE)
        level, worst, count = sound_report.voice_alias(
            samples, [(0, 2000, step, 2000), (2500, 100, step, 100)])
        self.assertEqual(count, 1)
        self.assertLess(level, -45)
        self.assertEqual(level, worst)


class Levels(unittest.TestCase):
    def test_a_weighting_matches_the_published_curve(self):
        for hertz, want_db in [(100, -19.1), (1000, 0.0), (2000, 1.2), (5000, 0.5)]:
            with self.subTest(hertz=hertz):
                got = 20 * math.log10(float(sound_report.a_weight([hertz])[0]))
                self.assertAlmostEqual(got, want_db, delta=0.1)

    def test_file_figures_count_the_rails_and_the_offset(self):
        f = sound_report.file_figures(bytes([128, 0, 255, 132, 128]))
        self.assertEqual(f["clipped"], 2)
        self.assertAlmostEqual(f["dc"], (0 - 128 + 127 + 4 + 0) / 5)
        self.assertEqual(f["peak"], 128)
        self.assertEqual((f["first"], f["last"]), (128, 128))

    def test_an_effect_heard_is_one_stretch_across_short_silences(self):
        e = np.zeros(3000)
        e[100:200] = 1
        e[300:400] = 1  # 100 samples later: the same sounding
        e[1000:1100] = 1  # far later: heard again
        self.assertEqual(sound_report.occurrences(e), [(100, 400), (1000, 1100)])


class EffectOverMusic(unittest.TestCase):
    def setUp(self):
        self.music = np.random.default_rng(2).normal(0, 1, 6000)

    def test_the_body_is_weighed_and_the_tail_is_not(self):
        # The same signal under and over, so the A-weighting cancels: 4x is +12.04 dB. Its
        # last window is 40 dB down, a tail that must not drag the figures down.
        effect = np.zeros(6000)
        effect[1000:2536] = 4 * self.music[1000:2536]
        effect[2536:3048] = 0.04 * self.music[2536:3048]
        windows, times = sound_report.effect_windows(effect, self.music, [(1000, 3048)])
        self.assertEqual(len(windows), 3)
        for w in windows:
            self.assertAlmostEqual(w, 20 * math.log10(4), places=6)
        self.assertAlmostEqual(times[0], 20 * math.log10(4), places=6)

    def test_the_worst_time_is_the_quietest_sounding(self):
        effect = np.zeros(6000)
        effect[0:512] = 4 * self.music[0:512]
        effect[3000:3512] = 2 * self.music[3000:3512]
        _, times = sound_report.effect_windows(effect, self.music, [(0, 512), (3000, 3512)])
        self.assertAlmostEqual(min(times), 20 * math.log10(2), places=6)

    def test_over_silence_an_effect_is_always_heard(self):
        effect = self.music[:512]
        windows, times = sound_report.effect_windows(effect, np.zeros(512), [(0, 512)])
        self.assertEqual((windows, times), ([math.inf], [math.inf]))


class Holes(unittest.TestCase):
    # (what, zero runs as (start, length) in 4000 samples, hole lengths found)
    CASES = [
        ("none", [], []),
        ("a hole inside", [(1000, 200)], [200]),
        ("a run too short to hear", [(1000, 50)], []),
        ("one hole across the loop's seam", [(0, 60), (3940, 60)], [120]),
        ("two holes", [(500, 110), (2000, 300)], [110, 300]),
    ]

    def test_runs_on_the_zero_level(self):
        for what, runs, want in self.CASES:
            with self.subTest(what):
                x = np.ones(4000)
                for start, length in runs:
                    x[start:start + length] = 0
                self.assertEqual(sorted(sound_report.holes(x)), want)


class Ending(unittest.TestCase):
    def test_a_sound_cut_short_is_told_from_one_that_dies_away(self):
        t = np.arange(4000)
        tone = np.sin(2 * math.pi * 440 * t / RATE)
        cut = sound_report.final_level(tone)
        decayed = sound_report.final_level(tone * np.exp(-t / 400))
        self.assertGreater(cut, -1)
        self.assertLess(decayed, -40)
        self.assertEqual(sound_report.final_level(np.concatenate([tone, np.zeros(64)])),
                         -math.inf)


class Onset(unittest.TestCase):
    def test_the_time_from_the_tick_to_the_first_sound(self):
        effect = np.zeros(20000)
        effect[3048:4000] = 1  # asked for at 1000
        effect[9000:9500] = 1  # asked for at 8000, and again at 9200 while it sounds
        late = sound_report.onset_latencies([(1000, "Jump"), (8000, "Jump"), (9200, "Jump")],
                                            {"Jump": effect})
        self.assertEqual(late, {"Jump": [2048, 1000]})

    def test_the_low_latency_limit_counts_from_the_ticks_end(self):
        # 90 ms after the tick's start is 40 ms after its end: 992.25 samples.
        self.assertEqual(sound_report.late_after_tick([100, 992, 993, 2048]), [993, 2048])


if __name__ == "__main__":
    unittest.main()
