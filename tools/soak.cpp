// tavrona-soak: plays the game for a long time on seeded random keys and
// stops at the first tick that breaks one of the world's invariants.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "graphics/sprites.h"
#include "objects/bimlo.h"
#include "objects/object.h"
#include "tape/pack_files.h"
#include "tools/soak_checks.h"
#include "world/levelpack.h"
#include "world/levels.h"

namespace {

const char* const USAGE =
    "usage: tavrona-soak [--seed S] [--ticks N] [--draw-every N] [--progress N]\n"
    "                    [--levels FILE.tvl]\n"
    "       tavrona-soak --self-test\n"
    "  --seed S        seed of the key generator (default 1)\n"
    "  --ticks N       ticks to run (default 100000)\n"
    "  --draw-every N  draw a frame on every Nth tick, check frames directly on the\n"
    "                  others (default 4; 1 draws every tick)\n"
    "  --progress N    print a line every N ticks (default 0: none)\n"
    "  --levels FILE   play the level pack FILE.tvl\n"
    "  --self-test     check that the invariant checks catch broken worlds\n";

struct OPTIONS {
    unsigned long long seed = 1;
    long ticks = 100000;
    long drawEvery = 4;
    long progress = 0;
    std::string levels;  // a level pack to play instead of the built-in one
};

// Accepts a decimal number that fills the whole text, so "12x" fails at the x. A leading minus is
// refused first, because strtoull would take "-1" and wrap it to a huge unsigned value. Null is
// refused too, which covers an option given last without its value.
bool ParseNumber(const char* text, unsigned long long* value) {
    if (text == nullptr || *text == 0 || *text == '-') return false;
    char* end = nullptr;
    // strtoull sets errno on overflow but leaves it alone on success, so an old error must be
    // cleared for the test below to mean anything.
    errno = 0;
    *value = std::strtoull(text, &end, 10);
    return *end == 0 && errno == 0;
}

// Walks the arguments as option and value pairs, writing straight into *o. A repeated option keeps
// its last value, and after a false return *o may be partly filled.
bool ParseArgs(int argc, char** argv, OPTIONS* o, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        unsigned long long v = 0;
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--levels" && value != nullptr) {
            o->levels = value;
            ++i;
            continue;
        }
        if (a != "--seed" && a != "--ticks" && a != "--draw-every" && a != "--progress") {
            *error = "unknown option " + a;
            return false;
        }
        if (!ParseNumber(value, &v)) {
            *error = a + " needs a whole number";
            return false;
        }
        ++i;
        // The seed may use the full unsigned range, so it is stored before the size limit that
        // applies to the three tick counts.
        if (a == "--seed") {
            o->seed = v;
        } else if (v > 1000000000000ULL) {
            *error = a + " is too large";
            return false;
        } else if (a == "--ticks") {
            o->ticks = static_cast<long>(v);
        } else if (a == "--draw-every") {
            // main takes the tick modulo this value, so zero would divide by zero. A zero for
            // --progress is accepted because main tests it before its own modulo.
            if (v < 1) {
                *error = "--draw-every must be at least 1";
                return false;
            }
            o->drawEvery = static_cast<long>(v);
        } else {
            o->progress = static_cast<long>(v);
        }
    }
    return true;
}

// A box that shows whatever picture it is given.
class CFakeBox : public CObject {
public:
    const uint32_t* frame;
    CFakeBox(CGame* game, int kind, int w, int h, const uint32_t* frame)
        : CObject(game, kind, 100, 100, w, h, 0), frame(frame) {}
    const uint32_t* GetFrame(bool* flipX, bool* flipY) override {
        *flipX = *flipY = false;
        return frame;
    }
};

// Returns the first object in set order that is not the hero, or null when there is none. The
// self-test cases dereference the result unchecked, so they rely on a new game placing another
// object.
CObject* AnyTile(CGame& game) {
    for (CObject* o : game.objects) {
        if (o != game.hero) return o;
    }
    return nullptr;
}

