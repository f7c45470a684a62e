/*
 * Keeps two queues in step: sparse snapshots, and for every tick its keys and sound channels. Keys
 * gathers masks until Push files them under the tick just played. Seek restores a snapshot and
 * replays the keys after it, so the first kept tick must always have a snapshot.
 */
#include "core/rewind.h"

#include "core/control.h"

// At least 1, because Push divides by it.
CRewind::CRewind(int64_t keep, int every) : keep(keep), every(every > 0 ? every : 1) {}

void CRewind::Keys(int mask) {
    pending.push_back(static_cast<uint8_t>(mask));
}

void CRewind::Push(int64_t tick, const GAMEPARTS& parts) {
    if (!frames.empty() && tick != newest + 1) {
        frames.clear();
        ticks.clear();
    }
    // A ring starts at a snapshot, whatever the tick.
    if (frames.empty() || tick % every == 0) frames.push_back({tick, TakeSnapshot(parts)});
    TICK t;
    t.keys.swap(pending);
    if (parts.soundMan != nullptr) t.channels = parts.soundMan->Channels();
    ticks.push_back(std::move(t));
    newest = tick;
    // The oldest snapshot goes once the next one alone reaches back far enough.
    while (frames.size() > 1 && frames[1].tick <= newest - keep) {
        // The ticks before the new oldest snapshot go with the old one, which keeps ticks[0] at
        // Oldest(). With keep 20 and snapshots at 1, 10 and 20, tick 30 drops nine.
        const int64_t drop = frames[1].tick - frames[0].tick;
        frames.pop_front();
        for (int64_t i = 0; i < drop; ++i)
            ticks.pop_front();
    }
}

bool CRewind::Seek(int64_t at, const GAMEPARTS& parts, const std::function<void()>& tick,
                   std::string* error) {
    if (frames.empty() || at < Oldest() || at > newest) {
        *error = "tick " + std::to_string(at) + " is not kept";
        return false;
    }
    size_t f = frames.size() - 1;
    // Stops at frames[0] at the latest, since `at` is not below Oldest().
    while (frames[f].tick > at)
        --f;
    if (!RestoreSnapshot(frames[f].snapshot, parts, nullptr, error)) return false;
    // ticks[i] is tick Oldest() + i.
    const int64_t base = Oldest();
    // Starts one past the snapshot, which already includes its own tick's keys.
    for (int64_t t = frames[f].tick + 1; t <= at; ++t) {
        for (uint8_t mask : ticks[static_cast<size_t>(t - base)].keys)
            parts.control->OnKeys(mask);
        tick();
    }
    if (parts.soundMan != nullptr)
        parts.soundMan->Restore(ticks[static_cast<size_t>(at - base)].channels);
    return true;
}

void CRewind::Cut(int64_t at) {
    while (!frames.empty() && frames.back().tick > at)
        frames.pop_back();
    while (!ticks.empty() && newest > at) {
        ticks.pop_back();
        --newest;
    }
    // Keys waiting for a tick that is now forgotten must not be filed under the next one.
    pending.clear();
}

size_t CRewind::Bytes() const {
    size_t n = sizeof *this;
    for (const FRAME& f : frames)
        n += sizeof f + f.snapshot.capacity();
    for (const TICK& t : ticks)
        n += sizeof t + t.keys.capacity() + t.channels.capacity() * sizeof(CHANNELSTATE);
    return n;
}
