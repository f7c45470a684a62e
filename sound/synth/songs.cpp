// The two music loops, as text: a melody per section, a chord chart from which the bass and
// the voice over it are played (or that voice written out), and drum bars.
#include "sound/synth/songs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace synth {

namespace {

std::string stemDir;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "tavrona-synth: %s\n", what.c_str());
    std::exit(1);
}

struct INSTRUMENT {
    WAVE wave;
    int volume;
    ENVELOPE envelope;
    int gatePercent;  // how much of its time a note sounds
    int duty = 0;     // in 256ths, 0: the wave's own; a note sweeps from duty to dutyTo
    int dutyTo = 0;
    bool accents = false;      // louder on the downbeat, softer off the beat
    bool longVibrato = false;  // a vibrato that sets in late, on notes of a quarter or more
    bool legato = false;       // each note rings on into the next through its release
};

// Drum letters: K kick, S snare, H closed hat, O open hat, T high tom, L low tom, X kick and
// crash. Every drum rings out in its own time, over the next hit if that comes first, so the
// kit never leaves a gap between its strokes; only the song's end (`room` samples away) cuts a
// ring short, so that the loop starts afresh.
void RenderDrum(char drum, int start, int room, Buffer& out) {
    TONE tone;
    tone.start = start;
    tone.envelope = {4, 0, 256, 0, true};
    auto pitched = [&](int length, int fromMilliHertz, int toMilliHertz, int volume) {
        tone.length = std::min(room, length);
        tone.wave = WAVE_TRIANGLE;
        tone.from = Increment(fromMilliHertz);
        tone.to = Increment(toMilliHertz);
        tone.easeOut = true;
        tone.volume = volume;
        tone.envelope.release = tone.length;
        Render(tone, out);
    };
    auto noise = [&](int length, int milliHertz, WAVE wave, int volume, uint16_t seed) {
        tone.length = std::min(room, length);
        tone.wave = wave;
        tone.from = tone.to = Increment(milliHertz);
        tone.easeOut = false;
        tone.volume = volume;
        tone.envelope.release = tone.length;
        tone.noiseSeed = seed;
        Render(tone, out);
    };
    switch (drum) {
        case 'X': noise(7000, 7500000, WAVE_NOISE, 330, 0x3C1); [[fallthrough]];
        case 'K': pitched(1500, 170000, 42000, 1000); break;
        case 'S':
            noise(1500, 5200000, WAVE_NOISE, 600, 0x2A5);
            pitched(600, 210000, 150000, 600);
            break;
        case 'T': pitched(1800, 260000, 150000, 850); break;
        case 'L': pitched(2000, 170000, 95000, 900); break;
        case 'H': noise(700, 9000000, WAVE_NOISE_SHORT, 300, 0x1F3); break;
        case 'O': noise(2400, 9000000, WAVE_NOISE_SHORT, 300, 0x1F3); break;
        default: Fail(std::string("unknown drum: ") + drum);
    }
}

// Sample at which a point of the score (in 32nds) falls, so that the whole score spans exactly
// totalSamples however the division rounds.
int At(int unit, int totalUnits, int totalSamples) {
    return int(int64_t(unit) * totalSamples / totalUnits);
}

