/*
 * Turns the level's content code into a stock that blows use up, until the block shows as used.
 * OnHit pays out first and then starts the bump through Bump, while Update lets ReturnFromBump
 * bring the block back to homeY. Both halves of the bump share bumpTicks.
 */
#include "objects/question.h"

#include "graphics/sprites.h"
#include "objects/bump_rules.h"
#include "world/checksum.h"
#include "world/game.h"

namespace {

// A power-up, ten coins, one coin, else used.
int QuestionContent(int code) {
    switch (code) {
        case QUESTION_POWERUP: return CONTENT_POWERUP;
        case QUESTION_COINS: return 10;
        case QUESTION_COIN: return 1;
        default: return 0;
    }
}

}  // namespace

CQuestion::CQuestion(CGame* game, int x, int y, int contentCode)
    : CObject(game, KIND_BLOCK, x, y, 16, 16, 0), homeY(y), content(QuestionContent(contentCode)) {}

const uint32_t* CQuestion::GetFrame(bool* flipX, bool* flipY) {
    *flipX = false;
    *flipY = false;
    if (content == 0) return SpriteFrame(SPR_USED_BLOCK, 0);
    return SpriteFrame(SPR_QUESTION, blinkPhase);
}

void CQuestion::Update() {
    ReturnFromBump(this, homeY, &bumpTicks);
}

bool CQuestion::IsBlockedBy(CObject*) {
    return false;
}

void CQuestion::OnCollide(CObject* other, int, bool isMover) {
    BumpEnemy(this, other, isMover);
}

void CQuestion::OnHit(CObject* by, int) {
    // A used block is as dead as stone: the hero's own Block sound is all.
    if (content == 0) return;
    // Tested before the coin count, because this value is a marker and not a number of coins; one
    // blow empties the block.
    if (content == CONTENT_POWERUP) {
        ReleasePowerUp(this, by);
        content = 0;
    } else if (content > 0) {
        // Ten coins take ten blows: the last one brings content from 1 to 0, yet still bumps the
        // block.
        ReleaseCoin(this);
        content -= 1;
    } else {
        return;
    }
    Bump();
}

void CQuestion::Bump() {
    BumpBlock(this, &bumpTicks);
}

int32_t CQuestion::WalkFields(CFieldWalk& w) {
    w.Int32(homeY);
    w.Int32(bumpTicks);
    w.Int32(content);
    return CLASS_QUESTION;
}
