// tavrona-bench: what one tick costs and what it is made of. The whole-game
// figures play a tape (TAVRONA_BENCH_TAPE, else the small playthrough, else a
// seeded random game) from a fresh world in every iteration and report the
// median tick; the rest time the parts one by one, crowds of walkers, and
// the floor: a bare fill and copy of one frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/control.h"
#include "core/rewind.h"
#include "core/snapshot.h"
#include "graphics/graph.h"
#include "graphics/graphman.h"
#include "graphics/sprites.h"
#include "objects/bimlo.h"
#include "objects/object.h"
#include "sound/resources.h"
#include "sound/sound.h"
#include "sound/sound_headless.h"
#include "sound/soundman.h"
#include "tape/tape.h"
#include "tape/tape_runner.h"
#include "tools/crowd.h"
#include "tools/headless_shell.h"
#include "tools/soak_checks.h"
#include "world/game.h"

namespace {

// A seeded random game when no tape is there: long enough to hold several
// games and their help screens.
TAPE RandomGame(long ticks) {
    TAPE tape;
    CSoakRig rig;
    CRandomKeys keys(7);
    while (tape.ticks < ticks) {
        int mask = 0;
        long hold = 0;
        keys.Next(rig.Game(), &mask, &hold);
        tape.steps.push_back({0, mask, hold});
        tape.ticks += hold;
        rig.Keys(mask);
        for (long i = 0; i < hold; ++i)
            rig.Tick(false);
    }
    return tape;
}

// The steps only: the bench times ticks, not checksums.
const TAPE& Game(std::string* source) {
    static std::string name;
    static const TAPE game = [] {
        const char* env = std::getenv("TAVRONA_BENCH_TAPE");
        const std::string path =
            env != nullptr ? env : TAVRONA_SOURCE_DIR "/tests/tapes/playthrough_small.tape";
        std::ifstream in(path);
        TAPE tape;
        std::string error;
        if (in && ReadTape(in, &tape, &error, path)) {
            name = path;
            tape.checks.clear();
            tape.hasEnd = false;
            return tape;
        }
        if (env != nullptr) {
            std::fprintf(stderr, "tavrona-bench: cannot use %s: %s\n", path.c_str(),
                         error.empty() ? "cannot open it" : error.c_str());
            std::exit(2);
        }
        name = "random game, seed 7";
        return RandomGame(20000);
    }();
    if (source != nullptr) *source = name;
    return game;
}

// Plays the whole game once per iteration, timing every tick.
void PlayGame(benchmark::State& state, bool draw) {
    std::string source;
    const TAPE& tape = Game(&source);
    std::vector<int64_t> tickNs;
    tickNs.reserve(static_cast<size_t>(tape.ticks));
    long lastGameTicks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<CHeadlessShell>(false);
        tickNs.clear();
        state.ResumeTiming();
        CTapeRunner(tape, g->game, CTapeRunner::ToControl(g->control), [&] {
            const auto t0 = std::chrono::steady_clock::now();
            if (draw) {
                g->control.OnTimer();
            } else {
                g->game.Tick();
            }
            const auto t1 = std::chrono::steady_clock::now();
            tickNs.push_back(std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count());
            return true;
        }).Run();
        benchmark::DoNotOptimize(g->graph.lines[0][0]);
        state.PauseTiming();
        lastGameTicks = static_cast<long>(tickNs.size());
        g.reset();
        state.ResumeTiming();
    }
    std::sort(tickNs.begin(), tickNs.end());
    auto At = [&](double q) {
        return tickNs.empty()
                   ? 0.0
                   : static_cast<double>(tickNs[static_cast<size_t>(q * (tickNs.size() - 1))]);
    };
    state.counters["ticks"] = static_cast<double>(lastGameTicks);
    state.counters["median_ns"] = At(0.5);
    state.counters["p90_ns"] = At(0.9);
    state.counters["max_ns"] = At(1.0);
    state.counters["ticks_per_s"] = benchmark::Counter(
        static_cast<double>(lastGameTicks), benchmark::Counter::kIsIterationInvariantRate);
    state.SetLabel(source);
}

