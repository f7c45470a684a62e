// Browser sound device. The page's audio (an AudioWorklet, or a
// ScriptProcessor where there is none) asks for the next block of samples and
// the page calls CSound::Mix for it on the thread that runs the game, so the
// channel list needs no lock. The page opens the device on the first click or
// key, when browsers first allow sound.
#include "sound/device.h"
#include "sound/sound.h"

namespace {
bool deviceOpen = false;
}

bool SoundDeviceIsOpen() {
    return deviceOpen;
}
void SoundListLock() {}
void SoundListUnlock() {}

bool CSound::Open() {
    deviceOpen = true;
    return true;
}

void CSound::Close() {
    channels.clear();
    deviceOpen = false;
}

CSound::~CSound() {
    if (deviceOpen) Close();
}
