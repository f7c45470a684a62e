#include "tools/headless_shell.h"

#include "sound/device.h"
#include "sound/resources.h"
#include "sound/sound_headless.h"

CHeadlessShell::CHeadlessShell(bool openSound, bool lowLatency) {
    blinkPhase = 0;
    blinkCounter = 0;
    blinkStep = 0;
    LoadBuiltInSounds();
    graph.Init(nullptr);
    Wire();
    // Every shell chooses afresh: the device's choice outlives the last one.
    SoundSetLowLatency(lowLatency);
    soundOpen = openSound && sound.Open();
}

CHeadlessShell::~CHeadlessShell() {
    // Whatever the world does while it is torn down must not reach a closed
    // device.
    game.SetSoundMan(nullptr);
    if (soundOpen) sound.Close();
    graph.Release();
}

void CHeadlessShell::Tick(bool draw, std::vector<uint8_t>* heard) {
    if (draw) {
        control.OnTimer();
    } else {
        game.Tick();
    }
    ++ticks;
    if (soundOpen) HeadlessSoundAdvance(Now(), heard);
}
