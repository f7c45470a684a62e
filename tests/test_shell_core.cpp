// The desktop shells' shared core, driven as a shell drives it but over the
// headless back buffer: what the keys do while playing and paused, the
// timed tape's exit status, --help, and the window's first size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/ghost.h"
#include "app/shell_core.h"
#include "core/keys.h"
#include "graphics/graph.h"
#include "objects/bimlo.h"
#include "tape/savestate.h"
#include "tape/tape.h"
#include "tests/support/temp_dir.h"
#include "world/checksum.h"
#include "world/game.h"
#include "world/levelpack.h"

namespace {

std::string TempPath(const std::string& name) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string path = ::testing::TempDir() + "shell_core_" + test->name() + "_" + name;
    // A run that died mid-way may have left its part file too.
    std::remove(path.c_str());
    std::remove((path + ".part").c_str());
    return path;
}

// A shell with no window: what it says, the device's volume and pause.
struct FAKESHELL {
    explicit FAKESHELL(std::string levels = "") : levelsFolders(LevelsFolders(levels, {})) {}
    explicit FAKESHELL(std::vector<LEVELSFOLDER> folders) : levelsFolders(std::move(folders)) {}
    std::vector<LEVELSFOLDER> levelsFolders;
    std::string out, err;
    std::vector<int> volumes;
    std::vector<bool> pauses;
    CShellCore core{{SHELL_SDL,
                     [this](bool error, const std::string& text) { (error ? err : out) += text; },
                     [this](int v) { volumes.push_back(v); },
                     [this](bool p) { pauses.push_back(p); }, 0, levelsFolders}};

    int Start(std::vector<const char*> args, const std::string& config) {
        // The animation phase as a fresh process has it, whatever ran before.
        blinkPhase = 0;
        blinkCounter = 0;
        blinkStep = 0;
        args.insert(args.begin(), "tavrona");
        const int status = core.Start(static_cast<int>(args.size()), args.data(), config);
        // As a shell makes its back buffer once the window is up.
        if (status < 0) core.parts.graph.Init(nullptr);
        return status;
    }

    // Started with `args` to play on, and opened as a shell opens it once
    // its window is up.
    ::testing::AssertionResult Opens(std::vector<const char*> args, const std::string& config) {
        const int status = Start(std::move(args), config);
        if (status != -1)
            return ::testing::AssertionFailure() << "started with status " << status << ": " << err;
        core.Open("en");
        return ::testing::AssertionSuccess();
    }
};

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(ShellCore, LevelPacksByFileAndByName) {
    const std::string folder = TempPath("levels");
    std::remove((folder + "/hills.tvl").c_str());
    std::filesystem::create_directories(folder);
    std::string hills = BuiltInPackText();
    hills.replace(hills.find("pack tavrona"), 12, "pack hills");
    WriteFile(folder + "/hills.tvl", hills);
    const std::string outside = TempPath("outside.tvl"), badFile = TempPath("bad.tvl");
    WriteFile(outside, hills);

    // By name, from the folder: the game plays it, and the help screen says so.
    {
        FAKESHELL shell(folder);
        ASSERT_EQ(shell.Start({"--levels", "hills"}, TempPath("cfg")), -1) << shell.err;
        EXPECT_EQ(shell.core.parts.game.pack->name, "hills");
        shell.core.Open("en");
        bool named = false;
        for (const HELPTEXT& line : shell.core.parts.graphMan.helpText)
            named = named || line.text == "Levels: hills";
        EXPECT_TRUE(named);
    }
    // A name never leaves the folder; a path is read where it is.
    const struct {
        std::string given;
        int status;
        std::string err;  // the start of the first line said on stderr
    } cases[] = {
        {"tavrona", -1, ""},
        {outside, -1, ""},
        {"nothere", 2, "no level pack nothere in " + folder},
        {"..", 2, "no level pack ..: a pack's name is"},
        {folder, 2, "cannot read level pack " + folder + ": not a regular file"},
    };
    for (const auto& c : cases) {
        FAKESHELL shell(folder);
        EXPECT_EQ(shell.Start({"--levels", c.given.c_str()}, TempPath("cfg")), c.status)
            << c.given << ": " << shell.err;
        EXPECT_EQ(shell.err.substr(0, c.err.size()), c.err) << c.given;
    }
    // A bad pack stops the game before any window, naming line and column.
    std::string bad = hills;
    bad.replace(bad.find("r10 ."), 5, "r10 ?");
    WriteFile(badFile, bad);
    FAKESHELL shell(folder);
    EXPECT_EQ(shell.Start({"--levels", badFile.c_str()}, TempPath("cfg")), 2);
    EXPECT_EQ(shell.err.find(badFile + ":15:5: unknown cell '?'"), 0u) << shell.err;

    FAKESHELL list(folder);
    EXPECT_EQ(list.Start({"--list-levels"}, TempPath("cfg")), 0);
    EXPECT_EQ(list.out, "tavrona: 2 levels by Tavrona developers (built in)\nhills: 2 levels by " +
                            std::string("Tavrona developers (user: ") + folder + "/hills.tvl)\n");
}

// A pack name looks in the player's folder first, then in the game's own:
// the player's copy of a pack wins, and the list says which file is hidden.
TEST(ShellCore, LevelPacksInstalledWithTheGame) {
    const std::string user = TempPath("user"), system = TempPath("system");
    for (const std::string& dir : {user, system}) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    auto packNamed = [](const std::string& name) {
        std::string text = BuiltInPackText();
        return text.replace(text.find("pack tavrona"), 12, "pack " + name);
    };
    WriteFile(system + "/lanterns.tvl", packNamed("lanterns"));
    WriteFile(system + "/dunes.tvl", packNamed("dunes"));
    WriteFile(user + "/dunes.tvl", packNamed("my-dunes"));
    const std::vector<LEVELSFOLDER> folders = LevelsFolders(user, {system});

    const struct {
        const char* given;
        int status;
        std::string pack;  // the pack played, by its own name
    } cases[] = {
        {"lanterns", -1, "lanterns"},  // only installed
        {"dunes", -1, "my-dunes"},     // the player's copy first
        {"nothere", 2, ""},
    };
    for (const auto& c : cases) {
        FAKESHELL shell(folders);
        EXPECT_EQ(shell.Start({"--levels", c.given}, TempPath("cfg")), c.status)
            << c.given << ": " << shell.err;
        if (c.status == -1) {
            ASSERT_NE(shell.core.parts.game.pack, nullptr) << c.given;
            EXPECT_EQ(shell.core.parts.game.pack->name, c.pack) << c.given;
        } else {
            EXPECT_EQ(shell.err, "no level pack nothere in " + user + ", " + system +
                                     " (tavrona --list-levels lists them)\n");
        }
    }

    FAKESHELL list(folders);
    EXPECT_EQ(list.Start({"--list-levels"}, TempPath("cfg")), 0);
    const std::string by = ": 2 levels by Tavrona developers (";
    EXPECT_EQ(list.out, "tavrona" + by.substr(0, by.size() - 1) + "(built in)\n" + "my-dunes" + by +
                            "user: " + user + "/dunes.tvl)\n" + "dunes" + by + "installed: " +
                            system + "/dunes.tvl) (hidden by the dunes.tvl above)\n" + "lanterns" +
                            by + "installed: " + system + "/lanterns.tvl)\n");
}

TEST(ShellCore, SystemLevelsFolders) {
    const struct {
        const char* xdgDataDirs;
        std::string exeDir;
        std::vector<std::string> folders;
    } cases[] = {
        // Unset and empty mean the XDG defaults.
        {nullptr, "", {"/usr/local/share/tavrona/levels", "/usr/share/tavrona/levels"}},
        {"", "", {"/usr/local/share/tavrona/levels", "/usr/share/tavrona/levels"}},
        // Relative and empty entries are ignored, a trailing slash dropped.
        {"/opt/a/:rel/dir::/b", "", {"/opt/a/tavrona/levels", "/b/tavrona/levels"}},
        // Beside the program: <exe>/../share/tavrona/levels.
        {"/x",
         "/opt/tavrona/games/",
         {"/x/tavrona/levels", "/opt/tavrona/games/../share/tavrona/levels"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XdgSystemLevelsFolders(c.xdgDataDirs, c.exeDir), c.folders)
            << (c.xdgDataDirs ? c.xdgDataDirs : "(unset)");

    // One folder by two spellings is looked in once, where it first comes;
    // an unknown player's folder is left out.
    const std::string root = TempPath("root");
    std::filesystem::create_directories(root + "/share/tavrona/levels");
    std::filesystem::create_directories(root + "/games");
    const std::vector<LEVELSFOLDER> folders =
        LevelsFolders("", {root + "/share/tavrona/levels", root + "/games/../share/tavrona/levels",
                           "/nowhere/tavrona/levels"});
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0].path, root + "/share/tavrona/levels");
    EXPECT_EQ(folders[0].where, "installed");
    EXPECT_EQ(folders[1].path, "/nowhere/tavrona/levels");
}

