/*
 * Turns score text into timed events, and tones into unsigned 8-bit samples, with integer
 * arithmetic throughout, so floating-point rounding cannot alter the result. ParseScore times
 * events in 32nds; callers convert those to sample positions and hand each note to Render as a
 * TONE. Render adds into a shared buffer, which is how voices mix. Smooth and then ToBytes work on
 * the finished mix, since one carries state from sample to sample and the other scales by the
 * loudest.
 */
#include "engine.h"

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
    // A zero attack or decay makes its branch unreachable, so neither division can be by zero.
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
    // A negative release means the fade spans the whole tone. The fade multiplies the level, so it
    // may overlap attack and decay.
    const int release = e.release < 0 ? length : e.release;
    const int fromEnd = length - t;
    if (fromEnd <= release) {
        // The -1 brings the last sample to exactly zero: a release of 4 gives 49152, 32768, 16384,
        // 0. A release of 0 never gets here and ends without a fade.
        int64_t fraction = 65536 * int64_t(fromEnd - 1) / std::max(1, release);
        if (e.curved) fraction = fraction * fraction >> 16;
        level = level * fraction >> 16;
    }
    return level;
}

}  // namespace

// Phase step per sample, where 2^32 is one full period, so unsigned wraparound restarts the wave.
// Pitches must stay below RATE for the step to fit.
uint32_t Increment(int64_t milliHertz) {
    return uint32_t((milliHertz << 32) / (int64_t(RATE) * 1000));
}

// A4 is note 69: fromTop is 50, so entry 9 (7040000) is halved four times to 440000 milli-hertz.
uint32_t NoteIncrement(int note) {
    // Note 108 is C8.
    const int fromTop = 108 + 11 - note;  // >= 0 for every note up to B8
    if (note < 0 || fromTop < 0) Fail("note out of range: " + std::to_string(note));
    const int octavesDown = (fromTop) / 12;
    const int64_t milliHertz = OCTAVE8[11 - fromTop % 12] >> octavesDown;
    return Increment(milliHertz);
}

void Render(const TONE& tone, Buffer& out) {
    if (tone.length <= 0) return;
    // The buffer grows rather than cutting the tone off; RenderSong detects an overrun by the
    // changed size.
    if (int(out.size()) < tone.start + tone.length) out.resize(tone.start + tone.length, 0);
    uint32_t phase = 0;
    uint32_t vibratoPhase = 0;
    const uint32_t vibratoStep = Increment(tone.vibratoRate);
    // A register of zero would feed back only zeros and never change, so seed 0 becomes 1.
    uint16_t lfsr = tone.noiseSeed ? tone.noiseSeed : 1;
    int noiseOut = 1;
    for (int t = 0; t < tone.length; ++t) {
        // Pitch: a straight slide from `from` to `to`, then the vibrato around it.
        int64_t along = 65536 * int64_t(t) / tone.length;  // 0..65536
        // Moves fast first, then settles: halfway through the tone, three quarters of the slide is
        // done.
        if (tone.easeOut) along = 65536 - ((65536 - along) * (65536 - along) >> 16);
        int64_t step = int64_t(tone.from) + (int64_t(tone.to) - int64_t(tone.from)) * along / 65536;
        if (tone.vibratoDepth != 0) {
            const int32_t v = int32_t(vibratoPhase >> 16);                  // 0..65535
            const int64_t tri = v < 32768 ? v * 2 - 32768 : 98303 - v * 2;  // -32768..32767
            // Depth is in thousandths of the step, so 5 swings the pitch by up to 0.5% either way.
            step += step * tone.vibratoDepth * tri / (1000 * 32768);
            vibratoPhase += vibratoStep;
        }
        int64_t wave;  // -32768..32767
        switch (tone.wave) {
            case WAVE_PULSE12: wave = phase < 0x20000000u ? 32767 : -32768; break;
            case WAVE_PULSE25: wave = phase < 0x40000000u ? 32767 : -32768; break;
            case WAVE_PULSE50: wave = phase < 0x80000000u ? 32767 : -32768; break;
            case WAVE_TRIANGLE: {
                const int32_t v = int32_t(phase >> 16);
                wave = v < 32768 ? v * 2 - 32768 : 98303 - v * 2;
                break;
            }
            default: wave = noiseOut * 32767; break;
        }
        const uint32_t before = phase;
        phase += uint32_t(step);
        // A sum smaller than before means the phase wrapped, which marks the end of a period.
        if (phase < before && (tone.wave == WAVE_NOISE || tone.wave == WAVE_NOISE_SHORT)) {
            // Clock the shift register once per period of the tone's pitch.
            const int tap = tone.wave == WAVE_NOISE ? 1 : 6;
            const uint16_t bit = ((lfsr >> 0) ^ (lfsr >> tap)) & 1;
            // Feedback enters at bit 14, making a 15-bit register; tap 6 repeats far sooner than
            // tap 1 and sounds more metallic.
            lfsr = uint16_t((lfsr >> 1) | (bit << 14));
            noiseOut = (lfsr & 1) ? 1 : -1;
        }
        const int64_t level = EnvelopeLevel(tone.envelope, t, tone.length);
        out[tone.start + t] += int32_t(wave * tone.volume / 32768 * level / 65536);
    }
}

