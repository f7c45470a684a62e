/*
 * Runs the hero on a tick-by-tick basis. Move and PowerUp only record what is wanted; Update then
 * counts down the timers, applies a pending change of size, adjusts speed, picks the frame, adds
 * gravity and moves. Contacts met on the way arrive in OnCollide, which restores onGround for the
 * next Jump and passes blows to enemies, blocks and items. GetFrame is separate from the tick but
 * not passive: it advances the blink and star phases, which all heroes in the process share, along
 * with the scratch picture.
 */
#include "objects/bimlo.h"

#include <utility>

#include "graphics/art/art.h"
#include "graphics/sprites.h"
#include "objects/bullet.h"
#include "sound/soundman.h"
#include "world/checksum.h"
#include "world/game.h"

namespace {

// The hero's key colours, which the fire and star forms replace.
constexpr uint32_t KEY_LIGHT = Pixel(INK_HERO_AMBER);
constexpr uint32_t KEY_MID = Pixel(INK_HERO_RED);
constexpr uint32_t KEY_DARK = Pixel(INK_HERO_OLIVE);
constexpr uint32_t WHITE = Pixel(INK_WHITE);

constexpr int WALK_LIMIT = 5;
constexpr int RUN_LIMIT = 10;
constexpr int STAR_TICKS = 200;
constexpr int HURT_TICKS = 40;

// The picture the renderer gets while the hero blinks or changes colour.
uint32_t scratch[16 * 32];
// Persist across calls and are never reset, so a new hurt or star period
// continues the sequence where the last one left it.
bool blinkToggle = true;
uint32_t starColour = KEY_LIGHT;

// Copies a frame into the scratch picture, replacing the three key colours;
// each pixel is tested against its original colour only.
const uint32_t* Recolour(const uint32_t* src, int count, uint32_t light, uint32_t mid,
                         uint32_t dark) {
    for (int i = 0; i < count; ++i) {
        const uint32_t p = src[i];
        scratch[i] = p == KEY_LIGHT ? light : p == KEY_MID ? mid : p == KEY_DARK ? dark : p;
    }
    // The same buffer is returned each time, so a picture lasts only until the next recolour or
    // blink, and count may not exceed 512.
    return scratch;
}

}  // namespace

CBimlo::CBimlo(CGame* game, int x, int y, int form)
    : CObject(game, KIND_HERO, x, y, 16, form == FORM_SMALL ? 16 : 32, -1), form(form) {}

void CBimlo::Move(int dir, bool runKey) {
    if (state != STATE_ALIVE) return;
    // A left arrow already equals HERO_WALK. Any value other than the two directions leaves the
    // facing alone and stops Update from adding speed.
    moveCmd = dir;
    run = runKey;
    if (dir == DIR_LEFT) facingLeft = true;
    if (dir == DIR_RIGHT) {
        facingLeft = false;
        moveCmd = HERO_WALK;
    }
}

void CBimlo::Jump() {
    if (state != STATE_ALIVE || !onGround) return;
    game->PlayEffect(SOUND_JUMP);
    vy = vx > 5 ? -20 : -18;
    // Cleared at once, so a second call before the next landing is refused.
    onGround = false;
}

void CBimlo::Fire() {
    if (state != STATE_ALIVE || form != FORM_FIRE) return;
    game->PlayEffect(SOUND_BULLET);
    // The 8-pixel bullet starts flush with the leading edge: with x = 100 and width 16, at 100
    // going left or 108 going right.
    CBullet* b = facingLeft ? new CBullet(game, x, y + 8, true)
                            : new CBullet(game, x + width - 8, y + 8, false);
    game->AddObject(b);
}

void CBimlo::SetPosition(int nx, int ny) {
    x = nx;
    y = ny;
    vx = 0;
    vy = 0;
    game->Moved(this);
}

bool CBimlo::IsBig() const {
    return form != FORM_SMALL;
}

