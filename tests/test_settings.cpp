// The settings file as the shells read and update it, the key names, and the
// help screen's lines.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/settings.h"
#include "tests/support/temp_dir.h"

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

// LoadSettings' options and what it hands back, so that a test names only
// what it is about. `keep` starts false: set it true to see it cleared.
struct LOADING {
    OPTIONS options;
    SETTINGS settings, fromFile;
    bool keep = false;
    std::vector<std::string> notes;
    bool From(const std::string& path) {
        return LoadSettings(options, path, &settings, &fromFile, &keep, &notes);
    }
};

struct CONFIGCASE {
    const char* name;
    std::string text;                      // the file
    std::vector<const char*> commandLine;  // argv after the program
    std::vector<std::string> warnings;     // "LINE: start of the reason"
    int volume;
    const char* jump;
    bool fullscreen;
    const char* pause = "P, Pause";
    const char* start = "Enter, KP_Enter";
};

#define BYTES(literal) std::string(literal, sizeof(literal) - 1)

void PrintTo(const CONFIGCASE& c, std::ostream* os) {
    *os << c.name;
}

class ConfigCases : public ConfigFile, public ::testing::WithParamInterface<CONFIGCASE> {};

TEST_P(ConfigCases, ReadsWarnsAndOverrides) {
    const CONFIGCASE& c = GetParam();
    Write(c.text);
    std::vector<const char*> argv = {"tavrona"};
    argv.insert(argv.end(), c.commandLine.begin(), c.commandLine.end());
    LOADING load;
    std::string out, err;
    ASSERT_EQ(
        ParseCommandLine(static_cast<int>(argv.size()), argv.data(), "", &load.options, &out, &err),
        -1)
        << err;
    load.options.config = path;
    ASSERT_TRUE(load.From(path));
    EXPECT_TRUE(load.keep);
    const std::vector<std::string>& notes = load.notes;
    ASSERT_EQ(notes.size(), c.warnings.size()) << ::testing::PrintToString(notes);
    for (size_t i = 0; i < notes.size(); ++i)
        EXPECT_EQ(notes[i].rfind(path + ":" + c.warnings[i], 0), 0u) << notes[i];
    const SETTINGS& s = load.settings;
    EXPECT_EQ(s.volume, c.volume);
    EXPECT_EQ(Keys(s, ACTION_JUMP), c.jump);
    EXPECT_EQ(s.fullscreen, c.fullscreen);
    EXPECT_EQ(Keys(s, ACTION_PAUSE), c.pause);
    EXPECT_EQ(Keys(s, ACTION_START), c.start);
    // Reading changes nothing on disk.
    EXPECT_EQ(Read(), c.text);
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
        // A section means nothing: the lines after it count.
        CONFIGCASE{"UnknownKeysAndJunk",
                   "volume = 30\ncolour = red\njust words\n[keys]\njump = Z\n",
                   {},
                   {"2: unknown setting 'colour'", "3: not a 'name = value' line",
                    "4: section [keys] ignored"},
                   30,
                   "Z",
                   false},
        // Names match exactly; one in another case spoils nothing.
        CONFIGCASE{"NamesAreLowerCase",
                   "volume = 40\nVolume = 5\nJUMP = Z\n",
                   {},
                   {"2: unknown setting 'Volume' (setting names are lower case: volume), ignored",
                    "3: unknown setting 'JUMP' (setting names are lower case: jump)"},
                   40,
                   "W",
                   false},
        // A NUL spoils its own line only, and is named.
        CONFIGCASE{"NulByte",
                   BYTES("volume = 30\njump = Z\0X\nfullscreen = true\n"),
                   {},
                   {"2: a NUL byte in the line, ignored"},
                   30,
                   "W",
                   true},
        CONFIGCASE{"TrailingCommentsCrLfAndAMark",
                   "\xEF\xBB\xBFvolume = 30 # quiet\r\njump = Z ; mine\r\nfullscreen=true\r\n",
                   {},
                   {},
                   30,
                   "Z",
                   true},
        // The later line binding a key is refused; its action keeps its default.
        CONFIGCASE{"KeyBoundTwice",
                   "jump = W\npause = W\n",
                   {},
                   {"2: W is jump's key on line 1; pause keeps its default P, Pause"},
                   100,
                   "W",
                   false},
        CONFIGCASE{"KeyTakenFromADefault",
                   "fire = W\n",
                   {},
                   {"1: W is jump's key by default; fire keeps its default Q"},
                   100,
                   "W",
                   false},
        // The practice keys came later: a player's key stays the player's.
        CONFIGCASE{"KeyTakenFromAYieldingDefault",
                   "jump = Backspace, 1\n",
                   {},
                   {"1: Backspace is jump's key here; rewind goes without it",
                    "1: 1 is jump's key here; state_slot_1 goes without it"},
                   100,
                   "Backspace, 1",
                   false},
        // Sent back to its default, fire takes Q from pause's line in turn.
        CONFIGCASE{"RefusalsCascade",
                   "fire = W\npause = Q\n",
                   {},
                   {"1: W is jump's key by default", "2: Q is fire's key by default"},
                   100,
                   "W",
                   false},
        CONFIGCASE{"KeysSwapped", "jump = Q\nfire = W\n", {}, {}, 100, "Q", false},
        CONFIGCASE{"EscapeCannotBeBound",
                   "start = Escape\npause = esc, P\n",
                   {},
                   {"1: bad value 'Escape' for start (Escape cannot be bound",
                    "2: bad value 'esc, P' for pause (Escape cannot be bound"},
                   100,
                   "W",
                   false},
        CONFIGCASE{"Aliases",
                   "jump = spacebar\nstart = Return, KP_Return\npause = Space\n",
                   {},
                   {"3: Space is jump's key on line 1; pause keeps its default"},
                   100,
                   "Space",
                   false,
                   "P, Pause",
                   "Enter, KP_Enter"},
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
    LOADING load;
    ASSERT_TRUE(load.From(path));
    EXPECT_TRUE(load.keep);
    EXPECT_TRUE(load.notes.empty());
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
    std::vector<std::string> notes;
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
    LOADING load;
    load.keep = true;
    EXPECT_TRUE(load.From(blocked));
    EXPECT_FALSE(load.keep);
    ASSERT_EQ(load.notes.size(), 1u);
    EXPECT_EQ(load.notes[0].rfind("cannot ", 0), 0u) << load.notes[0];
    EXPECT_EQ(load.settings.volume, 100);
    // Named on the command line, a file that cannot be read is an error.
    LOADING named;
    named.options.config = blocked;
    EXPECT_FALSE(named.From(blocked));
    ASSERT_EQ(named.notes.size(), 1u);
    EXPECT_EQ(named.notes[0].rfind("cannot read " + blocked + ": ", 0), 0u) << named.notes[0];
}

