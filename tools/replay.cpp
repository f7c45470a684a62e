// tavrona-replay: the headless shell. It feeds the input controller exactly
// as a window would, from a tape of key states, and shows what happened as a
// trace, PNG frames, a contact sheet of the sprites or a WAV of the mix; it
// also verifies a tape's checkpoints and stamps them into a tape.
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/snapshot.h"
#include "graphics/graph.h"
#include "objects/object.h"
#include "sound/sound.h"
#include "tape/pack_files.h"
#include "tape/savestate.h"
#include "tape/tape.h"
#include "tape/tape_facts.h"
#include "tape/tape_runner.h"
#include "tape/tape_stamp.h"
#include "tape/trace.h"
#include "tools/contact_sheet.h"
#include "tools/headless_shell.h"
#include "tools/png_file.h"
#include "world/checksum.h"
#include "world/game.h"
#include "world/levelpack.h"

namespace {

struct OPTIONS {
    bool help = false;
    bool version = false;
    bool trace = false;
    bool noDraw = false;   // --no-draw: world steps only, for fast searches and timing
    bool draw = false;     // --draw: frames in --verify and --stamp too
    bool objects = false;  // --objects: after each trace line, every object in set order
    bool verify = false;
    bool stamp = false;
    bool info = false;
    bool json = false;  // --json: --info as one JSON object
    std::string pngDir;
    std::string every;  // as given; parsed once all options are read
    int64_t everyTicks = 1;
    std::string sprites;
    std::string wav;
    std::string saveTick;  // as given; parsed once all options are read
    int64_t saveAt = -1;
    std::string saveFile;
    std::string loadFile;
    std::string soundLatency;  // --sound-latency: empty or normal, or low
    std::string tape;
    std::string levels;       // --levels: the pack the tape plays on
    std::string checkLevels;  // --check-levels: a pack to check, alone
};

// One table drives both the parsing and --help. A small parser of our own
// rather than CLI11: ten options, and the messages scripts and tests rely on
// ("--every takes a whole number of at least 1", "tape:LINE: reason" alone on
// its line, exit status 2) stay exactly as they are.
struct OPTION {
    const char* name;
    const char* value;  // nullptr for a flag
    const char* help;
    bool OPTIONS::*flag;
    std::string OPTIONS::*text;
};
const OPTION OPTION_TABLE[] = {
    {"--trace", nullptr, "print a line per tick and the end line", &OPTIONS::trace, nullptr},
    {"--objects", nullptr, "with the trace, every object after each line (implies --trace)",
     &OPTIONS::objects, nullptr},
    {"--png", "DIR", "write each frame as DIR/frame_NNNNNN.png", nullptr, &OPTIONS::pngDir},
    {"--every", "N", "with --png: only every Nth tick's frame", nullptr, &OPTIONS::every},
    {"--sprites", "FILE.png", "write a contact sheet of every sprite", nullptr, &OPTIONS::sprites},
    {"--wav", "FILE.wav", "write the sound mix (8-bit mono, 11025 Hz)", nullptr, &OPTIONS::wav},
    {"--sound-latency", "normal|low",
     "with --wav: the sound device's blocks, as the game's setting sound_latency", nullptr,
     &OPTIONS::soundLatency},
    {"--no-draw", nullptr, "step the world only, drawing nothing (faster)", &OPTIONS::noDraw,
     nullptr},
    {"--save-state", "TICK FILE", "write the game after tick TICK to FILE", nullptr,
     &OPTIONS::saveTick},
    {"--load-state", "FILE", "start from the state in FILE, play the rest", nullptr,
     &OPTIONS::loadFile},
    {"--verify", nullptr, "compare the tape's checkpoints and end line with the game",
     &OPTIONS::verify, nullptr},
    {"--stamp", nullptr, "print the tape with version, checkpoints and end line written in",
     &OPTIONS::stamp, nullptr},
    {"--info", nullptr, "print the run's facts: levels and their times, deaths, checkpoints",
     &OPTIONS::info, nullptr},
    {"--json", nullptr, "with --info: the facts as one JSON object", &OPTIONS::json, nullptr},
    {"--draw", nullptr, "with --verify or --stamp: draw every frame too", &OPTIONS::draw, nullptr},
    {"--levels", "FILE.tvl", "play on the level pack FILE.tvl (the tape must name it)", nullptr,
     &OPTIONS::levels},
    {"--check-levels", "FILE.tvl", "check the level pack FILE.tvl and exit", nullptr,
     &OPTIONS::checkLevels},
    {"--help", nullptr, "show this help", &OPTIONS::help, nullptr},
    {"--version", nullptr, "show the version", &OPTIONS::version, nullptr},
};

const char* const USAGE =
    "Usage: tavrona-replay [--trace] [--objects] [--png DIR [--every N]] [--sprites FILE.png] "
    "[--wav FILE.wav [--sound-latency normal|low]] [--no-draw] [--save-state TICK FILE] "
    "[--load-state FILE] TAPE|-\n"
    "  or:  tavrona-replay --verify [--draw] [--load-state FILE] TAPE|-\n"
    "  or:  tavrona-replay --load-state FILE [--trace] ...   (the state's own tape)\n"
    "  or:  tavrona-replay --stamp [--draw] TAPE|-\n"
    "  or:  tavrona-replay --info [--json] TAPE|-\n"
    "  or:  tavrona-replay --check-levels FILE.tvl\n"
    "Each play, --verify, --stamp and --info take --levels FILE.tvl to play on that pack.\n";

int Usage(const std::string& why) {
    std::fprintf(stderr, "tavrona-replay: %s\n%s", why.c_str(), USAGE);
    return 2;
}

std::string Help() {
    std::string text = USAGE;
    text +=
        "\nPlays a tape of key states in the game without a window; \"-\" reads the tape\n"
        "from standard input. The tape format: docs/tapes.md in the sources,\n"
        "/usr/share/doc/tavrona/tapes.md when installed.\n\n";
    auto named = [](const OPTION& o) {
        return std::string(o.name) + (o.value ? std::string(" ") + o.value : "");
    };
    size_t width = 0;
    for (const OPTION& o : OPTION_TABLE)
        width = std::max(width, named(o).size() + 2);
    for (const OPTION& o : OPTION_TABLE) {
        std::string name = named(o);
        name.resize(width, ' ');
        text += "  " + name + o.help + "\n";
    }
    text +=
        "\nExit status: 0 done, 1 an output could not be written or the tape no longer\n"
        "plays the same (--verify, --info), 2 bad options, a bad tape, a bad level pack\n"
        "or a tape made on another pack.\n";
    return text;
}

bool ParseArgs(int argc, char** argv, OPTIONS* o, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const OPTION* found = nullptr;
        for (const OPTION& each : OPTION_TABLE)
            if (a == each.name) found = &each;
        if (found != nullptr) {
            if (found->value == nullptr) {
                o->*(found->flag) = true;
                if (a == "--objects") o->trace = true;
                continue;
            }
            if (i + 1 >= argc) {
                *error = a + " needs a value";
                return false;
            }
            o->*(found->text) = argv[++i];
            if (a == "--save-state") {
                if (i + 1 >= argc) {
                    *error = "--save-state needs a tick and a file";
                    return false;
                }
                o->saveFile = argv[++i];
                if (!ParseWhole(o->saveTick, TAPE_MAX_TICKS, &o->saveAt)) {
                    *error = "--save-state takes a whole number of ticks, then a file";
                    return false;
                }
            }
            if (a == "--every" && !ParseWhole(o->every, INT64_MAX, &o->everyTicks))
                o->everyTicks = 0;
            if (a == "--sound-latency" && o->soundLatency != "normal" && o->soundLatency != "low") {
                *error = "--sound-latency takes normal or low";
                return false;
            }
            if (a == "--every" && o->everyTicks < 1) {
                *error = "--every takes a whole number of at least 1";
                return false;
            }
            continue;
        }
        if (a.size() > 1 && a[0] == '-') {
            *error = "unknown option " + QuoteWord(a);
            return false;
        }
        if (!o->tape.empty()) {
            *error = "only one tape can be given";
            return false;
        }
        o->tape = a;
    }
    if (o->help || o->version) return true;
    if (!o->checkLevels.empty()) {
        if (argc != 3) {
            *error = "--check-levels goes alone";
            return false;
        }
        return true;
    }
    if (o->noDraw && o->draw) {
        *error = "--draw and --no-draw cannot go together";
        return false;
    }
    if (o->draw && !o->verify && !o->stamp) {
        *error = "--draw goes with --verify or --stamp (a play draws unless --no-draw)";
        return false;
    }
    if (o->noDraw && !o->pngDir.empty()) {
        *error = "--no-draw and --png cannot go together";
        return false;
    }
    if (!o->soundLatency.empty() && o->wav.empty()) {
        *error = "--sound-latency needs --wav";
        return false;
    }
    if (!o->every.empty() && o->pngDir.empty()) {
        *error = "--every needs --png";
        return false;
    }
    if (o->json && !o->info) {
        *error = "--json goes with --info";
        return false;
    }
    if (int(o->verify) + int(o->stamp) + int(o->info) > 1) {
        *error = "--verify, --stamp and --info cannot go together";
        return false;
    }
    if (o->info && o->draw) {
        *error = "--draw goes with --verify or --stamp (a play draws unless --no-draw)";
        return false;
    }
    const bool checks = o->verify || o->stamp || o->info;
    if (checks && (o->trace || !o->pngDir.empty() || !o->wav.empty() || !o->sprites.empty())) {
        *error = std::string(o->verify  ? "--verify"
                             : o->stamp ? "--stamp"
                                        : "--info") +
                 " cannot go with --trace, --objects, --png, --wav or --sprites";
        return false;
    }
    if (o->saveAt >= 0 && (checks || o->noDraw)) {
        // The hero's blink is drawn into the state, so it is saved from a drawn play.
        *error =
            "--save-state goes with a play that draws (not --verify, --stamp, --info or --no-draw)";
        return false;
    }
    if (!o->loadFile.empty() && (o->stamp || o->info)) {
        *error = std::string("--load-state cannot go with ") + (o->stamp ? "--stamp" : "--info") +
                 " (it plays from tick 0)";
        return false;
    }
    if (o->tape.empty() && o->loadFile.empty() && (o->sprites.empty() || checks)) {
        *error = "no tape given";
        return false;
    }
    return true;
}