void BM_StepAndFrame(benchmark::State& state) {
    PlayGame(state, true);
}
BENCHMARK(BM_StepAndFrame)->Unit(benchmark::kMillisecond);

void BM_WorldStep(benchmark::State& state) {
    PlayGame(state, false);
}
BENCHMARK(BM_WorldStep)->Unit(benchmark::kMillisecond);

// The help screen's frame: the fill and nine lines of text, redrawn in full
// every time: a corner spoilt before each frame must come back.
void BM_HelpScreenFrame(benchmark::State& state) {
    CHeadlessShell g(false);
    uint32_t* corner = &g.graph.lines[VIEW_HEIGHT - 1][VIEW_WIDTH - 1];
    bool redrawn = true;
    for (auto _ : state) {
        *corner = ~BACKGROUND_COLOUR;
        g.graphMan.Draw();
        redrawn = redrawn && *corner == BACKGROUND_COLOUR;
        benchmark::DoNotOptimize(g.graph.lines[0][0]);
    }
    if (!redrawn) state.SkipWithError("the help screen was not redrawn in full");
}
BENCHMARK(BM_HelpScreenFrame)->Unit(benchmark::kMicrosecond);

// A plain box that is blocked like any object and ignores contacts.
class CBenchBox : public CObject {
public:
    CBenchBox(CGame* game, int x, int y) : CObject(game, KIND_BLOCK, x, y, 16, 16, 0) {}
    const uint32_t* GetFrame(bool* flipX, bool* flipY) override {
        *flipX = *flipY = false;
        return SpriteFrame(SPR_STONE, 0);
    }
};

// One step of one mover in a world of N boxes: the scan over every object
// is what grows with N.
void BM_MoveObject(benchmark::State& state) {
    CGame game;
    const int n = static_cast<int>(state.range(0));
    // Boxes on every other cell of a grid eight rows high, as wide as it
    // takes; the mover starts in a gap and runs into the next box.
    for (int i = 0; i < n; ++i)
        game.AddObject(new CBenchBox(&game, (i / 8) * 32, (i % 8) * 32));
    CBenchBox* mover = new CBenchBox(&game, 16, 16);
    game.AddObject(mover);
    int blocked = 0;
    for (auto _ : state) {
        mover->x = 16;
        mover->y = 16;
        blocked |= game.MoveObject(mover, 6, 5);
    }
    benchmark::DoNotOptimize(blocked);
    if (blocked == 0) state.SkipWithError("the mover never touched a box");
    state.counters["objects"] = n;
}
BENCHMARK(BM_MoveObject)->Arg(50)->Arg(200)->Arg(800);

// One output block mixed from N looping channels.
void BM_Mix(benchmark::State& state) {
    CSound sound;
    sound.Open();
    const uint8_t* data = nullptr;
    int32_t size = 0;
    if (!FindSound("BackMusic1", &data, &size) || size == 0) {
        state.SkipWithError("no BackMusic1 sound");
        return;
    }
    for (int i = 0; i < state.range(0); ++i)
        sound.Play(data, size, true);
    uint8_t block[SOUND_BLOCK_SIZE];
    for (auto _ : state) {
        sound.Mix(block, SOUND_BLOCK_SIZE);
        benchmark::DoNotOptimize(block[0]);
    }
    sound.Close();
}
BENCHMARK(BM_Mix)->Arg(1)->Arg(4)->Arg(16);

