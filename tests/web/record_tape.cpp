// tavrona-web-record TAPE OUT: plays TAPE natively and records it again as a
// format-1 tape, with the world's state checksum every 100 ticks and at the
// end, so the browser check can hold the module's checksums against native
// ones.
#include <cstdio>
#include <string>

#include "tape/tape.h"
#include "tape/tape_recorder.h"
#include "tape/tape_runner.h"
#include "tools/headless_shell.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tavrona-web-record TAPE OUT\n");
        return 2;
    }
    TAPE tape;
    std::string error;
    if (!ReadTapeFile(argv[1], &tape, nullptr, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    CHeadlessShell shell(false);
    CTapeRecorder recorder;
    if (!recorder.Open(argv[2], &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // The recorder hears every key message the controller gets, as in a shell.
    CTapeRunner runner(
        tape, shell.game,
        [&](int mask) {
            recorder.Keys(shell.game, mask);
            shell.control.OnKeys(mask);
        },
        [&] {
            shell.Tick(true);
            recorder.AfterTick(shell.game);
            return true;
        });
    runner.Run();
    if (!recorder.Close(shell.game, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
