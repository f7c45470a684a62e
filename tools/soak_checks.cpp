/*
 * Tests a game world against its invariants and drives the shell with generated keys. CRandomKeys
 * reads the game to pick a key mask and a hold time; the caller counts the hold down and hands the
 * mask to CSoakRig. Each rig tick advances the shell, updates the statistics and returns the
 * verdict of CheckWorld, which passes object pictures on to CheckFrame. The checks report the
 * first broken rule as text, and an empty string means none was found.
 */
#include "tools/soak_checks.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

#include "core/keys.h"
#include "graphics/sprites.h"
#include "objects/bimlo.h"
#include "objects/object.h"
#include "world/levelpack.h"
#include "world/levels.h"

namespace {

std::string Describe(const CObject& o) {
    std::ostringstream s;
    s << "object " << static_cast<const void*>(&o) << " kind " << o.kind << " state " << o.state
      << " at " << o.x << "," << o.y << " size " << o.width << "x" << o.height;
    return s.str();
}

// Pointers into different arrays are compared as addresses: the question is
// exactly whether one lies inside the other.
uintptr_t Address(const uint32_t* p) {
    return reinterpret_cast<uintptr_t>(p);
}

}  // namespace

std::string CheckFrame(const CObject& o, const uint32_t* frame) {
    const long pixels = static_cast<long>(o.width) * o.height;
    // Rejecting empty boxes first also keeps frameSize below from being zero in the modulo, since
    // a set must match the box's size to get that far.
    if (o.width <= 0 || o.height <= 0) return Describe(o) + ": empty box";
    // Any shape passes here if its area fits: 16x24 needs 384 of the 512 pixels, while 32x32 needs
    // 1024 and is reported.
    if (frame == CBimlo::ScratchPicture()) {
        if (pixels <= 16 * 32) return "";
        return Describe(o) + ": scratch picture holds 16x32 pixels, the box needs " +
               std::to_string(pixels);
    }
    const uintptr_t at = Address(frame);
    const uintptr_t storeBegin = Address(spriteStore);
    const uintptr_t storeEnd = Address(spriteStore + SPRITE_STORE_PIXELS);
    if (at < storeBegin || at >= storeEnd) {
        return Describe(o) + ": frame pointer lies outside the sprite store";
    }
    // The division below would round a misaligned address down to a pixel and hide the error.
    if ((at - storeBegin) % sizeof(uint32_t) != 0) {
        return Describe(o) + ": frame pointer is not on a pixel";
    }
    const long offset = static_cast<long>((at - storeBegin) / sizeof(uint32_t));
    // For a 16x16 set of three frames starting at store pixel 1000, offsets 1000, 1256 and 1512
    // pass; 1001 is mid-frame and 1768 is past the end. Other sets of the same size are still
    // tried.
    for (const SPRITESET& s : spriteSets) {
        if (s.width != o.width || s.height != o.height) continue;
        const long first = s.pixels - spriteStore;
        const long frameSize = static_cast<long>(s.width) * s.height;
        if (offset >= first && offset < first + s.frames * frameSize &&
            (offset - first) % frameSize == 0) {
            return "";
        }
    }
    return Describe(o) + ": frame at store pixel " + std::to_string(offset) +
           " is not the start of a " + std::to_string(o.width) + "x" + std::to_string(o.height) +
           " frame";
}

// The order matters: the level index is proved in range before it indexes the pack's maps, and the
// map is matched before its width limits the scroll.
std::string CheckWorld(CGame& game, bool checkFrames) {
    const bool playing = game.hero != nullptr;
    if ((game.GetObjects() == nullptr) == playing) {
        return playing ? "a game runs but GetObjects() is null"
                       : "no game runs but GetObjects() is not null";
    }
    if (game.objects.size() >= SOAK_MAX_OBJECTS) {
        return std::to_string(game.objects.size()) + " objects in the world";
    }
    if (playing) {
        if (game.objects.count(game.hero) != 1) {
            return "the hero is in the object set " +
                   std::to_string(game.objects.count(game.hero)) + " times";
        }
        for (const CObject* o : game.objects)
            if (!CObject::FromPool(o)) return "an object outside the pool: the pool is full";
        if (game.levelIndex < 0 ||
            game.levelIndex >= static_cast<int32_t>(game.pack->maps.size())) {
            return "level index " + std::to_string(game.levelIndex) + " while a game runs";
        }
        if (game.level != &game.pack->maps[game.levelIndex]) {
            return "level " + std::to_string(game.levelIndex) + " plays another level's map";
        }
        // The scroll at which the view's right edge meets the map's end. That value itself is
        // still allowed.
        const int maxScroll = game.level->columns * 16 - VIEW_WIDTH;
        if (game.scrollX < 0 || game.scrollX > maxScroll) {
            return "scrollX " + std::to_string(game.scrollX) + " outside 0.." +
                   std::to_string(maxScroll);
        }
    }
    const CObject* previous = nullptr;
    for (CObject* o : game.objects) {
        if (o == nullptr) return "a null pointer in the object set";
        // The set is ordered by address, so a duplicate sits next to itself.
        if (o == previous) return Describe(*o) + ": in the object set twice";
        previous = o;
        if (o->state < STATE_ALIVE || o->state > STATE_DEAD) return Describe(*o) + ": bad state";
        if (o->kind < KIND_HERO || o->kind > KIND_ITEM) return Describe(*o) + ": bad kind";
        if ((o->kind == KIND_HERO) != (o == game.hero)) {
            return Describe(*o) + (o == game.hero ? ": the hero is not of the hero kind"
                                                  : ": a hero-kind object that is not the hero");
        }
        // Without checkFrames only the hero's picture is skipped; the other objects are checked on
        // drawn ticks too.
        if (checkFrames || o != game.hero) {
            bool flipX = false, flipY = false;
            const std::string bad = CheckFrame(*o, o->GetFrame(&flipX, &flipY));
            if (!bad.empty()) return bad;
        }
    }
    // This form of std::equal compares lengths as well, so a missing or extra entry also fails.
    if (!std::equal(game.objects.begin(), game.objects.end(), game.InOrder().begin(),
                    game.InOrder().end())) {
        return "the flat walk order is out of step with the object set";
    }
    if (!game.GridInStep()) return "an object is not in the collision grid's cell of its box";
    return "";
}