int CannotWrite(const std::string& what, int err) {
    std::fprintf(stderr, "tavrona-replay: cannot write %s: %s\n", what.c_str(),
                 std::strerror(err != 0 ? err : EIO));
    return 1;
}

// Standard output, checked once everything is printed: a full disk or a
// closed pipe must not pass for success.
int FinishStdout() {
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return CannotWrite("standard output", errno);
    return 0;
}

bool WriteFrame(CGraph& graph, const std::string& path, std::string* error) {
    std::vector<uint8_t> rgb(VIEW_WIDTH * VIEW_HEIGHT * 3);
    uint32_t** lines = graph.GetLines();
    for (int y = 0; y < VIEW_HEIGHT; ++y) {
        for (int x = 0; x < VIEW_WIDTH; ++x) {
            const uint32_t p = lines[y][x];
            uint8_t* d = &rgb[(y * VIEW_WIDTH + x) * 3];
            d[0] = (p >> 16) & 0xFF;
            d[1] = (p >> 8) & 0xFF;
            d[2] = p & 0xFF;
        }
    }
    return WritePngFile(path, VIEW_WIDTH, VIEW_HEIGHT, 3, rgb.data(), VIEW_WIDTH * 3, error);
}

// The mix as the headless device plays it: whole blocks, up to the end of
// the last tick.
int64_t WavSamples(int64_t ticks, int block) {
    return ticks * SOUND_RATE / 20 / block * block;
}
constexpr int64_t WAV_HEADER = 44;
constexpr int64_t WAV_LIMIT = 0xFFFFFFFFll;  // RIFF sizes are 32 bits

