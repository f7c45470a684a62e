// The sound catalogue: effect and music ids to the sample data the shell located at start-up.
#include "sound/soundman.h"

#include "sound/sound.h"

SOUNDENTRY musicTable[MUSIC_COUNT];
SOUNDENTRY effectTable[EFFECT_COUNT];
#define TAVRONA_SOUND_NAME(name, id, samples) #name,
const char* const soundNames[MUSIC_COUNT + EFFECT_COUNT] = {TAVRONA_SOUND_LIST(TAVRONA_SOUND_NAME)};
#undef TAVRONA_SOUND_NAME
#define TAVRONA_SOUND_LENGTH(name, id, samples) samples,
const int32_t soundLengths[MUSIC_COUNT + EFFECT_COUNT] = {TAVRONA_SOUND_LIST(TAVRONA_SOUND_LENGTH)};
#undef TAVRONA_SOUND_LENGTH

void CSoundMan::SetSound(CSound* s) {
    sound = s;
}

void CSoundMan::PlayMusic(int id) {
    if (sound == nullptr || id < MUSIC_NONE || id > MUSIC_COUNT) return;
    // The handle is only compared by Stop, so a channel that is already gone is harmless.
    if (music != nullptr) sound->Stop(music);
    if (id == MUSIC_NONE) {
        music = nullptr;
        return;
    }
    const SOUNDENTRY& entry = musicTable[id - 1];
    music = sound->Play(entry.data, entry.size, true);
}

void CSoundMan::PlayEffect(int id) {
    if (sound == nullptr || id < 0 || id >= EFFECT_COUNT) return;
    const SOUNDENTRY& entry = effectTable[id];
    sound->Play(entry.data, entry.size, false);
}
