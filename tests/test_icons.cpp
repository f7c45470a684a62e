#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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

struct IMAGE {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

bool LoadRgba(const std::string& path, IMAGE* image) {
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &image->width, &image->height, &channels, 4);
    if (data == nullptr) return false;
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

struct RUN {
    int status;
    std::string err;
};

RUN RunTool(const std::string& args) {
    const CTempDir scratch("tavrona_icons_err");
    const std::string errPath = scratch.File("stderr.txt");
    const std::string command = std::string(TAVRONA_ICONS_TOOL) + args + " 2>" + errPath;
    const int raw = std::system(command.c_str());
    std::ifstream in(errPath);
    std::stringstream err;
    err << in.rdbuf();
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, err.str()};
}

// The kept PNGs are what the packages ship; a change to the hero's art or to
// the tool must show up here until the icons are rewritten and committed.
TEST(Icons, ToolWritesExactlyTheKeptIcons) {
    const CTempDir temp("tavrona_icons");
    const std::string& dir = temp.Path();
    ASSERT_FALSE(dir.empty());
    const RUN run = RunTool(" " + dir);
    ASSERT_EQ(run.status, 0) << run.err;

    for (int size : ICON_SIZES) {
        SCOPED_TRACE(IconName(size));
        IMAGE made, kept;
        ASSERT_TRUE(LoadRgba(dir + "/" + IconName(size), &made));
        ASSERT_TRUE(LoadRgba(KeptIcon(size), &kept)) << KeptIcon(size);
        ASSERT_EQ(made.width, kept.width);
        ASSERT_EQ(made.height, kept.height);
        for (size_t i = 0; i < made.rgba.size(); i += 4) {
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

        const int scale = size / hero.width;
        const int left = (size - hero.width * scale) / 2;
        const int top = (size - hero.height * scale) / 2;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const unsigned char* p = &icon.rgba[(static_cast<size_t>(y) * size + x) * 4];
                const int sx = (x - left) / scale;
                const int sy = (y - top) / scale;
                const bool inside = x >= left && y >= top && sx < hero.width && sy < hero.height;
                const uint32_t want = inside ? frame[sy * hero.width + sx] : TRANSPARENT_PIXEL;
                if (want & 0x80000000u) {
                    ASSERT_EQ(p[3], 0) << "at (" << x << ", " << y << ")";
                } else {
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
    EXPECT_EQ(noArgs.status, 2);
    EXPECT_NE(noArgs.err.find("usage: tavrona-icons OUTDIR"), std::string::npos) << noArgs.err;

    const RUN twoArgs = RunTool(" a b");
    EXPECT_EQ(twoArgs.status, 2);

    const CTempDir temp("tavrona_icons");
    ASSERT_FALSE(temp.Path().empty());
    const std::string missing = temp.File("no/such/folder");
    const RUN unwritable = RunTool(" " + missing);
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("cannot write " + missing + "/16x16.png"), std::string::npos)
        << unwritable.err;
}

}  // namespace
