// tavrona-replay: the headless shell. It feeds the input controller exactly
// as a window would, from a tape of key states, and shows what happened as a
// trace, PNG frames, a contact sheet of the sprites or a WAV of the mix.
#include <stb_image_write.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "graphics/graph.h"
#include "objects/object.h"
#include "sound/sound.h"
#include "tools/contact_sheet.h"
#include "tools/headless_shell.h"
#include "tools/tape.h"
#include "tools/trace.h"
#include "world/game.h"

namespace {

const char* const USAGE =
    "usage: tavrona-replay [--trace] [--png DIR [--every N]] [--sprites FILE.png] "
    "[--wav FILE.wav] [--no-draw] [--objects] TAPE|-\n";

struct OPTIONS {
    bool trace = false;
    bool draw = true;      // --no-draw: world steps only, for fast searches and timing
    bool objects = false;  // --objects: after each trace line, every object in set order
    std::string pngDir;
    long every = 1;
    std::string sprites;
    std::string wav;
    std::string tape;
};

int Usage(const std::string& why) {
    std::cerr << "tavrona-replay: " << why << "\n" << USAGE;
    return 2;
}

bool WritePng(CGraph& graph, const std::string& path) {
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
    return stbi_write_png(path.c_str(), VIEW_WIDTH, VIEW_HEIGHT, 3, rgb.data(), VIEW_WIDTH * 3) !=
           0;
}

void PutLE(std::vector<uint8_t>& v, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        v.push_back((value >> (8 * i)) & 0xFF);
}

bool WriteWav(const std::string& path, const std::vector<uint8_t>& samples) {
    std::vector<uint8_t> file;
    const uint32_t n = static_cast<uint32_t>(samples.size());
    file.insert(file.end(), {'R', 'I', 'F', 'F'});
    PutLE(file, 36 + n, 4);
    file.insert(file.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLE(file, 16, 4);
    PutLE(file, 1, 2);  // PCM
    PutLE(file, 1, 2);  // mono
    PutLE(file, SOUND_RATE, 4);
    PutLE(file, SOUND_RATE, 4);  // bytes per second
    PutLE(file, 1, 2);           // block alignment
    PutLE(file, 8, 2);           // bits per sample
    file.insert(file.end(), {'d', 'a', 't', 'a'});
    PutLE(file, n, 4);
    file.insert(file.end(), samples.begin(), samples.end());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), file.size());
    return static_cast<bool>(out);
}

bool ParseArgs(int argc, char** argv, OPTIONS* o, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string* into) {
            if (i + 1 >= argc) {
                *error = a + " needs a value";
                return false;
            }
            *into = argv[++i];
            return true;
        };
        if (a == "--trace") {
            o->trace = true;
        } else if (a == "--no-draw") {
            o->draw = false;
        } else if (a == "--objects") {
            o->objects = true;
            o->trace = true;
        } else if (a == "--png") {
            if (!value(&o->pngDir)) return false;
        } else if (a == "--every") {
            std::string n;
            if (!value(&n)) return false;
            char* end = nullptr;
            o->every = std::strtol(n.c_str(), &end, 10);
            if (n.empty() || *end != 0 || o->every < 1) {
                *error = "--every takes a whole number of at least 1";
                return false;
            }
        } else if (a == "--sprites") {
            if (!value(&o->sprites)) return false;
        } else if (a == "--wav") {
            if (!value(&o->wav)) return false;
        } else if (a.size() > 1 && a[0] == '-') {
            *error = "unknown option " + a;
            return false;
        } else if (!o->tape.empty()) {
            *error = "only one tape can be given";
            return false;
        } else {
            o->tape = a;
        }
    }
    if (!o->draw && !o->pngDir.empty()) {
        *error = "--no-draw and --png cannot go together";
        return false;
    }
    if (o->tape.empty() && o->sprites.empty()) {
        *error = "no tape given";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    OPTIONS opt;
    std::string error;
    if (!ParseArgs(argc, argv, &opt, &error)) return Usage(error);

    if (!opt.sprites.empty()) {
        if (!WriteContactSheet(opt.sprites.c_str(), &error)) {
            std::cerr << "tavrona-replay: " << error << "\n";
            return 1;
        }
        if (opt.tape.empty()) return 0;
    }

    TAPE tape;
    if (!ReadTapeFile(opt.tape, &tape, nullptr, &error)) {
        std::cerr << error << "\n";
        return 2;
    }

    CHeadlessShell shell(!opt.wav.empty());
    CGame& game = shell.game;

    std::vector<uint8_t> mix;
    int held = 0;
    char name[64];
    for (const TAPESTEP& s : tape.steps) {
        if (s.keys != held) {
            held = s.keys;
            shell.control.OnKeys(held);
        }
        for (int64_t i = 0; i < s.count; ++i) {
            shell.Tick(opt.draw, &mix);
            const long tick = shell.ticks;
            if (opt.trace) {
                std::printf("%s\n", TraceLine(game, tick).c_str());
                // The set's order is the order the world updates them in.
                if (opt.objects) {
                    for (const CObject* o : game.objects)
                        std::printf("  kind=%d state=%d box=%d,%d,%d,%d v=%d,%d\n", o->kind,
                                    o->state, o->x, o->y, o->width, o->height, o->vx, o->vy);
                }
            }
            if (!opt.pngDir.empty() && tick % opt.every == 0) {
                std::snprintf(name, sizeof name, "/frame_%06ld.png", tick);
                if (!WritePng(shell.graph, opt.pngDir + name)) {
                    std::cerr << "tavrona-replay: cannot write " << opt.pngDir + name << "\n";
                    return 1;
                }
            }
        }
    }
    std::printf("%s\n", EndLine(game, shell.ticks).c_str());
    if (!opt.wav.empty() && !WriteWav(opt.wav, mix)) {
        std::cerr << "tavrona-replay: cannot write " << opt.wav << "\n";
        return 1;
    }
    return 0;
}
