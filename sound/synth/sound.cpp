#include "sound/synth/songs.h"

namespace {

// Music sits well under the effects so that a jump or a stomp clears it, and a whole game's
// mix (music and up to four effects at once) stays off the mixer's rails.
constexpr int MUSIC_PEAK = 25;
constexpr int EFFECT_PEAK = 42;

}  // namespace

namespace synth {

std::vector<uint8_t> Sound(const std::string& name, int samples) {
    if (name == "BackMusic1") return LevelMusic(samples, MUSIC_PEAK);
    if (name == "BackMusic2") return StarMusic(samples, MUSIC_PEAK);
    return Effect(name, samples, EFFECT_PEAK);
}

}  // namespace synth
