#include "sound/synth/engine.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace synth {

namespace {

// The top octave (C8 to B8) in milli-hertz; lower octaves halve it.
constexpr int64_t OCTAVE8[12] = {4186009, 4434922, 4698636, 4978032, 5274041, 5587652,
                                 5919911, 6271927, 6644875, 7040000, 7458620, 7902133};

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "tavrona-synth: %s\n", what.c_str());
    std::exit(1);
}

// Envelope level 0..65536 at sample t of a tone of the given length.
int64_t EnvelopeLevel(const ENVELOPE& e, int t, int length) {
    int64_t level;
    const int64_t sustain = int64_t(e.sustain) << 8;
    if (t < e.attack) {
        level = 65536 * int64_t(t) / e.attack;
    } else if (t < e.attack + e.decay) {
        int64_t left = e.attack + e.decay - t;  // decay samples still to go
        int64_t fraction = 65536 * left / e.decay;
        if (e.curved) fraction = fraction * fraction >> 16;
        level = sustain + ((65536 - sustain) * fraction >> 16);
    } else {
        level = sustain;
    }
    const int release = e.release < 0 ? length : e.release;
    const int fromEnd = length - t;
    if (fromEnd <= release) {
        int64_t fraction = 65536 * int64_t(fromEnd - 1) / std::max(1, release);
        if (e.curved) fraction = fraction * fraction >> 16;
        level = level * fraction >> 16;
    }
    return level;
}

// A full turn of sine in 65536 steps, amplitude 32767, from a fixed-point Taylor series: no
// floating point, so every machine builds the same table.
const int32_t* SineTable() {
    static const std::vector<int32_t> table = [] {
        std::vector<int32_t> t(65536);
        constexpr int64_t HALF_PI_Q30 = 1686629713;
        for (int i = 0; i <= 16384; ++i) {
            const int64_t x = HALF_PI_Q30 * i / 16384;  // 0..pi/2 in Q30
            const int64_t x2 = x * x >> 30;
            int64_t term = x;
            int64_t sum = x;
            for (int k = 1; k <= 6; ++k) {
                term = -(term * x2 >> 30) / ((2 * k) * (2 * k + 1));
                sum += term;
            }
            const int32_t v = int32_t(std::min<int64_t>(32767, (sum * 32767 + (1 << 29)) >> 30));
            t[i] = v;                     // first quarter
            t[(32768 - i) & 65535] = v;   // second quarter, mirrored
            t[(32768 + i) & 65535] = -v;  // second half, negated
            t[(65536 - i) & 65535] = -v;
        }
        return t;
    }();
    return table.data();
}

int64_t Sine(uint32_t phase) {
    return SineTable()[phase >> 16];
}

constexpr uint32_t QUARTER = 0x40000000u;
constexpr uint64_t NYQUIST = 0x80000000u;  // a phase step of half a turn per sample
constexpr int MAX_HARMONICS = 256;
constexpr int TRIANGLE_HARMONICS = 31;  // higher ones are under -60 dB

// 4/(pi k) and 8/(pi k)^2 in Q24: the harmonic amplitudes of a pulse and a triangle.
const int64_t* PulseCoefficients() {
    static const std::vector<int64_t> c = [] {
        std::vector<int64_t> v(MAX_HARMONICS + 1, 0);
        for (int k = 1; k <= MAX_HARMONICS; ++k)
            v[k] = 1399941684381 / k >> 16;
        return v;
    }();
    return c.data();
}

const int64_t* TriangleCoefficients() {
    static const std::vector<int64_t> c = [] {
        std::vector<int64_t> v(TRIANGLE_HARMONICS + 1, 0);
        for (int k = 1; k <= TRIANGLE_HARMONICS; k += 2)
            v[k] = 891230556438 / (int64_t(k) * k) >> 16;
        return v;
    }();
    return c.data();
}

// Weight of a harmonic whose phase step is `step`: whole up to 7/8 of the way to half the
// sample rate, fading to nothing there, so a sliding tone gains and loses harmonics smoothly.
int64_t HarmonicWeight(uint64_t step) {
    constexpr uint64_t FADE = NYQUIST / 8;
    if (step >= NYQUIST) return 0;
    const uint64_t left = NYQUIST - step;
    return left >= FADE ? 65536 : int64_t(left * 65536 / FADE);
}

// A pulse of the given duty (a fraction of the turn, 2^32 = all of it) at this phase, without
// its DC: the sum of its harmonics below half the sample rate. About +-32768 at 50 %.
int64_t PulseSample(uint32_t phase, uint32_t step, uint32_t duty) {
    const int64_t* c = PulseCoefficients();
    const uint32_t centre = duty / 2;  // the pulse is symmetric about the middle of its high part
    int64_t sum = 0;
    uint64_t kStep = step;
    for (int k = 1; k <= MAX_HARMONICS && kStep < NYQUIST; ++k, kStep += step) {
        const int64_t amplitude = c[k] * Sine(uint32_t(k) * centre) >> 24;  // Q15
        const int64_t partial = amplitude * Sine(uint32_t(k) * (phase - centre) + QUARTER);
        sum += (partial >> 15) * HarmonicWeight(kStep) >> 16;
    }
    return sum;
}