// One-pole low-pass, in place: each output moves 200/256 of the way to its input. A jump from 0 to
// 1000 gives 781, then 952.
void Smooth(Buffer& buffer) {
    int64_t y = 0;  // 8 fraction bits
    for (int32_t& x : buffer) {
        y += (int64_t(x) * 256 - y) * 200 / 256;
        x = int32_t(y / 256);
    }
}

std::vector<uint8_t> ToBytes(const Buffer& buffer, int peak) {
    // Starting at 1 keeps a silent buffer from dividing by zero; it comes out as 0x80 throughout.
    int64_t loudest = 1;
    for (int32_t x : buffer)
        loudest = std::max<int64_t>(loudest, std::abs(int64_t(x)));
    std::vector<uint8_t> bytes(buffer.size());
    for (size_t i = 0; i < buffer.size(); ++i) {
        const int64_t scaled = int64_t(buffer[i]) * peak;
        // Round to nearest, halves away from zero.
        const int64_t v =
            scaled >= 0 ? (scaled + loudest / 2) / loudest : -((-scaled + loudest / 2) / loudest);
        // Peak must not exceed 127, or the loudest positive sample wraps round to 0.
        bytes[i] = uint8_t(0x80 + v);
    }
    return bytes;
}

// Returns -1 for malformed names. C4 gives 60 and Bb3 gives 58; Cb4 crosses the octave to 59.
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
        // npos is the largest size_t, so min picks whichever separator exists.
        const size_t end = std::min(score.find(',', pos), score.find('|', pos));
        const std::string item = score.substr(pos, end == std::string::npos ? end : end - pos);
        pos = end == std::string::npos ? score.size() : end + 1;
        // Blank items are skipped, so a score may end in a comma and sections can be joined end to
        // end.
        if (item.find_first_not_of(" \t\n") != std::string::npos) {
            char pitch[16];
            char value[16];
            char extra[2];
            // A third word would make the count 3, so trailing text is rejected.
            if (std::sscanf(item.c_str(), " %15s %15s %1s", pitch, value, extra) != 2) {
                Fail("bad event: " + item);
            }
            const std::string v = value;
            const bool dotted = v.back() == '.';
            const int denominator = std::atoi(v.c_str());
            if (denominator <= 0 || 32 % denominator != 0) Fail("bad length: " + item);
            int length = 32 / denominator;
            // A dot adds half: "4." is 8 + 4 = 12.
            if (dotted) {
                if (length % 2 != 0) Fail("cannot dot a 32nd: " + item);
                length += length / 2;
            }
            const std::string p = pitch;
            int note = -1;
            // One-letter pitches keep note -1; RenderScore reads them as rests or drums.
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
