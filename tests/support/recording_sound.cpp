/*
 * Stands in for the sound manager in tests: play requests are appended to the shared soundLog in
 * call order, so tests compare whole sequences.
 */
#include "tests/support/recording_sound.h"

#include <ostream>

#include "sound/soundman.h"

std::vector<SOUNDREQUEST> soundLog;

void CSoundMan::SetSound(CSound* s) {
    sound = s;
}
void CSoundMan::PlayMusic(int id) {
    soundLog.push_back(Music(id));
}
void CSoundMan::PlayEffect(int id) {
    soundLog.push_back(Effect(id));
}

std::ostream& operator<<(std::ostream& os, const SOUNDREQUEST& r) {
    return os << (r.music ? "music " : "effect ") << r.id;
}
