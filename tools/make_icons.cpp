// tavrona-icons OUTDIR: writes the application icon, the small hero's
// standing frame, as OUTDIR/NNxNN.png in every size the desktop icon theme
// asks for, and all of them in one OUTDIR/tavrona.ico for the Windows exe.
// The files are kept in packaging/icons/ so that packaging never has to run
// this (the Windows cross build cannot).
#include <stb_image_write.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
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

void PutLE(std::vector<unsigned char>* out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out->push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// One icon image as an ICO entry holds it: the 256 pixel one as a PNG, the
// smaller ones as a 32-bit DIB (bottom row first, BGRA) with its 1-bit AND
// mask, which every Windows version and Wine read.
std::vector<unsigned char> IcoImage(int size) {
    const std::vector<unsigned char> rgba = RenderIcon(size);
    std::vector<unsigned char> out;
    if (size >= 256) {
        if (!stbi_write_png_to_func(AppendBytes, &out, size, size, 4, rgba.data(), size * 4))
            out.clear();
        return out;
    }
    const int maskRow = (size + 31) / 32 * 4;
    PutLE(&out, 40, 4);        // BITMAPINFOHEADER
    PutLE(&out, size, 4);      // width
    PutLE(&out, size * 2, 4);  // height of colour and mask together
    PutLE(&out, 1, 2);         // planes
    PutLE(&out, 32, 2);        // bits per pixel
    PutLE(&out, 0, 4);         // BI_RGB
    PutLE(&out, static_cast<uint32_t>(size * size * 4 + maskRow * size), 4);
    for (int i = 0; i < 4; ++i)
        PutLE(&out, 0, 4);  // resolution and palette: unused
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            const unsigned char* p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            out.insert(out.end(), {p[2], p[1], p[0], p[3]});
        }
    }
    for (int y = size - 1; y >= 0; --y) {
        std::vector<unsigned char> row(maskRow, 0);
        for (int x = 0; x < size; ++x) {
            if (rgba[(static_cast<size_t>(y) * size + x) * 4 + 3] == 0)
                row[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// Every size in one .ico: the header, one directory entry per image, then
// the images in the same order.
bool WriteIco(const std::string& path) {
    constexpr int count = sizeof(ICON_SIZES) / sizeof(ICON_SIZES[0]);
    std::vector<unsigned char> file;
    PutLE(&file, 0, 2);  // reserved
    PutLE(&file, 1, 2);  // icon, not cursor
    PutLE(&file, count, 2);
    std::vector<unsigned char> images;
    uint32_t offset = 6 + 16 * count;
    for (int size : ICON_SIZES) {
        const std::vector<unsigned char> image = IcoImage(size);
        if (image.empty()) return false;
        file.push_back(static_cast<unsigned char>(size % 256));  // 256 is written as 0
        file.push_back(static_cast<unsigned char>(size % 256));
        PutLE(&file, 0, 2);  // no palette, reserved
        PutLE(&file, 1, 2);  // planes
        PutLE(&file, 32, 2);
        PutLE(&file, static_cast<uint32_t>(image.size()), 4);
        PutLE(&file, offset, 4);
        offset += static_cast<uint32_t>(image.size());
        images.insert(images.end(), image.begin(), image.end());
    }
    file.insert(file.end(), images.begin(), images.end());
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    return std::fclose(out) == 0 && written;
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
    const std::string ico = std::string(argv[1]) + "/tavrona.ico";
    errno = 0;
    if (!WriteIco(ico)) {
        std::fprintf(stderr, "tavrona-icons: cannot write %s%s%s\n", ico.c_str(),
                     errno != 0 ? ": " : "", errno != 0 ? std::strerror(errno) : "");
        return 1;
    }
    return 0;
}
