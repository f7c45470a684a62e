/*
 * Encodes pixels as PNG through stb, whose callback writes the bytes to an open file; callback and
 * caller share one error slot, where the first failure stays and decides the result.
 */
#include "tools/png_file.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

struct PNGOUT {
    FILE* file;
    int err;  // the first failure's errno, 0 while all went well
};

void WriteBytes(void* context, void* data, int size) {
    PNGOUT* out = static_cast<PNGOUT*>(context);
    // The callback returns nothing, so it cannot stop stb; after a failure, later bytes are
    // dropped here and the first errno survives.
    if (out->err != 0 || size <= 0) return;
    errno = 0;
    if (std::fwrite(data, 1, static_cast<size_t>(size), out->file) != static_cast<size_t>(size))
        out->err = errno != 0 ? errno : EIO;
}

}  // namespace

bool WritePngFile(const std::string& path, int width, int height, int channels, const void* pixels,
                  int stride, std::string* error) {
    errno = 0;
    PNGOUT out{std::fopen(path.c_str(), "wb"), 0};
    if (out.file == nullptr) {
        *error = "cannot write " + path + ": " + std::strerror(errno != 0 ? errno : EIO);
        return false;
    }
    const bool encoded =
        stbi_write_png_to_func(WriteBytes, &out, width, height, channels, pixels, stride) != 0;
    errno = 0;
    // fwrite may only have filled the buffer, so a full disk can first show here or at fclose.
    if (out.err == 0 && std::fflush(out.file) != 0) out.err = errno != 0 ? errno : EIO;
    if (out.err == 0 && std::ferror(out.file)) out.err = EIO;
    errno = 0;
    // Closes even after a failure, without replacing the earlier error.
    if (std::fclose(out.file) != 0 && out.err == 0) out.err = errno != 0 ? errno : EIO;
    if (out.err == 0 && !encoded) out.err = ENOMEM;  // stb fails only when it cannot allocate
    if (out.err != 0) {
        *error = "cannot write " + path + ": " + std::strerror(out.err);
        return false;
    }
    return true;
}
