#include "app/ghost.h"

#include <utility>

#include "graphics/graphman.h"
#include "objects/bimlo.h"
#include "world/checksum.h"

CGhost::CGhost(TAPE t, const LEVELPACK* p)
    : tape(std::move(t)),
      pack(p),
      frame(std::make_unique<GHOSTPICTURE>()),
      shown(std::make_unique<GHOSTPICTURE>()) {
    // Where its first game starts, as the world itself tells: the tick after
    // which it first has a hero began with the key that started it.
    Restart();
    {
        CWorldScope scope(globals);
        while (!runner->Done() && game->hero == nullptr)
            runner->Run(1);
    }
    firstGame = game->hero != nullptr ? runner->Ticks() - 1 : tape.ticks;
    Restart();
}

CGhost::~CGhost() {
    runner.reset();
    CWorldScope scope(globals);
    game.reset();
}

// A fresh world with fresh globals of its own, its tape run on unseen to
// just before its first game starts.
void CGhost::Restart() {
    runner.reset();
    {
        CWorldScope scope(globals);
        game.reset();
    }
    globals = WORLDGLOBALS();
    globals.pool = 1;
    game = std::make_unique<CGame>();
    game->pack = pack;
    control = CControl();
    control.SetGame(game.get());
    runner = std::make_unique<CTapeRunner>(tape, *game, CTapeRunner::ToControl(control), [this] {
        game->Tick();
        TakeFrame();
        return true;
    });
    *frame = GHOSTPICTURE();
    CWorldScope scope(globals);
    // Run(0) still compares a checkpoint at tick 0.
    runner->Run(firstGame);
}

// As the renderer asks for it after every tick (the hero's blink goes by the
// frames asked for), laid out upright, where it stands in the level.
void CGhost::TakeFrame() {
    GHOSTPICTURE& p = *frame;
    CBimlo* hero = game->hero;
    p.pixels.clear();
    if (hero == nullptr) return;
    bool flipX = false, flipY = false;
    const uint32_t* pixels = hero->GetFrame(&flipX, &flipY);
    p.x = hero->x + game->scrollX;
    p.y = hero->y;
    p.width = hero->width;
    p.height = hero->height;
    p.pixels.resize(static_cast<size_t>(p.width) * p.height);
    for (int r = 0; r < p.height; ++r) {
        const int from = flipY ? p.height - 1 - r : r;
        for (int c = 0; c < p.width; ++c)
            p.pixels[static_cast<size_t>(r * p.width + c)] =
                pixels[from * p.width + (flipX ? p.width - 1 - c : c)];
    }
}

uint64_t CGhost::State() {
    CWorldScope scope(globals);
    return StateChecksum(*game);
}

void CGhost::AfterLiveTick(const CControl& liveControl, CGraphMan& graphMan) {
    const CGame& live = *liveControl.game;
    // Counted by the controller, as a seek back or a take-over starts the
    // shown tape's game again in a new world, never seen without a hero.
    if (liveControl.gamesStarted != liveGames) {
        liveGames = liveControl.gamesStarted;
        Restart();
        racing = true;
    }
    // Between the live games it waits, unseen.
    if (live.hero == nullptr) racing = false;
    const bool step = racing && !runner->Done();
    if (step) {
        CWorldScope scope(globals);
        runner->Run(1);
    }
    *shown = GHOSTPICTURE();
    if (step && !frame->pixels.empty() && game->levelIndex == live.levelIndex) {
        *shown = *frame;
        shown->x -= live.scrollX;
    }
    graphMan.SetGhost(*shown);
}
