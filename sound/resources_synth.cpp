// The thirteen sounds in the browser: made by the synthesizer in the module,
// byte for byte the committed files, rather than carried over the network in
// it. Each is made at its first lookup and kept.
#include <cstring>
#include <string>
#include <vector>

#include "sound/resources.h"
#include "sound/sound_list.h"
#include "sound/synth/songs.h"

namespace {

struct MADESOUND {
    const char* name;
    int samples;
    std::vector<uint8_t> bytes;
};

std::vector<MADESOUND>& Made() {
#define TAVRONA_MADE_ENTRY(name, id, samples) {#name, samples, {}},
    static std::vector<MADESOUND> made = {TAVRONA_SOUND_LIST(TAVRONA_MADE_ENTRY)};
#undef TAVRONA_MADE_ENTRY
    return made;
}

}  // namespace

bool FindSound(const char* name, const uint8_t** data, int32_t* size) {
    for (MADESOUND& sound : Made()) {
        if (name == nullptr || std::strcmp(sound.name, name) != 0) continue;
        if (sound.bytes.empty()) sound.bytes = synth::Sound(sound.name, sound.samples);
        *data = sound.bytes.data();
        *size = static_cast<int32_t>(sound.bytes.size());
        return true;
    }
    *data = nullptr;
    *size = 0;
    return false;
}
