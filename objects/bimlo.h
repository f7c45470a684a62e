// The hero: walks, runs, jumps, stomps, bumps blocks, grows, fires, blinks
// after a hit, flashes under star power and dies.
#pragma once

#include "graphics/pixel.h"
#include "objects/object.h"

enum { FORM_SMALL = 1, FORM_BIG = 2, FORM_FIRE = 3 };

// The hero's command from the arrows: Move stores the direction it gets, and walking is 3 for
// either arrow, toward the way the hero faces. That is DIR_LEFT's value, so a left arrow reads
// as walking as it stands and Move turns a right arrow into the same command.
constexpr int32_t HERO_WALK = 3;

// What replaces the hero's three key colours (the art's INK_HERO_AMBER, INK_HERO_RED and
// INK_HERO_OLIVE): the fire form's suit, and the first of the two star flashes.
constexpr uint32_t HERO_FIRE_SUIT = Pixel(0xFFD8A0);
constexpr uint32_t HERO_STAR_FACE = Pixel(0xFFC8B8);
constexpr uint32_t HERO_STAR_SUIT = Pixel(0x000000);
constexpr uint32_t HERO_STAR_OUTLINE = Pixel(0xC07000);

class CBimlo : public CObject {
public:
    int32_t form;
    int32_t frame = 0;
    bool facingLeft = false;
    int32_t moveCmd = 0;  // HERO_WALK: walking toward the facing direction
    bool run = false;
    bool onGround = false;
    int32_t growRequest = 0;
    int32_t starTimer = 0;
    int32_t hurtTimer = 0;

    CBimlo(CGame* game, int x, int y, int form);

    const uint32_t* GetFrame(bool* flipX, bool* flipY) override;
    void Update() override;
    bool IsBlockedBy(CObject* other) override;
    void OnCollide(CObject* other, int side, bool isMover) override;
    void OnHit(CObject* by, int how) override;
    int32_t WalkFields(CFieldWalk& w) override;

    void Move(int dir, bool run);
    void Jump();
    void Fire();
    void SetPosition(int x, int y);
    bool IsBig() const;
    void PowerUp();
    void StarPower();

    // The 16 x 32 picture GetFrame returns while blinking or recoloured.
    static const uint32_t* ScratchPicture();
    // The picture's phases that carry over from one GetFrame to the next
    // (the hurt blink and the star flash). They decide frames, never ticks,
    // so the snapshot keeps them and the checksum does not.
    static void WalkPicture(CFieldWalk& w);
    // The same phases as a value: a second world in the process (a ghost)
    // keeps its own and swaps them in around its steps.
    struct PICTURE {
        bool blinkToggle;
        uint32_t starColour;
    };
    static PICTURE FreshPicture();  // as at start-up
    static void SwapPicture(PICTURE& other);
};
static_assert(sizeof(CBimlo) <= OBJECT_SLOT_SIZE, "CBimlo must fit a pool slot");