TEST(ShellCore, PauseMuteAndQuitKeys) {
    FAKESHELL shell;
    ASSERT_TRUE(shell.Opens({"--volume", "40"}, TempPath("cfg")));
    EXPECT_EQ(shell.volumes, std::vector<int>({40}));

    shell.core.Keys(KEY_START);
    EXPECT_EQ(shell.core.Session().SentKeys(), KEY_START);

    // Escape pauses; keys held or let go while paused reach no one.
    EXPECT_EQ(shell.core.EscapeKey(), SHELL_GO_ON);
    EXPECT_TRUE(shell.core.Paused());
    shell.core.Keys(KEY_RIGHT);
    EXPECT_EQ(shell.core.Session().SentKeys(), KEY_START);
    const int64_t ticks = shell.core.Session().Ticks();
    shell.core.Tick(false);
    EXPECT_EQ(shell.core.Session().Ticks(), ticks) << "a tick ran while paused";

    // The pause key goes on with what is held now, once.
    shell.core.PauseKey(KEY_RIGHT | KEY_JUMP);
    EXPECT_FALSE(shell.core.Paused());
    EXPECT_EQ(shell.core.Session().SentKeys(), KEY_RIGHT | KEY_JUMP);
    shell.core.Tick(false);
    EXPECT_EQ(shell.core.Session().Ticks(), ticks + 1);

    // Mute and back to the volume asked for.
    shell.core.MuteKey();
    shell.core.MuteKey();
    EXPECT_EQ(shell.volumes, std::vector<int>({40, 0, 40}));

    // The pause key pauses too; Escape while paused quits.
    shell.core.PauseKey(0);
    EXPECT_TRUE(shell.core.Paused());
    EXPECT_EQ(shell.core.EscapeKey(), SHELL_QUIT);
    EXPECT_EQ(shell.pauses, std::vector<bool>({true, false, true}));
    EXPECT_EQ(shell.core.Finish(false, 0, 0), 0) << shell.err;
}

// On the help screen of a live game, with nothing in the world, a tick
// would only turn the blink counters: the shell rests (waits for an event)
// until an input comes, and the tick after it runs. A recording keeps every
// tick, and so does a shown tape.
TEST(ShellCore, TheHelpScreenRestsInLivePlayUntilAnInputComes) {
    const std::string config = TempPath("cfg"), tape = TempPath("rest.tape");
    std::remove(tape.c_str());
    const struct {
        const char* name;
        std::vector<const char*> args;
        bool rests;
    } cases[] = {
        {"live", {}, true},
        {"recording", {"--record", tape.c_str()}, false},
        {"shown tape", {"--play", tape.c_str()}, false},  // the recording's
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FAKESHELL shell;
        ASSERT_TRUE(shell.Opens(c.args, config));
        shell.core.Tick(false);  // the first tick draws the help screen
        const int64_t ticks = shell.core.Session().Ticks();
        for (int i = 0; i < 3; ++i)
            shell.core.Tick(false);
        EXPECT_EQ(shell.core.Idle(), c.rests);
        EXPECT_EQ(shell.core.Session().Ticks(), ticks + (c.rests ? 0 : 3));
        if (!c.rests) {
            // Enough of a tape for the shown tape's case to be still on.
            for (int i = 0; i < 20; ++i)
                shell.core.Tick(false);
            EXPECT_EQ(shell.core.Finish(false, 0, 0), 0) << shell.err;
            continue;
        }
        // An input that draws (the timer key) gets its tick, then rest again.
        shell.core.TimerKey();
        EXPECT_FALSE(shell.core.Idle());
        shell.core.Tick(false);
        shell.core.Tick(false);
        EXPECT_EQ(shell.core.Session().Ticks(), ticks + 1);
        EXPECT_TRUE(shell.core.Idle());
        // A key waits for its tick, and Enter starts a game that ticks on.
        shell.core.Keys(KEY_START);
        EXPECT_FALSE(shell.core.Idle());
        shell.core.Tick(false);
        ASSERT_NE(shell.core.Session().World().hero, nullptr);
        shell.core.Keys(0);
        for (int i = 0; i < 3; ++i)
            shell.core.Tick(false);
        EXPECT_FALSE(shell.core.Idle());
        EXPECT_EQ(shell.core.Session().Ticks(), ticks + 5);
        EXPECT_EQ(shell.core.Finish(false, 0, 0), 0) << shell.err;
    }
}

TEST(ShellCore, FocusLossLetsKeysGoOrPauses) {
    struct CASE {
        const char* pauseSetting;
        bool paused;
        int sent;  // after the focus went with Right held, the platform still seeing Jump
    };
    for (const CASE& c : {CASE{"false", false, KEY_JUMP}, CASE{"true", true, KEY_RIGHT}}) {
        SCOPED_TRACE(c.pauseSetting);
        const std::string config = TempPath("cfg");
        std::ofstream(config) << "pause_on_focus_loss = " << c.pauseSetting << "\n";
        FAKESHELL shell;
        ASSERT_TRUE(shell.Opens({}, config));
        shell.core.Keys(KEY_RIGHT);
        shell.core.LoseFocus(KEY_JUMP);
        EXPECT_EQ(shell.core.Paused(), c.paused);
        EXPECT_EQ(shell.core.Session().SentKeys(), c.sent);
    }
}

// Records a short game, then times it as it is and with one key changed:
// the changed tape is told once and gives status 1.
TEST(ShellCore, TimedTapeThatNoLongerPlaysTheSameExitsWithOne) {
    const std::string config = TempPath("cfg");
    const std::string tape = TempPath("run.tape");
    {
        FAKESHELL shell;
        ASSERT_TRUE(shell.Opens({"--record", tape.c_str()}, config));
        const std::vector<std::pair<int, int>> keys = {
            {KEY_START, 2}, {0, 20}, {KEY_RIGHT, 40}, {0, 10}};
        for (const auto& k : keys) {
            shell.core.Keys(k.first);
            for (int i = 0; i < k.second; ++i)
                shell.core.Tick(false);
        }
        ASSERT_EQ(shell.core.Finish(false, 0, 0), 0) << shell.err;
    }
    std::stringstream text;
    text << std::ifstream(tape).rdbuf();
    std::string changed = text.str();
    const size_t right = changed.find(" R\n");
    ASSERT_NE(right, std::string::npos) << changed;
    changed[right + 1] = 'L';
    const std::string changedTape = TempPath("changed.tape");
    std::ofstream(changedTape) << changed;

    struct CASE {
        const std::string* path;
        int status;
        size_t told;
    };
    for (const CASE& c : {CASE{&tape, 0, 0}, CASE{&changedTape, 1, 1}}) {
        SCOPED_TRACE(*c.path);
        FAKESHELL shell;
        ASSERT_TRUE(shell.Opens({"--timedemo", c.path->c_str()}, config));
        EXPECT_EQ(shell.volumes, std::vector<int>({0})) << "a timed tape is heard";
        double clock = 0;
        int pumps = 0;
        shell.core.RunTimed(
            [&] {
                ++pumps;
                return true;
            },
            [&] { return clock += 0.001; });
        EXPECT_EQ(pumps, 72);
        EXPECT_EQ(shell.out.rfind("timedemo: 72 ticks in ", 0), 0u) << shell.out;
        size_t told = 0;
        for (size_t at = 0;
             (at = shell.err.find("no longer plays the same", at)) != std::string::npos; ++at)
            ++told;
        EXPECT_EQ(told, c.told) << shell.err;
        EXPECT_EQ(shell.core.Finish(false, 0, 0), c.status);
    }
}

TEST(ShellCore, HelpNamesTheSettingsFileItUses) {
    struct CASE {
        const char* usual;
        const char* named;
    };
    for (const CASE& c : {CASE{"/home/ada/.config/tavrona/tavrona.cfg",
                               "kept in /home/ada/.config/tavrona/tavrona.cfg "},
                          CASE{"", "kept in the file --config names"}}) {
        FAKESHELL shell;
        EXPECT_EQ(shell.Start({"--help"}, c.usual), 0);
        EXPECT_NE(shell.out.find(c.named), std::string::npos) << shell.out;
        EXPECT_EQ(shell.out.find("$XDG_CONFIG_HOME"), std::string::npos);
    }
}

TEST(ShellCore, HelpListsOnlyWhatTheShellHonours) {
    for (const OPTIONDEF& o : OptionDefs()) {
        // "-h,--help" is listed as "-h, --help".
        std::string names = o.name;
        const size_t comma = names.find(',');
        if (comma != std::string::npos) names.insert(comma + 1, " ");
        const std::string line = "\n  " + names;
        for (unsigned shell : {SHELL_SDL, SHELL_WIN32, SHELL_WEB}) {
            SCOPED_TRACE(std::string(o.name) + " in shell " + std::to_string(shell));
            const std::string help = HelpText("CFG", shell);
            EXPECT_EQ(help.find(line) != std::string::npos, ShellHonours(shell, o.name));
        }
    }
    // Both desktop shells do everything they offer; the page has no window
    // size to set.
    for (const char* name : {"--scale", "--fullscreen", "--window", "--timedemo"}) {
        EXPECT_TRUE(ShellHonours(SHELL_WIN32, name)) << name;
        EXPECT_TRUE(ShellHonours(SHELL_SDL, name)) << name;
    }
    EXPECT_FALSE(ShellHonours(SHELL_WEB, "--scale"));
    EXPECT_TRUE(ShellHonours(SHELL_WEB, "--fullscreen"));
    EXPECT_FALSE(ShellHonours(SHELL_SDL, "--no-such-option"));
    // Nor does it list a setting that only other shells' options set.
    EXPECT_NE(HelpText("CFG", SHELL_SDL).find("\n  sound_latency = normal"), std::string::npos);
    EXPECT_EQ(HelpText("CFG", SHELL_WIN32).find("sound_latency"), std::string::npos);
    EXPECT_NE(HelpText("CFG", SHELL_WIN32).find("\n  volume = 100"), std::string::npos);
}