// An 8-bit mono WAV written as the mix is made: the header first, its sizes
// from the tape's ticks; checked again (and mended if seekable) at the end.
class CWavFile {
public:
    bool Open(const std::string& to, int64_t samples) {
        path = to;
        errno = 0;
        file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) return Fail(errno);
        return Header(samples);
    }
    bool Write(const std::vector<uint8_t>& samples) {
        if (samples.empty() || err != 0) return err == 0;
        errno = 0;
        if (std::fwrite(samples.data(), 1, samples.size(), file) != samples.size())
            return Fail(errno);
        written += static_cast<int64_t>(samples.size());
        return true;
    }
    bool Close(int64_t promised) {
        if (err == 0 && written != promised) {
            errno = 0;
            if (std::fseek(file, 0, SEEK_SET) != 0) Fail(errno);
            if (err == 0) Header(written);
        }
        errno = 0;
        if (err == 0 && (std::fflush(file) != 0 || std::ferror(file))) Fail(errno);
        errno = 0;
        if (std::fclose(file) != 0) Fail(errno);
        file = nullptr;
        return err == 0;
    }
    ~CWavFile() {
        if (file != nullptr) std::fclose(file);
    }
    int Error() const { return err; }

private:
    FILE* file = nullptr;
    std::string path;
    int64_t written = 0;
    int err = 0;

    bool Fail(int e) {
        if (err == 0) err = e != 0 ? e : EIO;
        return false;
    }
    bool Header(int64_t samples) {
        std::vector<uint8_t> h;
        auto put = [&h](uint32_t value, int bytes) {
            for (int i = 0; i < bytes; ++i)
                h.push_back((value >> (8 * i)) & 0xFF);
        };
        auto tag = [&h](const char* four) { h.insert(h.end(), four, four + 4); };
        const uint32_t n = static_cast<uint32_t>(samples);
        tag("RIFF");
        put(36 + n, 4);
        tag("WAVE");
        tag("fmt ");
        put(16, 4);
        put(1, 2);  // PCM
        put(1, 2);  // mono
        put(SOUND_RATE, 4);
        put(SOUND_RATE, 4);  // bytes per second
        put(1, 2);           // block alignment
        put(8, 2);           // bits per sample
        tag("data");
        put(n, 4);
        errno = 0;
        if (std::fwrite(h.data(), 1, h.size(), file) != h.size()) return Fail(errno);
        return true;
    }
};