// ---- What the game keeps ------------------------------------------------------

// What the player changed in the game, over the settings read from the file.
struct KEEPCASE {
    const char* name;
    std::string text;  // the file before
    int windowW;       // 0: the size not changed
    int windowH;
    int mute;          // -1: not toggled
    std::string want;  // the file after, byte for byte
};

void PrintTo(const KEEPCASE& c, std::ostream* os) {
    *os << c.name;
}

class KeepCases : public ConfigFile, public ::testing::WithParamInterface<KEEPCASE> {};

TEST_P(KeepCases, ChangesOnlyTheKeptValues) {
    const KEEPCASE& c = GetParam();
    Write(c.text);
    SETTINGS before = DefaultSettings();
    std::vector<std::string> notes;
    std::string error;
    ASSERT_EQ(ReadConfig(path, &before, &notes, &error), CONFIG_READ) << error;
    SETTINGS after = before;
    if (c.windowW != 0) {
        after.windowW = c.windowW;
        after.windowH = c.windowH;
    }
    if (c.mute >= 0) after.mute = c.mute != 0;
    ASSERT_TRUE(KeepSettings(path, before, after, &error)) << error;
    EXPECT_EQ(::testing::PrintToString(Read()), ::testing::PrintToString(c.want));
    // Read again, the file gives what the game kept.
    SETTINGS again = DefaultSettings();
    ReadConfig(path, &again, &notes, &error);
    EXPECT_EQ(again.windowW, after.windowW);
    EXPECT_EQ(again.windowH, after.windowH);
    EXPECT_EQ(again.mute, after.mute);
    EXPECT_EQ(again.scale, before.scale);
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, KeepCases,
    ::testing::Values(
        KEEPCASE{"NothingChangedNothingWritten", "mute = maybe\nweird\n", 0, 0, -1,
                 "mute = maybe\nweird\n"},
        // scale = auto stays auto whatever size the window was left at.
        KEEPCASE{
            "SizeOnItsOwnLine",
            "scale = auto\n# kept by the game\nwindow_size = none   # last\nvolume = 30\n", 1000,
            800, -1,
            "scale = auto\n# kept by the game\nwindow_size = 1000x800   # last\nvolume = 30\n"},
        KEEPCASE{"CommentsUnknownsAndBlanksStay",
                 "# mine\n\ncolour = red\n  mute=false;off\n[old]\n\n", 0, 0, 1,
                 "# mine\n\ncolour = red\n  mute=true;off\n[old]\n\n"},
        KEEPCASE{"LineEndsStay", "mute = false\r\nvolume = 30\r\n", 0, 0, 1,
                 "mute = true\r\nvolume = 30\r\n"},
        KEEPCASE{"MissingValueAddedAtTheEnd", "volume = 30", 640, 512, 1,
                 "volume = 30\nwindow_size = 640x512\nmute = true\n"},
        KEEPCASE{"AddedWithTheFilesLineEnds", "volume = 30\r\n", 0, 0, 1,
                 "volume = 30\r\nmute = true\r\n"},
        KEEPCASE{"NulLineStays", BYTES("mute = false\x00junk\nvolume = 3\n"), 0, 0, 1,
                 BYTES("mute = false\x00junk\nvolume = 3\nmute = true\n")},
        // The line that counts is the last; the earlier one is left alone.
        KEEPCASE{"TheLineThatCounts", "mute = true\nmute = false\n", 0, 0, 1,
                 "mute = true\nmute = true\n"},
        KEEPCASE{"OtherCaseLeftAlone", "Mute = false\nmute = false\n", 0, 0, 1,
                 "Mute = false\nmute = true\n"},
        KEEPCASE{"EmptyValue", "mute =\n", 0, 0, 1, "mute =true\n"},
        KEEPCASE{"EmptyFile", "", 0, 0, 1, "mute = true\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigFile, KeepingMakesAFileThatWentAway) {
    SETTINGS before = DefaultSettings(), after = before;
    after.mute = true;
    std::string error;
    ASSERT_TRUE(KeepSettings(path, before, after, &error)) << error;
    std::string want = DefaultConfigText();
    const size_t at = want.find("\nmute = false\n");
    ASSERT_NE(at, std::string::npos);
    want.replace(at, 14, "\nmute = true\n");
    EXPECT_EQ(Read(), want);
}

// Reading the bytes back after a failed write shows the old file whole.
TEST_F(ConfigFile, AFailedWriteLeavesTheFileWhole) {
    // A file bigger than the room left, as on a full disk: past the limit a
    // write fails with EFBIG instead of the signal.
    const std::string old = "mute = false\n# " + std::string(10000, 'x') + "\n";
    Write(old);
    SETTINGS before = DefaultSettings(), after = before;
    after.mute = true;
    CFileSizeLimit full(4096);
    ASSERT_TRUE(full.Set());
    std::string error;
    const bool kept = KeepSettings(path, before, after, &error);
    full.Lift();
    EXPECT_FALSE(kept);
    EXPECT_EQ(error, "cannot write " + path + ".new: File too large");
    EXPECT_EQ(Read(), old);
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
}

TEST_F(ConfigFile, WhatIsNotARegularFileIsRefused) {
    SETTINGS s = DefaultSettings(), after = s;
    after.mute = true;
    std::vector<std::string> notes;
    std::string error;
    // A folder reads as an error, not as an empty file.
    std::filesystem::create_directory(path);
    EXPECT_EQ(ReadConfig(path, &s, &notes, &error), CONFIG_UNREADABLE);
    EXPECT_EQ(error, "it is a folder, not a settings file");
    EXPECT_FALSE(KeepSettings(path, s, after, &error));
    EXPECT_TRUE(std::filesystem::is_directory(path));
    LOADING load;
    load.options.config = path;
    EXPECT_FALSE(load.From(path));
    EXPECT_EQ(load.notes, std::vector<std::string>{"cannot read " + path +
                                                   ": it is a folder, not a settings file"});
    // A device is never read nor replaced.
    EXPECT_EQ(ReadConfig("/dev/full", &s, &notes, &error), CONFIG_UNREADABLE);
    EXPECT_EQ(error, "it is not a regular file");
    EXPECT_FALSE(KeepSettings("/dev/full", s, after, &error));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

TEST_F(ConfigFile, ALinkIsWrittenThrough) {
    const std::string target = dir + "/real.cfg";
    std::ofstream(target) << "# real\nmute = false\n";
    std::filesystem::create_symlink("real.cfg", path);
    SETTINGS before = DefaultSettings(), after = before;
    after.mute = true;
    std::string error;
    ASSERT_TRUE(KeepSettings(path, before, after, &error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(Read(), "# real\nmute = true\n");
    // A link to nothing is neither replaced nor made a file.
    std::filesystem::remove(target);
    EXPECT_FALSE(KeepSettings(path, before, after, &error));
    EXPECT_EQ(error, path + " is a link to nothing; it is left as it is");
    EXPECT_FALSE(CreateConfig(path, &error));
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(ConfigFile, AMissingConfigIsMadeWithTheDefaultText) {
    LOADING load;
    load.options.config = path;
    ASSERT_TRUE(load.From(path));
    EXPECT_TRUE(load.keep);
    EXPECT_TRUE(load.notes.empty()) << ::testing::PrintToString(load.notes);
    EXPECT_EQ(Read(), DefaultConfigText());
}

// The command line is what the shell runs with, never what it keeps.
TEST_F(ConfigFile, TheCommandLineIsNotKept) {
    Write("scale = auto\nmute = false\n");
    const char* argv[] = {"tavrona", "--scale", "2", "--mute", "--fullscreen"};
    LOADING load;
    std::string out, err;
    ASSERT_EQ(ParseCommandLine(5, argv, "", &load.options, &out, &err), -1) << err;
    ASSERT_TRUE(load.From(path));
    const SETTINGS &s = load.settings, &fromFile = load.fromFile;
    EXPECT_EQ(s.scale, 2);
    EXPECT_TRUE(s.mute);
    EXPECT_EQ(fromFile.scale, 0);
    EXPECT_FALSE(fromFile.mute);
    std::string error;
    // Nothing changed in the game: the running values are not the file's.
    ASSERT_TRUE(KeepSettings(path, fromFile, fromFile, &error)) << error;
    EXPECT_EQ(Read(), "scale = auto\nmute = false\n");
    // Even handed the running values, only kept settings are written.
    ASSERT_TRUE(KeepSettings(path, fromFile, s, &error)) << error;
    EXPECT_EQ(Read(), "scale = auto\nmute = true\n");
}

// 40,000 lines for one setting took seconds when each line was looked up
// again among all the others.
TEST(ConfigText, ReadingIsLinear) {
    std::string text;
    for (int i = 0; i < 100000; ++i)
        text += "volume = " + std::to_string(i % 100) + "\n";
    SETTINGS s = DefaultSettings();
    std::vector<std::string> warnings;
    const auto start = std::chrono::steady_clock::now();
    ReadConfigText(text, "f", &s, &warnings);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(s.volume, 99);
    EXPECT_EQ(warnings.size(), 99999u);
    EXPECT_EQ(warnings.back(), "f:100000: volume is set again (first on line 1); this line counts");
    EXPECT_LT(seconds, 3.0);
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
    // Other names for the same keys.
    ASSERT_TRUE(ParseKeyList("return, SpaceBar, KP_Return", &keys, &error)) << error;
    b.keys[ACTION_JUMP] = keys;
    EXPECT_EQ(KeyListText(b, ACTION_JUMP), "Enter, Space, KP_Enter");
    // The shells keep Escape for pause and quit, by any name.
    for (const char* escape : {"Escape", "W, esc"}) {
        EXPECT_FALSE(ParseKeyList(escape, &keys, &error)) << escape;
        EXPECT_EQ(error, "Escape cannot be bound: it pauses and quits");
    }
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

TEST(Settings, SoundLatencyIsNormalOrLow) {
    const struct {
        const char* text;
        bool ok;
        bool low;
    } cases[] = {{"normal", true, false}, {"low", true, true}, {"LOW", true, true},
                 {"fast", false, true},   {"", false, true},   {"low ", false, true}};
    for (const auto& c : cases) {
        SETTINGS s = DefaultSettings();
        EXPECT_FALSE(s.lowSoundLatency);
        s.lowSoundLatency = true;  // a bad value leaves what was there
        std::string why;
        EXPECT_EQ(ApplySetting(&s, "sound_latency", c.text, &why), c.ok) << c.text;
        EXPECT_EQ(s.lowSoundLatency, c.low) << c.text;
    }
    const char* argv[] = {"tavrona", "--sound-latency", "low"};
    OPTIONS o;
    std::string out, err;
    ASSERT_EQ(ParseCommandLine(3, argv, "", &o, &out, &err), -1) << err;
    const std::vector<std::pair<std::string, std::string>> want = {{"sound_latency", "low"}};
    EXPECT_EQ(o.settings, want);
}

}  // namespace