// The headless shell's floor: fill the whole back buffer and call its
// Refresh, which shows nothing. Beside BM_FillCopyFloor it shows what a
// frame costs when nothing is shown.
void BM_Floor(benchmark::State& state) {
    CHeadlessShell g(false);
    uint32_t** lines = g.graph.GetLines();
    for (auto _ : state) {
        for (int y = 0; y < VIEW_HEIGHT; ++y)
            std::fill(lines[y], lines[y] + VIEW_WIDTH, BACKGROUND_COLOUR);
        benchmark::ClobberMemory();
        g.graph.Refresh();
        benchmark::DoNotOptimize(lines[0][0]);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMicrosecond);

// The floor under any shown frame: fill a whole 288 x 256 frame, then copy
// it into a second buffer, as a backend copies the back buffer out. The
// colour changes every time, so neither pass can be left out.
constexpr int FRAME_PIXELS = VIEW_WIDTH * VIEW_HEIGHT;
alignas(64) uint32_t floorFrame[FRAME_PIXELS];
alignas(64) uint32_t floorShown[FRAME_PIXELS];

void BM_FillCopyFloor(benchmark::State& state) {
    uint32_t colour = BACKGROUND_COLOUR;
    for (auto _ : state) {
        std::fill(floorFrame, floorFrame + FRAME_PIXELS, colour++);
        benchmark::ClobberMemory();
        std::memcpy(floorShown, floorFrame, sizeof floorShown);
        benchmark::DoNotOptimize(floorShown[0]);
        benchmark::ClobberMemory();
    }
    if (floorShown[FRAME_PIXELS - 1] != colour - 1) state.SkipWithError("nothing copied");
}
BENCHMARK(BM_FillCopyFloor)->Unit(benchmark::kMicrosecond);

// World steps with a crowd of N walkers on the first level (tools/crowd.cpp):
// each iteration starts the crowd afresh, lets it land for 20 ticks and
// times the next 50 (the iteration's time; tick_ns is one tick). The hero
// has the star throughout, with or without walkers: the crowd falls on him
// at once, and a hero knocked out would leave the help screen to draw. The second
// argument 1 scans every object instead of the grid: the cost the grid
// saves, measured in the same run.
void Crowd(benchmark::State& state, bool fullScan, bool draw) {
    const int walkers = static_cast<int>(state.range(0));
    constexpr int SETTLE = 20, TIMED = 50;
    long enemies = 0;
    double seconds = 0;
    for (auto _ : state) {
        CHeadlessShell g(false);
        g.game.fullScan = fullScan;
        StartCrowd(g.game, walkers, 0);
        g.game.hero->StarPower();  // lasts the 70 ticks
        for (int i = 0; i < SETTLE; ++i)
            g.Tick(draw);
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < TIMED; ++i)
            g.Tick(draw);
        const auto t1 = std::chrono::steady_clock::now();
        const double taken = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(taken);
        seconds += taken;
        enemies = 0;
        if (g.game.hero == nullptr) state.SkipWithError("the hero was knocked out");
        for (const CObject* o : g.game.InOrder())
            enemies += o->kind == KIND_ENEMY;
    }
    state.counters["tick_ns"] = seconds * 1e9 / (static_cast<double>(state.iterations()) * TIMED);
    state.counters["enemies_left"] = static_cast<double>(enemies);
}
void BM_Crowd(benchmark::State& state) {
    Crowd(state, state.range(1) != 0, false);
}
BENCHMARK(BM_Crowd)
    ->ArgNames({"walkers", "full_scan"})
    ->ArgsProduct({{0, 20, 100, 400}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The same crowds on the grid, each tick with its frame, as a player sees them.
void BM_CrowdWithFrame(benchmark::State& state) {
    Crowd(state, false, true);
}
BENCHMARK(BM_CrowdWithFrame)
    ->ArgName("walkers")
    ->Arg(0)
    ->Arg(20)
    ->Arg(100)
    ->Arg(400)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

using Clock = std::chrono::steady_clock;

double NsSince(Clock::time_point t0) {
    return static_cast<double>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - t0).count());
}

// The bench's game played to its busiest tick (the most objects), with sound,
// and the median world step over the ticks around it: the floor the snapshot's
// costs are put against.
struct BUSY {
    std::vector<uint8_t> snapshot;
    int64_t tick = 0;
    double worldTickNs = 0;
};

const BUSY& Busy() {
    static const BUSY busy = [] {
        BUSY b;
        const TAPE& tape = Game(nullptr);
        size_t most = 0;
        {
            CHeadlessShell shell(true);
            CTapeRunner(tape, shell.game, CTapeRunner::ToControl(shell.control), [&] {
                shell.Tick(true);
                if (shell.game.objects.size() > most) {
                    most = shell.game.objects.size();
                    b.tick = shell.ticks;
                    b.snapshot = shell.Snapshot();
                }
                return true;
            }).Run();
        }
        CHeadlessShell shell(true);
        std::vector<double> ns;
        for (int round = 0; round < 200; ++round) {
            std::string error;
            shell.Restore(b.snapshot, b.tick, nullptr, &error);
            const auto t0 = Clock::now();
            shell.game.Tick();
            ns.push_back(NsSince(t0));
        }
        std::sort(ns.begin(), ns.end());
        b.worldTickNs = ns[ns.size() / 2];
        return b;
    }();
    return busy;
}

