// The headless sound device has no thread and no clock of its own: whoever drives the game
// (the replay tool, the tests) tells it how far the stream has played.
#pragma once

#include <cstdint>
#include <vector>

// Plays the stream up to samplesSinceOpen samples after Open. Like the real device it keeps two
// blocks in flight (of SOUND_BLOCK_SIZE samples, or SOUND_BLOCK_SIZE_LOW after
// SoundSetLowLatency), starting with two blocks of silence: each time the clock passes another
// block boundary the older block is appended to *out (when out is not null), refilled by
// CSound::Mix and queued again. Does nothing while the device is closed.
void HeadlessSoundAdvance(int64_t samplesSinceOpen, std::vector<uint8_t>* out);

// The two blocks in flight and how many have played: the device's, not the game's, so a
// snapshot leaves them out. A test that restores a game into a new shell carries them over to
// hear the very same stream; the replay tool resumes with silence queued instead.
struct HEADLESSQUEUE {
    int64_t blocksPlayed = 0;
    std::vector<uint8_t> blocks;
};
HEADLESSQUEUE HeadlessSoundQueue();
void HeadlessSoundSetQueue(const HEADLESSQUEUE& queue);
// Goes on as if the device had been open for samplesSinceOpen samples, with silence in flight.
void HeadlessSoundResume(int64_t samplesSinceOpen);
