#include "tools/crowd.h"

#include "objects/fungusdemon.h"
#include "objects/shell.h"
#include "objects/tortoisedemon.h"
#include "world/game.h"

void StartCrowd(CGame& game, int walkers, int shells) {
    game.DeleteAll();
    game.NewGame();
    // Seventeen to a row, 20 pixels apart, the rows stacked upwards from just
    // over the ground: the first rows fall a little and the later ones land
    // on them, so the crowd stays dense however large it is.
    for (int i = 0; i < walkers; ++i)
        game.AddObject(new CFungusDemon(&game, 8 + (i % 17) * 16, 180 - (i / 17) * 20));
    // Shells already kicked, alternately left and right, spread over the view.
    for (int i = 0; i < shells; ++i) {
        auto* s = new CTortoiseDemon(&game, 24 + (i * 88) % 240, 150 - (i / 3) * 30);
        s->frame = SHELL_FRAME;
        s->vx = i % 2 == 0 ? 10 : -10;
        game.AddObject(s);
    }
}