// A soak that passes means something only if the checks can fail: each case
// breaks a freshly started world in one way and must be reported for it.
int SelfTest() {
    static uint32_t elsewhere[16 * 16];
    const uint32_t* ground = SpriteFrame(SPR_GROUND, 0);
    // The functions are plain pointers, so the lambdas in the table cannot capture anything. What
    // they share has to be static, which is why taken and frames are.
    struct CASE {
        const char* name;
        const char* expect;  // part of the message
        void (*breakWorld)(CGame&);
        void (*mendWorld)(CGame&);  // so the world can be deleted safely
    };
    static CObject* taken = nullptr;
    // By index: one pixel into the ground frame, its start, memory outside the sprite store, and
    // the scratch picture.
    static const uint32_t* frames[] = {ground + 1, ground, elsewhere, CBimlo::ScratchPicture()};
    const CASE cases[] = {
        {"healthy", "", [](CGame&) {}, nullptr},
        {"scrolled past the end", "scrollX",
         [](CGame& g) { g.scrollX = g.level->columns * 16 - VIEW_WIDTH + 1; }, nullptr},
        {"scrolled back", "scrollX", [](CGame& g) { g.scrollX = -1; }, nullptr},
        {"level index past the table", "level index",
         [](CGame& g) { g.levelIndex = static_cast<int32_t>(g.pack->maps.size()); }, nullptr},
        {"map of another level", "another level's map",
         [](CGame& g) { g.level = &g.pack->maps[1]; }, nullptr},
        {"object in the set twice", "twice",
         [](CGame& g) {
             // Remembered so that the mend step can remove one of the two entries: it erases
             // through an iterator, where erasing by value would remove both.
             taken = AnyTile(g);
             g.objects.insert(taken);
         },
         [](CGame& g) { g.objects.erase(g.objects.find(taken)); }},
        {"hero not in the set", "0 times",
         [](CGame& g) { g.objects.erase(g.objects.find(g.hero)); },
         [](CGame& g) { g.objects.insert(g.hero); }},
        {"state out of range", "bad state", [](CGame& g) { AnyTile(g)->state = 0; }, nullptr},
        {"too many objects", "objects in the world",
         [](CGame& g) {
             // Stops at exactly SOAK_MAX_OBJECTS, a count CheckWorld already rejects. The count is
             // tested before the pool and the single objects, so this message comes first.
             for (size_t i = g.objects.size(); i < SOAK_MAX_OBJECTS; ++i)
                 g.AddObject(new CFakeBox(&g, KIND_BLOCK, 16, 16, frames[1]));
         },
         nullptr},
        {"frame starting mid-frame", "not the start of a 16x16 frame",
         [](CGame& g) { g.AddObject(new CFakeBox(&g, KIND_BLOCK, 16, 16, frames[0])); }, nullptr},
        {"frame smaller than the box", "not the start of a 16x24 frame",
         [](CGame& g) { g.AddObject(new CFakeBox(&g, KIND_ENEMY, 16, 24, frames[1])); }, nullptr},
        {"frame outside the store", "outside the sprite store",
         [](CGame& g) { g.AddObject(new CFakeBox(&g, KIND_ITEM, 16, 16, frames[2])); }, nullptr},
        {"box larger than the scratch picture", "scratch picture",
         [](CGame& g) { g.AddObject(new CFakeBox(&g, KIND_ENEMY, 32, 32, frames[3])); }, nullptr},
        {"set changed behind the world's back", "out of step",
         [](CGame& g) { g.objects.insert(new CFakeBox(&g, KIND_BLOCK, 16, 16, frames[1])); },
         nullptr},
        {"box moved behind the grid's back", "collision grid",
         [](CGame& g) { AnyTile(g)->y += 64; }, nullptr},
        {"a second hero", "hero-kind object",
         [](CGame& g) { g.AddObject(new CFakeBox(&g, KIND_HERO, 16, 16, frames[1])); }, nullptr},
    };
    int failed = 0;
    for (const CASE& c : cases) {
        CGame game;
        game.NewGame();
        c.breakWorld(game);
        const std::string got = CheckWorld(game, true);
        // An empty expectation demands silence. Otherwise the message must contain the expected
        // words, so a world reported for a different reason counts as a failure.
        const bool ok = c.expect[0] == 0 ? got.empty()
                                         : !got.empty() && got.find(c.expect) != std::string::npos;
        if (!ok) {
            ++failed;
            std::printf("FAILED %s: expected %s%s%s, got \"%s\"\n", c.name,
                        c.expect[0] ? "\"" : "no complaint", c.expect, c.expect[0] ? "\"" : "",
                        got.c_str());
        }
        // Runs after the check has seen the damage and before game is destroyed at the end of this
        // pass.
        if (c.mendWorld != nullptr) c.mendWorld(game);
    }
    const int count = static_cast<int>(sizeof cases / sizeof cases[0]);
    std::printf("%d passed, %d failed\n", count - failed, failed);
    return failed == 0 ? 0 : 1;
}

