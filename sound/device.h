// What the shared mixer needs from whichever device backend is linked: whether the stream is
// open, and the lock that keeps the game thread and the audio thread apart over the channel
// list. Each backend (sound_win32.cpp, sound_sdl.cpp, sound_headless.cpp) defines these.
#pragma once

#include <string>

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

// What the shells may ask of the device, applied to its output only: the mix,
// and so a recorded WAV, stays the same. Only the playing backends have them.
void SoundSetVolume(int percent);  // 0..100; 0 is silence
void SoundSetPaused(bool paused);  // silence out; the channels hold still

// Whether the next Open plays blocks of SOUND_BLOCK_SIZE_LOW samples instead of the usual
// SOUND_BLOCK_SIZE (the start value). Only the SDL and headless devices have it; the Win32
// device always plays the usual blocks.
void SoundSetLowLatency(bool low);

// What went wrong with the playing device since it was last asked, once: the
// stream then stops and the game goes on silent. Empty while all is well.
// Only the Win32 device can fail once open.
std::string SoundTakeFailure();
