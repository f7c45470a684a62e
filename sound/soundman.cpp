// The sound catalogue: effect and music ids to the sample data the shell located at start-up.
#include "sound/soundman.h"

#include <algorithm>
#include <list>

#include "sound/device.h"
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
    music = sound->Play(entry.data, entry.size, true, id - 1);
}

void CSoundMan::PlayEffect(int id) {
    if (sound == nullptr || id < 0 || id >= EFFECT_COUNT) return;
    const SOUNDENTRY& entry = effectTable[id];
    sound->Play(entry.data, entry.size, false, MUSIC_COUNT + id);
}

namespace {

const SOUNDENTRY& Entry(int32_t index) {
    return index < MUSIC_COUNT ? musicTable[index] : effectTable[index - MUSIC_COUNT];
}

}  // namespace

std::vector<CHANNELSTATE> CSoundMan::Channels() const {
    std::vector<CHANNELSTATE> list;
    if (sound == nullptr || !SoundDeviceIsOpen()) return list;
    CSoundListGuard guard;
    for (const SOUNDCHANNEL& c : sound->channels) {
        if (c.sound < 0) continue;
        list.push_back({c.sound, c.position, c.loop, &c == music});
    }
    return list;
}

bool CSoundMan::ValidChannels(const std::vector<CHANNELSTATE>& channels) {
    int musics = 0;
    for (const CHANNELSTATE& c : channels) {
        if (c.sound < 0 || c.sound >= MUSIC_COUNT + EFFECT_COUNT) return false;
        // The catalogue's own length, not the sample file's: a state must read the same
        // whatever the shell found on disk.
        if (c.position < 0 || c.position > soundLengths[c.sound]) return false;
        musics += c.music ? 1 : 0;
    }
    return musics <= 1;
}

void CSoundMan::Restore(const std::vector<CHANNELSTATE>& channels) {
    music = nullptr;
    if (sound == nullptr || !SoundDeviceIsOpen()) return;
    CSoundListGuard guard;
    // A channel already playing the same sound keeps its samples: going back a
    // few ticks then costs no copy of a whole music track.
    std::list<SOUNDCHANNEL> old;
    old.swap(sound->channels);
    for (const CHANNELSTATE& c : channels) {
        auto same = std::find_if(old.begin(), old.end(),
                                 [&](const SOUNDCHANNEL& each) { return each.sound == c.sound; });
        if (same != old.end()) {
            sound->channels.splice(sound->channels.end(), old, same);
        } else {
            SOUNDCHANNEL& fresh = sound->channels.emplace_back();
            const SOUNDENTRY& entry = Entry(c.sound);
            if (entry.data != nullptr && entry.size > 0)
                fresh.samples.assign(entry.data, entry.data + entry.size);
            fresh.sound = c.sound;
        }
        SOUNDCHANNEL& channel = sound->channels.back();
        // A shorter file than the list says: where the mixer would have ended it.
        channel.position =
            std::min<int32_t>(c.position, static_cast<int32_t>(channel.samples.size()));
        channel.loop = c.loop;
        if (c.music) music = &channel;
    }
}
