// The eleven effects. Each is a few tones with slides and envelopes; every tone dies away
// before the sound's end, so no effect clicks when it stops.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

#include "sound/synth/songs.h"

namespace synth {

namespace {

TONE Tone(WAVE wave, int start, int length, int64_t fromMilliHertz, int64_t toMilliHertz,
          int volume, ENVELOPE envelope) {
    TONE tone;
    tone.wave = wave;
    tone.start = start;
    tone.length = length;
    tone.from = Increment(fromMilliHertz);
    tone.to = Increment(toMilliHertz);
    tone.volume = volume;
    tone.envelope = envelope;
    return tone;
}

// A struck sound: quick attack, then falling away to nothing over the whole tone.
ENVELOPE Struck(int attack = 10) {
    return {attack, 0, 256, -1, true};
}

// A burst of white noise kept to the band around centreHz: a click or a crunch that sits
// where the ear is keenest and the music is thinnest. It falls away evenly over its length, or
// quickly at first when struck.
void BandNoise(int start, int length, int centreHz, int q10, int volume, uint16_t seed, bool struck,
               Buffer& out) {
    Buffer burst;
    // Clocked a shade under the sample rate: a new random value at nearly every sample.
    const int64_t clock = (RATE - 1) * 1000;
    TONE noise = Tone(WAVE_NOISE, 0, length, clock, clock, volume, {2, 0, 256, -1, struck});
    noise.noiseSeed = seed;
    Render(noise, burst);
    BandPass(burst, centreHz, q10);
    if (int(out.size()) < start + length) out.resize(start + length, 0);
    for (int i = 0; i < length; ++i)
        out[start + i] += burst[i];
}

// Jump: a springy rise that is quick at first and settles higher, most of it heard in the
// first third: the game jumps a lot, and a long tail would blur into the music.
void Jump(int n, Buffer& out) {
    TONE tone = Tone(WAVE_PULSE25, 0, n, 290000, 1150000, 1024, {20, n / 2, 0, 0, true});
    tone.duty = 80;
    tone.dutyTo = 40;
    tone.easeOut = true;
    tone.vibratoRate = 16000;
    tone.vibratoDepth = 18;
    Render(tone, out);
}

// Coin: a bright chime of two notes a fifth apart, with a slightly detuned shimmer.
void Coin(int n, Buffer& out) {
    const int first = 950;
    for (int detune : {0, 5}) {
        const int volume = detune ? 380 : 1024;
        const WAVE wave = detune ? WAVE_PULSE12 : WAVE_PULSE25;
        TONE low = Tone(wave, 0, first + 60, 1174659, 1174659, volume, {24, 0, 256, 120, false});
        // The high note rings briefly and is gone well before the sound's end.
        TONE high = Tone(wave, first, n - first, 1760000, 1760000, volume,
                         {12, (n - first) / 2, 0, 0, true});
        low.from = low.to = low.from + low.from / 1000 * detune;
        high.from = high.to = high.from + high.from / 1000 * detune;
        Render(low, out);
        Render(high, out);
    }
}

// A power-up coming out: a rising whole-tone run, each step bending upwards, over the first
// three quarters; the top step then rings away to nothing.
void FlowerRise(int n, Buffer& out) {
    const int steps = 12;
    const int run = n * 3 / 4;
    for (int i = 0; i < steps; ++i) {
        const int start = run * i / steps;
        const bool last = i + 1 == steps;
        const int length = (last ? n : run * (i + 1) / steps) - start;
        TONE tone;
        tone.start = start;
        tone.length = length;
        tone.from = NoteIncrement(55 + 2 * i);
        tone.to = NoteIncrement(56 + 2 * i);
        tone.wave = i % 2 ? WAVE_PULSE50 : WAVE_PULSE25;
        tone.volume = 700 + 25 * i;
        tone.envelope = last ? ENVELOPE{15, 0, 256, -1, true} : ENVELOPE{15, 0, 256, 60, false};
        Render(tone, out);
        tone.wave = WAVE_TRIANGLE;
        tone.from = tone.to = NoteIncrement(43 + 2 * i);
        tone.volume = 500;
        Render(tone, out);
    }
}

// A power-up eaten: a quick run up the major chord, then a bright held note that sings out.
void EatFlower(int n, Buffer& out) {
    const int run = 3500;
    RenderPhrase("G4 32, C5 32, E5 32, G5 32, C6 16,", run, WAVE_PULSE25, 1024,
                 {15, 0, 256, 60, false}, 95, out);
    TONE top;
    top.start = run;
    top.length = n - run;
    top.from = top.to = NoteIncrement(88);  // E6
    top.wave = WAVE_PULSE25;
    top.volume = 1024;
    top.envelope = {40, 2500, 170, n - run - 2600, true};
    top.vibratoRate = 6000;
    top.vibratoDepth = 8;
    Render(top, out);
    top.from = top.to = NoteIncrement(79);  // G5 under it
    top.wave = WAVE_PULSE50;
    top.volume = 420;
    top.vibratoDepth = 0;
    Render(top, out);
}

// Stomp: a soft thud that drops in pitch, a crunch on top and a short squashed buzz.
void AttackDemon(int n, Buffer& out) {
    TONE thud = Tone(WAVE_TRIANGLE, 0, n / 2, 280000, 55000, 560, Struck(8));
    thud.easeOut = true;
    Render(thud, out);
    TONE squish = Tone(WAVE_PULSE25, 200, n - 200, 700000, 300000, 620, {30, 0, 256, -1, false});
    squish.easeOut = true;
    Render(squish, out);
    BandNoise(0, 1800, 1800, 10, 2000, 0x0B5, false, out);
}

// Knocked out: a hard noisy hit with a tone falling away under it, all gone a little before
// the end so the crunch's ring has died too.
void KillDemon(int n, Buffer& out) {
    Render(Tone(WAVE_NOISE, 0, n * 4 / 5, 5500000, 1800000, 600, Struck(4)), out);
    BandNoise(0, n * 4 / 5, 2200, 10, 2200, 0x2C9, true, out);
    TONE fall = Tone(WAVE_PULSE25, 0, n * 4 / 5, 700000, 140000, 700, Struck(6));
    fall.easeOut = true;
    Render(fall, out);
}

// Head bump: a hard click and the ring of a hollow wooden block, over a short low knock. The
// hero often bumps two blocks at once, and the two sounds then add up exactly, so the ring
// carries the sound rather than one loud peak.
void Block(int n, Buffer& out) {
    TONE knock = Tone(WAVE_TRIANGLE, 0, n * 2 / 3, 200000, 95000, 120, Struck(6));
    knock.easeOut = true;
    Render(knock, out);
    BandNoise(0, 260, 2500, 14, 500, 0x1D3, true, out);
    Render(Tone(WAVE_TRIANGLE, 0, n, 1180000, 1150000, 700, {3, 0, 256, -1, true}), out);
    Render(Tone(WAVE_TRIANGLE, 0, n * 2 / 3, 1870000, 1830000, 420, {3, 0, 256, -1, true}), out);
}

// A brick breaks: a thump, then bits crumbling, each burst lower and softer than the last.
void BrickBroken(int n, Buffer& out) {
    TONE thump = Tone(WAVE_TRIANGLE, 0, 1500, 160000, 60000, 500, Struck(6));
    thump.easeOut = true;
    Render(thump, out);
    const int starts[] = {0, 650, 1450, 2300, 3200, 4200};
    for (int i = 0; i < 6; ++i) {
        const int end = i + 1 < 6 ? starts[i] + 1550 : n;
        TONE bits = Tone(WAVE_NOISE, starts[i], end - starts[i], 4600000 - 600000 * i,
                         3800000 - 520000 * i, 1024 - 110 * i, Struck(5));
        bits.noiseSeed = uint16_t(0x155 + 97 * i);
        Render(bits, out);
    }
}

// Fire: a short zap, falling fast.
void Bullet(int n, Buffer& out) {
    TONE zap = Tone(WAVE_PULSE12, 0, n, 1900000, 480000, 1024, Struck(8));
    zap.easeOut = true;
    Render(zap, out);
}

// Hurt: a wobbling tone that sinks, an octave of triangle under it.
void AttackBimlo(int n, Buffer& out) {
    const ENVELOPE shape = {30, n - 30, 0, 400, true};
    TONE wobble = Tone(WAVE_PULSE50, 0, n, 880000, 200000, 1024, shape);
    wobble.vibratoRate = 11000;
    wobble.vibratoDepth = 110;
    Render(wobble, out);
    TONE under = Tone(WAVE_TRIANGLE, 0, n, 440000, 100000, 600, shape);
    under.vibratoRate = 11000;
    under.vibratoDepth = 110;
    Render(under, out);
}

// Death: a short phrase that keeps falling, ending in a low slide.
void Death(int n, Buffer& out) {
    const char* score =
        "D5 16, C#5 16, C5 16, B4 16, R 8, Bb4 8, A4 8, Ab4 8, G4 4, R 8, D4 8, G3 4.,";
    const int units = ScoreLength(ParseScore(score));
    const int slideStart = int(int64_t(units - 12) * n / units);
    RenderPhrase(score, slideStart, WAVE_PULSE25, 1024, {20, 900, 190, 200, false}, 88, out);
    TONE last = Tone(WAVE_PULSE25, slideStart, n - slideStart, 0, 0, 1024,
                     {20, 0, 256, n - slideStart - 20, true});
    last.from = NoteIncrement(43);  // G3, down to C3
    last.to = NoteIncrement(36);
    last.vibratoRate = 5000;
    last.vibratoDepth = 10;
    Render(last, out);
    last.wave = WAVE_TRIANGLE;
    last.volume = 700;
    last.from = NoteIncrement(31);
    last.to = NoteIncrement(24);
    Render(last, out);
}

}  // namespace

std::vector<uint8_t> Effect(const std::string& name, int samples, int peak) {
    // Each effect with its loudest sample in percent of the effects' peak. Block is
    // quieter: the hero often bumps two blocks in the same moment, and the two add up.
    struct EFFECT {
        std::function<void(int, Buffer&)> render;
        int peakPercent;
    };
    static const std::map<std::string, EFFECT> effects = {
        {"AttackDemon", {AttackDemon, 100}},
        {"AttackBimlo", {AttackBimlo, 100}},
        {"Block", {Block, 70}},
        {"Bullet", {Bullet, 100}},
        {"Coin", {Coin, 100}},
        {"Death", {Death, 100}},
        {"EatFlower", {EatFlower, 100}},
        {"FlowerRise", {FlowerRise, 100}},
        {"Jump", {Jump, 100}},
        {"KillDemon", {KillDemon, 100}},
        {"BrickBroken", {BrickBroken, 100}},
    };
    const auto found = effects.find(name);
    if (found == effects.end()) {
        std::fprintf(stderr, "tavrona-synth: no effect called %s\n", name.c_str());
        std::exit(1);
    }
    Buffer mix(samples, 0);
    std::vector<LOGGEDTONE> steady;
    if (!StemDir().empty()) LogSteadyPulses(&steady);
    found->second.render(samples, mix);
    LogSteadyPulses(nullptr);
    if (int(mix.size()) != samples) {
        std::fprintf(stderr, "tavrona-synth: %s runs past its end\n", name.c_str());
        std::exit(1);
    }
    Smooth(mix);
    HighPass(mix);
    if (!StemDir().empty()) {
        // The sound as it would end without the last fade: the report checks that the fade
        // only catches a faint tail, never the sound itself.
        int64_t loudest = 1;
        for (int32_t x : mix)
            loudest = std::max<int64_t>(loudest, std::abs(int64_t(x)));
        WriteStem(name, "unfaded", mix, peak * found->second.peakPercent / 100, loudest, {});
    }
    // The high-pass leaves a faint tail; bring it home so the sound ends on the zero level.
    const int tail = std::min(samples, 64);
    for (int i = 0; i < tail; ++i) {
        int32_t& x = mix[samples - tail + i];
        x = int32_t(int64_t(x) * (tail - 1 - i) / tail);
    }
    const int effectPeak = peak * found->second.peakPercent / 100;
    if (!steady.empty()) {
        // The steady pulse tones one after another, for the report's alias measure.
        int64_t loudest = 1;
        for (int32_t x : mix)
            loudest = std::max<int64_t>(loudest, std::abs(int64_t(x)));
        Buffer pulses;
        std::vector<TONE> notes;
        for (const LOGGEDTONE& logged : steady) {
            notes.push_back(logged.tone);
            notes.back().start = int(pulses.size());
            pulses.insert(pulses.end(), logged.samples.begin(), logged.samples.end());
        }
        WriteStem(name, "pulses", pulses, effectPeak, loudest, notes);
    }
    return ToBytes(mix, effectPeak);
}

}  // namespace synth
