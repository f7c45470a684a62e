// Headless sound device: no audio thread; the caller's clock decides when a block has played.
#include "sound/sound_headless.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "sound/device.h"
#include "sound/sound.h"

namespace {

std::atomic<bool> deviceOpen{false};
// A real mutex, so that tests mixing on another thread see the same exclusion as the game.
std::mutex listLock;
CSound* instance = nullptr;
uint8_t blockData[2 * SOUND_BLOCK_SIZE];
int blockSize = SOUND_BLOCK_SIZE;      // chosen for the next Open
int openBlockSize = SOUND_BLOCK_SIZE;  // the open stream's
int64_t blocksPlayed = 0;

}  // namespace

bool SoundDeviceIsOpen() {
    return deviceOpen.load();
}
void SoundListLock() {
    listLock.lock();
}
void SoundListUnlock() {
    listLock.unlock();
}

void SoundSetLowLatency(bool low) {
    blockSize = low ? SOUND_BLOCK_SIZE_LOW : SOUND_BLOCK_SIZE;
}

bool CSound::Open() {
    instance = this;
    openBlockSize = blockSize;
    std::memset(blockData, 0x80, sizeof blockData);
    blocksPlayed = 0;
    deviceOpen = true;
    return true;
}

void CSound::Close() {
    {
        CSoundListGuard guard;
        channels.clear();
    }
    deviceOpen = false;
}

CSound::~CSound() {
    if (deviceOpen && instance == this) Close();
}

void HeadlessSoundAdvance(int64_t samplesSinceOpen, std::vector<uint8_t>* out) {
    if (!deviceOpen) return;
    const int size = openBlockSize;
    while ((blocksPlayed + 1) * size <= samplesSinceOpen) {
        uint8_t* block = blockData + (blocksPlayed % 2) * size;
        if (out != nullptr) out->insert(out->end(), block, block + size);
        instance->Mix(block, size);
        ++blocksPlayed;
    }
}

HEADLESSQUEUE HeadlessSoundQueue() {
    HEADLESSQUEUE q;
    q.blocksPlayed = blocksPlayed;
    q.blocks.assign(blockData, blockData + sizeof blockData);
    return q;
}

void HeadlessSoundSetQueue(const HEADLESSQUEUE& queue) {
    if (queue.blocks.size() != sizeof blockData) return;
    std::memcpy(blockData, queue.blocks.data(), sizeof blockData);
    blocksPlayed = queue.blocksPlayed;
}

void HeadlessSoundResume(int64_t samplesSinceOpen) {
    std::memset(blockData, 0x80, sizeof blockData);
    // Every block whose end the clock has passed has played, as Advance counts them.
    blocksPlayed = samplesSinceOpen / openBlockSize;
}
