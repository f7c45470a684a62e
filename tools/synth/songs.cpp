// The two music loops, as text: a melody per section, a chord chart from which the bass and
// the off-beat harmony are played, and drum bars.
#include "songs.h"

#include <cstdio>
#include <cstdlib>

namespace synth {

namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "tavrona-synth: %s\n", what.c_str());
    std::exit(1);
}

struct INSTRUMENT {
    WAVE wave;
    int volume;
    ENVELOPE envelope;
    int gatePercent;  // how much of its time a note sounds
    int vibratoRate;
    int vibratoDepth;
};

// Drum letters: K kick, S snare, H closed hat, O open hat.
void RenderDrum(char drum, int start, int room, Buffer& out) {
    TONE tone;
    tone.start = start;
    tone.envelope = {4, 0, 256, 0, true};
    switch (drum) {
        case 'K':
            tone.length = std::min(room, 1000);
            tone.wave = WAVE_TRIANGLE;
            tone.from = Increment(170000);
            tone.to = Increment(42000);
            tone.easeOut = true;
            tone.volume = 1000;
            tone.envelope.release = tone.length;
            Render(tone, out);
            break;
        case 'S':
            tone.length = std::min(room, 1100);
            tone.wave = WAVE_NOISE;
            tone.from = tone.to = Increment(5200000);
            tone.volume = 560;
            tone.envelope.release = tone.length;
            tone.noiseSeed = 0x2A5;
            Render(tone, out);
            tone.length = std::min(room, 450);
            tone.wave = WAVE_TRIANGLE;
            tone.from = Increment(210000);
            tone.to = Increment(150000);
            tone.volume = 600;
            tone.envelope.release = tone.length;
            Render(tone, out);
            break;
        case 'H':
        case 'O':
            tone.length = std::min(room, drum == 'H' ? 260 : 1400);
            tone.wave = WAVE_NOISE_SHORT;
            tone.from = tone.to = Increment(9000000);
            tone.volume = 300;
            tone.envelope.release = tone.length;
            tone.noiseSeed = 0x1F3;
            Render(tone, out);
            break;
        default: Fail(std::string("unknown drum: ") + drum);
    }
}

// Sample at which a point of the score (in 32nds) falls, so that the whole score spans exactly
// totalSamples however the division rounds.
int At(int unit, int totalUnits, int totalSamples) {
    return int(int64_t(unit) * totalSamples / totalUnits);
}

void RenderScore(const std::string& score, int totalUnits, int totalSamples,
                 const INSTRUMENT& instrument, Buffer& out) {
    const std::vector<EVENT> events = ParseScore(score);
    if (ScoreLength(events) != totalUnits) {
        Fail("score has " + std::to_string(ScoreLength(events)) + " 32nds, wanted " +
             std::to_string(totalUnits) + ": " + score.substr(0, 40));
    }
    for (const EVENT& e : events) {
        const int start = At(e.start, totalUnits, totalSamples);
        const int end = At(e.start + e.length, totalUnits, totalSamples);
        if (e.pitch == "R") continue;
        if (e.note < 0) {
            RenderDrum(e.pitch[0], start, end - start, out);
            continue;
        }
        TONE tone;
        tone.start = start;
        tone.length = (end - start) * instrument.gatePercent / 100;
        tone.from = tone.to = NoteIncrement(e.note);
        tone.wave = instrument.wave;
        tone.volume = instrument.volume;
        tone.envelope = instrument.envelope;
        tone.vibratoRate = instrument.vibratoRate;
        tone.vibratoDepth = instrument.vibratoDepth;
        Render(tone, out);
    }
}

// A chord symbol: root letter, optional # or b, then nothing (major), "m" or "7".
struct CHORD {
    int root;   // 0..11 from C
    int third;  // semitones above the root
    int seventh;
};

CHORD ParseChord(const std::string& name) {
    const int note = ParseNote(name.substr(0, name[1] == '#' || name[1] == 'b' ? 2 : 1) + "4");
    if (note < 0) Fail("bad chord: " + name);
    const std::string quality = name.substr(name[1] == '#' || name[1] == 'b' ? 2 : 1);
    if (quality != "" && quality != "m" && quality != "7") Fail("bad chord: " + name);
    return {note % 12, quality == "m" ? 3 : 4, quality == "7" ? 10 : 0};
}

std::string NoteName(int note) {
    static const char* const NAMES[12] = {"C",  "C#", "D",  "D#", "E",  "F",
                                          "F#", "G",  "G#", "A",  "A#", "B"};
    return std::string(NAMES[note % 12]) + std::to_string(note / 12 - 1);
}

// The nearest note of pitch class pc at or above low.
int From(int low, int pc) {
    return low + ((pc - low) % 12 + 12) % 12;
}