void CBimlo::PowerUp() {
    // OnHit writes the same field, so of a power-up and a hit before the next Update, the later
    // one counts.
    growRequest = 1;
}

const uint32_t* CBimlo::ScratchPicture() {
    return scratch;
}

void CBimlo::StarPower() {
    game->PlayMusic(MUSIC_STAR);
    starTimer = STAR_TICKS;
}

void CBimlo::Update() {
    if (starTimer > 0) {
        starTimer -= 1;
        if (starTimer == 0) game->PlayMusic(MUSIC_LEVEL);
    }
    if (hurtTimer > 0) hurtTimer -= 1;

    if (growRequest == 1) {
        if (form == FORM_SMALL) {
            form = FORM_BIG;
            // y is the top edge, so the feet stay put: y 100 with height 16 and y 84 with height
            // 32 both end at 116.
            y -= 16;
            height = 32;
        } else {
            form = FORM_FIRE;
        }
    } else if (growRequest == -1) {
        if (form != FORM_SMALL) {
            y += 16;
            height = 16;
        }
        form = FORM_SMALL;
    }
    if (growRequest != 0) game->Moved(this);
    growRequest = 0;

    if (moveCmd == HERO_WALK) vx += facingLeft ? -1 : 1;
    // Letting go of the run key cuts a speed of 10 to 5 on the next tick, even in the air.
    const int limit = run ? RUN_LIMIT : WALK_LIMIT;
    if (vx > limit) vx = limit;
    if (vx < -limit) vx = -limit;

    if (state == STATE_ALIVE) {
        if (!onGround) {
            frame = 4;
        } else if (vx != 0) {
            // Walking cycles 1, 2, 3, 1; coming from standing or jumping it starts at 1.
            frame = frame >= 1 && frame <= 2 ? frame + 1 : 1;
        } else {
            frame = 0;
        }
    }

    ApplyGravity(this);
    // Only a bottom contact sets this again, so walking off an edge ends the right to jump. The
    // frame above was chosen from the previous tick's contact.
    onGround = false;

    if (vx != 0 || vy != 0) {
        const int vy0 = vy;
        const int r = game->MoveObject(this, vx, vy);
        if (r & MOVE_BLOCKED_X) vx = 0;
        // A stomp during the move set a bounce; keep it.
        if ((r & MOVE_BLOCKED_Y) && vy == vy0) vy = 0;
    }
}

void CBimlo::OnCollide(CObject* other, int side, bool) {
    if (state != STATE_ALIVE) return;
    if (other->kind == KIND_ITEM) {
        other->OnHit(this, HIT_BUMP);
        return;
    }
    const bool enemyAlive = other->kind == KIND_ENEMY && other->state == STATE_ALIVE;
    if (starTimer != 0 && enemyAlive) other->OnHit(this, HIT_DAMAGE);

    if (side == SIDE_BOTTOM) {
        onGround = true;
        const bool walkingRight = moveCmd == HERO_WALK && !facingLeft;
        const bool walkingLeft = moveCmd == HERO_WALK && facingLeft;
        // Friction acts on bottom contact only, so speed is kept in the air. Turning brakes twice:
        // at vx = 5 with left held, Update gives 4 and the contact 3.
        if (vx > 0 && !walkingRight) {
            vx -= 1;
        } else if (vx < 0 && !walkingLeft) {
            vx += 1;
        }
        // Re-read: the star hit above may have changed the enemy's state.
        if (starTimer == 0 && other->kind == KIND_ENEMY && other->state == STATE_ALIVE) {
            other->OnHit(this, HIT_STOMP);
            vy = -10;
        }
    } else if (side == SIDE_TOP && other->kind == KIND_BLOCK && other->state == STATE_ALIVE) {
        game->PlayEffect(SOUND_BLOCK);
        other->OnHit(this, HIT_BUMP);
    }
}

