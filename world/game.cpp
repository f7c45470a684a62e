/*
 * Advances the world one tick at a time: the blink phase first, then each object in address order,
 * then the scroll and the end of a level. The set, the flat array and the grid hold the same
 * pointers, so adding or taking out a single object goes through Insert and EraseAt, which change
 * all three. StartLevel builds the first columns and Scroll builds the later ones. A null hero
 * means no game runs, though the objects left over still move until NewGame clears them.
 */
#include "world/game.h"

#include <algorithm>

#include "objects/bimlo.h"
#include "sound/soundman.h"
#include "world/levelpack.h"
#include "world/levels.h"
#include "world/view.h"

int32_t blinkPhase = 0;
int32_t blinkCounter = 0;
int32_t blinkStep = 0;

namespace {

// Objects this far outside the view are deleted.
constexpr int REMOVE_RIGHT = 320;
constexpr int REMOVE_LEFT = -32;

// One cycle takes 17 ticks: phase 0 for 10, phase 1 for 2, phase 2 for 3, then phase 1 again for
// 2. blinkStep tells phase 1 whether it is on the way up to 2 or back down to 0.
void AdvanceBlinkPhase() {
    blinkCounter += 1;
    switch (blinkPhase) {
        case 0:
            if (blinkCounter >= 10) {
                blinkPhase = 1;
                blinkStep = +1;
                blinkCounter = 0;
            }
            break;
        case 1:
            if (blinkCounter >= 2) {
                blinkPhase += blinkStep;
                blinkCounter = 0;
            }
            break;
        default:
            if (blinkCounter >= 3) {
                blinkPhase = 1;
                blinkStep = -1;
                blinkCounter = 0;
            }
            break;
    }
}

// An object 16 wide goes on the left once x is below -48. Nothing is removed for being above the
// view.
bool OutOfWorld(const CObject* o) {
    return o->state == STATE_DEAD || o->x > REMOVE_RIGHT || o->x + o->width < REMOVE_LEFT ||
           o->y > VIEW_HEIGHT;
}

}  // namespace

CGame::CGame() : pack(&BuiltInPack()) {}

CGame::~CGame() {
    DeleteAll();
}

void CGame::DeleteAll() {
    // The hero is in the set too, so this loop deletes it and only its pointer is left to clear.
    for (CObject* o : objects)
        delete o;
    objects.clear();
    inOrder.clear();
    for (std::vector<CObject*>& cell : cells)
        cell.clear();
    hero = nullptr;
}

namespace {

// The last entry fills the hole, so a cell's list keeps no order.
void Unlist(std::vector<CObject*>& cell, const CObject* o) {
    for (CObject*& c : cell) {
        if (c == o) {
            c = cell.back();
            cell.pop_back();
            return;
        }
    }
}

}  // namespace

// A multiset puts an element after those equal to it; so does this.
void CGame::Insert(CObject* obj) {
    objects.insert(obj);
    const auto at = std::upper_bound(inOrder.begin(), inOrder.end(), obj);
    // The index is worked out before the insert below, which invalidates `at`.
    const size_t i = static_cast<size_t>(at - inOrder.begin());
    inOrder.insert(at, obj);
    obj->gridCell = CellOf(obj);
    cells[static_cast<size_t>(obj->gridCell)].push_back(obj);
    // Below the walk's cursor: the walk must not meet the cursor's object twice.
    if (walking && i <= walkAt) ++walkAt;
}

// Takes inOrder[i] out of the set, the array and the grid, deleting nothing.
void CGame::EraseAt(size_t i) {
    CObject* o = inOrder[i];
    // The stored gridCell names the list that holds o; CellOf could name another if the box has
    // changed since.
    Unlist(cells[static_cast<size_t>(o->gridCell)], o);
    // With -1 here, Moved leaves the object alone.
    o->gridCell = -1;
    inOrder.erase(inOrder.begin() + static_cast<std::ptrdiff_t>(i));
    // Erasing by iterator takes out one element; erasing by value would take every equal one.
    // walkAt is not adjusted here, so an erase below the cursor during the walk would make it skip
    // an object.
    objects.erase(objects.find(o));
}

void CGame::Relist(CObject* o, int32_t cell) {
    Unlist(cells[static_cast<size_t>(o->gridCell)], o);
    cells[static_cast<size_t>(cell)].push_back(o);
    o->gridCell = cell;
}

// Every object whose cell changed moved to its new one: after a new level,
// which moves the hero and resets the scroll, or a restored snapshot. Each is
// listed in its old cell, so the rest stay where they are.
void CGame::Regrid() {
    for (CObject* o : inOrder)
        Moved(o);
}

// With equal totals and each object found exactly once in its own cell, no list can hold a stray
// pointer.
bool CGame::GridInStep() const {
    size_t listed = 0;
    for (const std::vector<CObject*>& cell : cells)
        listed += cell.size();
    if (listed != inOrder.size()) return false;
    for (const CObject* o : inOrder) {
        if (o->gridCell != CellOf(o)) return false;
        const std::vector<CObject*>& cell = cells[static_cast<size_t>(o->gridCell)];
        if (std::count(cell.begin(), cell.end(), o) != 1) return false;
    }
    return true;
}