TEST(ShellCore, WindowPlanFitsTheDesktop) {
    struct CASE {
        const char* name;
        int scale, windowW, windowH;  // the settings
        bool scaleOnCommandLine;
        int roomW, roomH;
        int w, h;
    };
    const CASE cases[] = {
        {"FitsTheLargestScale", 0, 0, 0, false, 1000, 800, 864, 768},
        {"AScaleThatFits", 2, 0, 0, false, 1000, 800, 576, 512},
        {"AScaleTooLargeShrinks", 16, 0, 0, false, 1900, 1100, 1152, 1024},
        {"AScaleOnASmallScreenIsOne", 4, 0, 0, false, 200, 200, 288, 256},
        {"TheKeptSize", 0, 700, 600, false, 1000, 800, 700, 600},
        {"AKeptSizeTooLargeShrinks", 0, 4608, 4096, false, 1000, 800, 1000, 800},
        {"AKeptSizeNeverBelowTheView", 0, 100, 100, false, 1000, 800, 288, 256},
        {"TheCommandLineScaleWinsOverTheKeptSize", 3, 700, 600, true, 1000, 800, 864, 768},
        {"AScaleChangedInTheFileWins", 1, 700, 600, false, 1000, 800, 288, 256},
        {"UnknownRoomShrinksNothing", 16, 0, 0, false, 0, 0, 4608, 4096},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        SETTINGS set = DefaultSettings();
        set.scale = c.scale;
        set.windowW = c.windowW;
        set.windowH = c.windowH;
        const WINDOWPLAN plan = PlanWindow(set, c.scaleOnCommandLine, c.roomW, c.roomH);
        EXPECT_EQ(plan.w, c.w);
        EXPECT_EQ(plan.h, c.h);
    }
}

TEST(ShellCore, FitViewCentresTheLargestWholeScale) {
    struct CASE {
        int w, h;
        VIEWFIT fit;
    };
    const CASE cases[] = {
        {288, 256, {1, 0, 0, 288, 256}},
        {1024, 768, {3, 80, 0, 864, 768}},
        {700, 600, {2, 62, 44, 576, 512}},
        {200, 100, {1, -44, -78, 288, 256}},
    };
    for (const CASE& c : cases) {
        const VIEWFIT f = FitView(c.w, c.h);
        EXPECT_EQ(std::vector<int>({f.scale, f.x, f.y, f.w, f.h}),
                  std::vector<int>({c.fit.scale, c.fit.x, c.fit.y, c.fit.w, c.fit.h}))
            << c.w << " x " << c.h;
    }
}

// Only what the player changed in the game is kept: a size they dragged the
// window to and the mute key, never the size the game gave the window, and
// `scale = auto` stays auto.
TEST(ShellCore, KeepsOnlyWhatThePlayerChanged) {
    struct CASE {
        const char* name;
        int leftW, leftH;  // the window as it was left (the game gave 576 x 512)
        bool muteKey;
        int keptW, keptH;  // window_size in the file afterwards; 0: none
        bool mute;
    };
    const CASE cases[] = {
        {"as the game sized it", 576, 512, false, 0, 0, false},
        {"resized by the player", 700, 600, false, 700, 600, false},
        {"the mute key pressed", 576, 512, true, 0, 0, true},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string config = TempPath("cfg");
        FAKESHELL shell;
        ASSERT_TRUE(shell.Opens({}, config));
        shell.core.GaveSize(576, 512);
        if (c.muteKey) shell.core.MuteKey();
        EXPECT_EQ(shell.core.Finish(true, c.leftW, c.leftH), 0) << shell.err;
        SETTINGS read = DefaultSettings();
        std::vector<std::string> warnings;
        std::string error;
        ASSERT_EQ(ReadConfig(config, &read, &warnings, &error), CONFIG_READ) << error;
        EXPECT_FALSE(read.fullscreen);
        EXPECT_EQ(read.scale, 0);
        EXPECT_EQ(read.windowW, c.keptW);
        EXPECT_EQ(read.windowH, c.keptH);
        EXPECT_EQ(read.mute, c.mute);
    }
}

// --- Playback and practice: none of it may change what a tape plays.

// Plays a tape through to its end as --timedemo does: whether every
// checkpoint and the end line held, and the world's state at the end.
struct VERIFIED {
    bool same;
    uint64_t end;
    int64_t ticks;
    std::string said;
};
VERIFIED Verify(const std::string& config, const std::string& tape) {
    FAKESHELL timed;
    EXPECT_TRUE(timed.Opens({"--timedemo", tape.c_str()}, config));
    timed.core.RunTimed([] { return true; }, [] { return 0.0; });
    const VERIFIED v{timed.err.find("no longer plays the same") == std::string::npos,
                     StateChecksum(timed.core.Session().World()), timed.core.Session().Ticks(),
                     timed.err};
    EXPECT_EQ(timed.core.Finish(false, 0, 0), 0) << timed.err;
    return v;
}

// A short game: a start, a walk, jumps; each set of keys held so many ticks.
const std::vector<std::pair<int, int>> WALK_KEYS = {
    {KEY_START, 2},
    {0, 20},
    {KEY_RIGHT, 60},
    {KEY_RIGHT | KEY_JUMP, 8},
    {KEY_RIGHT, 50},
    {KEY_RIGHT | KEY_JUMP, 12},
    {KEY_RIGHT | KEY_FIRE, 90},
    {0, 60},
};

// The walk recorded through the shell.
std::string RecordWalk(const std::string& config, const std::string& path,
                       const char* timer = "off") {
    FAKESHELL shell;
    EXPECT_TRUE(shell.Opens({"--record", path.c_str(), "--timer", timer}, config));
    for (const auto& k : WALK_KEYS) {
        shell.core.Keys(k.first);
        for (int i = 0; i < k.second; ++i)
            shell.core.Tick(false);
    }
    EXPECT_EQ(shell.core.Finish(false, 0, 0), 0) << shell.err;
    return path;
}

uint64_t FrameHash(CGraph& graph) {
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < VIEW_HEIGHT; ++y)
        for (int x = 0; x < VIEW_WIDTH; ++x)
            h = (h ^ graph.GetLines()[y][x]) * 1099511628211ull;
    return h;
}

// The state and the picture after every tick of a tape played straight.
struct PLAYED {
    std::vector<uint64_t> state, frame;  // [0] before the first tick
};

void Note(FAKESHELL& shell, PLAYED* p) {
    const size_t at = static_cast<size_t>(shell.core.Session().Ticks());
    p->state.resize(std::max(p->state.size(), at + 1));
    p->frame.resize(std::max(p->frame.size(), at + 1));
    p->state[at] = StateChecksum(shell.core.Session().World());
    p->frame[at] = FrameHash(shell.core.parts.graph);
}

PLAYED PlayStraight(const std::string& config, const std::string& tape) {
    FAKESHELL shell;
    EXPECT_TRUE(shell.Opens({"--play", tape.c_str()}, config));
    shell.core.FirstFrame();
    PLAYED p;
    Note(shell, &p);
    while (!shell.core.Session().Done()) {
        shell.core.Tick(false);
        Note(shell, &p);
    }
    return p;
}

// Every tick's state and frame as straight play has them, and the clock
// ticks the game took at each speed.
TEST(ShellCore, SlowMotionPausesAndStepsPlayAsStraight) {
    const std::string config = TempPath("cfg");
    const std::string tape = RecordWalk(config, TempPath("walk.tape"));
    const PLAYED straight = PlayStraight(config, tape);
    ASSERT_EQ(straight.state.size(), 303u);

    FAKESHELL shell;
    ASSERT_TRUE(shell.Opens({"--play", tape.c_str()}, config));
    shell.core.FirstFrame();
    auto check = [&] {
        const size_t at = static_cast<size_t>(shell.core.Session().Ticks());
        ASSERT_LT(at, straight.state.size());
        EXPECT_EQ(StateChecksum(shell.core.Session().World()), straight.state[at]) << "tick " << at;
        EXPECT_EQ(FrameHash(shell.core.parts.graph), straight.frame[at]) << "tick " << at;
    };
    const struct {
        int slowdown;
        int clockTicks;
    } speeds[] = {{2, 16}, {4, 16}, {8, 32}, {1, 10}};
    for (const auto& s : speeds) {
        shell.core.SlowKey();
        ASSERT_EQ(shell.core.Slowdown(), s.slowdown);
        const int64_t before = shell.core.Session().Ticks();
        for (int i = 0; i < s.clockTicks; ++i) {
            const int64_t ticked = shell.core.Session().Ticks();
            shell.core.Tick(false);
            check();
            // Heard only through a clock tick that ran the game.
            const bool ran = shell.core.Session().Ticks() != ticked;
            EXPECT_EQ(!shell.pauses.empty() && shell.pauses.back(), !ran) << "clock tick " << i;
        }
        EXPECT_EQ(shell.core.Session().Ticks() - before, s.clockTicks / s.slowdown);
    }

    // Step pauses first, then a tick a press; the frame is in view, no notice.
    shell.core.StepKey(0);
    EXPECT_TRUE(shell.core.Paused());
    for (int i = 0; i < 25; ++i) {
        const int64_t before = shell.core.Session().Ticks();
        shell.core.StepKey(0);
        EXPECT_EQ(shell.core.Session().Ticks(), before + 1);
        check();
    }
    EXPECT_TRUE(shell.core.Paused());
    // Escape brings the notice back rather than quitting at once.
    EXPECT_EQ(shell.core.EscapeKey(), SHELL_GO_ON);
    shell.core.PauseKey(0);
    while (!shell.core.Session().Done()) {
        shell.core.Tick(true);
        check();
    }
    EXPECT_EQ(shell.core.Finish(false, 0, 0), 0) << shell.err;
}

