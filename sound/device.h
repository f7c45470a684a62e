// What the shared mixer needs from whichever device backend is linked: whether the stream is
// open, and the lock that keeps the game thread and the audio thread apart over the channel
// list. Each backend (sound_win32.cpp, sound_sdl.cpp, sound_headless.cpp) defines these.
#pragma once

bool SoundDeviceIsOpen();
void SoundListLock();
void SoundListUnlock();

// Holds the channel-list lock for one scope.
class CSoundListGuard {
public:
    CSoundListGuard() { SoundListLock(); }
    ~CSoundListGuard() { SoundListUnlock(); }
    CSoundListGuard(const CSoundListGuard&) = delete;
    CSoundListGuard& operator=(const CSoundListGuard&) = delete;
};
