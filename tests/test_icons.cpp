/*
 * Guards the kept icon pictures, the PNGs as well as the .ico. The icon tool is run as a separate
 * process into a temporary folder, and what it writes is compared with the kept files. PNGs and
 * .ico entries are first decoded into the same IMAGE form, so that pictures are compared, not file
 * bytes. The kept PNGs are also checked against the hero's sprite itself, so an error shared by
 * the tool and the kept files still shows. TAVRONA_ICONS_TOOL and TAVRONA_KEPT_ICONS must be
 * defined by the build.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "graphics/sprites.h"
#include "tests/support/temp_dir.h"

namespace {

// The sizes the packages install into the desktop icon theme.
const int ICON_SIZES[] = {16, 32, 48, 64, 128, 256};

// Four bytes a pixel, red, green, blue, alpha, rows from the top with no padding, so rgba holds
// width * height * 4 bytes once loaded.
struct IMAGE {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

bool LoadRgba(const std::string& path, IMAGE* image) {
    int channels = 0;
    // The 4 asks for RGBA whatever the file holds; channels receives the file's own number and is
    // not used.
    unsigned char* data = stbi_load(path.c_str(), &image->width, &image->height, &channels, 4);
    if (data == nullptr) return false;
    // Copied so that stb_image's buffer can be freed here and the caller has nothing to release.
    image->rgba.assign(data, data + static_cast<size_t>(image->width) * image->height * 4);
    stbi_image_free(data);
    return true;
}

std::string IconName(int size) {
    return std::to_string(size) + "x" + std::to_string(size) + ".png";
}

std::string KeptIcon(int size) {
    return std::string(TAVRONA_KEPT_ICONS) + "/" + IconName(size);
}

// status is the exit code, or -1 if the command did not exit normally, a value that no exit code
// can have.
struct RUN {
    int status;
    std::string err;
};

// args is appended as it is, so it must bring its own leading space. The shell splits it at
// spaces: " a b" arrives as two arguments, and a folder with a space in its path would too.
RUN RunTool(const std::string& args) {
    const CTempDir scratch("tavrona_icons_err");
    const std::string errPath = scratch.File("stderr.txt");
    const std::string command = std::string(TAVRONA_ICONS_TOOL) + args + " 2>" + errPath;
    // system() returns a wait status rather than the exit code, so it has to be unpacked with the
    // macros below.
    const int raw = std::system(command.c_str());
    std::ifstream in(errPath);
    std::stringstream err;
    err << in.rdbuf();
    std::remove(errPath.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, err.str()};
}

// The kept PNGs are what the packages ship; a change to the hero's art or to
// the tool must show up here until the icons are rewritten and committed.
TEST(Icons, ToolWritesExactlyTheKeptIcons) {
    const CTempDir temp("tavrona_icons");
    const std::string& dir = temp.Path();
    // With an empty path the tool would be run without a folder, and the failure would point to
    // the wrong cause.
    ASSERT_FALSE(dir.empty());
    const RUN run = RunTool(" " + dir);
    ASSERT_EQ(run.status, 0) << run.err;

    for (int size : ICON_SIZES) {
        SCOPED_TRACE(IconName(size));
        IMAGE made, kept;
        ASSERT_TRUE(LoadRgba(dir + "/" + IconName(size), &made));
        ASSERT_TRUE(LoadRgba(KeptIcon(size), &kept)) << KeptIcon(size);
        // Equal sizes come first: the loop below uses one index for both buffers and would run
        // past the smaller one.
        ASSERT_EQ(made.width, kept.width);
        ASSERT_EQ(made.height, kept.height);
        for (size_t i = 0; i < made.rgba.size(); i += 4) {
            // Turns the byte index back into a place for the message. In a 16-pixel icon, byte 136
            // is pixel 34, which is x = 2, y = 2.
            const int x = static_cast<int>(i / 4) % made.width;
            const int y = static_cast<int>(i / 4) / made.width;
            ASSERT_TRUE(std::equal(&made.rgba[i], &made.rgba[i] + 4, &kept.rgba[i]))
                << "first difference at (" << x << ", " << y
                << "): run update-icons and review the new icons";
        }
    }
}

// Each kept icon is the small hero's standing frame blown up by a whole
// number, every sprite pixel an even square of its own colour, centred on a
// fully transparent ground.
TEST(Icons, KeptIconsShowTheStandingHeroCrispAndCentred) {
    const SPRITESET& hero = spriteSets[SPR_SMALL_HERO];
    const uint32_t* frame = SpriteFrame(SPR_SMALL_HERO, 0);
    for (int size : ICON_SIZES) {
        SCOPED_TRACE(IconName(size));
        IMAGE icon;
        ASSERT_TRUE(LoadRgba(KeptIcon(size), &icon)) << KeptIcon(size);
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);

        // Whole-number division, so each sprite pixel becomes an even square; what is left over is
        // shared between the two sides. A sprite 16 pixels wide in a 48-pixel icon gives scale 3
        // and left 0.
        const int scale = size / hero.width;
        const int left = (size - hero.width * scale) / 2;
        const int top = (size - hero.height * scale) / 2;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const unsigned char* p = &icon.rgba[(static_cast<size_t>(y) * size + x) * 4];
                const int sx = (x - left) / scale;
                const int sy = (y - top) / scale;
                // x and y are tested themselves because division rounds towards zero: with scale
                // 3, one pixel left of the picture gives -1 / 3 = 0, which would look like sprite
                // column 0.
                const bool inside = x >= left && y >= top && sx < hero.width && sy < hero.height;
                const uint32_t want = inside ? frame[sy * hero.width + sx] : TRANSPARENT_PIXEL;
                // The top bit marks a pixel that is not drawn, in the sprite as well as around it.
                // Just its alpha is checked, as its colour cannot be seen.
                if (want & 0x80000000u) {
                    ASSERT_EQ(p[3], 0) << "at (" << x << ", " << y << ")";
                } else {
                    // Packs the bytes as the sprites store a colour, red highest: 0x12, 0x34, 0x56
                    // become 0x123456.
                    const uint32_t got = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
                    ASSERT_EQ(p[3], 0xFF) << "at (" << x << ", " << y << ")";
                    ASSERT_EQ(got, want) << "at (" << x << ", " << y << ")";
                }
            }
        }
    }
}

TEST(Icons, ToolReportsBadUseAndUnwritableFolders) {
    const RUN noArgs = RunTool("");
    // Exit code 2 stands for a wrong number of arguments, 1 for a file that could not be written.
    EXPECT_EQ(noArgs.status, 2);
    EXPECT_NE(noArgs.err.find("usage: tavrona-icons OUTDIR"), std::string::npos) << noArgs.err;

    const RUN twoArgs = RunTool(" a b");
    EXPECT_EQ(twoArgs.status, 2);

    const CTempDir temp("tavrona_icons");
    ASSERT_FALSE(temp.Path().empty());
    // This folder is not created here, and the tool is expected to report it, not to make it. The
    // message must name the smallest icon.
    const std::string missing = temp.File("no/such/folder");
    const RUN unwritable = RunTool(" " + missing);
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("cannot write " + missing + "/16x16.png"), std::string::npos)
        << unwritable.err;
}

// The images of a .ico in directory order, each as RGBA rows top first. A
// DIB image's AND mask must agree with its alpha: Windows draws the mask
// where it ignores alpha.
bool LoadIco(const std::string& path, std::vector<IMAGE>* images, std::string* why) {
    // A file that cannot be opened reads as empty and is turned down by the size test below.
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> f((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
    // Reads a little-endian number from its highest byte down: 28 00 00 00 gives 40. It does not
    // check the range, so each use must come after a test that the bytes are there.
    auto le = [&f](size_t at, int bytes) {
        uint32_t v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = (v << 8) | f[at + i];
        return v;
    };
    if (f.size() < 6 || le(0, 2) != 0 || le(2, 2) != 1) {
        *why = "no icon header";
        return false;
    }
    const size_t count = le(4, 2);
    // The header takes 6 bytes and each directory entry 16, so six images need at least 102 bytes.
    if (f.size() < 6 + 16 * count) {
        *why = "short directory";
        return false;
    }
    for (size_t e = 0; e < count; ++e) {
        const size_t entry = 6 + 16 * e;
        // The size field is one byte and cannot hold 256, so the format writes 0 for it.
        const int size = f[entry] == 0 ? 256 : f[entry];
        const size_t bytes = le(entry + 8, 4);
        const size_t offset = le(entry + 12, 4);
        if (f[entry + 1] != f[entry] || le(entry + 6, 2) != 32 || offset + bytes > f.size()) {
            *why = "bad directory entry " + std::to_string(e);
            return false;
        }
        IMAGE image;
        const unsigned char* data = &f[offset];
        // An entry may hold a whole PNG or a bare DIB. The two cannot be mixed up, as a DIB begins
        // with its header size, 40.
        if (bytes >= 8 && data[0] == 0x89 && data[1] == 'P') {
            int channels = 0;
            unsigned char* rgba = stbi_load_from_memory(data, static_cast<int>(bytes), &image.width,
                                                        &image.height, &channels, 4);
            if (rgba == nullptr) {
                *why = "unreadable PNG in entry " + std::to_string(e);
                return false;
            }
            image.rgba.assign(rgba, rgba + static_cast<size_t>(image.width) * image.height * 4);
            stbi_image_free(rgba);
        } else {
            // Mask rows have one bit per pixel and are padded to 4 bytes: 48 pixels give (48 + 31)
            // / 32 * 4 = 8 bytes, not 6.
            const size_t maskRow = (size + 31) / 32 * 4;
            const size_t pixels = static_cast<size_t>(size) * size;
            // The length is tested first, so the header reads after it stay inside the entry. For
            // size 16 it is 40 + 1024 + 64 = 1128 bytes. The height field counts the colour rows
            // and the mask rows together, hence 2 * size.
            if (bytes != 40 + pixels * 4 + maskRow * size || le(offset, 4) != 40 ||
                static_cast<int>(le(offset + 4, 4)) != size ||
                static_cast<int>(le(offset + 8, 4)) != 2 * size || le(offset + 14, 2) != 32 ||
                le(offset + 16, 4) != 0) {
                *why = "entry " + std::to_string(e) + " is not a 32-bit DIB with its mask";
                return false;
            }
            image.width = image.height = size;
            image.rgba.resize(pixels * 4);
            const unsigned char* bgra = data + 40;
            const unsigned char* mask = bgra + pixels * 4;
            for (int y = 0; y < size; ++y) {
                const int row = size - 1 - y;  // bottom row first
                for (int x = 0; x < size; ++x) {
                    const unsigned char* p = &bgra[(static_cast<size_t>(row) * size + x) * 4];
                    unsigned char* out = &image.rgba[(static_cast<size_t>(y) * size + x) * 4];
                    // The DIB stores blue first; swapped here to match the RGBA of the PNGs.
                    out[0] = p[2];
                    out[1] = p[1];
                    out[2] = p[0];
                    out[3] = p[3];
                    // The leftmost pixel is the highest bit: x = 10 is byte 1, bit 0x80 >> 2 =
                    // 0x20. A set bit means not drawn, so it must go with alpha 0 and with no
                    // other alpha.
                    const bool masked = (mask[row * maskRow + x / 8] & (0x80 >> (x % 8))) != 0;
                    if (masked != (p[3] == 0)) {
                        *why = "mask and alpha differ at (" + std::to_string(x) + ", " +
                               std::to_string(y) + ") of entry " + std::to_string(e);
                        return false;
                    }
                }
            }
        }
        // Matters for the PNG entries, whose size comes from the PNG itself and not from the
        // directory.
        if (image.width != size || image.height != size) {
            *why = "entry " + std::to_string(e) + " is not the size its directory says";
            return false;
        }
        // Added to what the caller passed in, so the vector should start empty. After a failure it
        // still holds the images read before the bad one.
        images->push_back(image);
    }
    return true;
}

// The exe's icon: every kept size, smallest first, each the same picture as
// the kept PNG; and the tool writes the same .ico.
TEST(Icons, KeptIcoHoldsEveryKeptIconAndIsWhatTheToolWrites) {
    const CTempDir scratch("tavrona_icons_ico");
    ASSERT_FALSE(scratch.Path().empty());
    const RUN run = RunTool(" " + scratch.Path());
    ASSERT_EQ(run.status, 0) << run.err;

    // Both files are held to the kept PNGs, so they agree with each other in every picture.
    for (const std::string& path :
         {std::string(TAVRONA_KEPT_ICONS) + "/tavrona.ico", scratch.File("tavrona.ico")}) {
        SCOPED_TRACE(path);
        std::vector<IMAGE> images;
        std::string why;
        ASSERT_TRUE(LoadIco(path, &images, &why)) << why;
        // Has to stop the test on a mismatch, because i is also used as an index into ICON_SIZES
        // below.
        ASSERT_EQ(images.size(), std::size(ICON_SIZES));
        for (size_t i = 0; i < images.size(); ++i) {
            SCOPED_TRACE(IconName(ICON_SIZES[i]));
            IMAGE kept;
            ASSERT_TRUE(LoadRgba(KeptIcon(ICON_SIZES[i]), &kept));
            ASSERT_EQ(images[i].width, kept.width);
            EXPECT_TRUE(images[i].rgba == kept.rgba) << "run update-icons and review the new icons";
        }
    }
}

}  // namespace
