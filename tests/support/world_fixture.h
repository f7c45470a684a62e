// A world with a recording sound catalogue, and plain objects to build
// scenes from.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "graphics/sprites.h"
#include "objects/bimlo.h"
#include "objects/object.h"
#include "sound/soundman.h"
#include "tests/support/recording_sound.h"
#include "world/game.h"

// A box of any kind that records what it is told and answers IsBlockedBy as
// configured (by default like any CObject).
class CTestBox : public CObject {
public:
    struct CONTACT {
        CObject* other;
        int side;
        bool isMover;
    };
    std::vector<CONTACT> contacts;
    std::vector<std::pair<CObject*, int>> hits;
    int blocks = -1;  // -1: default rule, 0: never blocked, 1: always blocked

    CTestBox(CGame* game, int kind, int x, int y, int w = 16, int h = 16, int layer = 0)
        : CObject(game, kind, x, y, w, h, layer) {}

    const uint32_t* GetFrame(bool* flipX, bool* flipY) override {
        *flipX = *flipY = false;
        static uint32_t pixels[64 * 64];
        return pixels;
    }
    bool IsBlockedBy(CObject* other) override {
        if (blocks < 0) return CObject::IsBlockedBy(other);
        return blocks == 1;
    }
    void OnCollide(CObject* other, int side, bool isMover) override {
        contacts.push_back({other, side, isMover});
    }
    void OnHit(CObject* by, int how) override { hits.push_back({by, how}); }
};

class WorldTest : public ::testing::Test {
protected:
    CSoundMan soundMan;
    CGame game;

    void SetUp() override {
        soundLog.clear();
        game.SetSoundMan(&soundMan);
        game.level = nullptr;
    }

    template <class T, class... Args>
    T* Add(Args... args) {
        T* o = new T(&game, args...);
        game.AddObject(o);
        return o;
    }
    CBimlo* Hero(int x, int y, int form = FORM_SMALL) {
        CBimlo* h = Add<CBimlo>(x, y, form);
        game.hero = h;
        return h;
    }
    CTestBox* Block(int x, int y, int w = 16, int h = 16) {
        return Add<CTestBox>(KIND_BLOCK, x, y, w, h);
    }
};

// The picture of an object that is never drawn mirrored, as blocks and items
// are: a flip asked for fails the test.
inline const uint32_t* FrameOf(CObject* o) {
    bool fx = true, fy = true;
    const uint32_t* p = o->GetFrame(&fx, &fy);
    EXPECT_FALSE(fx);
    EXPECT_FALSE(fy);
    return p;
}
