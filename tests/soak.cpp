// tavrona-soak: plays the game for a long time on seeded random keys and
// stops at the first tick that breaks one of the world's invariants.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/soak_checks.h"

namespace {

const char* const USAGE =
    "usage: tavrona-soak [--seed S] [--ticks N] [--draw-every N] [--progress N]\n"
    "  --seed S        seed of the key generator (default 1)\n"
    "  --ticks N       ticks to run (default 100000)\n"
    "  --draw-every N  draw a frame on every Nth tick, check frames directly on the\n"
    "                  others (default 4; 1 draws every tick)\n"
    "  --progress N    print a line every N ticks (default 0: none)\n";

struct OPTIONS {
    unsigned long long seed = 1;
    long ticks = 100000;
    long drawEvery = 4;
    long progress = 0;
};

// Takes the whole text or nothing: "12x" fails because `end` stops at the x. An empty text is
// refused first, since it would leave `end` at the terminator and look like a complete number.
bool ParseNumber(const char* text, unsigned long long* value) {
    if (text == nullptr || *text == 0 || *text == '-') return false;
    char* end = nullptr;
    // strtoull reports overflow only through errno and never clears it, so an old error would make
    // a good number fail.
    errno = 0;
    *value = std::strtoull(text, &end, 10);
    return *end == 0 && errno == 0;
}

bool ParseArgs(int argc, char** argv, OPTIONS* o, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        unsigned long long v = 0;
        // Null when the option is the last argument; ParseNumber refuses it.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a != "--seed" && a != "--ticks" && a != "--draw-every" && a != "--progress") {
            *error = "unknown option " + a;
            return false;
        }
        if (!ParseNumber(value, &v)) {
            *error = a + " needs a whole number";
            return false;
        }
        ++i;
        if (a == "--seed") {
            // The seed may be any value that ParseNumber takes; the limit below is for the three
            // counts.
            o->seed = v;
        } else if (v > 1000000000000ULL) {
            *error = a + " is too large";
            return false;
        } else if (a == "--ticks") {
            o->ticks = static_cast<long>(v);
        } else if (a == "--draw-every") {
            // main takes the tick number modulo this value, so zero would divide by zero. A
            // progress of 0 is allowed because main tests it before dividing.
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

void PrintStats(const char* head, const OPTIONS& o, const SOAKSTATS& s, double seconds) {
    std::printf(
        "%s seed=%llu ticks=%ld games=%ld levels=%ld completed=%ld max_objects=%zu "
        "max_channels=%zu furthest=%d,%d seconds=%.1f ticks_per_second=%.0f\n",
        head, o.seed, s.ticks, s.gamesStarted, s.levelsCompleted, s.gamesCompleted, s.maxObjects,
        s.maxChannels, s.furthest[0], s.furthest[1], seconds, seconds > 0 ? s.ticks / seconds : 0.0);
    // Progress lines would otherwise wait in the buffer when stdout is a pipe or a file.
    std::fflush(stdout);
}

}  // namespace

// Exits with 0 when all ticks pass, 1 when a tick breaks an invariant and 2 for a bad command
// line.
int main(int argc, char** argv) {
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

    CSoakRig rig;
    CRandomKeys keys(opt.seed);
    int mask = 0;
    long holdLeft = 0;
    for (long tick = 1; tick <= opt.ticks; ++tick) {
        // Keys are sent only when the last hold has run out: a hold of 3 drawn at tick 1 covers
        // ticks 1 to 3, and the next draw comes at tick 4. Next must set holdLeft to at least 1,
        // because a zero would become -1 below and miss this test from then on.
        if (holdLeft == 0) {
            keys.Next(rig.Game(), &mask, &holdLeft);
            rig.Keys(mask);
        }
        --holdLeft;
        // Ticks count from 1, so with the default of 4 the first frame is drawn at tick 4, then at
        // 8.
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