// A state loaded to start from, or none.
struct START {
    const SAVESTATE* state = nullptr;
    std::string file;
    int64_t Tick() const { return state != nullptr ? state->tick : 0; }
};

// The shell put into the state and the runner moved to its tick.
bool Begin(const START& start, CHeadlessShell& shell, CTapeRunner& runner) {
    if (start.state == nullptr) return true;
    std::string error;
    if (!shell.Restore(start.state->snapshot, start.state->tick, &start.state->state, &error)) {
        std::fprintf(stderr, "tavrona-replay: %s: %s\n", start.file.c_str(), error.c_str());
        return false;
    }
    if (runner.StartAt(start.state->tick) != shell.control.prevKeys) {
        std::fprintf(stderr, "tavrona-replay: %s: the tape holds other keys at tick %" PRId64 "\n",
                     start.file.c_str(), start.state->tick);
        return false;
    }
    return true;
}

int Play(const OPTIONS& opt, const TAPE& tape, const START& start, const LEVELPACK& levels) {
    CWavFile wav;
    const bool low = opt.soundLatency == "low";
    const int block = low ? SOUND_BLOCK_SIZE_LOW : SOUND_BLOCK_SIZE;
    const int64_t wavSamples = WavSamples(tape.ticks, block) - WavSamples(start.Tick(), block);
    if (!opt.wav.empty()) {
        if (WAV_HEADER - 8 + wavSamples > WAV_LIMIT) {
            std::fprintf(stderr,
                         "tavrona-replay: --wav: the sound of %" PRId64
                         " ticks is over the WAV limit of 4 GiB\n",
                         tape.ticks);
            return 2;
        }
        if (!wav.Open(opt.wav, wavSamples)) return CannotWrite(opt.wav, wav.Error());
    }

    // A saved state holds the channels, which only an open device has.
    CHeadlessShell shell(!opt.wav.empty() || opt.saveAt >= 0, low);
    CGame& game = shell.game;
    game.pack = &levels;
    std::vector<uint8_t> mix;
    char name[64];
    int status = 0;
    // The way here, for the saved state's tape: what the loaded state's tape
    // checked, then a checkpoint every TAPE_CHECK_EVERY ticks of this play.
    std::vector<TAPECHECK> checks;
    if (start.state != nullptr) {
        TAPE before;
        std::string ignored;
        if (ReadTape(start.state->tape, &before, &ignored)) checks = before.checks;
    }
    auto save = [&] {
        const SAVESTATE out =
            TakeSaveState({&shell.game, &shell.control, &shell.soundMan, &shell.graphMan},
                          shell.ticks, tape, checks);
        std::string error;
        if (!WriteSaveStateFile(opt.saveFile, out, &error)) {
            std::fprintf(stderr, "tavrona-replay: %s\n", error.c_str());
            status = 1;
            return false;
        }
        return true;
    };
    CTapeRunner runner(tape, game, CTapeRunner::ToControl(shell.control), [&] {
        shell.Tick(!opt.noDraw, opt.wav.empty() ? nullptr : &mix);
        const int64_t tick = shell.ticks;
        if (tick % TAPE_CHECK_EVERY == 0) checks.push_back({0, tick, StateChecksum(game)});
        if (tick == opt.saveAt && !save()) return false;
        if (!opt.wav.empty()) {
            if (!wav.Write(mix)) {
                status = CannotWrite(opt.wav, wav.Error());
                return false;
            }
            mix.clear();
        }
        if (opt.trace) {
            std::printf("%s\n", TraceLine(game, tick).c_str());
            // The set's order is the order the world updates them in.
            if (opt.objects) {
                for (const CObject* o : game.objects)
                    std::printf("  kind=%d state=%d box=%d,%d,%d,%d v=%d,%d\n", o->kind, o->state,
                                o->x, o->y, o->width, o->height, o->vx, o->vy);
            }
        }
        if (!opt.pngDir.empty() && tick % opt.everyTicks == 0) {
            std::snprintf(name, sizeof name, "/frame_%06" PRId64 ".png", tick);
            std::string error;
            if (!WriteFrame(shell.graph, opt.pngDir + name, &error)) {
                std::fprintf(stderr, "tavrona-replay: %s\n", error.c_str());
                status = 1;
                return false;
            }
        }
        return true;
    });
    if (!Begin(start, shell, runner)) return 2;
    if (opt.saveAt == shell.ticks && !save()) return status;
    if (!runner.Run()) return status;
    std::printf("%s\n", EndLine(game, shell.ticks).c_str());
    if (!opt.wav.empty() && !wav.Close(wavSamples)) return CannotWrite(opt.wav, wav.Error());
    return FinishStdout();
}