// Bass and harmony from a chart like "G | Em | C D | G": each bar of one or two chords.
// Every chord gets two beats of bass (root, octave, fifth, octave in eighths) per half bar and,
// on the off-beats, the third and then the fifth (or the seventh) in the middle register.
void ChartToScores(const std::string& chart, std::string* bass, std::string* harmony) {
    size_t pos = 0;
    while (pos <= chart.size()) {
        size_t end = chart.find('|', pos);
        if (end == std::string::npos) end = chart.size();
        std::vector<std::string> chords;
        char name[8];
        int used = 0;
        const std::string bar = chart.substr(pos, end - pos);
        for (const char* p = bar.c_str(); std::sscanf(p, " %7s%n", name, &used) == 1; p += used) {
            chords.push_back(name);
        }
        pos = end + 1;
        if (chords.empty()) continue;
        if (chords.size() > 2) Fail("more than two chords in a bar: " + bar);
        for (const std::string& symbol : chords) {
            const CHORD chord = ParseChord(symbol);
            const int halves = chords.size() == 1 ? 2 : 1;
            const int root = From(40, chord.root);  // E2 and up
            const int middle = From(59, chord.root);
            const int upper = chord.seventh ? middle + chord.seventh : middle + 7;
            for (int h = 0; h < halves; ++h) {
                for (int n : {root, root + 12, root + 7, root + 12})
                    *bass += NoteName(n) + " 8, ";
                *harmony += "R 8, " + NoteName(middle + chord.third) + " 8, R 8, " +
                            NoteName(upper) + " 8, ";
            }
        }
    }
}

struct SECTION {
    const char* melody;
    const char* chords;
    const char* drums;  // eight bars
};

const char* const DRUMS_MAIN =
    "K 8, H 8, S 8, H 8, K 8, K 8, S 8, H 8 | K 8, H 8, S 8, H 8, K 8, K 8, S 8, H 8 |"
    "K 8, H 8, S 8, H 8, K 8, K 8, S 8, H 8 | K 8, H 8, S 8, H 8, K 8, K 8, S 8, O 8 |"
    "K 8, H 8, S 8, H 8, K 8, K 8, S 8, H 8 | K 8, H 8, S 8, H 8, K 8, K 8, S 8, H 8 |"
    "K 8, H 8, S 8, H 8, K 8, K 8, S 8, H 8 | K 8, H 8, S 8, H 8, S 16, S 16, S 16, S 16, S 8, S "
    "8,";
const char* const DRUMS_LIGHT =
    "K 4, H 8, H 8, K 4, H 8, O 8 | K 4, H 8, H 8, K 4, H 8, O 8 |"
    "K 4, H 8, H 8, K 4, H 8, O 8 | K 4, H 8, H 8, K 4, S 8, S 8 |"
    "K 4, H 8, H 8, K 4, H 8, O 8 | K 4, H 8, H 8, K 4, H 8, O 8 |"
    "K 4, H 8, H 8, K 4, H 8, O 8 | K 8, S 8, K 8, S 8, S 16, S 16, S 16, S 16, S 8, S 8,";

// Level music, 156 beats a minute in G. A twice, then B, A, and the bridge C, whose last bar
// turns back into the first.
const SECTION LEVEL_A1 = {
    "D5 8, G5 8, B5 4, A5 8, G5 8, D5 4 | E5 8, G5 8, B5 8, E6 8, D6 4, B5 4 |"
    "C6 4., B5 8, A5 8, G5 8, E5 4 | F#5 8, G5 8, A5 8, B5 8, A5 2 |"
    "D5 8, G5 8, B5 4, A5 8, G5 8, D6 4 | D6 8, B5 8, F#5 8, B5 8, D6 4, C#6 8, D6 8 |"
    "E6 8, D6 8, C6 8, B5 8, A5 8, B5 8, C6 8, F#5 8 | G5 4, D5 8, G5 8, B4 4, R 4,",
    "G | Em | C | D | G | Bm | C D | G", DRUMS_MAIN};
const SECTION LEVEL_A2 = {
    "D5 8, G5 8, B5 4, A5 8, G5 8, D5 4 | E5 8, G5 8, B5 8, E6 8, D6 4, B5 4 |"
    "C6 4., B5 8, A5 8, G5 8, E5 4 | F#5 8, G5 8, A5 8, B5 8, A5 2 |"
    "D5 8, G5 8, B5 4, A5 8, G5 8, D6 4 | D6 8, B5 8, F#5 8, B5 8, D6 4, C#6 8, D6 8 |"
    "E6 8, D6 8, C6 8, B5 8, A5 8, B5 8, C6 8, F#5 8 | G5 4, B5 8, D6 8, G6 4, R 4,",
    "G | Em | C | D | G | Bm | C D | G", DRUMS_MAIN};
