// The command line: what each kind of argument list gives back, without
// starting anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace {

// One row of the table. The name becomes the last part of the test's name, so gtest needs it
// unique and made of letters, digits or underscores. The program's own name is left out of args,
// because the test puts it in front.
struct ARGSCASE {
    const char* name;
    std::vector<const char*> args;
    int status;       // -1: the game runs
    // Only the start of stdout is compared, so the long help text can change below its usage line
    // without touching the table.
    const char* out;  // the first line of stdout
    const char* err;  // all of stderr
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of ARGSCASE.
// Without it a failure would print the row as raw bytes.
void PrintTo(const ARGSCASE& c, std::ostream* os) {
    *os << c.name;
}

// Rows run as Args/CommandLine.StatusAndMessage/Help and so on. The plain TEST(CommandLine, ...)
// tests further down form a suite of their own and do not use this fixture.
class CommandLine : public ::testing::TestWithParam<ARGSCASE> {};

// With no newline, find gives npos and substr keeps the whole string, so "" stays "" and "a\nb"
// gives "a".
std::string FirstLine(const std::string& s) {
    return s.substr(0, s.find('\n'));
}

TEST_P(CommandLine, StatusAndMessage) {
    const ARGSCASE& c = GetParam();
    // argv[0] is the program's name, as in main. No null pointer follows the last argument, so the
    // count is the parser's only bound. That matters for "ValueMissing", where --config comes last
    // and wants one more.
    std::vector<const char*> argv = {"tavrona"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    OPTIONS options;
    std::string out, err;
    EXPECT_EQ(
        ParseCommandLine(static_cast<int>(argv.size()), argv.data(), "CFG", &options, &out, &err),
        c.status);
    EXPECT_EQ(FirstLine(out), c.out);
    EXPECT_EQ(err, c.err);
}

// A macro and not a constant, because it has to join the string literal before it at compile time.
// It carries the newline, since stderr is compared whole.
#define SEE " (see --help)\n"
// The rows keep one pattern: status 2 has an empty stdout and one line on stderr, status 0 has a
// first line on stdout and an empty stderr, and -1 leaves both empty.
INSTANTIATE_TEST_SUITE_P(
    Args, CommandLine,
    ::testing::Values(
        ARGSCASE{"Nothing", {}, -1, "", ""},
        ARGSCASE{"Help", {"--help"}, 0, "Usage: tavrona [OPTION]...", ""},
        ARGSCASE{"HelpWinsOverABadValueAfterIt",
                 {"--help", "--volume", "7"},
                 0,
                 "Usage: tavrona [OPTION]...",
                 ""},
        ARGSCASE{"Version", {"--version"}, 0, "tavrona " TAVRONA_VERSION, ""},
        ARGSCASE{"Unknown", {"--bogus"}, 2, "", "tavrona: unknown option '--bogus'" SEE},
        ARGSCASE{"UnknownWithValue",
                 {"--bogus=3", "--mute"},
                 2,
                 "",
                 "tavrona: unknown option '--bogus'" SEE},
        ARGSCASE{"UnknownShort", {"-x"}, 2, "", "tavrona: unknown option '-x'" SEE},
        ARGSCASE{"NotAnOption", {"level2"}, 2, "", "tavrona: unexpected argument 'level2'" SEE},
        ARGSCASE{"ScaleZero",
                 {"--scale", "0"},
                 2,
                 "",
                 "tavrona: bad value '0' for --scale: 1..16 or auto" SEE},
        ARGSCASE{"VolumeTooLoud",
                 {"--volume=101"},
                 2,
                 "",
                 "tavrona: bad value '101' for --volume: 0..100" SEE},
        ARGSCASE{"VolumeNotANumber",
                 {"--volume", "-5"},
                 2,
                 "",
                 "tavrona: bad value '-5' for --volume: 0..100" SEE},
        ARGSCASE{"LanguageUnknown",
                 {"--lang", "fr"},
                 2,
                 "",
                 "tavrona: bad value 'fr' for --lang: auto, en or zh" SEE},
        ARGSCASE{
            "ValueMissing", {"--config"}, 2, "", "tavrona: an option is missing its value" SEE},
        ARGSCASE{"ShortHelp", {"-h"}, 0, "Usage: tavrona [OPTION]...", ""},
        // Any two of the tape modes, in either order.
        ARGSCASE{"PlayAndTimedemo",
                 {"--play", "a.tape", "--timedemo", "b.tape"},
                 2,
                 "",
                 "tavrona: --timedemo goes alone, without --record, --play or --from" SEE},
        // A tape shown with a recording: a key takes over from it.
        ARGSCASE{"PlayAndRecord", {"--play=b.tape", "--record=a.tape"}, -1, "", ""},
        ARGSCASE{"TimedemoFrom",
                 {"--timedemo", "b.tape", "--from", "5"},
                 2,
                 "",
                 "tavrona: --timedemo goes alone, without --record, --play or --from" SEE},
        ARGSCASE{"FromWithoutPlay", {"--from", "5"}, 2, "", "tavrona: --from goes with --play" SEE},
        ARGSCASE{"FromNotATick",
                 {"--play", "b.tape", "--from", "-1"},
                 2,
                 "",
                 "tavrona: bad value '-1' for --from: a tick, 0 or more" SEE},
        ARGSCASE{"FromTrailing",
                 {"--play", "b.tape", "--from=12s"},
                 2,
                 "",
                 "tavrona: bad value '12s' for --from: a tick, 0 or more" SEE},
        ARGSCASE{"TimedemoAndRecord",
                 {"--timedemo", "b.tape", "--record", "a.tape"},
                 2,
                 "",
                 "tavrona: --timedemo goes alone, without --record, --play or --from" SEE},
        // An empty value is no value, never "not given".
        ARGSCASE{
            "EmptyRecord", {"--record", ""}, 2, "", "tavrona: an empty value for --record" SEE},
        ARGSCASE{
            "EmptyConfig", {"--config="}, 2, "", "tavrona: an option is missing its value" SEE},
        ARGSCASE{"EmptyScale", {"--scale", ""}, 2, "", "tavrona: an empty value for --scale" SEE},
        ARGSCASE{"FlagNotABool",
                 {"--fullscreen=maybe"},
                 2,
                 "",
                 "tavrona: bad value 'maybe' for --fullscreen: true or false" SEE},
        ARGSCASE{"EverythingGood",
                 {"--fullscreen", "--scale", "2", "--mute", "--volume", "0", "--lang", "zh",
                  "--config", "x.cfg", "--record", "r.tape"},
                 -1,
                 "",
                 ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Settings are appended as they are met and never merged, so a key given twice appears twice and
// whoever applies the list in order ends with the later value.
TEST(CommandLine, SettingsComeInTheirOrder) {
    // Eight entries, matching the count passed by hand below; change both together.
    const char* argv[] = {"tavrona", "--window", "--scale=3", "--fullscreen",
                          "--lang",  "en",       "--play",    "t.tape"};
    OPTIONS o;
    std::string out, err;
    ASSERT_EQ(ParseCommandLine(8, argv, "", &o, &out, &err), -1) << err;
    // --window turns into fullscreen=false and --lang into the key "language". The tape is no
    // setting, so it is absent here and is found in its own field.
    const std::vector<std::pair<std::string, std::string>> want = {
        {"fullscreen", "false"}, {"scale", "3"}, {"fullscreen", "true"}, {"language", "en"}};
    EXPECT_EQ(o.settings, want);
    EXPECT_EQ(o.play, "t.tape");
    EXPECT_EQ(o.record, "");
}

// A flag may say what it means: --fullscreen=false is a window.
TEST(CommandLine, FlagsTakeTrueOrFalse) {
    // --window is fullscreen turned round, so --window=false must give fullscreen=true. The last
    // two rows repeat a flag and expect both entries, in order.
    const struct {
        std::vector<const char*> args;
        std::vector<std::pair<std::string, std::string>> want;
    } cases[] = {
        {{"--fullscreen"}, {{"fullscreen", "true"}}},
        {{"--fullscreen=true"}, {{"fullscreen", "true"}}},
        {{"--fullscreen=false"}, {{"fullscreen", "false"}}},
        {{"--window=false"}, {{"fullscreen", "true"}}},
        {{"--mute=false", "--fullscreen", "--mute"},
         {{"mute", "false"}, {"fullscreen", "true"}, {"mute", "true"}}},
        {{"--fullscreen=false", "--fullscreen"}, {{"fullscreen", "false"}, {"fullscreen", "true"}}},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv = {"tavrona"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        OPTIONS o;
        std::string out, err;
        ASSERT_EQ(ParseCommandLine(static_cast<int>(argv.size()), argv.data(), "", &o, &out, &err),
                  -1)
            << err;
        // The rows have no names, so the arguments are printed to tell which one failed.
        EXPECT_EQ(o.settings, c.want) << ::testing::PrintToString(c.args);
    }
}

// The man pages are made from --help: a usage line, then each option at the
// start of a line after two spaces, its description two spaces or more on.
TEST(CommandLine, HelpReadsAsAManPageSource) {
    // "CFG" is only a marker: the last check looks for it to prove that the text passed in reaches
    // the help.
    const std::string help = HelpText("CFG");
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(help.rfind("Usage: tavrona [OPTION]...\n", 0), 0u);
    EXPECT_NE(help.find("\n  -h, --help  "), std::string::npos) << help;
    for (const OPTIONDEF& o : OptionDefs()) {
        std::string name = o.name;
        // Keeps what follows the comma, so "x,yy" gives "yy". Without a comma npos + 1 wraps to 0
        // and the whole name stays.
        name = name.substr(name.find(',') + 1);
        // "  --scale N   ..." or "  -h, --help   ...".
        const size_t at = help.find(" " + name + " ");
        ASSERT_NE(at, std::string::npos) << o.name;
        // Start of the line that holds the match. On the first line rfind gives npos, and adding 1
        // wraps it to 0.
        const size_t begin = help.rfind('\n', at) + 1;
        const std::string line = help.substr(begin, help.find('\n', at) - begin);
        EXPECT_EQ(line.rfind("  -", 0), 0u) << line;
        // The search starts at the name's last letter, so the indent cannot pass for the gap. In "
        // --mute  Text" the match is at 1 and the name has 6 letters, so it starts at 7, the "e",
        // and finds the gap at 8.
        EXPECT_NE(line.find("  ", at - begin + name.size()), std::string::npos) << line;
    }
    EXPECT_NE(help.find("CFG"), std::string::npos);
}

}  // namespace
