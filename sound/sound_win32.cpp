// Win32 sound device: a WINMM wave output stream with two blocks in flight, refilled from the
// completion callback on the system's audio thread.
#include <windows.h>

// After windows.h, whose types it uses.
#include <mmsystem.h>

#include <atomic>
#include <cstring>

#include "sound/device.h"
#include "sound/sound.h"

namespace {

HWAVEOUT device = nullptr;
WAVEHDR blocks[2];
uint8_t blockData[2 * SOUND_BLOCK_SIZE];
CRITICAL_SECTION listLock;
CRITICAL_SECTION deviceLock;
std::atomic<bool> closing{false};
std::atomic<int> volume{100};
// Callbacks that have not yet returned; Close waits for it to drain before it resets the
// stream, so no callback can be waiting on deviceLock while Close holds it, and none is
// inside a lock when the locks are deleted.
std::atomic<int> callbacksInside{0};
CSound* instance = nullptr;

// The output volume, on what the mixer produced.
void ScaleVolume(uint8_t* samples, int count) {
    const int v = volume;
    if (v == 100) return;
    for (int i = 0; i < count; ++i)
        samples[i] = static_cast<uint8_t>(128 + (samples[i] - 128) * v / 100);
}

void CALLBACK WaveOutProc(HWAVEOUT stream, UINT message, DWORD_PTR, DWORD_PTR param1, DWORD_PTR) {
    callbacksInside.fetch_add(1);
    if (message == WOM_DONE && !closing) {
        WAVEHDR* block = reinterpret_cast<WAVEHDR*>(param1);
        instance->Mix(reinterpret_cast<uint8_t*>(block->lpData), SOUND_BLOCK_SIZE);
        ScaleVolume(reinterpret_cast<uint8_t*>(block->lpData), SOUND_BLOCK_SIZE);
        EnterCriticalSection(&deviceLock);
        waveOutWrite(stream, block, sizeof(WAVEHDR));
        LeaveCriticalSection(&deviceLock);
    }
    callbacksInside.fetch_sub(1);
}

void WaitForCallbacks() {
    while (callbacksInside.load() != 0)
        Sleep(1);
}

}  // namespace

bool SoundDeviceIsOpen() {
    return device != nullptr;
}
void SoundListLock() {
    EnterCriticalSection(&listLock);
}
void SoundListUnlock() {
    LeaveCriticalSection(&listLock);
}

void SoundSetVolume(int percent) {
    volume = percent < 0 ? 0 : percent > 100 ? 100 : percent;
}

void SoundSetPaused(bool paused) {
    if (device == nullptr) return;
    EnterCriticalSection(&deviceLock);
    if (paused) {
        waveOutPause(device);
    } else {
        waveOutRestart(device);
    }
    LeaveCriticalSection(&deviceLock);
}

bool CSound::Open() {
    instance = this;
    closing = false;

    WAVEFORMATEX format;
    std::memset(&format, 0, sizeof format);
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = SOUND_RATE;
    format.wBitsPerSample = 8;
    format.nBlockAlign = format.wBitsPerSample / 8 * format.nChannels;
    format.nAvgBytesPerSec = format.nBlockAlign * format.nSamplesPerSec;
    format.cbSize = 0;
    HWAVEOUT opened = nullptr;
    if (waveOutOpen(&opened, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(WaveOutProc), 0,
                    CALLBACK_FUNCTION) != MMSYSERR_NOERROR) {
        device = nullptr;
        return false;
    }
    device = opened;

    InitializeCriticalSection(&listLock);
    InitializeCriticalSection(&deviceLock);

    for (int i = 0; i < 2; ++i) {
        std::memset(&blocks[i], 0, sizeof(WAVEHDR));
        blocks[i].lpData = reinterpret_cast<LPSTR>(blockData + i * SOUND_BLOCK_SIZE);
        blocks[i].dwBufferLength = SOUND_BLOCK_SIZE;
        blocks[i].dwFlags = 0;
        blocks[i].dwLoops = 1;
        waveOutPrepareHeader(device, &blocks[i], sizeof(WAVEHDR));
    }
    std::memset(blockData, 0x80, sizeof blockData);

    EnterCriticalSection(&deviceLock);
    waveOutWrite(device, &blocks[0], sizeof(WAVEHDR));
    waveOutWrite(device, &blocks[1], sizeof(WAVEHDR));
    LeaveCriticalSection(&deviceLock);
    return true;
}

void CSound::Close() {
    if (device == nullptr) return;  // never opened: there are no locks to take
    closing = true;
    WaitForCallbacks();

    EnterCriticalSection(&deviceLock);
    waveOutReset(device);
    for (WAVEHDR& block : blocks)
        waveOutUnprepareHeader(device, &block, sizeof(WAVEHDR));
    waveOutClose(device);
    LeaveCriticalSection(&deviceLock);

    EnterCriticalSection(&listLock);
    channels.clear();
    LeaveCriticalSection(&listLock);

    device = nullptr;
    // The reset's own notices see `closing` and return, but may still be on their way out.
    WaitForCallbacks();
    DeleteCriticalSection(&deviceLock);
    DeleteCriticalSection(&listLock);
}

CSound::~CSound() {
    if (device != nullptr) Close();
}
