#include "app/practice.h"

#include "core/control.h"
#include "graphics/graphman.h"
#include "tape/tape_runner.h"
#include "world/checksum.h"
#include "world/game.h"

void CPractice::Begin(const GAMEPARTS& p, CTapeWriter* writer, int64_t tick) {
    parts = p;
    run = writer;
    now = tick;
    rewound = false;
    NewRing();
}

// A ring from the tick now, which it holds: the oldest one can go back to.
void CPractice::NewRing() {
    ring = CRewind(REWIND_TICKS, REWIND_SNAPSHOT_EVERY);
    ring.Push(now, parts);
}

void CPractice::Keys(int mask) {
    ring.Keys(mask);
}

void CPractice::AfterTick() {
    ++now;
    ring.Push(now, parts);
}

int64_t CPractice::Rerecords() const {
    return run == nullptr || run->Rerecords() < 0 ? 0 : run->Rerecords();
}

bool CPractice::RunTape(TAPE* tape) const {
    std::string ignored;
    return ReadTape(run->Whole(), tape, &ignored);
}

SAVESTATE CPractice::Save() const {
    TAPE tape;
    RunTape(&tape);
    // While rewinding, the run still holds the ticks after the one shown.
    return TakeSaveState(parts, now, tape, tape.checks);
}

// The frame of the tick the game is at, in view. A frame drawn moves the
// hero's blink on, so the game is put back as it was after the drawing: the
// next tick draws as straight play does.
void CPractice::ShowHere() {
    if (parts.graphMan == nullptr || parts.graphMan->graph == nullptr) return;
    const std::vector<uint8_t> here = TakeSnapshot(parts);
    parts.graphMan->Draw();
    std::string error;
    RestoreSnapshot(here, parts, nullptr, &error);
}

bool CPractice::Load(const SAVESTATE& state, std::string* error) {
    TAPE tape;
    if (!ReadTape(state.tape, &tape, error, "the state's tape")) return false;
    std::string why;
    if (parts.game->pack != nullptr && !TapeFitsPack(tape, *parts.game->pack, &why)) {
        *error = "the state was saved on other levels: " + why;
        return false;
    }
    CGame none;
    CTapeRunner runner(
        tape, none, [](int) {}, [] { return true; });
    const int keys = runner.StartAt(state.tick);
    const std::vector<uint8_t> before = TakeSnapshot(parts);
    if (!RestoreSnapshot(state.snapshot, parts, &state.state, error)) return false;
    if (keys < 0 || keys != parts.control->prevKeys) {
        RestoreSnapshot(before, parts, nullptr, &why);
        *error = "the state's tape does not hold the keys its game holds";
        return false;
    }
    ShowHere();
    now = state.tick;
    rewound = false;
    NewRing();
    run->Restart(tape, now, state.state, Rerecords() + 1, keys);
    return true;
}

bool CPractice::RewindStep() {
    if (ring.Empty() || now - 1 < ring.Oldest()) return false;
    std::string error;
    // The ticks since the ring's snapshot are played again unseen; the
    // frame of the tick landed on is shown once.
    if (parts.graphMan != nullptr) parts.graphMan->unseen = true;
    const bool went = ring.Seek(
        now - 1, parts, [this] { parts.control->OnTimer(); }, &error);
    if (parts.graphMan != nullptr) parts.graphMan->unseen = false;
    if (!went) return false;
    ShowHere();
    --now;
    rewound = true;
    return true;
}

bool CPractice::RewindEnd() {
    if (!rewound) return false;
    rewound = false;
    ring.Cut(now);
    TAPE tape;
    RunTape(&tape);
    run->Restart(tape, now, StateChecksum(*parts.game), Rerecords() + 1, parts.control->prevKeys);
    return true;
}
