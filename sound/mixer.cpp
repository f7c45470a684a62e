// The channel list and the mixing arithmetic, shared by every device backend.
#include <algorithm>

#include "sound/device.h"
#include "sound/sound.h"

namespace {

// The accumulator of one block. It must outlive the global CSound, whose destructor closes the
// device: until then the audio callback may mix into it. Static objects of different files are
// destroyed in the reverse of the link order, which puts the shell's singletons first, so the
// buffer is given the earliest initialisation priority and is destroyed after all of them.
class CMixBuffer {
public:
    constexpr CMixBuffer() = default;
    ~CMixBuffer() { delete[] values; }
    CMixBuffer(const CMixBuffer&) = delete;
    CMixBuffer& operator=(const CMixBuffer&) = delete;

    // Zeroes the first count sums, growing the storage only when a larger block comes.
    int32_t* Reset(int count) {
        if (count > capacity) {
            delete[] values;
            values = new int32_t[count];
            capacity = count;
        }
        std::fill(values, values + count, 0);
        return values;
    }

private:
    int32_t* values = nullptr;
    int capacity = 0;
};

CMixBuffer mixBuffer __attribute__((init_priority(101)));

}  // namespace

SOUNDCHANNEL* CSound::Play(const uint8_t* data, int size, bool loop, int32_t sound) {
    if (!SoundDeviceIsOpen()) return nullptr;
    if (data == nullptr || size < 0) size = 0;
    CSoundListGuard guard;
    SOUNDCHANNEL& channel = channels.emplace_back();
    channel.samples.assign(data, data + size);
    channel.position = 0;
    channel.loop = loop;
    channel.sound = sound;
    return &channel;
}

void CSound::Stop(SOUNDCHANNEL* handle) {
    // A closed device has no channels and, on Win32, no lock to take.
    if (handle == nullptr || !SoundDeviceIsOpen()) return;
    CSoundListGuard guard;
    for (auto it = channels.begin(); it != channels.end(); ++it) {
        if (&*it == handle) {
            channels.erase(it);
            return;
        }
    }
}

void CSound::Mix(uint8_t* output, int count) {
    if (count <= 0) return;
    int32_t* sums;
    {
        CSoundListGuard guard;
        sums = mixBuffer.Reset(count);
        for (auto it = channels.begin(); it != channels.end();) {
            SOUNDCHANNEL& channel = *it;
            const int32_t length = static_cast<int32_t>(channel.samples.size());
            // An empty looping channel (a missing music resource) would wrap forever without
            // filling anything, so it sits out; it stays listed so that Stop still finds it.
            int remaining = length > 0 ? count : 0;
            int32_t* sum = sums;
            while (remaining > 0) {
                const int n = std::min(length - channel.position, remaining);
                const uint8_t* sample = channel.samples.data() + channel.position;
                for (int i = 0; i < n; ++i)
                    sum[i] += sample[i] - 128;
                sum += n;
                channel.position += n;
                remaining -= n;
                if (channel.position == length) {
                    if (!channel.loop) break;
                    channel.position = 0;
                }
            }
            if (!channel.loop && channel.position == length) {
                it = channels.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Only this thread uses the sums now; Play and Stop never touch them.
    for (int i = 0; i < count; ++i) {
        const int32_t v = sums[i];
        output[i] = v >= 127 ? 255 : v <= -128 ? 0 : static_cast<uint8_t>(v + 128);
    }
}
