#include "objects/brick.h"

#include "graphics/sprites.h"
#include "objects/brokenbrick.h"
#include "objects/bump_rules.h"
#include "objects/question.h"
#include "objects/star.h"
#include "sound/soundman.h"
#include "world/checksum.h"
#include "world/game.h"

namespace {

// A power-up, ten coins, a star, else plain.
int BrickContent(int code) {
    switch (code) {
        case BRICK_POWERUP: return CONTENT_POWERUP;
        case BRICK_COINS: return 10;
        case BRICK_STAR: return CONTENT_STAR;
        default: return 0;
    }
}

// The four pieces of a broken brick: position within the brick and velocity.
struct DEBRISPIECE {
    int dx;
    int dy;
    int vx;
    int vy;
};
constexpr DEBRISPIECE DEBRIS_PIECES[] = {
    {0, 0, -3, -16},
    {8, 0, 3, -16},
    {0, 8, -3, -10},
    {8, 8, 3, -10},
};

}  // namespace

CBrick::CBrick(CGame* game, int x, int y, int contentCode)
    : CObject(game, KIND_BLOCK, x, y, 16, 16, 0), homeY(y), content(BrickContent(contentCode)) {}

const uint32_t* CBrick::GetFrame(bool* flipX, bool* flipY) {
    *flipX = false;
    *flipY = false;
    // What a brick holds never shows from outside.
    return SpriteFrame(SPR_BRICK, 0);
}

void CBrick::Update() {
    ReturnFromBump(this, homeY, &bumpTicks);
}

bool CBrick::IsBlockedBy(CObject*) {
    return false;
}

void CBrick::OnCollide(CObject* other, int, bool isMover) {
    BumpEnemy(this, other, isMover);
}

void CBrick::OnHit(CObject* by, int) {
    const int before = content;
    if (content == CONTENT_POWERUP) {
        ReleasePowerUp(this, by);
        content = 0;
    } else if (content == CONTENT_STAR) {
        game->AddObject(new CStar(game, x, y));
        content = 0;
    } else if (content > 0) {
        ReleaseCoin(this);
        content -= 1;
    }

    if (before != 0 && content == 0) {
        // Spent: a used block takes its place and does the bump instead.
        state = STATE_DEAD;
        CQuestion* used = new CQuestion(game, x, y, 0);
        game->AddObject(used);
        used->Bump();
        return;
    }

    BumpBlock(this, &bumpTicks);

    if (before == 0 && BlowIsBig(by)) {
        // Broken after the bump, so whatever stood on it was bumped too.
        game->PlayEffect(SOUND_BRICK_BROKEN);
        state = STATE_DEAD;
        for (const DEBRISPIECE& p : DEBRIS_PIECES) {
            game->AddObject(new CBrokenBrick(game, x + p.dx, y + p.dy, p.vx, p.vy));
        }
    }
}

int32_t CBrick::WalkFields(CFieldWalk& w) {
    w.Int32(homeY);
    w.Int32(bumpTicks);
    w.Int32(content);
    return CLASS_BRICK;
}
