// The settings file as the shells read and update it, the key names, and the
// help screen's lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/settings.h"

namespace {

// A scratch folder of its own per test.
class ConfigFile : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tavrona-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        path = dir + "/tavrona.cfg";
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
    void Write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::string Read() {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string dir, path;
};

std::string Keys(const SETTINGS& s, int action) {
    return KeyListText(s.bindings, action);
}

struct CONFIGCASE {
    const char* name;
    const char* text;                      // the file
    std::vector<const char*> commandLine;  // argv after the program
    std::vector<std::string> warnings;     // "LINE: start of the reason"
    int volume;
    const char* jump;
    bool fullscreen;
};

void PrintTo(const CONFIGCASE& c, std::ostream* os) {
    *os << c.name;
}

class ConfigCases : public ConfigFile, public ::testing::WithParamInterface<CONFIGCASE> {};

TEST_P(ConfigCases, ReadsWarnsAndOverrides) {
    const CONFIGCASE& c = GetParam();
    Write(c.text);
    std::vector<const char*> argv = {"tavrona"};
    argv.insert(argv.end(), c.commandLine.begin(), c.commandLine.end());
    OPTIONS options;
    std::string out, err;
    ASSERT_EQ(
        ParseCommandLine(static_cast<int>(argv.size()), argv.data(), "", &options, &out, &err), -1)
        << err;
    options.config = path;
    SETTINGS s;
    bool keep = false;
    std::vector<std::string> notes;
    ASSERT_TRUE(LoadSettings(options, path, &s, &keep, &notes));
    EXPECT_TRUE(keep);
    ASSERT_EQ(notes.size(), c.warnings.size()) << ::testing::PrintToString(notes);
    for (size_t i = 0; i < notes.size(); ++i)
        EXPECT_EQ(notes[i].rfind(path + ":" + c.warnings[i], 0), 0u) << notes[i];
    EXPECT_EQ(s.volume, c.volume);
    EXPECT_EQ(Keys(s, ACTION_JUMP), c.jump);
    EXPECT_EQ(s.fullscreen, c.fullscreen);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ConfigCases,
    ::testing::Values(
        CONFIGCASE{"Empty", "", {}, {}, 100, "W", false},
        CONFIGCASE{"ValuesAndComments",
                   "# a comment\n; another\nvolume = 40\n  jump=z ,SPACE, z \nfullscreen = yes\n",
                   {},
                   {},
                   40,
                   "Z, Space",
                   true},
        // A bad value falls back to the default, not to an earlier line's.
        CONFIGCASE{"BadValuesUseTheDefault",
                   "volume = 40\nvolume = 101\njump = W, Nope\nfullscreen = maybe\n",
                   {},
                   {"2: bad value '101' for volume", "3: bad value 'W, Nope' for jump",
                    "4: bad value 'maybe' for fullscreen"},
                   100,
                   "W",
                   false},
        CONFIGCASE{"UnknownKeysAndJunk",
                   "volume = 30\ncolour = red\njust words\n[keys]\njump = Z\n",
                   {},
                   {"2: unknown setting 'colour'", "3: not a 'name = value' line",
                    "4: section [keys] ignored"},
                   30,
                   "W",
                   false},
        CONFIGCASE{"TheLastOfTwoLinesCounts",
                   "volume = 30\njump = Z\nvolume = 60\n",
                   {},
                   {"3: volume is set again (first on line 1)"},
                   60,
                   "Z",
                   false},
        // Defaults, then the file, then the command line in its own order.
        CONFIGCASE{"CommandLineOverridesTheFile",
                   "volume = 30\nfullscreen = true\n",
                   {"--volume", "70", "--fullscreen", "--window"},
                   {},
                   70,
                   "W",
                   false},
        CONFIGCASE{"CommandLineLastFlagCounts",
                   "fullscreen = false\n",
                   {"--window", "--fullscreen", "--volume=5"},
                   {},
                   5,
                   "W",
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigFile, MadeOnTheFirstRunWithEveryDefault) {
    std::system(("rm -rf '" + dir + "'").c_str());
    path = dir + "/deeper/tavrona.cfg";  // the folder is made too
    OPTIONS options;
    SETTINGS s;
    bool keep = false;
    std::vector<std::string> notes;
    ASSERT_TRUE(LoadSettings(options, path, &s, &keep, &notes));
    EXPECT_TRUE(keep);
    EXPECT_TRUE(notes.empty());
    const std::string text = Read();
    // Every setting with its default under a comment, and reading it back
    // gives the defaults without a word.
    for (const SETTINGDEF& d : SettingDefs()) {
        const std::string line = std::string("\n") + d.name + " = " + d.value + "\n";
        const size_t at = text.find(line);
        ASSERT_NE(at, std::string::npos) << d.name;
        const size_t comment = text.rfind("\n# ", at);
        EXPECT_EQ(text.find('\n', comment + 1), at) << d.name << ": no comment right above";
    }
    SETTINGS again = DefaultSettings();
    again.volume = 1;  // to see that the file sets it back
    std::string error;
    ASSERT_EQ(ReadConfig(path, &again, &notes, &error), CONFIG_READ);
    EXPECT_TRUE(notes.empty()) << ::testing::PrintToString(notes);
    EXPECT_EQ(again.volume, 100);
    for (int a = 0; a < ACTION_COUNT; ++a)
        EXPECT_EQ(again.bindings.keys[a], DefaultSettings().bindings.keys[a]) << actions[a].name;
}

TEST_F(ConfigFile, UnwritableFolderStillRuns) {
    Write("");
    // A file where the folder should be: nothing can be made below it.
    const std::string blocked = path + "/tavrona.cfg";
    OPTIONS options;
    SETTINGS s;
    bool keep = true;
    std::vector<std::string> notes;
    EXPECT_TRUE(LoadSettings(options, blocked, &s, &keep, &notes));
    EXPECT_FALSE(keep);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].rfind("cannot ", 0), 0u) << notes[0];
    EXPECT_EQ(s.volume, 100);
    // Named on the command line, a file that cannot be read is an error.
    options.config = blocked;
    notes.clear();
    EXPECT_FALSE(LoadSettings(options, blocked, &s, &keep, &notes));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].rfind("cannot read " + blocked + ": ", 0), 0u) << notes[0];
}

