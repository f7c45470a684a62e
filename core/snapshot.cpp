#include "core/snapshot.h"

#include "core/control.h"
#include "graphics/graphman.h"
#include "sound/soundman.h"
#include "world/game.h"
#include "world/snapshot.h"

namespace {

// Everything after the world's part, read and checked before anything is set.
struct REST {
    int32_t keys = 0;
    std::vector<CHANNELSTATE> channels;
};

bool ReadRest(CSnapReader& r, REST* rest, std::string* error) {
    rest->keys = r.Get();
    const int32_t count = r.Get();
    // Far more than the mixer is ever asked to play at once.
    if (!r.Ok() || count < 0 || count > 4096) {
        *error = "the sound part is damaged";
        return false;
    }
    rest->channels.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count && r.Ok(); ++i) {
        CHANNELSTATE c{};
        c.sound = r.Get();
        c.position = r.Get();
        r.Bool(c.loop);
        r.Bool(c.music);
        rest->channels.push_back(c);
    }
    if (!r.Ok() || !r.AtEnd() || !CSoundMan::ValidChannels(rest->channels)) {
        *error = "the sound part is damaged";
        return false;
    }
    if (rest->keys < 0 || rest->keys > 0x7F) {
        *error = "the held keys are not keys";
        return false;
    }
    return true;
}

bool Load(const std::vector<uint8_t>& bytes, const GAMEPARTS* apply, const uint64_t* wantState,
          std::string* error) {
    CSnapReader r(bytes.data(), bytes.size());
    if (r.Get() != SNAPSHOT_FORMAT || !r.Ok()) {
        *error = "not a snapshot of format " + std::to_string(SNAPSHOT_FORMAT);
        return false;
    }
    // Checked whole first, applied only then.
    CSnapReader check = r;
    REST rest;
    bool sameSlots = false;
    if (!CheckWorld(check, wantState, apply != nullptr ? apply->game : nullptr, &sameSlots,
                    error) ||
        !ReadRest(check, &rest, error))
        return false;
    if (apply == nullptr) return true;
    LoadWorld(r, *apply->game, sameSlots);
    apply->control->prevKeys = rest.keys;
    if (apply->soundMan != nullptr) apply->soundMan->Restore(rest.channels);
    if (apply->graphMan != nullptr) apply->graphMan->DrawInFull();
    return true;
}

}  // namespace

std::vector<uint8_t> TakeSnapshot(const GAMEPARTS& parts) {
    // Written into room kept from the last snapshot, then copied out at its
    // size: no growing, clearing or cutting on the way. The world is the
    // game thread's alone, and so is this.
    static std::vector<uint8_t> room;
    const std::vector<CHANNELSTATE> channels =
        parts.soundMan != nullptr ? parts.soundMan->Channels() : std::vector<CHANNELSTATE>();
    CSnapWriter w(room);
    w.Put(SNAPSHOT_FORMAT);
    SaveWorld(*parts.game, w);
    w.Put(parts.control->prevKeys);
    w.Put(static_cast<int32_t>(channels.size()));
    for (CHANNELSTATE c : channels) {
        w.Put(c.sound);
        w.Put(c.position);
        w.Bool(c.loop);
        w.Bool(c.music);
    }
    return w.Bytes();
}

bool CheckSnapshot(const std::vector<uint8_t>& bytes, const uint64_t* wantState,
                   std::string* error) {
    return Load(bytes, nullptr, wantState, error);
}

bool RestoreSnapshot(const std::vector<uint8_t>& bytes, const GAMEPARTS& parts,
                     const uint64_t* wantState, std::string* error) {
    return Load(bytes, &parts, wantState, error);
}
