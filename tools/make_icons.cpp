// tavrona-icons OUTDIR: writes the application icon, the small hero's
// standing frame, as OUTDIR/NNxNN.png in every size the desktop icon theme
// asks for. The PNGs are kept in packaging/icons/ so that packaging never
// has to run this (the Windows cross build cannot).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/sprites.h"
#include "tools/png_file.h"

namespace {

constexpr int ICON_SIZES[] = {16, 32, 48, 64, 128, 256};
constexpr int ICON_SET = SPR_SMALL_HERO;
constexpr int ICON_FRAME = 0;  // standing

// RGBA rows, top first. Whole-number nearest-neighbour scaling keeps the
// pixel art crisp; what the scaled frame leaves over is transparent margin.
std::vector<unsigned char> RenderIcon(int size) {
    const SPRITESET& s = spriteSets[ICON_SET];
    const int scaleX = size / s.width;
    const int scaleY = size / s.height;
    const int scale = scaleX < scaleY ? scaleX : scaleY;
    const int left = (size - s.width * scale) / 2;
    const int top = (size - s.height * scale) / 2;
    const uint32_t* frame = SpriteFrame(ICON_SET, ICON_FRAME);

    std::vector<unsigned char> rgba(static_cast<size_t>(size) * size * 4, 0);
    for (int y = 0; y < s.height * scale; ++y) {
        for (int x = 0; x < s.width * scale; ++x) {
            const uint32_t p = frame[(y / scale) * s.width + x / scale];
            if (p & 0x80000000u) continue;  // TRANSPARENT_PIXEL
            unsigned char* out = &rgba[(static_cast<size_t>(top + y) * size + left + x) * 4];
            out[0] = static_cast<unsigned char>(p >> 16);
            out[1] = static_cast<unsigned char>(p >> 8);
            out[2] = static_cast<unsigned char>(p);
            out[3] = 0xFF;
        }
    }
    return rgba;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '\0') {
        std::fprintf(stderr, "usage: tavrona-icons OUTDIR\n");
        return 2;
    }
    for (int size : ICON_SIZES) {
        const std::string path =
            std::string(argv[1]) + "/" + std::to_string(size) + "x" + std::to_string(size) + ".png";
        const std::vector<unsigned char> rgba = RenderIcon(size);
        std::string error;
        if (!WritePngFile(path, size, size, 4, rgba.data(), size * 4, &error)) {
            std::fprintf(stderr, "tavrona-icons: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