// The states never depend on the picture, so frames are drawn only when asked.
int Verify(const OPTIONS& opt, const TAPE& tape, const START& start, const LEVELPACK& levels) {
    CHeadlessShell shell(false);
    shell.game.pack = &levels;
    CTapeRunner runner(tape, shell.game, CTapeRunner::ToControl(shell.control), [&] {
        shell.Tick(opt.draw);
        return true;
    });
    if (!Begin(start, shell, runner)) return 2;
    runner.Run(-1, true);
    if (runner.Mismatched()) {
        std::printf("desync at tick %" PRId64 ": tape has %s, game gives %s\n",
                    runner.MismatchTick(), StateHex(runner.Want()).c_str(),
                    StateHex(runner.Got()).c_str());
        const int status = FinishStdout();
        return status != 0 ? status : 1;
    }
    std::printf("ok: %" PRId64 " ticks, %d checkpoint%s\n", runner.Ticks(), runner.Checked(),
                runner.Checked() == 1 ? "" : "s");
    // Made with loads or rewinds: whoever checks a run wants to know.
    if (tape.assisted)
        std::printf("assisted: %" PRId64 " rerecord%s\n", tape.rerecords,
                    tape.rerecords == 1 ? "" : "s");
    if (start.state != nullptr)
        std::printf("from tick %" PRId64
                    " of %s: %d checkpoint%s before it not checked (the state's "
                    "own tape stands for them)\n",
                    start.state->tick, start.file.c_str(), runner.Skipped(),
                    runner.Skipped() == 1 ? "" : "s");
    if (runner.Checked() == 0)
        std::printf(
            "note: the tape has no checkpoints, so nothing was checked "
            "(tavrona-replay --stamp writes them in)\n");
    return FinishStdout();
}

