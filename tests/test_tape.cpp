// Reading tapes: what is accepted and how a bad line is reported.
#include <gtest/gtest.h>

#include <sstream>

#include "core/keys.h"
#include "tape/tape.h"
#include "world/levelpack.h"

namespace {

// Sixteen different lower-case hex digits, the exact form a state= field takes. Because no digit
// repeats, a lost or swapped one changes the value, which the tests expect as 0x0123456789abcdef.
const char* const STATE = "0123456789abcdef";

// The input mixes what a hand-written tape may hold: comments on their own and after a step, an
// empty line, leading spaces, a CR LF line end and a last line with no line end.
TEST(Tape, ReadsStepsCommentsAndBlankLines) {
    std::istringstream in(
        "# a tape\n"
        "\n"
        "1 E   # start\n"
        "  30 RQ\r\n"
        "0 -\n"
        "12 UDLRWQE");
    TAPE tape;
    std::string error;
    ASSERT_TRUE(ReadTape(in, &tape, &error)) << error;
    // Version 0 marks a tape that has no "#! tavrona-tape" first line.
    EXPECT_EQ(tape.version, 0);
    ASSERT_EQ(tape.steps.size(), 4u);
    EXPECT_EQ(tape.steps[0].line, 3);
    EXPECT_EQ(tape.steps[0].keys, KEY_START);
    EXPECT_EQ(tape.steps[0].count, 1);
    EXPECT_EQ(tape.steps[1].keys, KEY_RIGHT | KEY_FIRE);
    EXPECT_EQ(tape.steps[1].count, 30);
    // A step of 0 ticks is kept, not dropped: it changes the keys without letting time pass, and
    // recorded tapes use such steps for key messages between two ticks.
    EXPECT_EQ(tape.steps[2].keys, 0);
    EXPECT_EQ(tape.steps[2].count, 0);
    // The seven keys take one bit each, so all of them together give 0x7F, whatever order the
    // letters stand in.
    EXPECT_EQ(tape.steps[3].keys, 0x7F);
    // 1 + 30 + 0 + 12 ticks.
    EXPECT_EQ(tape.ticks, 43);
}

// The step counts and the structured lines must agree: 60 ticks before the first checkpoint, 60 +
// 40 = 100 before the second, and 60 + 40 + 10 = 110 at the end line. Change one count and the
// reader refuses the tape. After the end line, comments and blank lines are still accepted, while
// a step or another "#!" line is an error.
TEST(Tape, ReadsTheFormatOneLines) {
    std::istringstream in(std::string("#! tavrona-tape 1\n"
                                      "#! game 1.2.3\n"
                                      "# expect: a comment stays a comment\n"
                                      "60 R\n"
                                      "#! at tick=60 state=") +
                          STATE +
                          "\n"
                          "40 -\n"
                          "#! at tick=100 state=ffffffffffffffff\n"
                          "10 W\n"
                          "#! end ticks=110 level=1 hero=16,-8,0,-3,2,1 state=" +
                          STATE + "\n# after the end\n\n");
    TAPE tape;
    std::string error;
    ASSERT_TRUE(ReadTape(in, &tape, &error)) << error;
    EXPECT_EQ(tape.version, 1);
    EXPECT_EQ(tape.game, "1.2.3");
    EXPECT_EQ(tape.steps.size(), 3u);
    ASSERT_EQ(tape.checks.size(), 2u);
    EXPECT_EQ(tape.checks[0].line, 5);
    EXPECT_EQ(tape.checks[0].tick, 60);
    EXPECT_EQ(tape.checks[0].state, 0x0123456789abcdefu);
    // All 64 bits set: a state read through a signed number would overflow here.
    EXPECT_EQ(tape.checks[1].state, 0xffffffffffffffffu);
    ASSERT_TRUE(tape.hasEnd);
    EXPECT_EQ(tape.end.line, 9);
    EXPECT_EQ(tape.end.ticks, 110);
    EXPECT_EQ(tape.end.level, 1);
    // The hero field is kept as the text of the line, with its minus signs, and not split into
    // numbers.
    EXPECT_EQ(tape.end.hero, "16,-8,0,-3,2,1");
    EXPECT_EQ(tape.end.state, 0x0123456789abcdefu);
}

// A tape without the header reads as it always did: "#!" lines are comments.
TEST(Tape, WithoutTheHeaderStructuredLinesAreComments) {
    // Under a format 1 header both "#!" lines would be errors, the first for its state and the
    // second for its unknown word. Here they are skipped before their content is looked at, and
    // only the 10 ticks of the step remain.
    std::istringstream in("# old tape\n#! at tick=5 state=nothex\n#! whatever\n10 R\n");
    TAPE tape;
    std::string error;
    ASSERT_TRUE(ReadTape(in, &tape, &error)) << error;
    EXPECT_EQ(tape.version, 0);
    EXPECT_TRUE(tape.checks.empty());
    EXPECT_EQ(tape.ticks, 10);
}

TEST(Tape, LineLengthLimit) {
    // A line of nothing but '#' is a comment, so its length is the only thing that could make the
    // reader refuse it.
    const std::string longest(TAPE_MAX_LINE, '#');
    // The limit counts the text without its line end: with CR LF, 4097 bytes stand before the LF
    // and the line still passes. The last text puts the longest line at the end of the input, with
    // no line end at all.
    for (const std::string& text :
         {longest + "\n1 -\n", longest + "\r\n1 -\n", "1 -\n" + longest}) {
        std::istringstream in(text);
        TAPE tape;
        std::string error;
        EXPECT_TRUE(ReadTape(in, &tape, &error)) << error;
        EXPECT_TRUE(ReadTape(text, &tape, &error)) << error;
    }
    // One byte over the limit, on the second line, so the message must also give the right line
    // number. Being a comment does not excuse the line.
    const std::string tooLong = "1 -\n" + longest + "#\n";
    std::istringstream in(tooLong);
    TAPE tape;
    std::string error;
    EXPECT_FALSE(ReadTape(in, &tape, &error));
    EXPECT_EQ(error, "tape:2: line longer than 4096 bytes");
    std::string fromText;
    EXPECT_FALSE(ReadTape(tooLong, &tape, &fromText));
    EXPECT_EQ(fromText, error);
}

TEST(Tape, QuotesWordsShortAndEscaped) {
    EXPECT_EQ(QuoteWord("ab"), "\"ab\"");
    // Control bytes and bytes outside ASCII become \xHH, and quotes and backslashes get a
    // backslash. A word from a broken tape can then be printed in an error without sending escape
    // sequences to the terminal.
    EXPECT_EQ(QuoteWord("\x1b]0;x\x07\"\\\xc3"), "\"\\x1b]0;x\\x07\\\"\\\\\\xc3\"");
    // The cut comes after 40 characters and the dots are added to them: 41 letters give 40 and
    // "...", while exactly 40 stay whole.
    EXPECT_EQ(QuoteWord(std::string(41, 'a')), "\"" + std::string(40, 'a') + "...\"");
    EXPECT_EQ(QuoteWord(std::string(40, 'a')), "\"" + std::string(40, 'a') + "\"");
}

TEST(Tape, KeysWordReadsBack) {
    // Covers each of the 128 sets of the seven keys, the empty one included, so what the recorder
    // writes for a key mask is read back as the same mask.
    for (int mask = 0; mask < 0x80; ++mask) {
        std::string reason;
        EXPECT_EQ(ParseKeys(KeysWord(mask), &reason), mask) << KeysWord(mask);
    }
}

TEST(Tape, FormatTwoNamesItsPackAndItsRewinds) {
    const std::string sha(64, 'b');
    std::istringstream in("#! tavrona-tape 2\n#! game 9\n#! levels hills sha256=" + sha +
                          "\n#! assisted rerecords=12\n3 R\n");
    TAPE tape;
    std::string error;
    ASSERT_TRUE(ReadTape(in, &tape, &error)) << error;
    EXPECT_EQ(tape.version, 2);
    EXPECT_EQ(tape.levels, "hills");
    EXPECT_EQ(tape.levelsSha256, sha);
    EXPECT_TRUE(tape.assisted);
    EXPECT_EQ(tape.rerecords, 12);
    EXPECT_EQ(tape.ticks, 3);

    // The writer's header: format 1 on the built-in levels, format 2 otherwise.
    EXPECT_EQ(TapeHeader(), "#! tavrona-tape 1\n#! game " TAVRONA_VERSION "\n");
    // Naming the built-in pack is the same as naming none, so such tapes stay in format 1.
    EXPECT_EQ(TapeHeader(&BuiltInPack()), TapeHeader());
    // A rerecord count needs format 2 even on the built-in levels, and then no "#! levels" line is
    // written.
    EXPECT_EQ(TapeHeader(nullptr, 4),
              "#! tavrona-tape 2\n#! game " TAVRONA_VERSION "\n#! assisted rerecords=4\n");
    // Name and hash are the only fields filled in, and they are enough for both the header and the
    // fit check.
    LEVELPACK other;
    other.name = "hills";
    other.sha256 = sha;
    EXPECT_EQ(
        TapeHeader(&other),
        "#! tavrona-tape 2\n#! game " TAVRONA_VERSION "\n#! levels hills sha256=" + sha + "\n");

    // Only the pack it names fits, and a tape that names none fits the built-in one.
    std::string why;
    EXPECT_TRUE(TapeFitsPack(tape, other, &why));
    EXPECT_FALSE(TapeFitsPack(tape, BuiltInPack(), &why));
    EXPECT_EQ(why, "the tape was played on level pack hills (sha256=" + sha +
                       "), not on the built-in levels");
    // A default TAPE names no pack, as a format 1 tape does, so it is refused on any pack but the
    // built-in one.
    TAPE old;
    EXPECT_TRUE(TapeFitsPack(old, BuiltInPack(), &why));
    EXPECT_FALSE(TapeFitsPack(old, other, &why));
}

// A tape text and the whole message expected for it, line number included; the tests compare for
// equality, so rewording an error means changing its cases here.
struct BADCASE {
    std::string tape;
    std::string error;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BADCASE.
// Without it a parameter would be printed as raw bytes. The start of the error is enough to
// recognise a case.
void PrintTo(const BADCASE& c, std::ostream* os) {
    *os << c.error.substr(0, 60);
}
class BadTape : public ::testing::TestWithParam<BADCASE> {};
// From a stream (files) and from text in memory (the browser) alike.
TEST_P(BadTape, NamesTheLineAndTheReason) {
    std::istringstream in(GetParam().tape);
    TAPE tape;
    std::string error;
    EXPECT_FALSE(ReadTape(in, &tape, &error));
    EXPECT_EQ(error, GetParam().error);
    // A fresh string, so a second reader that fails without setting its error cannot pass on the
    // text left by the first.
    std::string fromText;
    EXPECT_FALSE(ReadTape(GetParam().tape, &tape, &fromText));
    EXPECT_EQ(fromText, GetParam().error);
}
const std::string H = "#! tavrona-tape 1\n";
// Starts with a space, so it can be appended directly to "tick=5" or "hero=none".
const std::string S = std::string(" state=") + STATE;
INSTANTIATE_TEST_SUITE_P(
    Steps, BadTape,
    ::testing::Values(
        BADCASE{"10 R\n5 r\n", "tape:2: unknown key 'r' (keys are U D L R W Q E, or - for none)"},
        BADCASE{"5 R\x1b\n", "tape:1: unknown key '\\x1b' (keys are U D L R W Q E, or - for none)"},
        BADCASE{"5 R\x1a\n", "tape:1: unknown key '\\x1a' (keys are U D L R W Q E, or - for none)"},
        BADCASE{std::string("1 -\n5 R\0\n", 9),
                "tape:2: unknown key '\\x00' (keys are U D L R W Q E, or - for none)"},
        BADCASE{"10\n", "tape:1: expected COUNT KEYS, e.g. \"30 RQ\""},
        BADCASE{"x R\n", "tape:1: COUNT \"x\" is not a whole number of ticks"},
        BADCASE{"-3 R\n", "tape:1: COUNT \"-3\" is not a whole number of ticks"},
        BADCASE{"+3 R\n", "tape:1: COUNT \"+3\" is not a whole number of ticks"},
        BADCASE{"\x1b]0;title\x07 R\n",
                "tape:1: COUNT \"\\x1b]0;title\\x07\" is not a whole number of ticks"},
        BADCASE{"3 R L\n", "tape:1: unexpected \"L\" after the keys"},
        BADCASE{"3 R " + std::string(4000, 'x') + "\n",
                "tape:1: unexpected \"" + std::string(40, 'x') + "...\" after the keys"},
        BADCASE{"3 RR\n", "tape:1: key 'R' given twice"},
        BADCASE{"999999999999999999999 R\n", "tape:1: COUNT is larger than 100000000"},
        BADCASE{"100000001 R\n", "tape:1: COUNT is larger than 100000000"},
        BADCASE{"100000000 R\n1 -\n", "tape:2: the tape runs more than 100000000 ticks in all"},
        BADCASE{"\n\n# c\n1 -#x\n2 E-\n",
                "tape:5: unknown key '-' (keys are U D L R W Q E, or - for none)"}));
const std::string H2 = "#! tavrona-tape 2\n";
const std::string SHA = "sha256=" + std::string(64, 'a');
// The first two cases are well-formed lines refused only because the header says format 1. A pack
// name may not be a path such as "../hills", and the hash must be exactly 64 lower-case digits:
// 63, or capitals, fail. A second "#! levels" line is an error even when it repeats the first.
INSTANTIATE_TEST_SUITE_P(
    FormatTwo, BadTape,
    ::testing::Values(
        BADCASE{H + "#! levels hills " + SHA + "\n",
                "tape:2: \"#! levels\" belongs to tape format 2; this tape says format 1"},
        BADCASE{H + "#! assisted rerecords=3\n",
                "tape:2: \"#! assisted\" belongs to tape format 2; this tape says format 1"},
        BADCASE{H2 + "#! levels ../hills " + SHA + "\n",
                "tape:2: expected \"#! levels NAME sha256=H\" (H: 64 lower-case hex digits)"},
        BADCASE{H2 + "#! levels hills sha256=" + std::string(64, 'A') + "\n",
                "tape:2: expected \"#! levels NAME sha256=H\" (H: 64 lower-case hex digits)"},
        BADCASE{H2 + "#! levels hills sha256=" + std::string(63, 'a') + "\n",
                "tape:2: expected \"#! levels NAME sha256=H\" (H: 64 lower-case hex digits)"},
        BADCASE{H2 + "#! levels hills " + SHA + "\n#! levels hills " + SHA + "\n",
                "tape:3: a second \"#! levels\" line"},
        BADCASE{H2 + "5 R\n#! levels hills " + SHA + "\n",
                "tape:3: \"#! levels\" goes before the first step"},
        BADCASE{H2 + "#! assisted rerecords=-1\n", "tape:2: expected \"#! assisted rerecords=N\""},
        BADCASE{H2 + "#! assisted\n", "tape:2: expected \"#! assisted rerecords=N\""},
        BADCASE{H2 + "#! assisted rerecords=1\n#! assisted rerecords=2\n",
                "tape:3: a second \"#! assisted\" line"}));
INSTANTIATE_TEST_SUITE_P(
    FormatOne, BadTape,
    ::testing::Values(
        BADCASE{"#! tavrona-tape 3\n",
                "tape:1: tape format 3 is not known here (this reader reads formats 1 to 2)"},
        BADCASE{"#! tavrona-tape\n", "tape:1: expected \"#! tavrona-tape 1\""},
        BADCASE{"#! tavrona-tape 1 x\n", "tape:1: expected \"#! tavrona-tape 1\""},
        BADCASE{"# c\n#! tavrona-tape 1\n", "tape:2: \"#! tavrona-tape\" must be the first line"},
        BADCASE{H + H, "tape:2: \"#! tavrona-tape\" must be the first line"},
        BADCASE{
            H + "#!\n",
            "tape:2: \"#!\" without a word (known: tavrona-tape, game, levels, assisted, at, end)"},
        BADCASE{H + "#! chek tick=1\n",
                "tape:2: unknown \"#!\" line \"chek\" (known: tavrona-tape, game, levels, "
                "assisted, at, end)"},
        BADCASE{H + "#! game\n", "tape:2: expected \"#! game VERSION\""},
        BADCASE{H + "#! game 1\n#! game 2\n", "tape:3: a second \"#! game\" line"},
        BADCASE{H + "#! game 1\x7f\n", "tape:2: the game version \"1\\x7f\" has a bad character"},
        BADCASE{H + "5 R\n#! at tick=5\n",
                "tape:3: expected \"#! at tick=N state=HHHHHHHHHHHHHHHH\""},
        BADCASE{H + "5 R\n#! at tick=5 state=0123456789ABCDEF\n",
                "tape:3: expected \"#! at tick=N state=HHHHHHHHHHHHHHHH\""},
        BADCASE{H + "5 R\n#! at tick=5 state=0123456789abcde\n",
                "tape:3: expected \"#! at tick=N state=HHHHHHHHHHHHHHHH\""},
        BADCASE{H + "5 R\n#! at state=0123456789abcdef tick=5\n",
                "tape:3: expected \"#! at tick=N state=HHHHHHHHHHHHHHHH\""},
        BADCASE{H + "5 R\n#! at tick=-5" + S + "\n",
                "tape:3: expected \"#! at tick=N state=HHHHHHHHHHHHHHHH\""},
        BADCASE{H + "#! at tick=0" + S + "\n", "tape:2: a checkpoint stands after a tick: tick=0"},
        BADCASE{H + "5 R\n#! at tick=4" + S + "\n",
                "tape:3: checkpoint at tick 4 comes after the lines above ran 5 ticks"},
        BADCASE{H + "5 R\n#! at tick=6" + S + "\n#! at tick=6" + S + "\n2 -\n",
                "tape:4: checkpoint at tick 6 does not follow the one at tick 6"},
        BADCASE{H + "5 R\n#! at tick=6" + S + "\n#! end ticks=5 level=0 hero=none" + S + "\n",
                "tape:4: the end line says ticks=5 but a checkpoint stands at tick 6"},
        BADCASE{H + "5 R\n#! end ticks=4 level=0 hero=none" + S + "\n",
                "tape:3: the end line says ticks=4 but the lines above run 5"},
        BADCASE{H + "5 R\n#! end ticks=5 level=0 hero=1,2,3,4,5" + S + "\n",
                "tape:3: expected \"#! end ticks=N level=L hero=X,Y,VX,VY,FORM,STATE "
                "state=HHHHHHHHHHHHHHHH\""},
        BADCASE{H + "5 R\n#! end ticks=5 level=0" + S + "\n",
                "tape:3: expected \"#! end ticks=N level=L hero=X,Y,VX,VY,FORM,STATE "
                "state=HHHHHHHHHHHHHHHH\""},
        BADCASE{H + "5 R\n#! end ticks=5 level=0 hero=none" + S + "\n1 -\n",
                "tape:4: a step after the end line"},
        BADCASE{H + "5 R\n#! end ticks=5 level=0 hero=none" + S + "\n#! game 1\n",
                "tape:4: a \"#!\" line after the end line"}));

}  // namespace
