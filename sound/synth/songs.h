// The game's sounds, composed for this synthesizer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sound/synth/engine.h"

namespace synth {

// The two music loops, exactly `samples` long, loudest sample at 0x80 +- peak.
std::vector<uint8_t> LevelMusic(int samples, int peak);
std::vector<uint8_t> StarMusic(int samples, int peak);

// With a directory, the songs also write each of their voices there for the sound report:
// <Song>.<voice>.s16 (signed 16-bit samples, 256 to a step of the song's bytes) and, for the
// pulse voices, <Song>.<voice>.notes; the effects write their pulse tones of a steady pitch one
// after another as <Effect>.pulses.
void WriteStemsTo(const std::string& dir);
const std::string& StemDir();  // empty: no stems
// Writes one voice of a sound there: its samples (signed 16-bit, 256 to a step of the finished
// file, whose loudest sample `loudest` became `peak`) and, for a pitched voice, its notes.
void WriteStem(const std::string& sound, const std::string& voice, const Buffer& buffer,
               int64_t peak, int64_t loudest, const std::vector<TONE>& notes);

// A one-voice score stretched over `samples`, added to out.
void RenderPhrase(const std::string& score, int samples, WAVE wave, int volume,
                  const ENVELOPE& envelope, int gatePercent, Buffer& out);

// One effect by its resource name, exactly `samples` long.
std::vector<uint8_t> Effect(const std::string& name, int samples, int peak);

// Any of the game's sounds by its name in the list, exactly `samples` long, at
// the level the game mixes it: the bytes of sound/data/<name>.u8.
std::vector<uint8_t> Sound(const std::string& name, int samples);

}  // namespace synth