const SECTION LEVEL_B = {
    "E5 4, G5 8, C6 8, R 8, C6 8, B5 8, C6 8 | E6 4, D6 8, C6 8, G5 2 |"
    "A5 8, C6 8, E6 4, D6 8, C6 8, A5 4 | F#5 8, A5 8, D6 8, F#6 8, E6 4, D6 4 |"
    "G5 8, B5 8, E6 4, D#6 8, E6 8, B5 4 | G5 8, A5 8, B5 8, G5 8, E5 2 |"
    "C#6 4, E6 8, C#6 8, A5 8, G5 8, E5 8, C#5 8 | D5 8, F#5 8, A5 8, C6 8, B5 8, A5 8, F#5 8, A5 "
    "8,",
    "C | C | Am | D | Em | Em | A7 | D7", DRUMS_MAIN};
const SECTION LEVEL_C = {
    "B5 16, B5 16, R 8, B5 8, G5 8, E5 8, G5 8, B5 4 | C6 16, C6 16, R 8, C6 8, G5 8, E5 8, G5 8, "
    "C6 4 |"
    "D6 16, D6 16, R 8, D6 8, B5 8, G5 8, B5 8, D6 4 | A5 4, F#5 8, A5 8, D6 2 |"
    "B5 16, B5 16, R 8, B5 8, G5 8, E5 8, G5 8, B5 4 | E6 16, E6 16, R 8, E6 8, C6 8, G5 8, C6 8, "
    "E6 4 |"
    "C6 8, B5 8, A5 8, G5 8, A5 8, C6 8, E6 4 | F#6 8, E6 8, D6 8, C6 8, A5 8, F#5 8, D5 4,",
    "Em | C | G | D | Em | C | Am | D7", DRUMS_LIGHT};

// Star power: two bars of sixteenths in C, fast and bright, the last note leading back.
const SECTION STAR = {
    "C6 16, G5 16, E6 16, G5 16, C6 16, G5 16, E6 16, G6 16,"
    "A5 16, F5 16, C6 16, F5 16, A5 16, C6 16, F6 16, C6 16 |"
    "B5 16, G5 16, D6 16, G5 16, B5 16, D6 16, G6 16, D6 16,"
    "E6 16, C6 16, G5 16, C6 16, E6 8, G5 8,",
    "C F | G C",
    "K 8, H 16, H 16, S 8, H 16, K 16, K 8, H 16, H 16, S 8, H 16, H 16 |"
    "K 8, H 16, H 16, S 8, H 16, K 16, K 8, H 16, H 16, S 16, S 16, S 16, S 16,"};

const INSTRUMENT LEAD = {WAVE_PULSE25, 1024, {30, 1500, 180, 220, false}, 90, 5500, 5};
const INSTRUMENT STAR_LEAD = {WAVE_PULSE12, 1024, {20, 600, 170, 120, false}, 85, 0, 0};
const INSTRUMENT BASS = {WAVE_TRIANGLE, 1100, {40, 800, 200, 200, false}, 85, 0, 0};
const INSTRUMENT HARMONY = {WAVE_PULSE50, 330, {20, 500, 120, 150, true}, 60, 0, 0};
const INSTRUMENT DRUMS = {WAVE_NOISE, 0, {}, 100, 0, 0};

std::vector<uint8_t> RenderSong(const std::vector<SECTION>& sections, int bars, int totalSamples,
                                const INSTRUMENT& lead, int peak) {
    std::string melody, bass, harmony, drums;
    for (const SECTION& section : sections) {
        melody += section.melody;
        drums += section.drums;
        ChartToScores(section.chords, &bass, &harmony);
    }
    const int units = bars * 32;
    Buffer mix(totalSamples, 0);
    RenderScore(melody, units, totalSamples, lead, mix);
    RenderScore(bass, units, totalSamples, BASS, mix);
    RenderScore(harmony, units, totalSamples, HARMONY, mix);
    RenderScore(drums, units, totalSamples, DRUMS, mix);
    if (int(mix.size()) != totalSamples) Fail("song runs past its end");
    Smooth(mix);
    return ToBytes(mix, peak);
}

}  // namespace

std::vector<uint8_t> LevelMusic(int samples, int peak) {
    return RenderSong({LEVEL_A1, LEVEL_A2, LEVEL_B, LEVEL_A1, LEVEL_C}, 40, samples, LEAD, peak);
}

std::vector<uint8_t> StarMusic(int samples, int peak) {
    return RenderSong({STAR}, 2, samples, STAR_LEAD, peak);
}

// Renders a one-voice score spread over `samples`; the effects use it for their phrases.
void RenderPhrase(const std::string& score, int samples, WAVE wave, int volume,
                  const ENVELOPE& envelope, int gatePercent, Buffer& out) {
    const std::vector<EVENT> events = ParseScore(score);
    const INSTRUMENT instrument = {wave, volume, envelope, gatePercent, 5000, 6};
    RenderScore(score, ScoreLength(events), samples, instrument, out);
}

}  // namespace synth
