// tavrona-synth [--stems DIR] OUTDIR: writes the game's thirteen sounds as raw unsigned 8-bit
// mono 11025 Hz sample files, OUTDIR/<Name>.u8, always the same bytes; with --stems, the songs'
// separate voices into DIR as well (for tools/sound_report.py).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "sound/sound_list.h"
#include "sound/synth/songs.h"

namespace {

struct SOUNDFILE {
    const char* name;
    int samples;
};

// Every sound of the game's list, with its fixed length.
#define TAVRONA_MUSIC_FILE(name, id, samples) {#name, samples},
#define TAVRONA_EFFECT_FILE(name, id, samples) {#name, samples},
const SOUNDFILE SOUNDS[] = {TAVRONA_MUSIC_LIST(TAVRONA_MUSIC_FILE)
                                TAVRONA_EFFECT_LIST(TAVRONA_EFFECT_FILE)};
#undef TAVRONA_MUSIC_FILE
#undef TAVRONA_EFFECT_FILE

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--stems") {
        std::error_code error;
        std::filesystem::create_directories(argv[2], error);
        synth::WriteStemsTo(argv[2]);
        argv += 2;
        argc -= 2;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: tavrona-synth [--stems DIR] OUTDIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    for (const SOUNDFILE& sound : SOUNDS) {
        const std::string name = sound.name;
        const std::vector<uint8_t> bytes = synth::Sound(name, sound.samples);
        const std::string path = (dir / (name + ".u8")).string();
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
            std::fprintf(stderr, "tavrona-synth: cannot write %s\n", path.c_str());
            if (file != nullptr) std::fclose(file);
            return 1;
        }
        if (std::fclose(file) != 0) {
            std::fprintf(stderr, "tavrona-synth: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
