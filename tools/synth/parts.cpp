// tavrona-sound-parts [--sound-latency normal|low] TAPE OUTDIR: plays a tape as the replay tool
// does and writes what a player hears, raw (OUTDIR/mix.u8), then the same run again with only the
// music (OUTDIR/music.u8) and with only one effect at a time (OUTDIR/effect-<Name>.u8), so that the
// sound report can weigh each effect against the music under it. The sounds do not steer the
// game, so every run plays the same. OUTDIR/requests.txt lists when each effect was asked for
// (the sample time of the tick, and the effect's name), so the report can time its onset.
// --sound-latency low plays the device's low-latency blocks, as the game's setting does.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sound/sound_headless.h"
#include "sound/soundman.h"
#include "tape/tape.h"
#include "tape/tape_runner.h"
#include "tools/headless_shell.h"

namespace {

// Plays the tape with every sound that `keep` rejects replaced by silence of its length.
template <typename KEEP>
std::vector<uint8_t> Play(const TAPE& tape, bool low, KEEP keep) {
    CHeadlessShell shell(true, low);
    std::vector<std::vector<uint8_t>> silence;
    silence.reserve(MUSIC_COUNT + EFFECT_COUNT);
    auto quieten = [&](SOUNDENTRY& entry) {
        silence.emplace_back(size_t(entry.size), uint8_t(0x80));
        entry.data = silence.back().data();
    };
    for (int i = 0; i < MUSIC_COUNT; ++i)
        if (!keep(i)) quieten(musicTable[i]);
    for (int i = 0; i < EFFECT_COUNT; ++i)
        if (!keep(MUSIC_COUNT + i)) quieten(effectTable[i]);
    std::vector<uint8_t> heard;
    CTapeRunner(tape, shell.game, CTapeRunner::ToControl(shell.control), [&] {
        shell.Tick(false, &heard);
        return true;
    }).Run();
    return heard;
}

// When the tape asks for each effect: the sample time of the tick whose keys or world step
// asked, and the effect's name. The tick is taken apart from the sound clock here: no block is
// mixed during the keys and the world step, so every channel they add is a new request.
std::string Requests(const TAPE& tape, bool low) {
    CHeadlessShell shell(true, low);
    std::string lines;
    // A jump or a shot is asked for by the keys, the rest by the world step:
    // what the channel list held before the tick's first key message.
    int64_t at = 0;
    size_t before = 0;
    bool counted = false;
    auto count = [&] {
        if (counted) return;
        at = shell.Now();
        before = shell.sound.channels.size();
        counted = true;
    };
    CTapeRunner runner(
        tape, shell.game,
        [&](int mask) {
            count();
            shell.control.OnKeys(mask);
        },
        [&] {
            count();
            shell.game.Tick();
            auto added = shell.sound.channels.begin();
            std::advance(added, before);
            for (; added != shell.sound.channels.end(); ++added) {
                for (int i = 0; i < EFFECT_COUNT; ++i) {
                    if (!added->loop && int(added->samples.size()) == effectTable[i].size)
                        lines += std::to_string(at) + " " + soundNames[MUSIC_COUNT + i] + "\n";
                }
            }
            ++shell.ticks;
            HeadlessSoundAdvance(shell.Now(), nullptr);
            counted = false;
            return true;
        });
    runner.Run();
    return lines;
}

bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    return !out.fail();
}

}  // namespace

int main(int argc, char** argv) {
    bool low = false;
    if (argc == 5 && std::string(argv[1]) == "--sound-latency" &&
        (std::string(argv[2]) == "low" || std::string(argv[2]) == "normal")) {
        low = std::string(argv[2]) == "low";
        argv += 2;
        argc -= 2;
    }
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: tavrona-sound-parts [--sound-latency normal|low] TAPE OUTDIR\n");
        return 2;
    }
    TAPE tape;
    std::string error;
    if (!ReadTapeFile(argv[1], &tape, nullptr, &error)) {
        std::fprintf(stderr, "tavrona-sound-parts: %s\n", error.c_str());
        return 2;
    }
    const std::string dir = argv[2];
    struct PART {
        std::string name;
        int only;  // a catalogue index (music first, then the effects), -1 all, -2 the music
    };
    std::vector<PART> parts = {{"mix", -1}, {"music", -2}};
    for (int i = 0; i < EFFECT_COUNT; ++i)
        parts.push_back({std::string("effect-") + soundNames[MUSIC_COUNT + i], MUSIC_COUNT + i});
    for (const PART& part : parts) {
        const std::vector<uint8_t> heard = Play(tape, low, [&](int index) {
            return part.only == -1 || (part.only == -2 ? index < MUSIC_COUNT : index == part.only);
        });
        const std::string path = dir + "/" + part.name + ".u8";
        if (!Write(path, heard)) {
            std::fprintf(stderr, "tavrona-sound-parts: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    const std::string requests = Requests(tape, low);
    const std::string path = dir + "/requests.txt";
    if (!Write(path, std::vector<uint8_t>(requests.begin(), requests.end()))) {
        std::fprintf(stderr, "tavrona-sound-parts: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
