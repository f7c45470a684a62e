// The hero: walks, runs, jumps, stomps, bumps blocks, grows, fires, blinks
// after a hit, flashes under star power and dies.
#pragma once

#include "objects/object.h"

enum { FORM_SMALL = 1, FORM_BIG = 2, FORM_FIRE = 3 };

class CBimlo : public CObject {
public:
    int32_t form;
    int32_t frame = 0;
    bool facingLeft = false;
    int32_t moveCmd = 0;  // 3: walking toward the facing direction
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
    int32_t HashFields(CStateHash& h) const override;

    void Move(int dir, bool run);
    void Jump();
    void Fire();
    void SetPosition(int x, int y);
    bool IsBig() const;
    void PowerUp();
    void StarPower();

    // The 16 x 32 picture GetFrame returns while blinking or recoloured.
    static const uint32_t* ScratchPicture();
};