void PrintStats(const char* head, const OPTIONS& o, const SOAKSTATS& s, double seconds) {
    std::printf(
        "%s seed=%llu ticks=%ld games=%ld levels=%ld completed=%ld max_objects=%zu "
        "max_channels=%zu furthest=%d,%d seconds=%.1f ticks_per_second=%.0f\n",
        head, o.seed, s.ticks, s.gamesStarted, s.levelsCompleted, s.gamesCompleted, s.maxObjects,
        s.maxChannels, s.furthest[0], s.furthest[1], seconds,
        seconds > 0 ? s.ticks / seconds : 0.0);
    // Redirected output is usually buffered in blocks; flushing makes progress lines appear during
    // a long run.
    std::fflush(stdout);
}

}  // namespace

// Returns 0 for a passed run, 1 for a broken invariant or a failed self-test, and 2 for bad
// arguments or a pack that cannot be read.
int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--self-test") == 0) return SelfTest();
    OPTIONS opt;
    std::string error;
    if (!ParseArgs(argc, argv, &opt, &error)) {
        std::fprintf(stderr, "tavrona-soak: %s\n%s", error.c_str(), USAGE);
        return 2;
    }

    const auto start = std::chrono::steady_clock::now();
    auto Seconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };

    // Declared before the rig because the game keeps a pointer to it: locals are destroyed in
    // reverse order, so the pack outlives the rig.
    LEVELPACK pack;
    if (!opt.levels.empty()) {
        std::vector<std::string> messages;
        const bool read = LoadPackFile(opt.levels, &pack, &messages);
        for (const std::string& m : messages)
            std::fprintf(stderr, "%s\n", m.c_str());
        if (!read) return 2;
    }
    CSoakRig rig;
    if (!opt.levels.empty()) rig.Game().pack = &pack;
    CRandomKeys keys(opt.seed);
    int mask = 0;
    long holdLeft = 0;
    for (long tick = 1; tick <= opt.ticks; ++tick) {
        // A choice stays in force for holdLeft ticks. If Next returns 3 at tick 1, the mask covers
        // ticks 1 to 3 and a new one is chosen at tick 4.
        if (holdLeft == 0) {
            keys.Next(rig.Game(), &mask, &holdLeft);
            rig.Keys(mask);
        }
        --holdLeft;
        // With --draw-every 4, ticks 4, 8 and 12 are drawn, and on the ticks between them the
        // hero's frame is checked as well.
        const std::string broken = rig.Tick(tick % opt.drawEvery == 0);
        if (!broken.empty()) {
            std::fprintf(stderr, "tavrona-soak: FAILED at tick %ld (seed %llu): %s\n", tick,
                         opt.seed, broken.c_str());
            PrintStats("soak failed:", opt, rig.Stats(), Seconds());
            return 1;
        }
        if (opt.progress > 0 && tick % opt.progress == 0) {
            PrintStats("soak progress:", opt, rig.Stats(), Seconds());
        }
    }
    PrintStats("soak passed:", opt, rig.Stats(), Seconds());
    return 0;
}
