// The game's sounds, composed for this synthesizer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine.h"

namespace synth {

// The two music loops, exactly `samples` long, loudest sample at 0x80 +- peak.
std::vector<uint8_t> LevelMusic(int samples, int peak);
std::vector<uint8_t> StarMusic(int samples, int peak);

// With a directory, the songs also write each of their voices there for the sound report:
// <Song>.<voice>.s16 (signed 16-bit samples, 256 to a step of the song's bytes) and, for the
// pitched upper voices, <Song>.<voice>.notes.
void WriteStemsTo(const std::string& dir);

// A one-voice score stretched over `samples`, added to out.
void RenderPhrase(const std::string& score, int samples, WAVE wave, int volume,
                  const ENVELOPE& envelope, int gatePercent, Buffer& out);

// One effect by its resource name, exactly `samples` long.
std::vector<uint8_t> Effect(const std::string& name, int samples, int peak);

}  // namespace synth