// Renders a score that should be `units` long, starting `firstUnit` 32nds into a piece of
// totalUnits spread over totalSamples.
void RenderScore(const std::string& score, int firstUnit, int units, int totalUnits,
                 int totalSamples, const INSTRUMENT& instrument, Buffer& out,
                 std::vector<TONE>* played = nullptr) {
    const std::vector<EVENT> events = ParseScore(score);
    if (ScoreLength(events) != units) {
        Fail("score has " + std::to_string(ScoreLength(events)) + " 32nds, wanted " +
             std::to_string(units) + ": " + score.substr(0, 40));
    }
    for (const EVENT& e : events) {
        const int start = At(firstUnit + e.start, totalUnits, totalSamples);
        const int end = At(firstUnit + e.start + e.length, totalUnits, totalSamples);
        if (e.pitch == "R") continue;
        if (e.note < 0) {
            RenderDrum(e.pitch[0], start, totalSamples - start, out);
            continue;
        }
        TONE tone;
        tone.start = start;
        tone.length = (end - start) * instrument.gatePercent / 100;
        // A held note dies away over the next one's attack; the song's last note ends with the
        // song, so the loop starts from nothing.
        if (instrument.legato) {
            tone.length = std::min(tone.length + std::max(0, instrument.envelope.release),
                                   totalSamples - start);
        }
        tone.from = tone.to = NoteIncrement(e.note);
        tone.wave = instrument.wave;
        tone.volume = instrument.volume;
        if (instrument.accents) {
            tone.volume = tone.volume *
                          (e.start % 32 == 0  ? 108
                           : e.start % 8 == 0 ? 100
                                              : 86) /
                          100;
        }
        tone.envelope = instrument.envelope;
        tone.duty = instrument.duty;
        tone.dutyTo = instrument.dutyTo;
        // Short notes stay plain; a held one starts straight and only then begins to sing.
        if (instrument.longVibrato && e.length >= 8) {
            tone.vibratoRate = 5500;
            tone.vibratoDepth = 7;
            tone.vibratoDelay = RATE / 6;
            tone.vibratoFade = RATE / 6;
        }
        Render(tone, out);
        if (played) played->push_back(tone);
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

// How the bass plays a chord: BOUNCE root, octave, fifth, octave in eighths; SKIP the same
// with a dotted lilt; WALK quarters through the chord; DRIVE pushing eighths on the root. Each
// ends on a passing note that leads into the next chord's root.
enum BASSSTYLE { BASS_BOUNCE, BASS_SKIP, BASS_WALK, BASS_DRIVE };
// The voice over the bass: a broken chord in sixteenths or eighths, a written counter-melody,
// or off-beat stabs of the chord.
enum UPPERSTYLE { UPPER_ARPEGGIO16, UPPER_ARPEGGIO8, UPPER_COUNTER, UPPER_STABS };

struct SLOT {
    CHORD chord;
    int length;  // 32nds: a whole bar or half of one
    BASSSTYLE bass;
    UPPERSTYLE upper;
};

// The chords of a chart like "G | Em | C D | G": each bar of one or two chords.
void ReadChart(const std::string& chart, BASSSTYLE bass, UPPERSTYLE upper,
               std::vector<SLOT>* slots) {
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
        for (const std::string& symbol : chords)
            slots->push_back({ParseChord(symbol), chords.size() == 1 ? 32 : 16, bass, upper});
    }
}

bool InMajorScale(int note, int key) {
    static const bool STEPS[12] = {true,  false, true,  false, true,  true,
                                   false, true,  false, true,  false, true};
    return STEPS[((note - key) % 12 + 12) % 12];
}

// A note of the key's major scale leading into `next` a step away: from below when the bass
// rises to it, from above when it falls (from the other side if that step is where the bass
// already is), and the fifth when the chord does not change.
int Approach(int root, int next, int key) {
    if (next == root) return root + 7;
    auto step = [&](int direction) {
        const int near = next + direction;
        return InMajorScale(near, key) ? near : next + 2 * direction;
    };
    int note = step(next > root ? -1 : 1);
    if (note == root) note = step(next > root ? 1 : -1);
    return note;
}

void AddNotes(std::string* score, std::initializer_list<int> notes, const char* value) {
    for (int n : notes)
        *score += (n < 0 ? std::string("R") : NoteName(n)) + " " + value + ", ";
}

// Bass and upper-voice notes chord by chord (none for a written counter-melody); the chord
// after the last is the first, since the song loops.
void SlotsToScores(const std::vector<SLOT>& slots, int key, std::string* bass,
                   std::vector<std::string>* upperBySlot) {
    for (size_t i = 0; i < slots.size(); ++i) {
        const SLOT& s = slots[i];
        const CHORD& c = s.chord;
        const int root = From(40, c.root);  // E2 and up
        const int next = From(40, slots[(i + 1) % slots.size()].chord.root);
        const int fifth = root + 7;
        const int lead = Approach(root, next, key);
        const bool whole = s.length == 32;
        switch (s.bass) {
            case BASS_BOUNCE:
                if (whole) AddNotes(bass, {root, root + 12, fifth, root + 12}, "8");
                AddNotes(bass, {root, fifth, root + 12, lead}, "8");
                break;
            case BASS_SKIP:
                if (whole) {
                    AddNotes(bass, {root}, "8.");
                    AddNotes(bass, {root}, "16");
                    AddNotes(bass, {fifth, root + 12}, "8");
                }
                AddNotes(bass, {root}, "8.");
                AddNotes(bass, {root}, "16");
                AddNotes(bass, {fifth, lead}, "8");
                break;
            case BASS_WALK:
                if (whole)
                    AddNotes(bass, {root, root + c.third, fifth, lead}, "4");
                else
                    AddNotes(bass, {root, lead}, "4");
                break;
            case BASS_DRIVE:
                if (whole) AddNotes(bass, {root, root, root + 12, root}, "8");
                AddNotes(bass, {root, root + 12, root, lead}, "8");
                break;
        }
        const int low = From(55, c.root);  // G3 and up
        const int third = low + c.third;
        const int top = c.seventh ? low + c.seventh : low + 12;
        std::string upper;
        for (int half = 0; half < s.length / 16; ++half) {
            switch (s.upper) {
                case UPPER_ARPEGGIO16:
                    AddNotes(&upper, {low, third, low + 7, top, low + 7, third, low + 7, top},
                             "16");
                    break;
                case UPPER_ARPEGGIO8: AddNotes(&upper, {low + 7, top, third + 12, top}, "8"); break;
                case UPPER_STABS: AddNotes(&upper, {-1, third, -1, low + 7}, "8"); break;
                case UPPER_COUNTER: break;
            }
        }
        upperBySlot->push_back(upper);
    }
}

struct LEADSTYLE {
    int duty;
    int dutyTo;
    int volume;
};

struct SECTION {
    const char* melody;
    const char* chords;
    const char* drums;    // eight bars
    const char* counter;  // the upper voice, when it is written out (UPPER_COUNTER)
    LEADSTYLE lead;
    BASSSTYLE bass;
    UPPERSTYLE upper;
};

// Seven bars of a groove (the fourth with an open hat) and a fill into the next section, the
// first beat crashed.
#define GROOVE_MAIN "K 8, H 8, S 8, H 8, K 8, K 8, S 8, H 8 |"
#define GROOVE_MAIN_OPEN "K 8, H 8, S 8, H 8, K 8, K 8, S 8, O 8 |"
#define CRASH_MAIN "X 8, H 8, S 8, H 8, K 8, K 8, S 8, H 8 |"
#define DRUMS_MAIN(FILL) \
    CRASH_MAIN GROOVE_MAIN GROOVE_MAIN GROOVE_MAIN_OPEN GROOVE_MAIN GROOVE_MAIN GROOVE_MAIN FILL
#define GROOVE_LIGHT "K 4, H 8, H 8, K 4, H 8, O 8 |"
const char* const DRUMS_A1 = DRUMS_MAIN("K 8, H 8, S 8, H 8, S 16, S 16, S 16, S 16, S 8, S 8,");
const char* const DRUMS_A2 =
    DRUMS_MAIN("K 8, H 8, S 8, S 16, S 16, T 16, T 16, T 16, T 16, L 16, L 16, L 16, L 16,");
const char* const DRUMS_B =
    DRUMS_MAIN("K 8, S 16, S 16, T 8, T 16, T 16, L 8, L 16, L 16, S 16, S 16, S 16, S 16,");
const char* const DRUMS_A3 = DRUMS_MAIN("S 8, S 8, T 8, T 8, L 8, L 8, S 16, S 16, S 16, S 16,");
const char* const DRUMS_C = "X 4, H 8, H 8, K 4, H 8, O 8 |" GROOVE_LIGHT GROOVE_LIGHT
                            "K 4, H 8, H 8, K 4, S 8, S 8 |" GROOVE_LIGHT GROOVE_LIGHT GROOVE_LIGHT
                            "K 8, S 8, K 8, S 16, S 16, T 16, T 16, T 16, L 16, L 16, L 16, S 8,";

const char* const MELODY_A_OPENING =
    "D5 8, G5 8, B5 4, A5 8, G5 8, D5 4 | E5 8, G5 8, B5 8, E6 8, D6 4, B5 4 |"
    "C6 4., B5 8, A5 8, G5 8, E5 4 | F#5 8, G5 8, A5 8, B5 8, A5 2 |"
    "D5 8, G5 8, B5 4, A5 8, G5 8, D6 4 | D6 8, B5 8, F#5 8, B5 8, D6 4, C#6 8, D6 8 |"
    "E6 8, D6 8, C6 8, B5 8, A5 8, B5 8, C6 8, F#5 8 |";
const char* const CHORDS_A = "G | Em | C | D | G | Bm | C D | G";

// Level music, 156 beats a minute in G. A twice, then B, A, and the bridge C, whose last bar
// turns back into the first. The bass, the voice over it and the lead's colour change from
// section to section; each section ends in a drum fill.
const std::string MELODY_A1 = std::string(MELODY_A_OPENING) + "G5 4, D5 8, G5 8, B4 4, R 4,";
const std::string MELODY_A2 = std::string(MELODY_A_OPENING) + "G5 4, B5 8, D6 8, G6 4, R 4,";
const SECTION LEVEL_A1 = {MELODY_A1.c_str(), CHORDS_A,    DRUMS_A1,        nullptr,
                          {64, 64, 1000},    BASS_BOUNCE, UPPER_ARPEGGIO16};
const SECTION LEVEL_A2 = {MELODY_A2.c_str(),
                          CHORDS_A,
                          DRUMS_A2,
                          "B4 2, D5 2 | G4 2, B4 2 | C5 2., E5 4 | D5 2, F#4 2 |"
                          "G4 2, B4 2 | D5 2, F#4 2 | E4 2, F#4 2 | G4 2., R 4,",
                          {40, 72, 940},
                          BASS_SKIP,
                          UPPER_COUNTER};
const SECTION LEVEL_B = {
    "E5 4, G5 8, C6 8, R 8, C6 8, B5 8, C6 8 | E6 4, D6 8, C6 8, G5 2 |"
    "A5 8, C6 8, E6 4, D6 8, C6 8, A5 4 | F#5 8, A5 8, D6 8, F#6 8, E6 4, D6 4 |"
    "G5 8, B5 8, E6 4, D#6 8, E6 8, B5 4 | G5 8, A5 8, B5 8, G5 8, E5 2 |"
    "C#6 4, E6 8, C#6 8, A5 8, G5 8, E5 8, C#5 8 | D5 8, F#5 8, A5 8, C6 8, B5 8, A5 8, F#5 8, A5 "
    "8,",
    "C | C | Am | D | Em | Em | A7 | D7",
    DRUMS_B,
    "E4 2, G4 2 | C5 2., B4 4 | A4 2, C5 2 | D5 2, C5 4, A4 4 |"
    "B4 2, G4 2 | E4 2, G4 4, B4 4 | C#5 2, E5 2 | D5 2, C5 2,",
    {128, 88, 880},
    BASS_WALK,
    UPPER_COUNTER};
const SECTION LEVEL_A3 = {MELODY_A1.c_str(), CHORDS_A,  DRUMS_A3,       nullptr,
                          {64, 44, 1000},    BASS_SKIP, UPPER_ARPEGGIO8};
const SECTION LEVEL_C = {
    "B5 16, B5 16, R 8, B5 8, G5 8, E5 8, G5 8, B5 4 | C6 16, C6 16, R 8, C6 8, G5 8, E5 8, G5 8, "
    "C6 4 |"
    "D6 16, D6 16, R 8, D6 8, B5 8, G5 8, B5 8, D6 4 | A5 4, F#5 8, A5 8, D6 2 |"
    "B5 16, B5 16, R 8, B5 8, G5 8, E5 8, G5 8, B5 4 | E6 16, E6 16, R 8, E6 8, C6 8, G5 8, C6 8, "
    "E6 4 |"
    "C6 8, B5 8, A5 8, G5 8, A5 8, C6 8, E6 4 | F#6 8, E6 8, D6 8, C6 8, A5 8, F#5 8, D5 4,",
    "Em | C | G | D | Em | C | Am | D7",
    DRUMS_C,
    nullptr,
    {32, 64, 1024},
    BASS_DRIVE,
    UPPER_STABS};

// Star power: four quick bars in C at about twice the level's tempo, the last note leading
// back.
const SECTION STAR = {
    "E6 8, G6 8, C6 8, G6 8, E6 8, C6 8, D6 8, E6 8 | C6 8, E6 8, A5 8, E6 8, C6 8, A5 8, B5 8, "
    "C6 8 |"
    "A5 8, C6 8, F6 8, A6 8, G6 8, F6 8, E6 8, D6 8 | B5 8, D6 8, G6 8, F6 8, D6 8, B5 8, D6 8, "
    "B5 8,",
    "C | Am | F | G",
    "X 8, H 8, S 8, H 8, K 8, H 8, S 8, H 8 | K 8, H 8, S 8, H 8, K 8, K 8, S 8, H 8 |"
    "K 8, H 8, S 8, H 8, K 8, H 8, S 8, O 8 |"
    "K 8, H 8, S 8, H 8, S 16, S 16, T 16, T 16, L 16, L 16, S 16, S 16,",
    nullptr,
    {32, 60, 1024},
    BASS_DRIVE,
    UPPER_ARPEGGIO16};

const INSTRUMENT LEAD = {WAVE_PULSE25, 1024, {30, 1500, 180, 220, false}, 90, 0, 0, true, true};
// Held from note to note, so the bed under the tune never drops out.
const INSTRUMENT BASS = {WAVE_TRIANGLE, 1150, {40, 800, 200, 200, false}, 100, 0, 0, false,
                         false,         true};
const INSTRUMENT UPPER[] = {
    {WAVE_PULSE12, 430, {8, 700, 90, 120, true}, 90},                            // UPPER_ARPEGGIO16
    {WAVE_PULSE12, 460, {10, 1000, 100, 200, true}, 85},                         // UPPER_ARPEGGIO8
    {WAVE_PULSE50, 520, {80, 3000, 170, 600, false}, 96, 128, 80, false, true},  // UPPER_COUNTER
    {WAVE_PULSE25, 520, {10, 700, 110, 200, true}, 70},                          // UPPER_STABS
};
const INSTRUMENT DRUMS = {WAVE_NOISE, 0, {}, 100};

// A song in a major key (`key` its pitch class, 0 for C).
std::vector<uint8_t> RenderSong(const char* name, int key, const std::vector<SECTION>& sections,
                                int bars, int totalSamples, int peak) {
    const int units = bars * 32;
    std::vector<SLOT> slots;
    std::vector<size_t> firstSlot;
    std::string drumScore;
    for (const SECTION& section : sections) {
        firstSlot.push_back(slots.size());
        ReadChart(section.chords, section.bass, section.upper, &slots);
        drumScore += section.drums;
    }
    firstSlot.push_back(slots.size());
    std::string bassScore;
    std::vector<std::string> upperBySlot;
    SlotsToScores(slots, key, &bassScore, &upperBySlot);

    Buffer lead(totalSamples, 0), upper(totalSamples, 0), bass(totalSamples, 0),
        drums(totalSamples, 0);
    std::vector<TONE> leadNotes, upperNotes;
    int at = 0;  // 32nds
    for (size_t i = 0; i < sections.size(); ++i) {
        const SECTION& section = sections[i];
        const int length = ScoreLength(ParseScore(section.melody));
        INSTRUMENT voice = LEAD;
        voice.duty = section.lead.duty;
        voice.dutyTo = section.lead.dutyTo;
        voice.volume = section.lead.volume;
        RenderScore(section.melody, at, length, units, totalSamples, voice, lead, &leadNotes);
        std::string upperScore;
        if (section.upper == UPPER_COUNTER) {
            if (section.counter == nullptr) Fail("a section with a counter-melody lacks it");
            upperScore = section.counter;
        } else {
            for (size_t s = firstSlot[i]; s < firstSlot[i + 1]; ++s)
                upperScore += upperBySlot[s];
        }
        RenderScore(upperScore, at, length, units, totalSamples, UPPER[section.upper], upper,
                    &upperNotes);
        at += length;
    }
    if (at != units) Fail("the melodies have " + std::to_string(at) + " 32nds");
    RenderScore(bassScore, 0, units, units, totalSamples, BASS, bass);
    RenderScore(drumScore, 0, units, units, totalSamples, DRUMS, drums);

    Buffer mix(totalSamples, 0);
    for (const Buffer* voice : {&lead, &upper, &bass, &drums}) {
        if (int(voice->size()) != totalSamples) Fail(std::string(name) + " runs past its end");
        for (int i = 0; i < totalSamples; ++i)
            mix[i] += (*voice)[i];
    }
    // Filtered as a loop, so that the end flows into the start.
    Smooth(mix, true);
    HighPass(mix, true);
    if (!stemDir.empty()) {
        int64_t loudest = 1;
        for (int32_t x : mix)
            loudest = std::max<int64_t>(loudest, std::abs(int64_t(x)));
        WriteStem(name, "lead", lead, peak, loudest, leadNotes);
        WriteStem(name, "upper", upper, peak, loudest, upperNotes);
        WriteStem(name, "bass", bass, peak, loudest, {});
        WriteStem(name, "drums", drums, peak, loudest, {});
    }
    return ToBytes(mix, peak);
}

}  // namespace