TEST_F(ConfigFile, UpdateChangesOnlyTheNamedSettings) {
    Write("# mine\nvolume = 40\n\n# where the window was\nwindow_size = none\nweird = kept\n");
    SETTINGS s = DefaultSettings();
    s.volume = 90;  // not named: the file keeps 40
    s.windowW = 1000;
    s.windowH = 800;
    s.fullscreen = true;
    std::string error;
    ASSERT_TRUE(UpdateConfig(path, s, {"window_size", "fullscreen"}, &error)) << error;
    const std::string text = Read();
    EXPECT_EQ(text.rfind("# mine\n", 0), 0u) << text;
    EXPECT_NE(text.find("\nvolume = 40\n"), std::string::npos) << text;
    EXPECT_NE(text.find("# where the window was\nwindow_size = 1000x800\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("weird = kept"), std::string::npos) << text;
    EXPECT_NE(text.find("fullscreen = true"), std::string::npos) << text;
    SETTINGS back = DefaultSettings();
    std::vector<std::string> notes;
    ReadConfig(path, &back, &notes, &error);
    EXPECT_EQ(back.windowW, 1000);
    EXPECT_EQ(back.windowH, 800);
    EXPECT_TRUE(back.fullscreen);
}

TEST(ConfigPath, FollowsXdg) {
    EXPECT_EQ(XdgConfigPath("/x/conf", "/home/u"), "/x/conf/tavrona/tavrona.cfg");
    EXPECT_EQ(XdgConfigPath(nullptr, "/home/u"), "/home/u/.config/tavrona/tavrona.cfg");
    // A relative XDG_CONFIG_HOME is to be ignored.
    EXPECT_EQ(XdgConfigPath("conf", "/home/u"), "/home/u/.config/tavrona/tavrona.cfg");
    EXPECT_EQ(XdgConfigPath("", nullptr), "");
}

// ---- Key names --------------------------------------------------------------

TEST(KeyNames, NamesAreUniqueAndBothCodesKnown) {
    const std::vector<KEYNAME>& names = KeyNames();
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_GT(names[i].usage, 0) << names[i].name;
        EXPECT_GT(names[i].vk, 0) << names[i].name;
        for (size_t j = i + 1; j < names.size(); ++j) {
            EXPECT_NE(names[i].name, names[j].name);
            EXPECT_NE(names[i].usage, names[j].usage) << names[i].name << " " << names[j].name;
        }
    }
}

TEST(KeyNames, ListsParse) {
    std::vector<int> keys;
    std::string error;
    ASSERT_TRUE(ParseKeyList(" w , Z,space,W", &keys, &error));
    BINDINGS b;
    b.keys[ACTION_JUMP] = keys;
    EXPECT_EQ(KeyListText(b, ACTION_JUMP), "W, Z, Space");
    // Physical places: the HID usages of W, Z and Space.
    EXPECT_EQ(ActionsOfUsage(b, 26), 1u << ACTION_JUMP);
    EXPECT_EQ(ActionsOfUsage(b, 29), 1u << ACTION_JUMP);
    EXPECT_EQ(ActionsOfUsage(b, 44), 1u << ACTION_JUMP);
    EXPECT_EQ(ActionsOfUsage(b, 20), 0u);  // Q
    EXPECT_FALSE(ParseKeyList("W, Jupm", &keys, &error));
    EXPECT_EQ(error, "no key is called 'Jupm'");
    EXPECT_FALSE(ParseKeyList("W,,Z", &keys, &error));
    EXPECT_FALSE(ParseKeyList("", &keys, &error));
}

TEST(KeyNames, DefaultsAreTheGamesKeys) {
    const SETTINGS s = DefaultSettings();
    struct {
        int action;
        int vk;
    } want[] = {{ACTION_UP, 0x26},  {ACTION_DOWN, 0x28}, {ACTION_LEFT, 0x25}, {ACTION_RIGHT, 0x27},
                {ACTION_JUMP, 'W'}, {ACTION_FIRE, 'Q'},  {ACTION_START, 0x0D}};
    for (const auto& w : want) {
        ASSERT_FALSE(s.bindings.keys[w.action].empty());
        EXPECT_EQ(KeyNames()[s.bindings.keys[w.action][0]].vk, w.vk) << actions[w.action].name;
    }
}

}  // namespace
