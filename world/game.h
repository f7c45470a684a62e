// The world: owns every object, steps it once per tick, scrolls the view,
// builds the level as the view reaches it and moves objects with collisions.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

class CObject;
class CBimlo;
class CSoundMan;
struct LEVELMAP;
struct LEVELPACK;

enum { MOVE_BLOCKED_X = 1, MOVE_BLOCKED_Y = 2 };
// The direction HeroMove passes to the hero.
enum { DIR_NONE = 0, DIR_UP = 1, DIR_DOWN = 2, DIR_LEFT = 3, DIR_RIGHT = 4 };

// The shared animation phase of question blocks and resting coins.
extern int32_t blinkPhase;
extern int32_t blinkCounter;
extern int32_t blinkStep;

class CGame {
public:
    CBimlo* hero = nullptr;
    std::multiset<CObject*> objects;
    int32_t levelIndex = 0;
    const LEVELMAP* level = nullptr;
    // The levels a new game plays; the built-in pack unless a shell sets another.
    const LEVELPACK* pack;
    int32_t scrollX = 0;
    int32_t nextColumn = 0;
    CSoundMan* soundMan = nullptr;

    CGame();
    CGame(const CGame&) = delete;
    CGame& operator=(const CGame&) = delete;
    ~CGame();

    void NewGame();
    void Tick();
    void AddObject(CObject* obj);
    void PlayEffect(int id);
    void PlayMusic(int id);
    std::multiset<CObject*>* GetObjects();
    void HeroMove(int dir, bool run);
    void HeroJump();
    void HeroFire();
    void SetSoundMan(CSoundMan* soundMan);
    int MoveObject(CObject* obj, int dx, int dy);
    void StartLevel();
    void Scroll(int dx);
    void CreateObject(int x, int y, int code);
    // Deletes every object and empties the set; no game runs afterwards.
    void DeleteAll();

    // The elements of `objects` in the same order, in one flat array, for the
    // walks that only read: the collision scan, scrolling and drawing. Every
    // change to the set goes through CGame, which keeps the two in step.
    const std::vector<CObject*>& InOrder() const { return inOrder; }

private:
    std::vector<CObject*> inOrder;

    void Insert(CObject* obj);
    std::multiset<CObject*>::iterator Erase(std::multiset<CObject*>::iterator it);
};
