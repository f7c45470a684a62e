// A libFuzzer target for level files: every input is a pack's text. The
// reader must either refuse it with notes that point inside the file, or
// give levels that keep its promises (widths, codes, ground under the
// start); a pack that reads is then played for a while, checked tick by
// tick like the soak, with the hero running right and jumping.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/keys.h"
#include "tools/soak_checks.h"
#include "world/game.h"
#include "world/levelpack.h"

namespace {

constexpr long FUZZ_TICKS = 400;

[[noreturn]] void Fail(const std::string& what, const std::string& text) {
    std::fprintf(stderr, "fuzz_levels: %s\n--- pack ---\n%s\n--- end ---\n", what.c_str(),
                 text.c_str());
    std::abort();
}

long LineCount(const std::string& text) {
    long lines = 1;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    LEVELPACK pack;
    std::vector<LEVELNOTE> notes;
    const bool read = ReadLevelPack(text, &pack, &notes);
    bool anyError = false;
    for (const LEVELNOTE& n : notes) {
        if (n.line < 1 || n.line > LineCount(text) + 1 || n.column < 1)
            Fail("a note outside the file: " + NoteText("pack", n), text);
        anyError = anyError || !n.warning;
    }
    if (read == anyError) Fail("read and errors disagree", text);
    if (!read) {
        if (!pack.maps.empty()) Fail("a refused pack kept levels", text);
        return 0;
    }
    if (pack.maps.empty()) Fail("a pack without levels was read", text);
    for (const LEVELMAP& m : pack.maps) {
        if (m.columns < LEVEL_MIN_COLUMNS || m.columns > LEVEL_MAX_COLUMNS)
            Fail("a width out of range was read", text);
        bool ground = false;
        for (int c = 0; c < m.columns; ++c)
            for (int r = 0; r < LEVEL_ROWS; ++r) {
                const int code = m.Cell(c, r);
                if (code < CELL_EMPTY || code > CELL_BEETLE_DEMON) Fail("a bad code", text);
                if (r < 4 && code != CELL_EMPTY) Fail("a cell above row 4", text);
                const bool solid =
                    (code >= CELL_BRICK && code <= CELL_BRICK_COINS) || code == CELL_GROUND;
                if (c == m.startColumn && r > m.startRow && solid) ground = true;
            }
        if (!ground) Fail("no ground under the start was read", text);
    }

    CSoakRig rig;
    rig.Game().pack = &pack;
    rig.Keys(KEY_START);
    for (long tick = 1; tick <= FUZZ_TICKS; ++tick) {
        if (tick == 2) rig.Keys(KEY_RIGHT | KEY_FIRE);
        if (tick % 16 == 0) rig.Keys(KEY_RIGHT | KEY_FIRE | KEY_JUMP);
        if (tick % 16 == 8) rig.Keys(KEY_RIGHT | KEY_FIRE);
        const std::string broken = rig.Tick(tick % 8 == 0);
        if (!broken.empty()) Fail("tick " + std::to_string(tick) + ": " + broken, text);
    }
    return 0;
}
