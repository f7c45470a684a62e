// A small chip-style synthesizer: pulse, triangle and noise voices with simple envelopes,
// rendered with integer arithmetic only, so the same source always gives the same bytes.
// The pulses and the triangle are summed from their harmonics below half the sample rate, so
// nothing folds back as harshness, and none of them carries a DC offset.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr int RATE = 11025;

// Signed mix before it is scaled to bytes; a full-volume voice swings by about VOLUME_FULL.
using Buffer = std::vector<int32_t>;
constexpr int VOLUME_FULL = 1024;

enum WAVE {
    WAVE_PULSE12,  // thin and bright
    WAVE_PULSE25,  // the usual lead
    WAVE_PULSE50,  // hollow, square
    WAVE_TRIANGLE,
    WAVE_NOISE,        // long random sequence: hiss, crunch
    WAVE_NOISE_SHORT,  // short sequence: metallic, rasping
};

struct ENVELOPE {
    int attack = 40;      // samples from 0 to full
    int decay = 0;        // samples from full down to sustain
    int sustain = 256;    // held level, 0..256
    int release = 60;     // samples at the end of the tone, down to 0; -1: the whole tone
    bool curved = false;  // decay and release fall quickly first, like a struck sound
};

// One sounding tone. Pitch is a phase increment per sample (see Increment); it slides from
// `from` to `to` over the tone (quickly at first when easeOut is set), and the vibrato swings it
// by depth/1000 at rate milli-hertz, fading in over vibratoFade samples after vibratoDelay.
// A pulse's duty (in 256ths, 0: the wave's own) can sweep from duty to dutyTo over the tone.
struct TONE {
    int start = 0;
    int length = 0;
    uint32_t from = 0;
    uint32_t to = 0;
    bool easeOut = false;
    WAVE wave = WAVE_PULSE25;
    int volume = VOLUME_FULL;
    ENVELOPE envelope;
    int vibratoRate = 0;
    int vibratoDepth = 0;
    int vibratoDelay = 0;
    int vibratoFade = 0;
    int duty = 0;
    int dutyTo = 0;
    uint16_t noiseSeed = 1;
};

// Phase increment of a 32-bit phase for a frequency in milli-hertz.
uint32_t Increment(int64_t milliHertz);
// The same for a note number: 60 is middle C (C4), 69 is A4 at 440 Hz.
uint32_t NoteIncrement(int note);

// Adds the tone to out, growing out if it reaches past the end.
void Render(const TONE& tone, Buffer& out);

// With a log, Render also keeps every pulse tone of a steady pitch there, each on its own (the
// sound report measures them); nullptr stops it.
struct LOGGEDTONE {
    TONE tone;
    Buffer samples;
};
void LogSteadyPulses(std::vector<LOGGEDTONE>* log);

// Softens the edges of the raw waves (a gentle one-pole low-pass). A loop is filtered as if it
// repeated, so that its end flows into its start.
void Smooth(Buffer& buffer, bool loop = false);

// Takes out what is left of a DC offset and the rumble under 15 Hz (a one-pole high-pass).
void HighPass(Buffer& buffer, bool loop = false);

// Keeps the band around centreHz (a two-pole band-pass, bandwidth about centreHz / q10 * 10).
void BandPass(Buffer& buffer, int centreHz, int q10);

// Scales to unsigned 8-bit samples around 0x80 so that the loudest sample swings by peak.
std::vector<uint8_t> ToBytes(const Buffer& buffer, int peak);

// Reads a note name such as "C5", "F#4" or "Bb3"; returns -1 if it is not one.
int ParseNote(const std::string& name);

// A score is text: comma-separated events "PITCH LENGTH", where PITCH is a note name, R for a
// rest or a drum letter, and LENGTH a note value (1 whole, 2, 4, 8, 16, 32) with an optional
// dot. A "|" between events is a bar line, checked to fall on a whole bar of 4/4. Lengths are
// counted in 32nd notes.
struct EVENT {
    std::string pitch;
    int note;   // note number, or -1 for a rest or a drum
    int start;  // in 32nd notes from the start of the score
    int length;
};
std::vector<EVENT> ParseScore(const std::string& score);
int ScoreLength(const std::vector<EVENT>& events);

}  // namespace synth