bool CBimlo::IsBlockedBy(CObject* other) {
    if (other != nullptr) {
        if (other->state == STATE_DYING) return false;
        if (other->kind == KIND_ITEM) return false;
        if (other->kind == KIND_ENEMY && (starTimer != 0 || hurtTimer != 0)) return false;
    }
    // A dying hero is stopped by nothing, not even when other is null, and so falls through the
    // level.
    return state == STATE_ALIVE;
}

void CBimlo::OnHit(CObject*, int) {
    if (starTimer != 0 || hurtTimer != 0 || state != STATE_ALIVE) return;
    if (form != FORM_SMALL) {
        game->PlayEffect(SOUND_ATTACK_BIMLO);
        // The shrink waits for Update, but hurtTimer starts now, so another hit in between is
        // ignored.
        growRequest = -1;
        hurtTimer = HURT_TICKS;
        return;
    }
    game->PlayMusic(MUSIC_NONE);
    game->PlayEffect(SOUND_DEATH);
    state = STATE_DYING;
    layer = 1;
    // Only the small set has a frame 5, and only a small hero gets this far.
    frame = 5;
    // Move ignores a dying hero, so a walk command left here would go on adding speed.
    moveCmd = 0;
    vx = 0;
    vy = -20;
}

void CBimlo::WalkPicture(CFieldWalk& w) {
    w.Bool(blinkToggle);
    // Kept as 0xRRGGBB, so a state is the same bytes whichever pixel order
    // the build draws in.
    int32_t colour = static_cast<int32_t>(Rgb(starColour));
    w.Int32(colour);
    // Written back so that a walk which changes the value restores the phase; otherwise the same
    // word returns.
    starColour = Pixel(static_cast<uint32_t>(colour) & 0xFFFFFFu);
}

CBimlo::PICTURE CBimlo::FreshPicture() {
    // Must match the initial values of the two variables above.
    return {true, KEY_LIGHT};
}

void CBimlo::SwapPicture(PICTURE& other) {
    std::swap(blinkToggle, other.blinkToggle);
    std::swap(starColour, other.starColour);
}

const uint32_t* CBimlo::GetFrame(bool* flipX, bool* flipY) {
    *flipY = false;
    *flipX = facingLeft;
    const bool small = form == FORM_SMALL;
    const int count = small ? 16 * 16 : 16 * 32;

    if (hurtTimer != 0) {
        // Flips on each call, so an extra call shifts the blink. Blank pictures return early and
        // hold the star flash where it is.
        blinkToggle = !blinkToggle;
        if (blinkToggle) {
            for (int i = 0; i < count; ++i)
                scratch[i] = TRANSPARENT_PIXEL;
            return scratch;
        }
    }

    const uint32_t* picture = SpriteFrame(small ? SPR_SMALL_HERO : SPR_BIG_HERO, frame);
    // starColour doubles as the phase: KEY_LIGHT, HERO_STAR_FACE, WHITE, and round again. The
    // third step falls through to the form's ordinary colours.
    if (starTimer != 0) {
        const uint32_t before = starColour;
        if (before == KEY_LIGHT) {
            starColour = HERO_STAR_FACE;
            return Recolour(picture, count, HERO_STAR_FACE, HERO_STAR_SUIT, HERO_STAR_OUTLINE);
        }
        if (before == HERO_STAR_FACE) {
            starColour = WHITE;
            return Recolour(picture, count, WHITE, KEY_MID, KEY_LIGHT);
        }
        starColour = KEY_LIGHT;
    }
    if (form == FORM_FIRE) return Recolour(picture, count, KEY_LIGHT, HERO_FIRE_SUIT, KEY_MID);
    return picture;
}

int32_t CBimlo::WalkFields(CFieldWalk& w) {
    // The order of these calls is the order in which a walk meets the fields.
    w.Int32(form);
    w.Int32(frame);
    w.Bool(facingLeft);
    w.Int32(moveCmd);
    w.Bool(run);
    w.Bool(onGround);
    w.Int32(growRequest);
    w.Int32(starTimer);
    w.Int32(hurtTimer);
    return CLASS_BIMLO;
}
