// Turns one map cell into its object.
#include "objects/beetledemon.h"
#include "objects/brick.h"
#include "objects/clipdemon.h"
#include "objects/coin.h"
#include "objects/flytortoisedemon.h"
#include "objects/fungusdemon.h"
#include "objects/ground.h"
#include "objects/pipebody.h"
#include "objects/pipetop.h"
#include "objects/question.h"
#include "objects/stone.h"
#include "objects/tortoisedemon.h"
#include "world/game.h"
#include "world/levels.h"

// x and y are view pixels: Scroll passes c * 16 - scrollX, while StartLevel passes c * 16 and
// resets the scroll afterwards. Bricks and question blocks have one class each, and the last
// argument picks the kind.
void CGame::CreateObject(int x, int y, int code) {
    CObject* o = nullptr;
    switch (code) {
        case CELL_BRICK: o = new CBrick(this, x, y, BRICK_PLAIN); break;
        case CELL_STONE: o = new CStone(this, x, y); break;
        case CELL_PIPE_BODY: o = new CPipeBody(this, x, y); break;
        case CELL_PIPE_TOP: o = new CPipeTop(this, x, y); break;
        case CELL_QUESTION_COIN: o = new CQuestion(this, x, y, QUESTION_COIN); break;
        case CELL_QUESTION_POWERUP: o = new CQuestion(this, x, y, QUESTION_POWERUP); break;
        case CELL_QUESTION_COINS: o = new CQuestion(this, x, y, QUESTION_COINS); break;
        case CELL_BRICK_POWERUP: o = new CBrick(this, x, y, BRICK_POWERUP); break;
        case CELL_BRICK_STAR: o = new CBrick(this, x, y, BRICK_STAR); break;
        case CELL_BRICK_COINS: o = new CBrick(this, x, y, BRICK_COINS); break;
        case CELL_FUNGUS_DEMON: o = new CFungusDemon(this, x, y); break;
        case CELL_TORTOISE_DEMON: o = new CTortoiseDemon(this, x, y); break;
        case CELL_FLY_TORTOISE_DEMON: o = new CFlyTortoiseDemon(this, x, y); break;
        case CELL_CLIP_DEMON: o = new CClipDemon(this, x, y); break;
        case CELL_GROUND: o = new CGround(this, x, y); break;
        case CELL_COIN: o = new CCoin(this, x, y); break;
        case CELL_BEETLE_DEMON: o = new CBeetleDemon(this, x, y); break;
        // A code without an object leaves the world as it was. Without this return a null pointer
        // would go on to Insert, which reads the object's box.
        default: return;
    }
    // From here the world owns the object: Tick, RemoveObject or DeleteAll deletes it.
    AddObject(o);
}