// Does nothing while a hero lives. The hero is first listed by its place at 0, 0 and the old
// scroll; StartLevel then moves it, and its Regrid lists it anew.
void CGame::NewGame() {
    if (hero != nullptr) return;
    DeleteAll();
    hero = new CBimlo(this, 0, 0, FORM_SMALL);
    Insert(hero);
    levelIndex = 0;
    level = &pack->maps[0];
    StartLevel();
}

void CGame::Tick() {
    AdvanceBlinkPhase();

    // Objects added by an Update join the set at once; the walk reaches them
    // in this pass when their address is above the cursor.
    walking = true;
    for (walkAt = 0; walkAt < inOrder.size();) {
        CObject* o = inOrder[walkAt];
        if (OutOfWorld(o)) {
            if (o == hero) {
                // A hero still alive here has fallen out of the view.
                if (hero->state == STATE_ALIVE) {
                    PlayMusic(MUSIC_NONE);
                    PlayEffect(SOUND_DEATH);
                }
                hero = nullptr;
            }
            // walkAt stays as it is, because the erase has brought the next object to this index.
            EraseAt(walkAt);
            delete o;
        } else {
            o->Update();
            // If the update inserted an object below the cursor, Insert has already moved walkAt:
            // from 3 to 4, and this makes it 5, the next object not yet met.
            ++walkAt;
        }
    }
    walking = false;

    if (hero == nullptr) return;

    // How far the hero is right of the middle. Only a positive distance scrolls, so the view does
    // not follow it back to the left.
    const int d = hero->x - ((VIEW_WIDTH - hero->width) >> 1);
    if (d > 0) Scroll(d);

    // While the level can still scroll, the step above puts the hero back in the middle, so it
    // gets to the right edge only after the scroll has hit its limit. That ends the level.
    if (hero->x == VIEW_WIDTH - hero->width) {
        for (size_t i = 0; i < inOrder.size();) {
            if (inOrder[i] == hero) {
                ++i;
            } else {
                CObject* o = inOrder[i];
                EraseAt(i);
                delete o;
            }
        }
        levelIndex += 1;
        // After the last level levelIndex stays one past the last map until NewGame sets it to 0.
        if (levelIndex == static_cast<int32_t>(pack->maps.size())) {
            PlayMusic(MUSIC_NONE);
            // The loop above left only the hero, so it is at index 0.
            EraseAt(0);
            delete hero;
            hero = nullptr;
        } else {
            level = level + 1;
            StartLevel();
        }
    }
}

void CGame::Scroll(int dx) {
    const int maxScroll = level->columns * 16 - VIEW_WIDTH;
    int target = scrollX + dx;
    if (target > maxScroll) target = maxScroll;
    const int shift = target - scrollX;
    if (shift == 0) return;
    scrollX = target;
    // x falls by as much as scrollX rises, so x + scrollX keeps its value and no object needs a
    // new cell: x 100 at scroll 40 becomes 95 at scroll 45.
    for (CObject* o : inOrder)
        o->x -= shift;

    // The right edge of the view in columns, rounded up, and one more, so that objects exist
    // before they come into sight.
    int last = (scrollX + VIEW_WIDTH + 15) / 16 + 1;
    if (last > level->columns) last = level->columns;
    for (int c = nextColumn; c < last; ++c) {
        for (int r = 0; r < LEVEL_ROWS; ++r) {
            const int cell = level->Cell(c, r);
            if (cell != 0) CreateObject(c * 16 - scrollX, r * 16, cell);
        }
    }
    nextColumn = last;
}

void CGame::StartLevel() {
    PlayMusic(MUSIC_LEVEL);
    hero->SetPosition(level->startColumn * 16, level->startRow * 16);
    for (int c = 0; c < 20; ++c) {
        for (int r = 0; r < LEVEL_ROWS; ++r) {
            const int cell = level->Cell(c, r);
            if (cell != CELL_EMPTY) CreateObject(c * 16, r * 16, cell);
        }
    }
    // The objects above may have been listed under the last level's scroll, so Regrid has to come
    // after this reset.
    scrollX = 0;
    nextColumn = 20;
    Regrid();
}

// The world owns obj from here on and deletes it.
void CGame::AddObject(CObject* obj) {
    Insert(obj);
}

// A pointer that is not in the world is ignored; it is compared by address and not read.
void CGame::RemoveObject(CObject* obj) {
    const auto at = std::lower_bound(inOrder.begin(), inOrder.end(), obj);
    if (at == inOrder.end() || *at != obj) return;
    if (obj == hero) hero = nullptr;
    EraseAt(static_cast<size_t>(at - inOrder.begin()));
    delete obj;
}

void CGame::PlayEffect(int id) {
    if (soundMan != nullptr) soundMan->PlayEffect(id);
}

void CGame::PlayMusic(int id) {
    if (soundMan != nullptr) soundMan->PlayMusic(id);
}

// Null once the hero is gone, even if other objects are still in the set.
std::multiset<CObject*>* CGame::GetObjects() {
    return hero != nullptr ? &objects : nullptr;
}

void CGame::HeroMove(int dir, bool run) {
    if (hero != nullptr) hero->Move(dir, run);
}

void CGame::HeroJump() {
    if (hero != nullptr) hero->Jump();
}

void CGame::HeroFire() {
    if (hero != nullptr) hero->Fire();
}

// The sound manager stays the caller's: the destructor does not delete it, and null means silence.
void CGame::SetSoundMan(CSoundMan* s) {
    soundMan = s;
}