void WriteStemsTo(const std::string& dir) {
    stemDir = dir;
}

const std::string& StemDir() {
    return stemDir;
}

void WriteStem(const std::string& song, const std::string& voice, const Buffer& buffer,
               int64_t peak, int64_t loudest, const std::vector<TONE>& notes) {
    const std::string base = stemDir + "/" + song + "." + voice;
    std::FILE* samples = std::fopen((base + ".s16").c_str(), "wb");
    if (samples == nullptr) Fail("cannot write " + base + ".s16");
    for (int32_t x : buffer) {
        const int64_t v = std::clamp<int64_t>(int64_t(x) * peak * 256 / loudest, -32768, 32767);
        const uint8_t bytes[2] = {uint8_t(v & 0xFF), uint8_t((v >> 8) & 0xFF)};
        std::fwrite(bytes, 1, 2, samples);
    }
    std::fclose(samples);
    if (notes.empty()) return;
    std::FILE* list = std::fopen((base + ".notes").c_str(), "w");
    if (list == nullptr) Fail("cannot write " + base + ".notes");
    std::fprintf(list,
                 "# start length step(2^32 = the sample rate) plain(samples before any vibrato)\n");
    for (const TONE& t : notes) {
        const int plain = t.vibratoDepth ? std::min(t.length, t.vibratoDelay) : t.length;
        std::fprintf(list, "%d %d %u %d\n", t.start, t.length, t.from, plain);
    }
    std::fclose(list);
}

std::vector<uint8_t> LevelMusic(int samples, int peak) {
    return RenderSong("BackMusic1", 7, {LEVEL_A1, LEVEL_A2, LEVEL_B, LEVEL_A3, LEVEL_C}, 40,
                      samples, peak);
}

std::vector<uint8_t> StarMusic(int samples, int peak) {
    return RenderSong("BackMusic2", 0, {STAR}, 4, samples, peak);
}

// Renders a one-voice score spread over `samples`; the effects use it for their phrases.
void RenderPhrase(const std::string& score, int samples, WAVE wave, int volume,
                  const ENVELOPE& envelope, int gatePercent, Buffer& out) {
    const int units = ScoreLength(ParseScore(score));
    const INSTRUMENT instrument = {wave, volume, envelope, gatePercent, 0, 0, false, true};
    RenderScore(score, 0, units, units, samples, instrument, out);
}

}  // namespace synth
