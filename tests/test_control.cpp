// The controller's key rules, checked against a world that only records the
// commands it receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/control.h"
#include "core/keys.h"
#include "graphics/graphman.h"
#include "world/game.h"

namespace {
// The one log that the stubs below append to and the tests compare whole, so a missing, extra or
// misordered command fails. It outlives each test, so a test must clear it before the calls it
// checks.
std::vector<std::string> calls;
}

// The recording world and renderer: this test links no game core.
CGame::CGame() : pack(nullptr) {}
CGame::~CGame() {}
void CGame::NewGame() {
    calls.push_back("NewGame");
}
void CGame::Tick() {
    calls.push_back("Tick");
}
void CGame::HeroMove(int dir, bool run) {
    calls.push_back("Move " + std::to_string(dir) + (run ? " run" : ""));
}
void CGame::HeroJump() {
    calls.push_back("Jump");
}
void CGame::HeroFire() {
    calls.push_back("Fire");
}
void CGraphMan::Draw() {
    calls.push_back("Draw");
}

namespace {

// Each message carries the full set of held keys OR-ed together, not a change: R, then R | L, then
// R means left was pressed and released while right stayed down.
constexpr int U = KEY_UP, D = KEY_DOWN, L = KEY_LEFT, R = KEY_RIGHT, W = KEY_JUMP, Q = KEY_FIRE,
              E = KEY_START;

// A controller wired to the recording world and renderer, as a shell wires it.
class CWiredControl : public CControl {
public:
    // The base is built before game and graphMan, so their addresses are handed over here, once
    // both exist. They are also destroyed before the base.
    CWiredControl() {
        SetGame(&game);
        SetGraphMan(&graphMan);
    }

private:
    CGame game;
    CGraphMan graphMan;
};

struct KEYCASE {
    const char* name;
    // Must hold at least one mask, since the test calls back() on it.
    std::vector<int> masks;  // key messages in order; the last one is checked
    std::vector<std::string> expected;
};

class ControlKeys : public ::testing::TestWithParam<KEYCASE> {};

TEST_P(ControlKeys, LastMessageSendsExactly) {
    CWiredControl control;
    const KEYCASE& c = GetParam();
    for (size_t i = 0; i < c.masks.size(); ++i) {
        // Clearing before every message leaves only the last one's commands: for {E, 0, E} the
        // first NewGame is dropped and the third message's is compared.
        calls.clear();
        control.OnKeys(c.masks[i]);
    }
    EXPECT_EQ(calls, c.expected);
    // The mask must be remembered even when nothing was sent, because the next message is judged
    // against it.
    EXPECT_EQ(control.prevKeys, c.masks.back());
}

// The digits are the dir values HeroMove receives. These are std::string, not literals, so that
// the cases can append " run" with +.
const std::string LEFT = "Move 3", RIGHT = "Move 4", UP = "Move 1", DOWN = "Move 2",
                  NONE = "Move 0";

// A newly pressed arrow wins over one already held, but a change of Q resends by precedence: after
// {L, L | R}, which sends right, adding Q sends "Move 3 run" and then Fire. Case names become test
// names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Rules, ControlKeys,
    ::testing::Values(
        KEYCASE{"EnterStarts", {E}, {"NewGame"}}, KEYCASE{"EnterHeldStartsOnce", {E, E}, {}},
        KEYCASE{"EnterAgainAfterRelease", {E, 0, E}, {"NewGame"}},
        KEYCASE{"RightPressed", {R}, {RIGHT}}, KEYCASE{"RightRepeatSendsNothing", {R, R}, {}},
        KEYCASE{"LeftWhileRightHeld", {R, R | L}, {LEFT}},
        KEYCASE{"LeftReleasedRightStillHeld", {R, R | L, R}, {}},
        KEYCASE{"QPressedWhileRight", {R, R | Q}, {RIGHT + " run", "Fire"}},
        KEYCASE{"QReleasedWhileRight", {R, R | Q, R}, {RIGHT}},
        KEYCASE{"AllArrowsReleasedWithQ", {R | Q, Q}, {NONE}},
        KEYCASE{"UpWhileRightHeld", {R, R | U}, {UP}},
        KEYCASE{"UpReleasedRightHeld", {R, R | U, R}, {}},
        KEYCASE{"RightWhileUpHeld", {U, U | R}, {RIGHT}},
        // Keys that come down together: up, down, left, right is the order of precedence.
        KEYCASE{"LeftAndRightTogetherGoLeft", {L | R}, {LEFT}},
        KEYCASE{"RightWhileLeftHeld", {L, L | R}, {RIGHT}},
        KEYCASE{"QWithLeftAndRightHeldRunsLeft", {L, L | R, L | R | Q}, {LEFT + " run", "Fire"}},
        KEYCASE{"LeftReleasedFromBothSendsNothing", {L | R, R}, {}},
        KEYCASE{"UpAndDownTogetherGoUp", {D | U}, {UP}},
        KEYCASE{"DownBeforeLeftAndRight", {D | L | R}, {DOWN}},
        KEYCASE{"QWithNoArrowOnlyFires", {Q}, {"Fire"}},
        KEYCASE{"QChangeResendsFirstHeldArrow", {D | L, D | L | Q}, {DOWN + " run", "Fire"}},
        KEYCASE{"JumpBeforeFire", {W | Q}, {"Jump", "Fire"}},
        KEYCASE{"AllNewAtOnce", {E | R | W | Q}, {"NewGame", RIGHT + " run", "Jump", "Fire"}},
        KEYCASE{"OtherKeyResendsSameMask", {R | W, R | W}, {}},
        KEYCASE{"NoneWhenNothingWasHeld", {0}, {}},
        KEYCASE{"JumpHeldNeedsRelease", {W, W, 0, W}, {"Jump"}}),
    [](const ::testing::TestParamInfo<KEYCASE>& info) { return info.param.name; });

TEST(Control, TimerStepsTheWorldThenDraws) {
    CWiredControl control;
    calls.clear();
    control.OnTimer();
    control.OnTimer();
    // Two timer calls show that each one steps before it draws. The extra parentheses keep the
    // macro from splitting the braced list at its commas.
    EXPECT_EQ(calls, (std::vector<std::string>{"Tick", "Draw", "Tick", "Draw"}));
}

}  // namespace