// A triangle, lowest at phase 0 and highest at half a turn.
int64_t TriangleSample(uint32_t phase, uint32_t step) {
    const int64_t* c = TriangleCoefficients();
    int64_t sum = 0;
    uint64_t kStep = step;
    for (int k = 1; k <= TRIANGLE_HARMONICS && kStep < NYQUIST;
         k += 2, kStep += 2 * uint64_t(step)) {
        const int64_t partial = c[k] * Sine(uint32_t(k) * phase + QUARTER) >> 24;
        sum -= partial * HarmonicWeight(kStep) >> 16;
    }
    return sum;
}

uint32_t WaveDuty(WAVE wave) {
    switch (wave) {
        case WAVE_PULSE12: return 32;
        case WAVE_PULSE50: return 128;
        default: return 64;
    }
}

}  // namespace

uint32_t Increment(int64_t milliHertz) {
    return uint32_t((milliHertz << 32) / (int64_t(RATE) * 1000));
}

uint32_t NoteIncrement(int note) {
    // Note 108 is C8.
    const int fromTop = 108 + 11 - note;  // >= 0 for every note up to B8
    if (note < 0 || fromTop < 0) Fail("note out of range: " + std::to_string(note));
    const int octavesDown = (fromTop) / 12;
    const int64_t milliHertz = OCTAVE8[11 - fromTop % 12] >> octavesDown;
    return Increment(milliHertz);
}

namespace {
std::vector<LOGGEDTONE>* toneLog = nullptr;
}  // namespace

void LogSteadyPulses(std::vector<LOGGEDTONE>* log) {
    toneLog = log;
}

void Render(const TONE& tone, Buffer& out) {
    if (tone.length <= 0) return;
    LOGGEDTONE* logged = nullptr;
    if (toneLog && tone.from == tone.to && tone.wave != WAVE_TRIANGLE && tone.wave != WAVE_NOISE &&
        tone.wave != WAVE_NOISE_SHORT) {
        toneLog->push_back({tone, Buffer(size_t(tone.length), 0)});
        logged = &toneLog->back();
    }
    if (int(out.size()) < tone.start + tone.length) out.resize(tone.start + tone.length, 0);
    const bool noise = tone.wave == WAVE_NOISE || tone.wave == WAVE_NOISE_SHORT;
    const bool pulse = !noise && tone.wave != WAVE_TRIANGLE;
    // A triangle starts where it crosses zero, a pulse at its rising edge.
    uint32_t phase = tone.wave == WAVE_TRIANGLE ? QUARTER : 0;
    uint32_t vibratoPhase = QUARTER;  // the swing starts from the written pitch
    const uint32_t vibratoStep = Increment(tone.vibratoRate);
    const int dutyFrom = tone.duty ? tone.duty : int(WaveDuty(tone.wave));
    const int dutyTo = tone.dutyTo ? tone.dutyTo : dutyFrom;
    uint16_t lfsr = tone.noiseSeed ? tone.noiseSeed : 1;
    int noiseOut = 1;
    for (int t = 0; t < tone.length; ++t) {
        // Pitch: a straight slide from `from` to `to`, then the vibrato around it.
        int64_t along = 65536 * int64_t(t) / tone.length;  // 0..65536
        const int64_t straight = along;
        if (tone.easeOut) along = 65536 - ((65536 - along) * (65536 - along) >> 16);
        int64_t step = int64_t(tone.from) + (int64_t(tone.to) - int64_t(tone.from)) * along / 65536;
        if (tone.vibratoDepth != 0 && t >= tone.vibratoDelay) {
            const int into = t - tone.vibratoDelay;
            int64_t depth = tone.vibratoDepth;
            if (into < tone.vibratoFade) depth = depth * into / tone.vibratoFade;
            const int32_t v = int32_t(vibratoPhase >> 16);                  // 0..65535
            const int64_t tri = v < 32768 ? v * 2 - 32768 : 98303 - v * 2;  // -32768..32767
            step += step * depth * tri / (1000 * 32768);
            vibratoPhase += vibratoStep;
        }
        int64_t wave;  // about -32768..32767
        if (pulse) {
            const int64_t duty = dutyFrom + (dutyTo - dutyFrom) * straight / 65536;
            wave = PulseSample(phase, uint32_t(step), uint32_t(duty) << 24);
        } else if (tone.wave == WAVE_TRIANGLE) {
            wave = TriangleSample(phase, uint32_t(step));
        } else {
            wave = noiseOut * 32767;
        }
        const uint32_t before = phase;
        phase += uint32_t(step);
        if (phase < before && noise) {
            // Clock the shift register once per period of the tone's pitch.
            const int tap = tone.wave == WAVE_NOISE ? 1 : 6;
            const uint16_t bit = ((lfsr >> 0) ^ (lfsr >> tap)) & 1;
            lfsr = uint16_t((lfsr >> 1) | (bit << 14));
            noiseOut = (lfsr & 1) ? 1 : -1;
        }
        const int64_t level = EnvelopeLevel(tone.envelope, t, tone.length);
        const int32_t sample = int32_t(wave * tone.volume / 32768 * level / 65536);
        out[tone.start + t] += sample;
        if (logged) logged->samples[t] = sample;
    }
}

