// SDL2 sound device. SDL owns the audio thread and keeps its own buffers queued (the usual two
// blocks in flight are SDL's business here); its callback asks for the next block, and we mix
// straight into SDL's buffer. The block is the usual 1024 samples or, when the player asks for
// low latency, 256. SDL converts our 8-bit 11025 Hz stream to whatever the hardware
// takes, so the mix is the same on every machine.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "sound/device.h"
#include "sound/sound.h"

namespace {

SDL_AudioDeviceID device = 0;
std::mutex listLock;
std::atomic<bool> closing{false};
std::atomic<int> volume{100};
int blockSize = SOUND_BLOCK_SIZE;
CSound* instance = nullptr;

void SDLCALL AudioCallback(void*, Uint8* stream, int len) {
    if (closing) {
        std::memset(stream, 0x80, static_cast<size_t>(len));
        return;
    }
    instance->Mix(stream, len);
    const int v = volume;
    if (v == 100) return;
    for (int i = 0; i < len; ++i)
        stream[i] = static_cast<Uint8>(128 + (stream[i] - 128) * v / 100);
}

// SDL and the sound servers it talks to report a missing card on stderr in
// several lines of their own; the shell says it in one.
class CQuietStderr {
public:
    CQuietStderr() {
        std::fflush(stderr);
        saved = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~CQuietStderr() {
        std::fflush(stderr);
        if (saved < 0) return;
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    CQuietStderr(const CQuietStderr&) = delete;
    CQuietStderr& operator=(const CQuietStderr&) = delete;

private:
    int saved = -1;
};

}  // namespace

bool SoundDeviceIsOpen() {
    return device != 0;
}
void SoundListLock() {
    listLock.lock();
}
void SoundListUnlock() {
    listLock.unlock();
}

void SoundSetVolume(int percent) {
    volume = percent < 0 ? 0 : percent > 100 ? 100 : percent;
}

void SoundSetLowLatency(bool low) {
    blockSize = low ? SOUND_BLOCK_SIZE_LOW : SOUND_BLOCK_SIZE;
}

void SoundSetPaused(bool paused) {
    if (device != 0) SDL_PauseAudioDevice(device, paused ? 1 : 0);
}

bool CSound::Open() {
    instance = this;
    closing = false;
    CQuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // The dummy driver plays nothing at all; treat it like a machine without a sound card.
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver == nullptr || std::strcmp(driver, "dummy") == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = SOUND_RATE;
    want.format = AUDIO_U8;
    want.channels = 1;
    want.samples = static_cast<Uint16>(blockSize);
    want.callback = AudioCallback;
    // No allowed changes: SDL converts for the hardware and the callback always sees our format.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void CSound::Close() {
    if (device == 0) return;  // never opened, or opening failed: nothing to close
    closing = true;
    // Returns only once the callback has left, so nothing mixes after this.
    SDL_CloseAudioDevice(device);
    {
        CSoundListGuard guard;
        channels.clear();
    }
    device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

CSound::~CSound() {
    if (device != 0) Close();
}