// The shell resets the animation phase, so a seed or an input always plays
// the same way within one binary.
CSoakRig::CSoakRig() : shell(true) {}

void CSoakRig::Keys(int mask) {
    if (mask == held) return;
    held = mask;
    shell.control.OnKeys(mask);
    Observe();
}

std::string CSoakRig::Tick(bool draw) {
    shell.Tick(draw);
    stats.ticks = shell.ticks;
    // Observed before the check, so the statistics include a tick that fails.
    Observe();
    return CheckWorld(shell.game, !draw);
}

void CSoakRig::Observe() {
    const CGame& game = shell.game;
    const bool playing = game.hero != nullptr;
    if (playing && !wasPlaying) ++stats.gamesStarted;
    // The index only grows within a game; past the last level it reads
    // the pack's level count with no hero, until the next game resets it.
    if ((playing || wasPlaying) && game.levelIndex > lastLevel) {
        // Going from index 0 to 1 adds one level. In a two-level pack the step from 1 to 2 leaves
        // no hero, so wasPlaying is what lets it count, and it completes the game too.
        stats.levelsCompleted += game.levelIndex - lastLevel;
        if (game.levelIndex == static_cast<int32_t>(game.pack->maps.size())) ++stats.gamesCompleted;
    }
    if (playing && game.levelIndex >= 0 && game.levelIndex < 2 &&
        game.scrollX > stats.furthest[game.levelIndex]) {
        stats.furthest[game.levelIndex] = game.scrollX;
    }
    wasPlaying = playing;
    lastLevel = game.levelIndex;
    if (game.objects.size() > stats.maxObjects) stats.maxObjects = game.objects.size();
    const size_t channels = shell.sound.channels.size();
    if (channels > stats.maxChannels) stats.maxChannels = channels;
}

void CRandomKeys::Next(const CGame& game, int* keys, long* ticks) {
    // Chance(85) is drawn only while the hero is alive, so the random sequence depends on the
    // game's state as well as the seed.
    if (game.hero != nullptr && game.hero->state == STATE_ALIVE && Chance(85)) {
        Ahead(game, keys, ticks);
    } else {
        Random(game.hero != nullptr, keys, ticks);
    }
    // Kept for both generators, so Ahead also releases a jump that Random pressed.
    last = *keys;
}

void CRandomKeys::Random(bool playing, int* keys, long* ticks) {
    int k = 0;
    if (!playing) {
        // Mostly start again soon; sometimes let the help screen run with
        // keys that must do nothing.
        if (Chance(70)) k |= KEY_START;
        if (Chance(30)) k |= KEY_RIGHT;
        if (Chance(20)) k |= KEY_JUMP;
        if (Chance(20)) k |= KEY_FIRE;
        *keys = k;
        *ticks = 1 + static_cast<long>(rng() % 8);
        return;
    }
    // Each key is drawn on its own, so opposite directions can be held together.
    if (Chance(75)) k |= KEY_RIGHT;
    if (Chance(12)) k |= KEY_LEFT;
    if (Chance(5)) k |= KEY_UP;
    if (Chance(8)) k |= KEY_DOWN;
    if (Chance(45)) k |= KEY_JUMP;
    if (Chance(50)) k |= KEY_FIRE;
    if (Chance(3)) k |= KEY_START;
    *keys = k;
    // Short holds most of the time, now and then a long one (a long run, or
    // standing still while enemies come).
    *ticks = Chance(3) ? 20 + static_cast<long>(rng() % 100) : 1 + static_cast<long>(rng() % 8);
}

void CRandomKeys::Ahead(const CGame& game, int* keys, long* ticks) {
    const CBimlo& h = *game.hero;
    const int front = h.x + h.width;
    const int bottom = h.y + h.height;
    bool enemy = false, wall = false, floorAhead = false;
    // With the hero at x 100 and 16 wide, front is 116 and probe is 128. A block spanning 112 to
    // 128 does not cover the probe, since right edges are exclusive.
    const int probe = front + 12;
    for (const CObject* o : game.objects) {
        if (o->kind == KIND_ENEMY && o->state == STATE_ALIVE && o->x < front + 48 &&
            o->x + o->width > h.x - 8 && o->y < bottom + 16 && o->y + o->height > h.y - 32) {
            enemy = true;
        }
        if (o->kind != KIND_BLOCK) continue;
        // The block must overlap the hero's height. One whose top is level with the hero's bottom
        // is floor, not a wall.
        if (o->x >= front && o->x <= front + 12 && o->y < bottom && o->y + o->height > h.y) {
            wall = true;
        }
        // A block at any depth below counts, so a gap is seen only where the probe's column has
        // none at all.
        if (o->x <= probe && probe < o->x + o->width && o->y >= bottom) floorAhead = true;
    }
    int k = KEY_RIGHT;
    if (Chance(60)) k |= KEY_FIRE;
    // A jump needs a fresh press: let go for a tick after one.
    if ((enemy || wall || !floorAhead) && !(last & KEY_JUMP)) k |= KEY_JUMP;
    *keys = k;
    *ticks = 1 + static_cast<long>(rng() % 3);
}