TEST(ShellCore, SeekingLandsOnTheTickWithItsState) {
    const std::string config = TempPath("cfg");
    const std::string tape = RecordWalk(config, TempPath("walk.tape"));
    const PLAYED straight = PlayStraight(config, tape);
    const int64_t last = static_cast<int64_t>(straight.state.size()) - 1;

    struct CASE {
        const char* name;
        int64_t from;       // --from, or -1
        int64_t tickFirst;  // clock ticks before the seek
        int seconds;        // then seeks by this
        int64_t want;
    };
    for (const CASE& c :
         {CASE{"on", -1, 10, 5, 110}, CASE{"back", -1, 130, -5, 30},
          CASE{"back past the start", -1, 40, -5, 0}, CASE{"on past the end", -1, 250, 5, last},
          CASE{"from, then back", 250, 0, -5, 150}, CASE{"from past the end", 5000, 0, 0, last}}) {
        SCOPED_TRACE(c.name);
        FAKESHELL shell;
        std::vector<const char*> args = {"--play", tape.c_str()};
        const std::string from = std::to_string(c.from);
        if (c.from >= 0) args.insert(args.end(), {"--from", from.c_str()});
        ASSERT_TRUE(shell.Opens(args, config));
        shell.core.FirstFrame();
        if (c.from >= 0) {
            EXPECT_EQ(shell.core.Session().Ticks(), std::min(c.from, last));
        }
        for (int64_t i = 0; i < c.tickFirst; ++i)
            shell.core.Tick(false);
        if (c.seconds != 0) shell.core.SeekKey(c.seconds);
        ASSERT_EQ(shell.core.Session().Ticks(), c.want);
        EXPECT_EQ(StateChecksum(shell.core.Session().World()), straight.state[c.want]);
        EXPECT_EQ(FrameHash(shell.core.parts.graph), straight.frame[c.want]);
        // And it plays on from there as straight play does.
        for (int i = 0; i < 20 && !shell.core.Session().Done(); ++i)
            shell.core.Tick(false);
        const size_t at = static_cast<size_t>(shell.core.Session().Ticks());
        EXPECT_EQ(StateChecksum(shell.core.Session().World()), straight.state[at]);
        EXPECT_EQ(FrameHash(shell.core.parts.graph), straight.frame[at]);
        EXPECT_EQ(shell.core.Finish(false, 0, 0), 0) << shell.err;
    }
}

// The keys held through each tick.
std::vector<int> KeysByTick(const std::string& path) {
    TAPE tape;
    std::string error;
    EXPECT_TRUE(ReadTapeFile(path, &tape, nullptr, &error)) << error;
    std::vector<int> keys;
    for (const TAPESTEP& s : tape.steps)
        keys.insert(keys.end(), static_cast<size_t>(s.count), s.keys);
    return keys;
}

TEST(ShellCore, TakingOverKeepsThePrefixAndVerifiesFromTickZero) {
    const std::string config = TempPath("cfg");
    const std::string tape = RecordWalk(config, TempPath("walk.tape"));
    const std::string taken = TempPath("taken.tape");
    {
        FAKESHELL shell;
        ASSERT_TRUE(shell.Opens({"--play", tape.c_str(), "--record", taken.c_str()}, config));
        shell.core.SeekKey(5);  // seeking first: the prefix is still the tape's own
        for (int i = 0; i < 40; ++i)
            shell.core.Tick(false);
        shell.core.SeekKey(-1);
        ASSERT_EQ(shell.core.Session().Ticks(), 120);
        EXPECT_FALSE(std::ifstream(taken + ".part").good()) << "a tape only watched leaves a file";
        shell.core.Keys(KEY_LEFT);
        EXPECT_EQ(shell.core.Session().Mode(), SESSION_RECORD);
        for (int i = 0; i < 30; ++i)
            shell.core.Tick(false);
        shell.core.Keys(0);
        for (int i = 0; i < 10; ++i)
            shell.core.Tick(false);
        EXPECT_EQ(shell.core.Finish(false, 0, 0), 0) << shell.err;
    }
    const std::vector<int> old = KeysByTick(tape), now = KeysByTick(taken);
    ASSERT_EQ(now.size(), 160u);
    EXPECT_EQ(std::vector<int>(now.begin(), now.begin() + 120),
              std::vector<int>(old.begin(), old.begin() + 120));
    EXPECT_EQ(std::vector<int>(now.begin() + 120, now.begin() + 150),
              std::vector<int>(30, KEY_LEFT));

    // It verifies from tick 0: every checkpoint and its end line.
    const VERIFIED v = Verify(config, taken);
    EXPECT_TRUE(v.same) << v.said;
}

// A recording that cannot open is told when the key comes; the tape plays on
// and the exit status is 1. The directory is left as it was.
TEST(ShellCore, TakingOverIntoWhatIsNoFileIsToldAndTheTapeGoesOn) {
    const std::string config = TempPath("cfg");
    const std::string tape = RecordWalk(config, TempPath("walk.tape"));
    const std::string folder = TempPath("folder");
    std::filesystem::create_directory(folder);
    FAKESHELL shell;
    ASSERT_TRUE(shell.Opens({"--play", tape.c_str(), "--record", folder.c_str()}, config));
    for (int i = 0; i < 30; ++i)
        shell.core.Tick(false);
    shell.core.Keys(KEY_LEFT);
    shell.core.Tick(false);
    EXPECT_EQ(shell.core.Session().Mode(), SESSION_PLAY);
    EXPECT_EQ(shell.core.Session().Ticks(), 31) << "the tape stopped";
    EXPECT_NE(
        shell.err.find("cannot record to " + folder + ": it is a directory; the tape goes on"),
        std::string::npos)
        << shell.err;
    shell.core.Keys(0);
    shell.core.Keys(KEY_RIGHT);  // told once
    shell.core.Tick(false);
    EXPECT_EQ(shell.err.find("cannot record", shell.err.find("cannot record") + 1),
              std::string::npos)
        << shell.err;
    EXPECT_EQ(shell.core.Finish(false, 0, 0), 1);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

}  // namespace

namespace {

// The timer's corner: the top right, as wide as its widest text.
bool InCorner(int x, int y) {
    return y < 18 && x >= VIEW_WIDTH - 90;
}

struct TIMED {
    std::vector<uint64_t> state, picture, corner;  // picture: all but the corner
    std::string out;
    int status;
};

uint64_t CornerHash(CGraph& graph) {
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < VIEW_HEIGHT; ++y)
        for (int x = 0; x < VIEW_WIDTH; ++x)
            if (InCorner(x, y)) h = (h ^ graph.GetLines()[y][x]) * 1099511628211ull;
    return h;
}

TIMED PlayTimed(const std::string& config, const std::string& tape, const char* mode) {
    FAKESHELL shell;
    TIMED t;
    EXPECT_TRUE(shell.Opens({"--play", tape.c_str(), "--timer", mode}, config));
    shell.core.FirstFrame();
    while (!shell.core.Session().Done()) {
        shell.core.Tick(false);
        uint64_t picture = 1469598103934665603ull, corner = picture;
        for (int y = 0; y < VIEW_HEIGHT; ++y)
            for (int x = 0; x < VIEW_WIDTH; ++x) {
                uint64_t& h = InCorner(x, y) ? corner : picture;
                h = (h ^ shell.core.parts.graph.GetLines()[y][x]) * 1099511628211ull;
            }
        t.state.push_back(StateChecksum(shell.core.Session().World()));
        t.picture.push_back(picture);
        t.corner.push_back(corner);
    }
    t.status = shell.core.Finish(false, 0, 0);
    t.out = shell.out;
    EXPECT_EQ(shell.err, "");
    return t;
}

size_t Changes(const std::vector<uint64_t>& v) {
    size_t n = 0;
    for (size_t i = 1; i < v.size(); ++i)
        n += v[i] != v[i - 1];
    return n;
}

}  // namespace

// A whole two-level run in each mode: the game plays and looks the same
// outside the corner, the corner's text changes only with a timer on, the
// splits are printed and their bests kept beside the settings.
TEST(ShellCore, TimerOverAPlayedRunAndItsSplits) {
    const std::string folder = TempPath("folder/");
    std::filesystem::create_directories(folder);
    const std::string config = folder + "tavrona.cfg";
    const std::string splits = folder + "tavrona-splits.txt";
    std::filesystem::remove(splits);
    const std::string tape = TAVRONA_SOURCE_DIR "/tests/tapes/playthrough_power.tape";
    const TIMED off = PlayTimed(config, tape, "off");
    ASSERT_EQ(off.status, 0);
    EXPECT_EQ(off.out, "level 1  1:06.75\nlevel 2  1:51.10\nrun  1:51.10\n");
    std::ifstream in(splits);
    std::stringstream kept;
    kept << in.rdbuf();
    const std::string key = "builtin sha256=" + BuiltInPack().sha256;
    EXPECT_NE(kept.str().find(key + " 1 1335\n"), std::string::npos) << kept.str();
    EXPECT_NE(kept.str().find(key + " 2 2222\n"), std::string::npos) << kept.str();
    for (const char* mode : {"run", "level"}) {
        SCOPED_TRACE(mode);
        const TIMED on = PlayTimed(config, tape, mode);
        EXPECT_EQ(on.status, 0);
        EXPECT_EQ(on.state, off.state);
        // Against the bests now: the same run, level with them.
        EXPECT_EQ(on.out, "level 1  1:06.75  -0:00.00\nlevel 2  1:51.10  -0:00.00\nrun  1:51.10\n");
    }
}

// Outside its corner the picture is the game's, and the corner's text
// changes with the ticks only while a timer is on.
TEST(ShellCore, TheTimerIsDrawnOnlyInItsCorner) {
    const std::string config = TempPath("cfg");
    const std::string tape = RecordWalk(config, TempPath("walk.tape"));
    const TIMED off = PlayTimed(config, tape, "off");
    // The corner is the game's own picture there: it changes now and then.
    const size_t plain = Changes(off.corner);
    for (const char* mode : {"run", "level"}) {
        SCOPED_TRACE(mode);
        const TIMED on = PlayTimed(config, tape, mode);
        EXPECT_EQ(on.state, off.state);
        EXPECT_EQ(on.picture, off.picture);
        // A tick is 5 hundredths: the text changes every frame a game runs,
        // a hundred of the walk's at least.
        EXPECT_GE(Changes(on.corner), plain + 100);
    }
}

