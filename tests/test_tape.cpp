// Reading tapes: what is accepted and how a bad line is reported.
#include <gtest/gtest.h>

#include <sstream>

#include "core/keys.h"
#include "tools/tape.h"

namespace {

TEST(Tape, ReadsStepsCommentsAndBlankLines) {
    std::istringstream in(
        "# a tape\n"
        "\n"
        "1 E   # start\n"
        "  30 RQ\n"
        "0 -\n"
        "12 UDLRWQE\n");
    std::vector<TAPESTEP> steps;
    std::string error;
    ASSERT_TRUE(ReadTape(in, &steps, &error)) << error;
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[0].keys, KEY_START);
    EXPECT_EQ(steps[0].count, 1);
    EXPECT_EQ(steps[1].keys, KEY_RIGHT | KEY_FIRE);
    EXPECT_EQ(steps[1].count, 30);
    EXPECT_EQ(steps[2].keys, 0);
    EXPECT_EQ(steps[2].count, 0);
    EXPECT_EQ(steps[3].keys, 0x7F);
}

struct BADCASE {
    const char* tape;
    const char* error;
};
class BadTape : public ::testing::TestWithParam<BADCASE> {};
TEST_P(BadTape, NamesTheLineAndTheReason) {
    std::istringstream in(GetParam().tape);
    std::vector<TAPESTEP> steps;
    std::string error;
    EXPECT_FALSE(ReadTape(in, &steps, &error));
    EXPECT_EQ(error, GetParam().error);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTape,
    ::testing::Values(
        BADCASE{"10 R\n5 r\n", "tape:2: unknown key 'r' (keys are U D L R W Q E, or - for none)"},
        BADCASE{"10\n", "tape:1: expected COUNT KEYS, e.g. \"30 RQ\""},
        BADCASE{"x R\n", "tape:1: COUNT \"x\" is not a whole number of ticks"},
        BADCASE{"-3 R\n", "tape:1: COUNT \"-3\" is not a whole number of ticks"},
        BADCASE{"3 R L\n", "tape:1: unexpected \"L\" after the keys"},
        BADCASE{"3 RR\n", "tape:1: key 'R' given twice"},
        BADCASE{"999999999999999999999 R\n", "tape:1: COUNT is larger than 100000000"},
        BADCASE{"\n\n# c\n1 -#x\n2 E-\n",
                "tape:5: unknown key '-' (keys are U D L R W Q E, or - for none)"}));

}  // namespace