// Played to the end, past a first mismatch too, so that every level counts.
int Info(const OPTIONS& opt, const TAPE& tape, const LEVELPACK& levels) {
    CHeadlessShell shell(false);
    shell.game.pack = &levels;
    CTapeFacts facts(shell.game);
    CTapeRunner runner(tape, shell.game, CTapeRunner::ToControl(shell.control), [&] {
        shell.Tick(false);
        facts.AfterTick(shell.ticks);
        return true;
    });
    runner.Run();
    const std::string name = TapeName(opt.tape);
    std::fputs(
        (opt.json ? FactsJson(name, tape, facts, runner) : FactsText(name, tape, facts, runner))
            .c_str(),
        stdout);
    const int status = FinishStdout();
    return status == 0 && runner.Mismatched() ? 1 : status;
}

int Stamp(const OPTIONS& opt, const TAPE& tape, const CTapeText& text, const LEVELPACK& levels) {
    CHeadlessShell shell(false);
    shell.game.pack = &levels;
    std::string stamped, error;
    if (!StampTape(
            tape, text, shell.game, CTapeRunner::ToControl(shell.control),
            [&] {
                shell.Tick(opt.draw);
                return true;
            },
            &stamped, &error)) {
        std::fprintf(stderr, "tavrona-replay: --stamp: %s\n", error.c_str());
        return 2;
    }
    // Every byte, a NUL in a comment too.
    errno = 0;
    if (std::fwrite(stamped.data(), 1, stamped.size(), stdout) != stamped.size())
        return CannotWrite("standard output", errno);
    return FinishStdout();
}

}  // namespace