void Smooth(Buffer& buffer, bool loop) {
    int64_t y = 0;  // 8 fraction bits
    for (int pass = loop ? 0 : 1; pass < 2; ++pass) {
        for (int32_t& x : buffer) {
            const int64_t next = y + (int64_t(x) * 256 - y) * 200 / 256;
            if (pass == 1) x = int32_t(next / 256);
            y = next;
        }
    }
}

void HighPass(Buffer& buffer, bool loop) {
    constexpr int64_t POLE = 64976;  // 1 - 2 pi 15 Hz / RATE, in Q16
    int64_t previous = loop && !buffer.empty() ? buffer.back() : 0;
    int64_t y = 0;  // 8 fraction bits
    for (int pass = loop ? 0 : 1; pass < 2; ++pass) {
        for (int32_t& x : buffer) {
            const int64_t in = x;
            y = (in - previous) * 256 + (y * POLE >> 16);
            previous = in;
            if (pass == 1) x = int32_t(y / 256);
        }
    }
}

void BandPass(Buffer& buffer, int centreHz, int q10) {
    constexpr int64_t ONE = int64_t(1) << 28;
    const uint32_t w = uint32_t((int64_t(centreHz) << 32) / RATE);
    // Coefficients in Q28 (multiplied rather than shifted: the cosine may be negative).
    const int64_t alpha = Sine(w) * 8192 * 10 / (2 * q10);
    const int64_t norm = ONE + alpha;
    const int64_t b0 = alpha * ONE / norm;
    const int64_t a1 = -(2 * Sine(w + QUARTER) * 8192) * ONE / norm;
    const int64_t a2 = (ONE - alpha) * ONE / norm;
    int64_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;  // 8 fraction bits
    for (int32_t& sample : buffer) {
        const int64_t x0 = int64_t(sample) * 256;
        const int64_t y0 = (b0 * (x0 - x2) - a1 * y1 - a2 * y2) >> 28;
        x2 = x1;
        x1 = x0;
        y2 = y1;
        y1 = y0;
        sample = int32_t(y0 / 256);
    }
}

std::vector<uint8_t> ToBytes(const Buffer& buffer, int peak) {
    int64_t loudest = 1;
    for (int32_t x : buffer)
        loudest = std::max<int64_t>(loudest, std::abs(int64_t(x)));
    std::vector<uint8_t> bytes(buffer.size());
    for (size_t i = 0; i < buffer.size(); ++i) {
        const int64_t scaled = int64_t(buffer[i]) * peak;
        // Round to nearest, halves away from zero.
        const int64_t v =
            scaled >= 0 ? (scaled + loudest / 2) / loudest : -((-scaled + loudest / 2) / loudest);
        bytes[i] = uint8_t(0x80 + v);
    }
    return bytes;
}

int ParseNote(const std::string& name) {
    static const int LETTER[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return -1;
    int semitone = LETTER[name[0] - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
    return (name[i] - '0' + 1) * 12 + semitone;
}

std::vector<EVENT> ParseScore(const std::string& score) {
    std::vector<EVENT> events;
    int start = 0;
    size_t pos = 0;
    while (pos < score.size()) {
        const size_t end = std::min(score.find(',', pos), score.find('|', pos));
        const std::string item = score.substr(pos, end == std::string::npos ? end : end - pos);
        pos = end == std::string::npos ? score.size() : end + 1;
        if (item.find_first_not_of(" \t\n") != std::string::npos) {
            char pitch[16];
            char value[16];
            char extra[2];
            if (std::sscanf(item.c_str(), " %15s %15s %1s", pitch, value, extra) != 2) {
                Fail("bad event: " + item);
            }
            const std::string v = value;
            const bool dotted = v.back() == '.';
            const int denominator = std::atoi(v.c_str());
            if (denominator <= 0 || 32 % denominator != 0) Fail("bad length: " + item);
            int length = 32 / denominator;
            if (dotted) {
                if (length % 2 != 0) Fail("cannot dot a 32nd: " + item);
                length += length / 2;
            }
            const std::string p = pitch;
            int note = -1;
            if (p.size() > 1) {
                note = ParseNote(p);
                if (note < 0) Fail("bad note: " + item);
            }
            events.push_back({p, note, start, length});
            start += length;
        }
        // A bar line must fall on a whole bar of 4/4.
        if (end != std::string::npos && score[end] == '|' && start % 32 != 0) {
            Fail("bar " + std::to_string(start / 32 + 1) + " is " + std::to_string(start % 32) +
                 " 32nds off at: " + score.substr(end > 40 ? end - 40 : 0, 40));
        }
    }
    return events;
}

int ScoreLength(const std::vector<EVENT>& events) {
    return events.empty() ? 0 : events.back().start + events.back().length;
}

}  // namespace synth
