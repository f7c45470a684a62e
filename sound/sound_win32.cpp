// Win32 sound device: a WINMM wave output stream with two blocks in flight. The completion
// callback runs on the system's audio thread, where the platform forbids calling other wave
// functions (it can deadlock), so it only marks its block done and wakes a feeder thread of
// ours; the feeder mixes the block and queues it again.
#include <windows.h>

// After windows.h, whose types it uses.
#include <mmsystem.h>

#include <atomic>
#include <cstring>
#include <string>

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

// The output volume, on what the mixer produced.
void ScaleVolume(uint8_t* samples, int count) {
    const int v = volume;
    if (v == 100) return;
    for (int i = 0; i < count; ++i)
        samples[i] = static_cast<uint8_t>(128 + (samples[i] - 128) * v / 100);
}

// Callbacks that have not yet returned; Close waits for them to drain before it closes the
// event they signal and deletes the locks.
std::atomic<int> callbacksInside{0};
CSound* instance = nullptr;

// Set by the callback for its block, cleared by the feeder when it takes the block.
std::atomic<bool> blockDone[2];
HANDLE blockDoneEvent = nullptr;  // auto-reset: some block is waiting for the feeder
HANDLE stopEvent = nullptr;       // manual-reset: the feeder must return
HANDLE feeder = nullptr;

// The first waveOutWrite that failed, for the shell to tell once; 0 while
// none has. A block that was never queued never comes back, so the stream
// stops there.
std::atomic<MMRESULT> writeFailure{MMSYSERR_NOERROR};
std::atomic<bool> failureTold{false};

// Queues a block; false (and the failure kept) when the device refused it.
bool Queue(WAVEHDR* block) {
    EnterCriticalSection(&deviceLock);
    const MMRESULT result = waveOutWrite(device, block, sizeof(WAVEHDR));
    LeaveCriticalSection(&deviceLock);
    if (result == MMSYSERR_NOERROR) return true;
    MMRESULT none = MMSYSERR_NOERROR;
    writeFailure.compare_exchange_strong(none, result);
    return false;
}

void CALLBACK WaveOutProc(HWAVEOUT, UINT message, DWORD_PTR, DWORD_PTR param1, DWORD_PTR) {
    callbacksInside.fetch_add(1);
    if (message == WOM_DONE && !closing) {
        const WAVEHDR* block = reinterpret_cast<const WAVEHDR*>(param1);
        blockDone[block == &blocks[1]] = true;
        SetEvent(blockDoneEvent);
    }
    callbacksInside.fetch_sub(1);
}

// The stream plays blocks in the order they were queued, so the feeder refills them in that
// order too: `next` is the block that finishes next.
DWORD WINAPI FeedBlocks(LPVOID) {
    const HANDLE events[2] = {stopEvent, blockDoneEvent};
    int next = 0;
    for (;;) {
        if (WaitForMultipleObjects(2, events, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) return 0;
        // Both blocks may have finished by the time the feeder wakes.
        while (!closing && blockDone[next].exchange(false)) {
            // Mix takes listLock and releases it before deviceLock is taken here.
            instance->Mix(reinterpret_cast<uint8_t*>(blocks[next].lpData), SOUND_BLOCK_SIZE);
            ScaleVolume(reinterpret_cast<uint8_t*>(blocks[next].lpData), SOUND_BLOCK_SIZE);
            // The refused block would never come back; the feeder has nothing left to do.
            if (!Queue(&blocks[next])) return 0;
            next ^= 1;
        }
    }
}

void WaitForCallbacks() {
    while (callbacksInside.load() != 0)
        Sleep(1);
}

void CloseHandleOnce(HANDLE* handle) {
    if (*handle != nullptr) CloseHandle(*handle);
    *handle = nullptr;
}

}  // namespace

// A stopped stream takes no new sounds, so the channel list cannot grow
// while nothing mixes it.
bool SoundDeviceIsOpen() {
    return device != nullptr && writeFailure.load() == MMSYSERR_NOERROR;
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

std::string SoundTakeFailure() {
    const MMRESULT failure = writeFailure.load();
    if (failure == MMSYSERR_NOERROR || failureTold.exchange(true)) return std::string();
    char text[MAXERRORLENGTH] = "";
    if (waveOutGetErrorTextA(failure, text, sizeof text) != MMSYSERR_NOERROR || text[0] == '\0')
        std::strcpy(text, "unknown error");
    return std::string("the sound device stopped taking sound (") + text + "); playing silent";
}

bool CSound::Open() {
    instance = this;
    writeFailure = MMSYSERR_NOERROR;
    failureTold = false;
    closing = false;
    blockDone[0] = false;
    blockDone[1] = false;

    // The callback may fire as soon as the stream is open, so its event must exist first.
    blockDoneEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    stopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (blockDoneEvent == nullptr || stopEvent == nullptr) {
        CloseHandleOnce(&blockDoneEvent);
        CloseHandleOnce(&stopEvent);
        device = nullptr;
        return false;
    }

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
        CloseHandleOnce(&blockDoneEvent);
        CloseHandleOnce(&stopEvent);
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

    // Without a feeder nothing would refill the blocks: run silent instead.
    feeder = CreateThread(nullptr, 0, FeedBlocks, nullptr, 0, nullptr);
    if (feeder == nullptr) {
        Close();
        return false;
    }

    // A device that takes no block at all is no device: run silent instead.
    if (!Queue(&blocks[0])) {
        Close();
        return false;
    }
    // The feeder is waiting on the first block; a second that cannot be
    // queued is told like a later failure.
    Queue(&blocks[1]);
    return true;
}

void CSound::Close() {
    if (device == nullptr) return;  // never opened: there are no locks to take
    closing = true;

    // The feeder finishes the block it may be writing and returns; nothing writes after this.
    if (feeder != nullptr) {
        SetEvent(stopEvent);
        WaitForSingleObject(feeder, INFINITE);
        CloseHandleOnce(&feeder);
    }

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
    CloseHandleOnce(&blockDoneEvent);
    CloseHandleOnce(&stopEvent);
    DeleteCriticalSection(&deviceLock);
    DeleteCriticalSection(&listLock);
}

CSound::~CSound() {
    if (device != nullptr) Close();
}