// Taking and restoring a snapshot of the busiest tick, each as a multiple of
// one world step there (x_world_tick), and the snapshot's size.
void BM_SnapshotTake(benchmark::State& state) {
    const BUSY& busy = Busy();
    CHeadlessShell shell(true);
    std::string error;
    shell.Restore(busy.snapshot, busy.tick, nullptr, &error);
    std::vector<double> ns;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::vector<uint8_t> bytes = shell.Snapshot();
        ns.push_back(NsSince(t0));
        benchmark::DoNotOptimize(bytes.data());
    }
    std::sort(ns.begin(), ns.end());
    state.counters["bytes"] = static_cast<double>(busy.snapshot.size());
    state.counters["median_ns"] = ns[ns.size() / 2];
    state.counters["x_world_tick"] = ns[ns.size() / 2] / busy.worldTickNs;
}
BENCHMARK(BM_SnapshotTake)->Unit(benchmark::kMicrosecond);

void BM_SnapshotRestore(benchmark::State& state) {
    const BUSY& busy = Busy();
    CHeadlessShell shell(true);
    std::string error;
    std::vector<double> ns;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!shell.Restore(busy.snapshot, busy.tick, nullptr, &error))
            state.SkipWithError(error.c_str());
        ns.push_back(NsSince(t0));
    }
    std::sort(ns.begin(), ns.end());
    state.counters["objects"] = static_cast<double>(shell.game.objects.size());
    state.counters["median_ns"] = ns[ns.size() / 2];
    state.counters["x_world_tick"] = ns[ns.size() / 2] / busy.worldTickNs;
}
BENCHMARK(BM_SnapshotRestore)->Unit(benchmark::kMicrosecond);

// Ten minutes of play (12,000 ticks, the bench's game over and over) in the
// rewind ring: its memory, and going back to every 7th tick of it, the
// slowest of them (a snapshot restored and up to every - 1 ticks drawn
// again). Arg: ticks between snapshots.
void BM_Rewind(benchmark::State& state) {
    const int every = static_cast<int>(state.range(0));
    constexpr int64_t TEN_MINUTES = 12000;
    const TAPE& game = Game(nullptr);
    TAPE tape;
    while (tape.ticks < TEN_MINUTES) {
        tape.steps.insert(tape.steps.end(), game.steps.begin(), game.steps.end());
        tape.ticks += game.ticks;
    }
    double worst = 0, bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto shell = std::make_unique<CHeadlessShell>(true);
        const GAMEPARTS parts{&shell->game, &shell->control, &shell->soundMan, &shell->graphMan};
        CRewind ring(TEN_MINUTES, every);
        CTapeRunner(
            tape, shell->game,
            [&](int mask) {
                ring.Keys(mask);
                shell->control.OnKeys(mask);
            },
            [&] {
                shell->Tick(true);
                ring.Push(shell->ticks, parts);
                return true;
            })
            .Run();
        bytes = static_cast<double>(ring.Bytes());
        state.ResumeTiming();
        std::string error;
        for (int64_t at = ring.Newest(); at >= ring.Oldest(); at -= 7) {
            const auto t0 = Clock::now();
            if (!ring.Seek(
                    at, parts, [&] { shell->control.OnTimer(); }, &error))
                state.SkipWithError(error.c_str());
            worst = std::max(worst, NsSince(t0));
        }
        state.PauseTiming();
        shell.reset();
        state.ResumeTiming();
    }
    state.counters["ring_MB"] = bytes / (1024.0 * 1024.0);
    state.counters["worst_seek_ms"] = worst / 1e6;
}
BENCHMARK(BM_Rewind)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
