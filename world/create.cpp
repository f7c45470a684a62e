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

void CGame::CreateObject(int x, int y, int code) {
    CObject* o = nullptr;
    switch (code) {
        case 1: o = new CBrick(this, x, y, 0); break;
        case 2: o = new CStone(this, x, y); break;
        case 3: o = new CPipeBody(this, x, y); break;
        case 4: o = new CPipeTop(this, x, y); break;
        case 5: o = new CQuestion(this, x, y, 3); break;
        case 6: o = new CQuestion(this, x, y, 1); break;
        case 7: o = new CQuestion(this, x, y, 2); break;
        case 8: o = new CBrick(this, x, y, 1); break;
        case 9: o = new CBrick(this, x, y, 3); break;
        case 10: o = new CBrick(this, x, y, 2); break;
        case 11: o = new CFungusDemon(this, x, y); break;
        case 12: o = new CTortoiseDemon(this, x, y); break;
        case 13: o = new CFlyTortoiseDemon(this, x, y); break;
        case 14: o = new CClipDemon(this, x, y); break;
        case 15: o = new CGround(this, x, y); break;
        case 16: o = new CCoin(this, x, y); break;
        case 17: o = new CBeetleDemon(this, x, y); break;
        default: return;
    }
    AddObject(o);
}
