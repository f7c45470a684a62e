// The crowd tape: the crowd pack's walkers and kicked shells must meet the
// same objects in the same order on the collision grid as on a scan of every
// object, as the tape plays, and its checkpoints must hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "objects/object.h"
#include "objects/shell.h"
#include "objects/tortoisedemon.h"
#include "tape/pack_files.h"
#include "tape/tape.h"
#include "tape/tape_runner.h"
#include "tools/headless_shell.h"
#include "world/checksum.h"
#include "world/game.h"

namespace {

int Enemies(const CGame& game) {
    int n = 0;
    for (const CObject* o : game.InOrder())
        n += o->kind == KIND_ENEMY && o->state == STATE_ALIVE;
    return n;
}

// The crowd tape, played as --verify plays it, on the grid or on a full scan.
struct TAPED {
    std::vector<uint64_t> checksums;  // after every tick
    bool verified = false;
    int checked = 0;
    int mostEnemies = 0;       // alive at once
    int kickedShellTicks = 0;  // ticks with a shell sliding
};

TAPED PlayTape(const TAPE& tape, const LEVELPACK& pack, bool fullScan) {
    TAPED p;
    CHeadlessShell shell(false);
    shell.game.pack = &pack;
    shell.game.fullScan = fullScan;
    CTapeRunner runner(tape, shell.game, CTapeRunner::ToControl(shell.control), [&] {
        shell.Tick(false);
        p.checksums.push_back(StateChecksum(shell.game));
        p.mostEnemies = std::max(p.mostEnemies, Enemies(shell.game));
        bool sliding = false;
        for (const CObject* o : shell.game.InOrder()) {
            const auto* t = dynamic_cast<const CTortoiseDemon*>(o);
            sliding = sliding || (t != nullptr && t->frame == SHELL_FRAME && t->vx != 0);
        }
        p.kickedShellTicks += sliding;
        return true;
    });
    runner.Run(-1, true);
    p.verified = !runner.Mismatched();
    p.checked = runner.Checked();
    return p;
}

// The tape through the crowd pack meets the same crowd on both, tick for tick,
// and keeps to its checkpoints: the tape tests and the cross-check hold the
// grid's play to every build, this holds it to the full scan.
TEST(CrowdTape, PlaysAlikeOnTheGridAndOnAFullScan) {
    LEVELPACK pack;
    std::vector<std::string> messages;
    ASSERT_TRUE(LoadPackFile(TAVRONA_SOURCE_DIR "/tests/levels/crowd.tvl", &pack, &messages));
    TAPE tape;
    CTapeText lines;
    std::string error;
    ASSERT_TRUE(ReadTapeFile(TAVRONA_SOURCE_DIR "/tests/tapes/crowd/playthrough_crowd.tape", &tape,
                             &lines, &error))
        << error;
    const TAPED grid = PlayTape(tape, pack, false);
    const TAPED full = PlayTape(tape, pack, true);
    ASSERT_EQ(grid.checksums.size(), full.checksums.size());
    for (size_t t = 0; t < grid.checksums.size(); ++t)
        ASSERT_EQ(grid.checksums[t], full.checksums[t]) << "first differs after tick " << t + 1;
    EXPECT_TRUE(grid.verified);
    EXPECT_GT(grid.checked, 0);
    // A crowd, and shells sent into it.
    EXPECT_GE(grid.mostEnemies, 50);
    EXPECT_GT(grid.kickedShellTicks, 0);
}

}  // namespace
