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

bool CSound::Open() {
    instance = this;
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
    while ((blocksPlayed + 1) * SOUND_BLOCK_SIZE <= samplesSinceOpen) {
        uint8_t* block = blockData + (blocksPlayed % 2) * SOUND_BLOCK_SIZE;
        if (out != nullptr) out->insert(out->end(), block, block + SOUND_BLOCK_SIZE);
        instance->Mix(block, SOUND_BLOCK_SIZE);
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
    blocksPlayed = samplesSinceOpen / SOUND_BLOCK_SIZE;
}