int main(int argc, char** argv) {
    OPTIONS opt;
    std::string error;
    if (!ParseArgs(argc, argv, &opt, &error)) return Usage(error);
    if (opt.help) {
        std::fputs(Help().c_str(), stdout);
        return FinishStdout();
    }
    if (opt.version) {
        std::fputs("tavrona-replay " TAVRONA_VERSION "\n", stdout);
        return FinishStdout();
    }

    if (!opt.sprites.empty()) {
        if (!WriteContactSheet(opt.sprites.c_str(), &error)) {
            std::fprintf(stderr, "tavrona-replay: %s\n", error.c_str());
            return 1;
        }
        if (opt.tape.empty()) return 0;
    }

    LEVELPACK pack;
    if (!opt.checkLevels.empty() || !opt.levels.empty()) {
        const std::string& file = !opt.checkLevels.empty() ? opt.checkLevels : opt.levels;
        std::vector<std::string> messages;
        const bool read = LoadPackFile(file, &pack, &messages);
        // "FILE:LINE:COL: reason" alone on its line, as editors read it.
        for (const std::string& m : messages)
            std::fprintf(stderr, "%s\n", m.c_str());
        if (!read) return 2;
        if (!opt.checkLevels.empty()) {
            std::printf("ok: %s, %zu level%s, sha256=%s\n", pack.name.c_str(), pack.maps.size(),
                        pack.maps.size() == 1 ? "" : "s", pack.sha256.c_str());
            return FinishStdout();
        }
    }
    const LEVELPACK& levels = opt.levels.empty() ? BuiltInPack() : pack;

#ifdef _WIN32
    // Standard input in text mode would end the tape at a 0x1A byte.
    if (opt.tape == "-") _setmode(_fileno(stdin), _O_BINARY);
#endif
    SAVESTATE state;
    START start;
    if (!opt.loadFile.empty()) {
        if (!ReadSaveStateFile(opt.loadFile, &state, &error)) {
            std::fprintf(stderr, "tavrona-replay: %s\n", error.c_str());
            return 2;
        }
        start.state = &state;
        start.file = opt.loadFile;
    }
    TAPE tape;
    CTapeText lines;
    if (opt.tape.empty()) {
        // The state's own tape: nothing is left to play, and its last checkpoint is the state.
        if (!ReadTape(state.tape, &tape, &error, opt.loadFile)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
    } else if (!ReadTapeFile(opt.tape, &tape, opt.stamp ? &lines : nullptr, &error)) {
        // The reader's own "FILE:LINE: reason" stands alone, as editors read it.
        const std::string name = TapeName(opt.tape) + ":";
        std::fprintf(
            stderr, "%s%s\n",
            error.compare(0, name.size(), name) == 0 ? "" : "tavrona-replay: ", error.c_str());
        return 2;
    }
    // A tape that names no pack is stamped onto the one given: that is how a
    // plan of keys becomes a tape of that pack.
    std::string why;
    const bool restamp = opt.stamp && tape.levels.empty();
    if (!restamp && !TapeFitsPack(tape, levels, &why)) {
        // "TAPE: reason" alone, like the reader's own messages.
        // The state's own tape is named by its file.
        std::fprintf(stderr, "%s: %s\n",
                     (opt.tape.empty() ? opt.loadFile : TapeName(opt.tape)).c_str(), why.c_str());
        return 2;
    }
    if (start.state != nullptr && !opt.tape.empty()) {
        TAPE way;
        ReadTape(state.tape, &way, &error);
        if (!LeadsToState(tape, way, state.tick)) {
            std::fprintf(stderr,
                         "tavrona-replay: %s does not lead to the state in %s: its keys up to "
                         "tick %" PRId64 " are not the state's\n",
                         TapeName(opt.tape).c_str(), opt.loadFile.c_str(), state.tick);
            return 2;
        }
    }
    if (opt.saveAt >= 0 && (opt.saveAt < start.Tick() || opt.saveAt > tape.ticks)) {
        std::fprintf(stderr,
                     "tavrona-replay: --save-state: tick %" PRId64
                     " is not played (the play runs from tick %" PRId64 " to %" PRId64 ")\n",
                     opt.saveAt, start.Tick(), tape.ticks);
        return 2;
    }
    if (opt.verify) return Verify(opt, tape, start, levels);
    if (opt.stamp) return Stamp(opt, tape, lines, levels);
    if (opt.info) return Info(opt, tape, levels);
    return Play(opt, tape, start, levels);
}
