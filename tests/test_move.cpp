// Swept movement, built from plain boxes.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/world_fixture.h"

namespace {

using Move = WorldTest;

// The block lies flush under the mover, so even a touching neighbour is not reported when the
// displacement is zero. With a downward move the same position is a contact, as in the standing
// case of Landing.
TEST_F(Move, NoDisplacementTouchesNothing) {
    CTestBox* m = Add<CTestBox>(KIND_ENEMY, 50, 50);
    CTestBox* b = Block(50, 66);
    EXPECT_EQ(game.MoveObject(m, 0, 0), 0);
    EXPECT_EQ(m->x, 50);
    EXPECT_EQ(m->y, 50);
    EXPECT_TRUE(m->contacts.empty());
    EXPECT_TRUE(b->contacts.empty());
}

struct LANDCASE {
    const char* name;
    // The mover is 16 high, so standing on this ground means y 84.
    int startY;  // mover's top; the ground's top is at 100
    int dy;
    int dx;
    int result;
    int endX;
    int endY;
};

class Landing : public WorldTest, public ::testing::WithParamInterface<LANDCASE> {};

// Ten blocks side by side make the floor, so sliding across the joints between them must not stop
// the mover.
TEST_P(Landing, StopsOnTheGroundAndSlides) {
    const LANDCASE& c = GetParam();
    for (int x = 0; x < 160; x += 16)
        Block(x, 100);
    CTestBox* m = Add<CTestBox>(KIND_ENEMY, 40, c.startY);
    EXPECT_EQ(game.MoveObject(m, c.dx, c.dy), c.result);
    EXPECT_EQ(m->x, c.endX);
    EXPECT_EQ(m->y, c.endY);
}

// In the fast fall the bottom edge goes from 95 towards 115 and is stopped after 5 of the 20
// pixels. A move that ends exactly on the ground, 74 + 10 = 84, is complete and returns 0; only a
// further push down reports the block. When y is blocked, the sideways part is still carried out
// in full.
INSTANTIATE_TEST_SUITE_P(
    Cases, Landing,
    ::testing::Values(LANDCASE{"fast_fall_meets_ground", 79, 20, 0, MOVE_BLOCKED_Y, 40, 84},
                      LANDCASE{"standing_meets_at_distance_0", 84, 2, 0, MOVE_BLOCKED_Y, 40, 84},
                      LANDCASE{"walking_on_flat_ground", 84, 2, 3, MOVE_BLOCKED_Y, 43, 84},
                      LANDCASE{"not_reached_yet", 60, 10, 0, 0, 40, 70},
                      LANDCASE{"edge_exactly_at_the_end", 74, 10, 0, 0, 40, 84},
                      LANDCASE{"diagonal_then_slide", 79, 20, -8, MOVE_BLOCKED_Y, 32, 84}),
    [](const ::testing::TestParamInfo<LANDCASE>& i) { return std::string(i.param.name); });

// The mover's right edge and the block's left edge are both at 66. Counting that as an overlap
// would make movers catch on walls they fall past.
TEST_F(Move, EdgeToEdgeNeighbourIsNoContactWhenMovingStraightDown) {
    CTestBox* side = Block(66, 60);  // below and beside: extents only touch
    CTestBox* m = Add<CTestBox>(KIND_ENEMY, 50, 30);
    EXPECT_EQ(game.MoveObject(m, 0, 30), 0);
    EXPECT_EQ(m->y, 60);
    EXPECT_TRUE(side->contacts.empty());
}

TEST_F(Move, BulletStopsAtWallFace) {
    CTestBox* wall = Block(100, 40);
    CTestBox* bullet = Add<CTestBox>(KIND_BULLET, 90, 44, 8, 8);
    // The bullet's front edge is at 98 and the wall at 100, so 2 of the 10 pixels are covered.
    EXPECT_EQ(game.MoveObject(bullet, 10, 0), MOVE_BLOCKED_X);
    EXPECT_EQ(bullet->x, 92);
    ASSERT_EQ(wall->contacts.size(), 1u);
    EXPECT_EQ(wall->contacts[0].other, bullet);
    EXPECT_EQ(wall->contacts[0].side, SIDE_LATERAL);
    // isMover tells the receiver about itself: false for the wall that was hit, true for the
    // bullet.
    EXPECT_FALSE(wall->contacts[0].isMover);
    ASSERT_EQ(bullet->contacts.size(), 1u);
    EXPECT_TRUE(bullet->contacts[0].isMover);
}

TEST_F(Move, HeroCornerUnderBlockIsAHeadBumpThenSlides) {
    CTestBox* brick = Block(116, 40);
    // On its way (8, -8) the hero's top-right corner meets the brick's
    // bottom-left corner at (116, 56).
    CBimlo* hero = Hero(96, 60);
    // The corners meet after 4 of the 8 pixels. For the hero this blocks y, so he stays at 56
    // while x runs on to 104.
    EXPECT_EQ(game.MoveObject(hero, 8, -8), MOVE_BLOCKED_Y);
    EXPECT_EQ(hero->y, 56);
    EXPECT_EQ(hero->x, 104);  // slid on under the brick
    ASSERT_FALSE(brick->contacts.empty());
    EXPECT_EQ(brick->contacts[0].side, SIDE_BOTTOM);
    ASSERT_EQ(brick->hits.size(), 1u);
    EXPECT_EQ(brick->hits[0].second, HIT_BUMP);
    EXPECT_EQ(soundLog, std::vector<SOUNDREQUEST>{Effect(SOUND_BLOCK)});
}

// The same start and displacement as for the hero, resolved the other way: x stops at 116 - 16 =
// 100 and y completes its 8 pixels to 52.
TEST_F(Move, OtherMoverTreatsTheSameCornerAsAWall) {
    CTestBox* brick = Block(116, 40);
    CTestBox* m = Add<CTestBox>(KIND_ENEMY, 96, 60);
    EXPECT_EQ(game.MoveObject(m, 8, -8), MOVE_BLOCKED_X);
    EXPECT_EQ(m->x, 100);
    EXPECT_EQ(m->y, 52);  // slid on upward past the corner
    ASSERT_FALSE(brick->contacts.empty());
    EXPECT_EQ(brick->contacts[0].side, SIDE_LATERAL);
}

// The view is 288 wide, so the hero's last position is 272, and a step from 270 to 275 is cut to
// it.
TEST_F(Move, ViewEdgesHoldOnlyTheHero) {
    CBimlo* hero = Hero(0, 100);
    EXPECT_EQ(game.MoveObject(hero, -4, 0), MOVE_BLOCKED_X);
    EXPECT_EQ(hero->x, 0);
    hero->x = 270;
    EXPECT_EQ(game.MoveObject(hero, 5, 0), MOVE_BLOCKED_X);
    EXPECT_EQ(hero->x, 288 - 16);

    CTestBox* walker = Add<CTestBox>(KIND_ENEMY, 2, 40);
    EXPECT_EQ(game.MoveObject(walker, -4, 0), 0);
    EXPECT_EQ(walker->x, -2);
    EXPECT_TRUE(walker->contacts.empty());
}

// The item is told once, although the mover runs through its full width.
TEST_F(Move, PassesOverAnItemAndStopsAtTheWall) {
    CTestBox* coin = Add<CTestBox>(KIND_ITEM, 70, 40);
    CTestBox* wall = Block(100, 40);
    CTestBox* m = Add<CTestBox>(KIND_ENEMY, 50, 40);
    EXPECT_EQ(game.MoveObject(m, 40, 0), MOVE_BLOCKED_X);
    EXPECT_EQ(m->x, 84);
    EXPECT_EQ(coin->contacts.size(), 1u);
    EXPECT_EQ(wall->contacts.size(), 1u);
}

TEST_F(Move, StopsAtFirstBlockingContactAndTellsNothingBeyond) {
    CTestBox* first = Block(70, 40);
    CTestBox* second = Block(100, 40);
    CTestBox* m = Add<CTestBox>(KIND_ENEMY, 50, 40);
    // The wanted path ends at x 110 and would cross the second block as well, but the mover stops
    // at 70 - 16 = 54 before reaching it.
    EXPECT_EQ(game.MoveObject(m, 60, 0), MOVE_BLOCKED_X);
    EXPECT_EQ(m->x, 54);
    EXPECT_EQ(first->contacts.size(), 1u);
    EXPECT_TRUE(second->contacts.empty());
}

// The mover spans 48 to 64 and overlaps each block by 8 pixels. Both are met at the same distance,
// so the first one stopping the mover must not keep the second from being told.
TEST_F(Move, TwoTouchingBlocksUnderAFallingMoverAreBothTold) {
    CTestBox* left = Block(40, 100);
    CTestBox* right = Block(56, 100);
    CTestBox* m = Add<CTestBox>(KIND_ENEMY, 48, 80);
    EXPECT_EQ(game.MoveObject(m, 0, 10), MOVE_BLOCKED_Y);
    EXPECT_EQ(m->y, 84);
    EXPECT_EQ(left->contacts.size(), 1u);
    EXPECT_EQ(right->contacts.size(), 1u);
    EXPECT_EQ(left->contacts[0].side, SIDE_TOP);
}

TEST_F(Move, BlockedSidewaysWhileFallingSlidesDownTheWallAndLands) {
    Block(70, 40);  // wall
    Block(70, 56);
    Block(40, 70);  // floor under the mover
    CTestBox* m = Add<CTestBox>(KIND_ENEMY, 50, 40);
    // The wall is met halfway, at (54, 50). The rest of the fall runs flush along the wall and
    // ends on the floor at 70 - 16 = 54, of which the mover still covers 2 pixels. Both flags are
    // returned together.
    EXPECT_EQ(game.MoveObject(m, 8, 20), MOVE_BLOCKED_X | MOVE_BLOCKED_Y);
    EXPECT_EQ(m->x, 54);
    EXPECT_EQ(m->y, 54);
}

// The two overlap by 6 pixels at the start. If that counted as a contact, the mover could not
// leave the object it is stuck in.
TEST_F(Move, OverlappingObjectsAreNoContacts) {
    CTestBox* inside = Block(50, 30);  // the mover has grown into it
    CTestBox* m = Add<CTestBox>(KIND_ENEMY, 50, 40);
    EXPECT_EQ(game.MoveObject(m, 0, -6), 0);
    EXPECT_EQ(m->y, 34);
    EXPECT_TRUE(inside->contacts.empty());
}

// The state takes away the blocking but not the messages, so the handlers of both objects still
// run.
TEST_F(Move, DyingMoverFallsThroughButBothAreTold) {
    CTestBox* floor = Block(40, 100);
    CTestBox* m = Add<CTestBox>(KIND_ENEMY, 40, 80);
    m->state = STATE_DYING;
    EXPECT_EQ(game.MoveObject(m, 0, 10), 0);
    EXPECT_EQ(m->y, 90);
    EXPECT_EQ(floor->contacts.size(), 1u);
    EXPECT_EQ(m->contacts.size(), 1u);
}

TEST_F(Move, ContactSeesTheMoverAtItsTarget) {
    // A block's OnCollide runs while the mover stands at the target.
    struct CProbe : CTestBox {
        int seenX = 0;
        using CTestBox::CTestBox;
        // The base call keeps the contact log that CTestBox fills.
        void OnCollide(CObject* other, int side, bool isMover) override {
            seenX = other->x;
            CTestBox::OnCollide(other, side, isMover);
        }
    };
    CProbe* wall = Add<CProbe>(KIND_BLOCK, 100, 40);
    CTestBox* m = Add<CTestBox>(KIND_ENEMY, 50, 40);
    game.MoveObject(m, 40, 0);
    // 50 + 40 = 90 is the wanted end of the move. The mover is set back to the contact position,
    // 84, once the contact has been handled, so a handler must not take x for the final place.
    EXPECT_EQ(wall->seenX, 90);
    EXPECT_EQ(m->x, 84);
}

TEST_F(Move, ReentrantMoveInsideAContact) {
    // A block that moves itself up when touched, as a bumped brick does.
    struct CJumpy : CTestBox {
        using CTestBox::CTestBox;
        void OnCollide(CObject* other, int side, bool isMover) override {
            CTestBox::OnCollide(other, side, isMover);
            // Guarded because the nested move can bring contacts of its own, in which this object
            // is the mover; reacting to those as well would start yet another move.
            if (!isMover) game->MoveObject(this, 0, -4);
        }
    };
    CJumpy* brick = Add<CJumpy>(KIND_BLOCK, 40, 20);
    brick->blocks = 0;
    CTestBox* m = Add<CTestBox>(KIND_ENEMY, 40, 40);
    // The contact is at 20 + 16 = 36. The brick's step up to 16 makes room for the full move to
    // 32, but the outer move keeps the result it already had.
    EXPECT_EQ(game.MoveObject(m, 0, -8), MOVE_BLOCKED_Y);
    EXPECT_EQ(m->y, 36);  // the contact position computed before the brick moved
    EXPECT_EQ(brick->y, 16);
}

}  // namespace
