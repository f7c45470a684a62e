#include "tools/headless_shell.h"

#include "core/snapshot.h"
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

std::vector<uint8_t> CHeadlessShell::Snapshot() {
    return TakeSnapshot({&game, &control, &soundMan, &graphMan});
}

bool CHeadlessShell::Restore(const std::vector<uint8_t>& snapshot, int64_t tick,
                             const uint64_t* state, std::string* error) {
    if (!RestoreSnapshot(snapshot, {&game, &control, &soundMan, &graphMan}, state, error))
        return false;
    ticks = tick;
    if (soundOpen) HeadlessSoundResume(Now());
    return true;
}