// A seek on or back lands with the corner straight play shows at that tick,
// and the timer goes on from there as it did.
TEST(ShellCore, TheTimerFollowsASeek) {
    const std::string config = TempPath("cfg");
    const std::string tape = TAVRONA_SOURCE_DIR "/tests/tapes/playthrough_power.tape";
    struct CASE {
        const char* name;
        int64_t from;       // --from, or 0
        int64_t tickFirst;  // clock ticks before the seek
        int seconds;
        int64_t want;
    };
    const CASE cases[] = {
        {"on, within a level", 0, 10, 5, 110},
        // Level 1 ends at tick 1335: the run's time goes on over the next level's.
        {"on, past a level's end", 0, 1300, 5, 1400},
        {"back, within a level", 0, 1500, -5, 1400},
        {"back to the first level", 0, 1400, -5, 1300},
        {"back to the start, then on", 0, 40, -5, 0},
        {"from, then back", 1500, 0, -5, 1400},
    };
    for (const char* mode : {"run", "level"}) {
        const TIMED straight = PlayTimed(config, tape, mode);
        for (const CASE& c : cases) {
            SCOPED_TRACE(std::string(mode) + ": " + c.name);
            FAKESHELL shell;
            std::vector<const char*> args = {"--play", tape.c_str(), "--timer", mode};
            const std::string from = std::to_string(c.from);
            if (c.from > 0) args.insert(args.end(), {"--from", from.c_str()});
            ASSERT_TRUE(shell.Opens(args, config));
            shell.core.FirstFrame();
            for (int64_t i = 0; i < c.tickFirst; ++i)
                shell.core.Tick(false);
            shell.core.SeekKey(c.seconds);
            ASSERT_EQ(shell.core.Session().Ticks(), c.want);
            // The corner of a frame shows the time after the tick before it.
            for (int i = 0; i < 30; ++i) {
                const int64_t at = shell.core.Session().Ticks();
                if (at > 0) {
                    ASSERT_EQ(CornerHash(shell.core.parts.graph), straight.corner[at - 1])
                        << "tick " << at;
                }
                shell.core.Tick(false);
            }
            EXPECT_EQ(shell.core.Finish(false, 0, 0), 0) << shell.err;
        }
    }
}

// The timer is the shell's: a tape recorded with it on is the same tape.
TEST(ShellCore, ATapeRecordedWithTheTimerIsTheSame) {
    const std::string config = TempPath("cfg");
    const std::string plain = RecordWalk(config, TempPath("plain.tape"));
    const std::string timed = RecordWalk(config, TempPath("timed.tape"), "run");
    EXPECT_FALSE(ReadAll(plain).empty());
    EXPECT_EQ(ReadAll(plain), ReadAll(timed));
    const VERIFIED v = Verify(config, timed);
    EXPECT_TRUE(v.same) << v.said;
}

// --- Racing a ghost: a second world beside the live one, which must play,
// record and look (outside the ghost) exactly as it does alone.

namespace {

// A tape made from another: its checkpoints left out, the wait after its
// first Enter made `delay` ticks longer, so that its hero runs the same
// route behind the original's, star and all.
std::string DelayedTape(const std::string& from, int delay, const std::string& path) {
    std::istringstream in(ReadAll(from));
    std::string out, line;
    bool waited = false;
    while (std::getline(in, line)) {
        if (line.rfind("#! at ", 0) == 0 || line.rfind("#! end ", 0) == 0) continue;
        if (!waited && line == "20 -") {
            line = std::to_string(20 + delay) + " -";
            waited = true;
        }
        out += line + "\n";
    }
    EXPECT_TRUE(waited) << from;
    WriteFile(path, out);
    return path;
}

// A live run, tick by tick: its state, its frame outside the boxes given
// (the ghost's, from a run with it), and what the ghost showed.
struct LIVERUN {
    std::vector<uint64_t> state, picture;
    std::vector<VIEWBOX> ghostBox;  // the ghost and its rim; empty where none was drawn
    std::string recording;
    int status = 0;
};

// `play`: a tape shown, else WALK_KEYS recorded into `record`. `leaveOut`:
// the boxes of a run with the ghost, by tick, kept out of the frame's hash.
LIVERUN RunLive(const std::string& config, const std::string& play, const std::string& record,
                const std::string& ghost, const std::vector<VIEWBOX>& leaveOut) {
    FAKESHELL shell;
    std::vector<const char*> args;
    if (!play.empty()) args = {"--play", play.c_str()};
    if (!record.empty()) args = {"--record", record.c_str()};
    if (!ghost.empty()) args.insert(args.end(), {"--ghost", ghost.c_str()});
    LIVERUN run;
    EXPECT_TRUE(shell.Opens(args, config));
    shell.core.FirstFrame();
    auto note = [&] {
        const size_t at = run.state.size();
        run.state.push_back(StateChecksum(shell.core.Session().World()));
        VIEWBOX drawn = {0, 0, 0, 0};
        if (shell.core.Ghost() != nullptr && !shell.core.Ghost()->Picture().pixels.empty()) {
            const GHOSTPICTURE& g = shell.core.Ghost()->Picture();
            drawn = {std::max(0, g.x - 1), std::max(0, g.y - 1),
                     std::min(VIEW_WIDTH, g.x + g.width + 1),
                     std::min(VIEW_HEIGHT, g.y + g.height + 1)};
        }
        run.ghostBox.push_back(drawn);
        const VIEWBOX out = at < leaveOut.size() ? leaveOut[at] : drawn;
        uint64_t h = 1469598103934665603ull;
        for (int y = 0; y < VIEW_HEIGHT; ++y)
            for (int x = 0; x < VIEW_WIDTH; ++x)
                if (x < out.x0 || x >= out.x1 || y < out.y0 || y >= out.y1)
                    h = (h ^ shell.core.parts.graph.GetLines()[y][x]) * 1099511628211ull;
        run.picture.push_back(h);
    };
    if (!play.empty()) {
        while (!shell.core.Session().Done()) {
            shell.core.Tick(false);
            note();
        }
    } else {
        for (const auto& k : WALK_KEYS) {
            shell.core.Keys(k.first);
            for (int i = 0; i < k.second; ++i) {
                shell.core.Tick(false);
                note();
            }
        }
    }
    run.status = shell.core.Finish(false, 0, 0);
    EXPECT_EQ(shell.err, "");
    if (!record.empty()) run.recording = ReadAll(record);
    return run;
}

}  // namespace

// With a ghost, the live game's states, its recording and its frames outside
// the ghost are those of the same game without one: the ghost keeps its own
// blink phase, hero picture phases and object pool. The ghost runs the same
// route 40 ticks behind, so both heroes flash with the star at once, apart.
TEST(ShellCoreGhost, TheLiveGamePlaysRecordsAndLooksAsAlone) {
    const std::string config = TempPath("cfg");
    const std::string powerups = TAVRONA_SOURCE_DIR "/tests/tapes/blocks_and_powerups.tape";
    const std::string ghost = DelayedTape(powerups, 40, TempPath("ghost.tape"));
    const struct {
        const char* name;
        std::string play;  // else the walk is recorded
    } cases[] = {{"recorded walk", ""}, {"shown tape", powerups}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string record = c.play.empty() ? TempPath("with.tape") : "";
        const LIVERUN with = RunLive(config, c.play, record, ghost, {});
        const std::string plainRecord = c.play.empty() ? TempPath("plain.tape") : "";
        const LIVERUN plain = RunLive(config, c.play, plainRecord, "", with.ghostBox);
        EXPECT_EQ(with.status, 0);
        ASSERT_EQ(with.state.size(), plain.state.size());
        for (size_t t = 0; t < with.state.size(); ++t) {
            ASSERT_EQ(with.state[t], plain.state[t]) << "tick " << t + 1;
            ASSERT_EQ(with.picture[t], plain.picture[t]) << "tick " << t + 1;
        }
        EXPECT_EQ(with.recording, plain.recording);
        if (c.play.empty()) {
            EXPECT_NE(with.recording.find("#! end ticks=302"), std::string::npos);
        }
        // The ghost was in view for a good while, not a frame or two.
        const size_t shown =
            static_cast<size_t>(std::count_if(with.ghostBox.begin(), with.ghostBox.end(),
                                              [](const VIEWBOX& b) { return b.x1 > b.x0; }));
        EXPECT_GE(shown, 50u);
    }
}

namespace {

// A tape played alone, after each of its ticks ([0]: before the first).
struct ALONE {
    std::vector<uint64_t> state;
    std::vector<bool> hero;
    std::vector<int> level, x, y;  // x in the level, not the view
};

ALONE PlayAlone(const std::string& config, const std::string& tape) {
    FAKESHELL shell;
    EXPECT_TRUE(shell.Opens({"--play", tape.c_str()}, config));
    shell.core.FirstFrame();
    ALONE a;
    for (bool more = true; more; shell.core.Tick(false)) {
        more = !shell.core.Session().Done();
        const CGame& g = shell.core.Session().World();
        a.state.push_back(StateChecksum(g));
        a.hero.push_back(g.hero != nullptr);
        a.level.push_back(g.levelIndex);
        a.x.push_back(g.hero != nullptr ? g.hero->x + g.scrollX : 0);
        a.y.push_back(g.hero != nullptr ? g.hero->y : 0);
    }
    return a;
}

}  // namespace

