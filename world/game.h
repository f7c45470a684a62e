// The world: owns every object, steps it once per tick, scrolls the view,
// builds the level as the view reaches it and moves objects with collisions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "objects/object.h"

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
    // Takes one object out of the set and deletes it (a restored snapshot
    // that no longer holds it).
    void RemoveObject(CObject* obj);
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

    // The elements of `objects` in the same order, in one flat array: the
    // tick walks it, and so do scrolling and drawing. Every change to the set
    // goes through CGame, which keeps the two in step.
    const std::vector<CObject*>& InOrder() const { return inOrder; }

    // Appends to out the objects other than `except` whose box meets the
    // area (edges included), in the set's order: the collision scan's
    // candidates. Only the grid cells the area can reach are looked at.
    void FindNear(const CObject* except, int left, int top, int right, int bottom,
                  std::vector<CObject*>* out) const;
    // Says that o's box changed other than through MoveObject or Scroll (a
    // change of size, a jump to a new place), so that FindNear meets it there.
    // Inline: a restored snapshot asks it of every object, and most stay.
    void Moved(CObject* o) {
        if (o->gridCell < 0) return;  // not in the world (a test's loose box)
        const int32_t cell = CellOf(o);
        if (cell != o->gridCell) Relist(o, cell);
    }
    // True when every object sits in the grid cell of its box, once.
    bool GridInStep() const;
    // Every object whose box or the scroll moved it to another cell put
    // there: after a new level, which moves the hero and resets the scroll.
    void Regrid();
    // Tests and benchmarks: FindNear tests every object instead, as the
    // grid's results must equal.
    bool fullScan = false;

private:
    // Cells of 16 x 16 pixels on a 32 x 32 ring, so 512 pixels each way; an
    // object no larger than a cell sits in the cell of its top-left corner
    // in level coordinates (x + scrollX), which scrolling leaves alone, so
    // its box reaches one cell to the right and below at most. Objects far
    // apart may share a cell: FindNear still tests each box exactly. The few
    // larger objects (pipes, a grown hero) sit in one more list, LARGE, that
    // every scan looks through.
    static constexpr int CELL_SHIFT = 4;
    static constexpr int32_t CELL = 1 << CELL_SHIFT;
    static constexpr uint32_t RING = 32;
    static constexpr int32_t LARGE = RING * RING;

    std::vector<CObject*> inOrder;
    std::vector<std::vector<CObject*>> cells = std::vector<std::vector<CObject*>>(LARGE + 1);
    // Tick's place in inOrder while it walks, kept right as objects join.
    size_t walkAt = 0;
    bool walking = false;

    // v / CELL rounded down, negative v too, as a ring coordinate.
    static uint32_t CellIndex(int32_t v) {
        return static_cast<uint32_t>(v < 0 ? ~(~v >> CELL_SHIFT) : v >> CELL_SHIFT);
    }
    int32_t CellOf(const CObject* o) const {
        if (o->width > CELL || o->height > CELL) return LARGE;
        const uint32_t cx = CellIndex(o->x + scrollX) & (RING - 1);
        const uint32_t cy = CellIndex(o->y) & (RING - 1);
        return static_cast<int32_t>(cy * RING + cx);
    }
    // o out of its cell's list and into cell's.
    void Relist(CObject* o, int32_t cell);
    void Insert(CObject* obj);
    void EraseAt(size_t i);
};
