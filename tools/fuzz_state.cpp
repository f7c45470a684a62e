// A libFuzzer target for savestates. An input that starts with FUZZ_RAW is
// a snapshot's bytes: one that the checker takes must restore, and taken
// again it must be the very same bytes. Any other input is a savestate
// file's text: one that reads must restore to its own checksum and play on.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/snapshot.h"
#include "tape/savestate.h"
#include "tools/headless_shell.h"
#include "world/checksum.h"

namespace {

constexpr uint8_t FUZZ_RAW = 0xFE;
// Ticks played after a savestate is restored, drawn.
constexpr int FUZZ_TICKS = 40;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz_state: %s\n", what.c_str());
    std::abort();
}

// Checked alone, a snapshot may stand in any level a pack may have; only
// restored is it held to the levels of the game it goes into, the built-in ones here.
bool OfAnotherPack(const std::string& error) {
    return error.find("the level is not one of the game's") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CHeadlessShell shell(true);
    std::string error;
    if (size > 0 && data[0] == FUZZ_RAW) {
        const std::vector<uint8_t> bytes(data + 1, data + size);
        if (!CheckSnapshot(bytes, nullptr, &error)) {
            if (error.empty()) Fail("a refusal without a reason");
            return 0;
        }
        if (!shell.Restore(bytes, 0, nullptr, &error)) {
            if (OfAnotherPack(error)) return 0;
            Fail("checked, then refused: " + error);
        }
        if (shell.Snapshot() != bytes) Fail("restored and taken again, the bytes differ");
        return 0;
    }
    SAVESTATE s;
    if (!ReadSaveState(std::string(reinterpret_cast<const char*>(data), size), &s, &error)) {
        if (error.compare(0, 7, "state: ") != 0 && error.compare(0, 6, "state ") != 0)
            Fail("a refusal not naming the file: " + error);
        return 0;
    }
    if (!shell.Restore(s.snapshot, s.tick, &s.state, &error)) {
        if (OfAnotherPack(error)) return 0;
        Fail("read, then refused: " + error);
    }
    if (StateChecksum(shell.game) != s.state) Fail("restored to another checksum");
    for (int i = 0; i < FUZZ_TICKS; ++i)
        shell.Tick(true);
    return 0;
}