// The ghost plays its tape as it plays alone, one tick for each live tick,
// from the start of its first game each time a live game starts; it is drawn
// where its hero is, relative to the live view, only on the live game's level,
// and is gone once its tape is over.
TEST(ShellCoreGhost, FollowsItsTapeFromEachLiveStart) {
    const std::string config = TempPath("cfg");
    const std::string tapes = TAVRONA_SOURCE_DIR "/tests/tapes/";
    const struct {
        const char* name;
        std::string live, ghost;
        int starts;       // live games started
        bool otherLevel;  // the ghost goes on to a level the live game is not on
        bool ghostEnds;   // before the live tape does
    } cases[] = {
        // The live hero dies and a new game starts; the ghost starts again.
        {"live restart", "enemy_walk_into.tape", "world_basics.tape", 2, false, false},
        // The ghost reaches level 2 in 395 ticks, the live game in 1335; it
        // dies there at 668.
        {"ghost ahead", "playthrough_power.tape", "enemy_plant.tape", 1, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string ghostTape = tapes + c.ghost;
        const ALONE alone = PlayAlone(config, ghostTape);
        const int64_t ghostLength = static_cast<int64_t>(alone.state.size()) - 1;
        FAKESHELL shell;
        const std::string live = tapes + c.live;
        ASSERT_TRUE(shell.Opens({"--play", live.c_str(), "--ghost", ghostTape.c_str()}, config));
        shell.core.FirstFrame();
        CGhost& ghost = *shell.core.Ghost();
        int starts = 0, hiddenElsewhere = 0, afterEnd = 0, shown = 0;
        int64_t since = 0;  // live ticks since the live game started
        bool hadGame = false;
        while (!shell.core.Session().Done()) {
            shell.core.Tick(false);
            const CGame& world = shell.core.Session().World();
            const int64_t tick = shell.core.Session().Ticks();
            if (world.hero != nullptr && !hadGame) {
                ++starts;
                since = 0;
            }
            hadGame = world.hero != nullptr;
            ++since;
            if (!hadGame) {
                EXPECT_FALSE(ghost.Racing()) << "tick " << tick;
                EXPECT_TRUE(ghost.Picture().pixels.empty()) << "tick " << tick;
                continue;
            }
            ASSERT_TRUE(ghost.Racing()) << "tick " << tick;
            const int64_t want = ghost.FirstGame() + since;
            ASSERT_EQ(ghost.Ticks(), std::min(want, ghostLength)) << "tick " << tick;
            const size_t at = static_cast<size_t>(ghost.Ticks());
            ASSERT_EQ(ghost.State(), alone.state[at]) << "tick " << tick;
            const GHOSTPICTURE& p = ghost.Picture();
            if (want > ghostLength) {
                ++afterEnd;
                EXPECT_TRUE(p.pixels.empty()) << "tick " << tick;
            } else if (!alone.hero[at]) {
                EXPECT_TRUE(p.pixels.empty()) << "tick " << tick;
            } else if (alone.level[at] != world.levelIndex) {
                ++hiddenElsewhere;
                EXPECT_TRUE(p.pixels.empty()) << "tick " << tick;
            } else {
                ++shown;
                ASSERT_FALSE(p.pixels.empty()) << "tick " << tick;
                EXPECT_EQ(p.x, alone.x[at] - world.scrollX) << "tick " << tick;
                EXPECT_EQ(p.y, alone.y[at]) << "tick " << tick;
            }
        }
        EXPECT_FALSE(ghost.Mismatched());
        EXPECT_EQ(starts, c.starts);
        EXPECT_EQ(hiddenElsewhere > 0, c.otherLevel);
        EXPECT_EQ(afterEnd > 0, c.ghostEnds);
        EXPECT_GT(shown, 50);
        EXPECT_EQ(shell.core.Finish(false, 0, 0), 0) << shell.err;
    }
}

// A ghost that cannot be raced stops the game before any window, saying why.
TEST(ShellCoreGhost, RefusesWhatIsNoGhostOfTheseLevels) {
    const std::string config = TempPath("cfg");
    const std::string notTape = TempPath("notes.txt");
    WriteFile(notTape, "hello\n");
    const std::string lanterns =
        TAVRONA_SOURCE_DIR "/tests/tapes/lanterns/playthrough_lanterns.tape";
    const struct {
        std::string ghost;
        std::string err;  // the start of what is said
    } cases[] = {
        {TempPath("missing.tape"),
         "tavrona: --ghost: cannot read tape " + TempPath("missing.tape")},
        {notTape, "tavrona: --ghost: " + notTape + ":1:"},
        {lanterns,
         "tavrona: --ghost: " + lanterns + ": the tape was played on level pack lanterns"},
        {::testing::TempDir(), "tavrona: --ghost: cannot read tape " + ::testing::TempDir()},
    };
    for (const auto& c : cases) {
        FAKESHELL shell;
        EXPECT_EQ(shell.Start({"--ghost", c.ghost.c_str()}, config), 2) << c.ghost;
        EXPECT_EQ(shell.err.substr(0, c.err.size()), c.err) << shell.err;
        EXPECT_EQ(shell.core.Ghost(), nullptr);
    }
}

// Seeking a shown tape, forward unseen or back by playing it again, and
// --from, leave the ghost where straight play would have it.
TEST(ShellCoreGhost, KeepsInStepThroughFromAndSeeks) {
    const std::string config = TempPath("cfg");
    const std::string live = TAVRONA_SOURCE_DIR "/tests/tapes/blocks_and_powerups.tape";
    const std::string ghostTape = TAVRONA_SOURCE_DIR "/tests/tapes/enemy_shell_kick.tape";
    const ALONE liveAlone = PlayAlone(config, live);
    const ALONE ghostAlone = PlayAlone(config, ghostTape);
    const int64_t liveFirst =
        std::find(liveAlone.hero.begin(), liveAlone.hero.end(), true) - liveAlone.hero.begin();
    const int64_t ghostLength = static_cast<int64_t>(ghostAlone.state.size()) - 1;
    FAKESHELL shell;
    ASSERT_TRUE(shell.Opens({"--play", live.c_str(), "--from", "300", "--ghost", ghostTape.c_str()},
                            config));
    shell.core.FirstFrame();
    CGhost& ghost = *shell.core.Ghost();
    // After --from, then each seek (in seconds), then a few ticks more.
    for (const int seconds : {0, 5, -5, -10, 10, -20}) {
        SCOPED_TRACE(seconds);
        if (seconds != 0) shell.core.SeekKey(seconds);
        for (int i = 0; i < 3; ++i, shell.core.Tick(false)) {
            const int64_t at = shell.core.Session().Ticks();
            // Back at the help screen: the ghost is not drawn there, and
            // starts again with the tape's Enter.
            if (shell.core.Session().World().hero == nullptr) continue;
            ASSERT_TRUE(ghost.Racing()) << "tick " << at;
            const int64_t want = std::min(ghost.FirstGame() + at - liveFirst + 1, ghostLength);
            ASSERT_EQ(ghost.Ticks(), want) << "tick " << at;
            EXPECT_EQ(ghost.State(), ghostAlone.state[static_cast<size_t>(want)]) << "tick " << at;
            EXPECT_EQ(StateChecksum(shell.core.Session().World()),
                      liveAlone.state[static_cast<size_t>(at)])
                << "tick " << at;
        }
    }
    EXPECT_EQ(shell.core.Finish(false, 0, 0), 0) << shell.err;
}

// --- Savestates and rewinding, live and while recording.
namespace {

// The picture below the notice band, which a load or a slot key puts up.
uint64_t PictureHash(CGraph& graph) {
    uint64_t h = 1469598103934665603ull;
    for (int y = 48; y < VIEW_HEIGHT; ++y)
        for (int x = 0; x < VIEW_WIDTH; ++x)
            h = (h ^ graph.GetLines()[y][x]) * 1099511628211ull;
    return h;
}

// The keys for each tick of a walk through level 1: a start, walking right
// with jumps, a stop; `seed` varies the jumps.
int WalkKeys(int64_t tick, int seed = 0) {
    if (tick < 3) return KEY_START;
    if (tick < 20) return 0;
    const int64_t t = tick + seed;
    return KEY_RIGHT | (t % 37 < 8 ? KEY_JUMP : 0) | (t % 90 < 30 ? KEY_FIRE : 0);
}

// One clock tick of play with those keys.
void PlayTick(FAKESHELL& shell, int seed = 0) {
    const int keys = WalkKeys(shell.core.Session().Ticks() + 1, seed);
    shell.core.Keys(keys);
    shell.core.Tick(false, false, keys);
}

// Whether the recording verifies from tick 0 and is the run as it ended up:
// `ticks` ticks long, ending in the state `end`.
::testing::AssertionResult TapeVerifies(const std::string& config, const std::string& tape,
                                        int64_t ticks, uint64_t end) {
    const VERIFIED v = Verify(config, tape);
    std::ostringstream wrong;
    if (!v.same) wrong << " no longer plays the same;";
    if (v.ticks != ticks) wrong << " is " << v.ticks << " ticks long, not " << ticks << ";";
    if (v.end != end) wrong << " ends in state " << v.end << ", the live game in " << end << ";";
    if (wrong.str().empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << tape << wrong.str() << "\n" << v.said;
}

// A tape read as the game reads it.
::testing::AssertionResult ReadsAsTape(const std::string& path, TAPE* tape) {
    std::string error;
    if (ReadTapeFile(path, tape, nullptr, &error)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path << ": " << error;
}

// A folder of its own for the settings, so the states beside them are too.
std::string ConfigIn(const std::string& name) {
    const std::string folder = TempPath(name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    return folder + "/tavrona.cfg";
}

// The shell as a player starts it to practise: recording into `tape`, or
// live when there is none, its window open on the first frame.
::testing::AssertionResult StartPractice(FAKESHELL& shell, const std::string& config,
                                         const std::string& tape = "") {
    std::vector<const char*> args;
    if (!tape.empty()) args = {"--record", tape.c_str()};
    ::testing::AssertionResult opened = shell.Opens(args, config);
    if (opened) shell.core.FirstFrame();
    return opened;
}

// The walk played on to `tick`.
void PlayTo(FAKESHELL& shell, int64_t tick) {
    while (shell.core.Session().Ticks() < tick)
        PlayTick(shell);
}

}  // namespace

// Saved at tick 80, played on with other keys, loaded: the game is at tick
// 80 again with its state and picture, and the same keys play on to the same
// tick 81 as the first time. Live and recording alike, and with the hero
// blinking after a hurt, whose every frame drawn turns the blink.
TEST(Practice, LoadComesBackToTheSavedTick) {
    const struct {
        const char* name;
        bool recording, hurt;
    } cases[] = {{"live", false, false}, {"recording", true, false}, {"hurt", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string config = ConfigIn("cfg");
        const std::string tape = TempPath("run.tape");
        FAKESHELL shell;
        ASSERT_TRUE(StartPractice(shell, config, c.recording ? tape : ""));
        PlayTo(shell, 80);
        if (c.hurt) {
            auto* hero = shell.core.Session().World().hero;
            ASSERT_NE(hero, nullptr);
            hero->hurtTimer = 39;
        }
        shell.core.SlotKey(3);
        shell.core.SaveStateKey();
        EXPECT_TRUE(std::filesystem::is_regular_file(shell.core.StatePath(3))) << shell.err;
        const uint64_t at80 = StateChecksum(shell.core.Session().World());
        const uint64_t picture80 = PictureHash(shell.core.parts.graph);
        PlayTick(shell);
        const uint64_t at81 = StateChecksum(shell.core.Session().World());
        const uint64_t picture81 = PictureHash(shell.core.parts.graph);
        for (int i = 0; i < 60; ++i)
            PlayTick(shell, 11);
        ASSERT_NE(StateChecksum(shell.core.Session().World()), at80);

        shell.core.LoadStateKey(0);
        EXPECT_EQ(shell.core.Session().Ticks(), 80) << shell.err;
        EXPECT_EQ(StateChecksum(shell.core.Session().World()), at80);
        EXPECT_EQ(PictureHash(shell.core.parts.graph), picture80);
        EXPECT_EQ(shell.core.Session().Practice().Rerecords(), 1);
        PlayTick(shell);
        EXPECT_EQ(StateChecksum(shell.core.Session().World()), at81);
        EXPECT_EQ(PictureHash(shell.core.parts.graph), picture81);
        for (int i = 0; i < 50; ++i)
            PlayTick(shell);
        const uint64_t end = StateChecksum(shell.core.Session().World());
        EXPECT_EQ(shell.core.Finish(false, 0, 0), 0) << shell.err;
        if (!c.recording) continue;
        // The tape is the run as it ended up: 131 ticks from tick 0, one rerecord.
        EXPECT_TRUE(TapeVerifies(config, tape, 131, end));
        EXPECT_NE(ReadAll(tape).find("\n#! assisted rerecords=1\n"), std::string::npos);
    }
}

// Rewind held for 40 clock ticks goes 40 ticks back, each shown with its
// own state and picture, silent; let go, the game plays on from there and
// the recording, cut back on disk at once, verifies with one rerecord.
TEST(Practice, RewindHeldGoesBackATickAClockTick) {
    const std::string config = ConfigIn("cfg");
    const std::string tape = TempPath("run.tape");
    FAKESHELL shell;
    ASSERT_TRUE(StartPractice(shell, config, tape));
    std::vector<uint64_t> state(1), picture(1);
    while (shell.core.Session().Ticks() < 150) {
        PlayTick(shell);
        state.push_back(StateChecksum(shell.core.Session().World()));
        picture.push_back(PictureHash(shell.core.parts.graph));
    }
    for (int i = 1; i <= 40; ++i) {
        shell.core.Tick(false, true, KEY_RIGHT);
        const int64_t at = shell.core.Session().Ticks();
        ASSERT_EQ(at, 150 - i);
        EXPECT_EQ(StateChecksum(shell.core.Session().World()), state[at]) << "tick " << at;
        EXPECT_EQ(PictureHash(shell.core.parts.graph), picture[at]) << "tick " << at;
        EXPECT_TRUE(shell.pauses.back()) << "heard while rewinding";
    }
    // The way on is the run's own: the same keys give the same ticks again.
    PlayTick(shell);
    EXPECT_FALSE(shell.pauses.back());
    EXPECT_EQ(StateChecksum(shell.core.Session().World()), state[111]);
    EXPECT_EQ(shell.core.Session().Practice().Rerecords(), 1);
    // Cut back on disk already, before the recording ends.
    TAPE part;
    ASSERT_TRUE(ReadsAsTape(tape + ".part", &part));
    EXPECT_TRUE(part.assisted);
    EXPECT_EQ(part.rerecords, 1);
    EXPECT_LE(part.ticks, 111);
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(tape).parent_path()))
        EXPECT_EQ(entry.path().string().find(".new"), std::string::npos) << entry.path();
    for (int i = 0; i < 30; ++i)
        PlayTick(shell, 5);
    const uint64_t end = StateChecksum(shell.core.Session().World());
    EXPECT_EQ(shell.core.Finish(false, 0, 0), 0) << shell.err;
    EXPECT_TRUE(TapeVerifies(config, tape, 141, end));
}

namespace {

// A recording of the walk's first `ticks` ticks, with `during` called at
// tick 60; the tape's bytes.
std::string RecordWith(const std::string& config, const std::string& tape, int64_t ticks,
                       const std::function<void(FAKESHELL&)>& during) {
    FAKESHELL shell;
    EXPECT_TRUE(StartPractice(shell, config, tape));
    while (shell.core.Session().Ticks() < ticks) {
        PlayTick(shell);
        if (shell.core.Session().Ticks() == 60) during(shell);
    }
    EXPECT_EQ(shell.core.Finish(false, 0, 0), 0) << shell.err;
    return ReadAll(tape);
}

}  // namespace

// A slot that is empty, damaged or no file is refused with a notice: the
// game, its tick and the recording go on as if the key had not been
// pressed, and a recording with saves but no load stays format 1, byte for
// byte the one made without practice.
TEST(Practice, ASlotThatCannotBeLoadedChangesNothing) {
    const std::string config = ConfigIn("cfg");
    const std::string plain = RecordWith(config, TempPath("plain.tape"), 120, [](FAKESHELL&) {});
    ASSERT_EQ(plain.find("#! assisted"), std::string::npos);
    const struct {
        const char* name;
        std::function<void(const std::string& slot)> prepare;
        const char* said;
    } cases[] = {
        {"empty", [](const std::string&) {}, "it is empty"},
        {"damaged",
         [](const std::string& slot) {
             std::string text = ReadAll(slot);
             text[text.size() / 2] = text[text.size() / 2] == '0' ? '1' : '0';
             WriteFile(slot, text);
         },
         "damaged"},
        {"a folder", [](const std::string& slot) { std::filesystem::create_directories(slot); },
         "not a regular file"},
        {"cut short",
         [](const std::string& slot) {
             const std::string text = ReadAll(slot);
             WriteFile(slot, text.substr(0, text.size() / 3));
         },
         "damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(std::filesystem::path(config).parent_path() / "states");
        std::string said;
        const std::string tape = TempPath("run.tape");
        const std::string bytes = RecordWith(config, tape, 120, [&](FAKESHELL& shell) {
            shell.core.SlotKey(2);
            shell.core.SaveStateKey();
            if (std::string(c.name) == "empty") {
                shell.core.SlotKey(4);
            } else {
                const std::string slot = shell.core.StatePath(2);
                std::filesystem::remove(slot);
                if (std::string(c.name) != "a folder") shell.core.SaveStateKey();
                c.prepare(slot);
            }
            const uint64_t before = StateChecksum(shell.core.Session().World());
            shell.core.LoadStateKey(0);
            EXPECT_EQ(shell.core.Session().Ticks(), 60);
            EXPECT_EQ(StateChecksum(shell.core.Session().World()), before);
            EXPECT_EQ(shell.core.Session().Practice().Rerecords(), 0);
            // What is not a regular file is not written over either.
            if (std::string(c.name) == "a folder") {
                shell.core.SaveStateKey();
                EXPECT_NE(shell.err.find("Slot 2 not saved:"), std::string::npos) << shell.err;
                EXPECT_TRUE(std::filesystem::is_directory(shell.core.StatePath(2)));
            }
            said = shell.err;
        });
        EXPECT_NE(said.find("not loaded:"), std::string::npos) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(bytes, plain);
    }
}

// Random sessions: keys, saves, loads and rewinds at random while
// recording. The tape verifies from tick 0, ends in the live game's last
// state and counts every load and rewind that cut the run back.
TEST(Practice, RandomSessionsVerifyAndEndWhereTheGameEnded) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::string config = ConfigIn("cfg");
        const std::string tape = TempPath("run.tape");
        FAKESHELL shell;
        ASSERT_TRUE(StartPractice(shell, config, tape));
        std::mt19937 rng(seed);
        int keys = 0;
        int64_t cuts = 0;
        for (int clock = 0; clock < 3000; ++clock) {
            const unsigned r = rng() % 1000;
            if (r < 80) {
                keys = static_cast<int>(rng() % 128);
                shell.core.Keys(keys);
            } else if (r < 90) {
                shell.core.SlotKey(1 + static_cast<int>(rng() % STATE_SLOTS));
                shell.core.SaveStateKey();
            } else if (r < 100) {
                shell.core.SlotKey(1 + static_cast<int>(rng() % STATE_SLOTS));
                const size_t said = shell.out.size();
                shell.core.LoadStateKey(keys);
                if (shell.out.find(" loaded", said) != std::string::npos) ++cuts;
            } else if (r < 106) {
                bool went = false;
                for (unsigned hold = 1 + rng() % 80; hold > 0; --hold) {
                    const int64_t before = shell.core.Session().Ticks();
                    shell.core.Tick(false, true, keys);
                    went = went || shell.core.Session().Ticks() < before;
                }
                if (went) ++cuts;
            }
            shell.core.Tick(false, false, keys);
        }
        const uint64_t end = StateChecksum(shell.core.Session().World());
        const int64_t ticks = shell.core.Session().Ticks();
        EXPECT_EQ(shell.core.Finish(false, 0, 0), 0) << shell.err;
        ASSERT_GT(cuts, 0);
        EXPECT_TRUE(TapeVerifies(config, tape, ticks, end));
        TAPE read;
        ASSERT_TRUE(ReadsAsTape(tape, &read));
        EXPECT_TRUE(read.assisted);
        EXPECT_EQ(read.rerecords, cuts);
    }
}

// A cut whose new part file cannot be written (the file size limit stands
// in for a full disk) stops the recording, is told, keeps the old part file
// and ends the game with status 1; the game itself goes on from the load.
TEST(Practice, ACutThatCannotBeWrittenEndsWithStatusOne) {
    const std::string config = ConfigIn("cfg");
    const std::string tape = TempPath("run.tape");
    FAKESHELL shell;
    ASSERT_TRUE(StartPractice(shell, config, tape));
    PlayTo(shell, 150);
    shell.core.SaveStateKey();
    for (int i = 0; i < 30; ++i)
        PlayTick(shell);
    CFileSizeLimit full(100);
    ASSERT_TRUE(full.Set());
    shell.core.LoadStateKey(0);
    full.Lift();
    EXPECT_EQ(shell.core.Session().Ticks(), 150);
    EXPECT_NE(shell.err.find("File too large; the game goes on unrecorded"), std::string::npos)
        << shell.err;
    for (int i = 0; i < 10; ++i)
        PlayTick(shell);
    EXPECT_EQ(shell.core.Finish(false, 0, 0), 1);
    EXPECT_NE(shell.err.find("is kept in " + tape + ".part"), std::string::npos) << shell.err;
    EXPECT_FALSE(std::filesystem::exists(tape));
    TAPE kept;
    ASSERT_TRUE(ReadsAsTape(tape + ".part", &kept));
    EXPECT_FALSE(kept.assisted);
}

// A shown tape: F5 saves its game with the tape so far, a load and a rewind
// are refused and change nothing. Taken over into a recording, practice
// works from there, and the tape verifies from tick 0.
TEST(Practice, AShownTapeSavesAndIsTakenOverIntoPractice) {
    const std::string config = ConfigIn("cfg");
    const std::string walk = RecordWalk(config, TempPath("walk.tape"));
    const std::string taken = TempPath("taken.tape");
    FAKESHELL shell;
    ASSERT_TRUE(shell.Opens({"--play", walk.c_str(), "--record", taken.c_str()}, config));
    shell.core.FirstFrame();
    for (int i = 0; i < 100; ++i)
        shell.core.Tick(false);
    shell.core.SaveStateKey();
    SAVESTATE saved;
    std::string error;
    ASSERT_TRUE(ReadSaveStateFile(shell.core.StatePath(1), &saved, &error)) << error;
    EXPECT_EQ(saved.tick, 100);
    EXPECT_EQ(saved.state, StateChecksum(shell.core.Session().World()));

    for (int i = 0; i < 20; ++i)
        shell.core.Tick(false);
    const uint64_t at120 = StateChecksum(shell.core.Session().World());
    shell.core.LoadStateKey(0);
    shell.core.Tick(false, true, 0);
    EXPECT_EQ(shell.core.Session().Ticks(), 120);
    EXPECT_EQ(StateChecksum(shell.core.Session().World()), at120);
    EXPECT_NE(shell.err.find("Slot 1 not loaded: a shown tape takes no state"), std::string::npos)
        << shell.err;
    EXPECT_NE(shell.err.find("Cannot rewind: a shown tape is not rewound"), std::string::npos)
        << shell.err;

    // The player's key takes over; the slot saved from the tape loads.
    shell.core.Keys(KEY_LEFT);
    shell.core.Tick(false, false, KEY_LEFT);
    ASSERT_EQ(shell.core.Session().Mode(), SESSION_RECORD);
    for (int i = 0; i < 30; ++i)
        shell.core.Tick(false, false, KEY_LEFT);
    shell.core.LoadStateKey(KEY_RIGHT);
    EXPECT_EQ(shell.core.Session().Ticks(), 100) << shell.err;
    EXPECT_EQ(StateChecksum(shell.core.Session().World()), saved.state);
    for (int i = 0; i < 40; ++i)
        shell.core.Tick(false, false, KEY_RIGHT);
    for (int i = 0; i < 10; ++i)
        shell.core.Tick(false, true, 0);
    for (int i = 0; i < 5; ++i)
        shell.core.Tick(false, false, 0);
    const uint64_t end = StateChecksum(shell.core.Session().World());
    EXPECT_EQ(shell.core.Finish(false, 0, 0), 0) << shell.err;
    EXPECT_TRUE(TapeVerifies(config, taken, 135, end));
    TAPE read;
    ASSERT_TRUE(ReadsAsTape(taken, &read));
    EXPECT_EQ(read.rerecords, 2);
}

// Keys changed since the last tick, then a save and a load before the next
// tick: paused (the keys let go, pause, save, load) or not. The state is the
// game as the last tick left it, so it loads; the keys held go on from there,
// and the game plays on as if neither key had been pressed. A recording
// verifies from tick 0.
TEST(Practice, AStateSavedBetweenTwoTicksAfterAKeyChangeLoads) {
    const struct {
        const char* name;
        bool recording, paused;
    } cases[] = {{"live, paused", false, true},
                 {"live, between ticks", false, false},
                 {"recording, paused", true, true},
                 {"recording, between ticks", true, false}};
    // After tick 80 (Right held), every key let go; then Left, then Jump.
    const auto after = [](int64_t tick) {
        return tick <= 100 ? 0 : tick <= 130 ? KEY_LEFT : KEY_JUMP;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string config = ConfigIn("cfg");
        const std::string tape = TempPath("run.tape");
        // The same keys without the save and the load.
        std::vector<uint64_t> straight;
        {
            FAKESHELL plain;
            ASSERT_TRUE(StartPractice(plain, ConfigIn("plain")));
            PlayTo(plain, 80);
            for (int64_t t = 81; t <= 150; ++t) {
                plain.core.Keys(after(t));
                plain.core.Tick(false, false, after(t));
                straight.push_back(StateChecksum(plain.core.Session().World()));
            }
        }
        FAKESHELL shell;
        ASSERT_TRUE(StartPractice(shell, config, c.recording ? tape : ""));
        PlayTo(shell, 80);
        ASSERT_NE(WalkKeys(80) & KEY_RIGHT, 0);
        shell.core.Keys(0);
        if (c.paused) shell.core.PauseKey(0);
        shell.core.SaveStateKey();
        shell.core.LoadStateKey(0);
        EXPECT_NE(shell.out.find("Slot 1 loaded at tick 80"), std::string::npos)
            << shell.out << shell.err;
        EXPECT_EQ(shell.err.find("not loaded"), std::string::npos) << shell.err;
        EXPECT_EQ(shell.core.Session().Practice().Rerecords(), 1);
        if (c.paused) shell.core.PauseKey(0);
        for (int64_t t = 81; t <= 150; ++t) {
            shell.core.Keys(after(t));
            shell.core.Tick(false, false, after(t));
            ASSERT_EQ(StateChecksum(shell.core.Session().World()), straight[t - 81])
                << "tick " << t;
        }
        const uint64_t end = StateChecksum(shell.core.Session().World());
        EXPECT_EQ(shell.core.Finish(false, 0, 0), 0) << shell.err;
        if (!c.recording) continue;
        EXPECT_TRUE(TapeVerifies(config, tape, 150, end));
    }
}

// Paused while the rewind key is still held, then stepped: the rewind ends
// at the tick shown before the step plays on from it, so the recording holds
// the keys the steps played with and verifies.
TEST(Practice, AStepWhileRewoundPlaysOnFromTheTickShown) {
    const std::string config = ConfigIn("cfg");
    const std::string tape = TempPath("run.tape");
    FAKESHELL shell;
    ASSERT_TRUE(StartPractice(shell, config, tape));
    PlayTo(shell, 60);
    for (int i = 0; i < 10; ++i)
        shell.core.Tick(false, true, 0);
    shell.core.PauseKey(0);
    for (int i = 0; i < 8; ++i)
        shell.core.StepKey(KEY_LEFT);
    EXPECT_EQ(shell.core.Session().Ticks(), 58);
    EXPECT_TRUE(shell.core.Paused());
    shell.core.PauseKey(KEY_LEFT);
    for (int i = 0; i < 20; ++i)
        PlayTick(shell);
    const uint64_t end = StateChecksum(shell.core.Session().World());
    EXPECT_EQ(shell.core.Session().Practice().Rerecords(), 1);
    EXPECT_EQ(shell.core.Finish(false, 0, 0), 0) << shell.err;
    EXPECT_TRUE(TapeVerifies(config, tape, 78, end));
}
