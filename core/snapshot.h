// A snapshot of the whole game: everything that decides its later ticks,
// frames and sound. The world (world/snapshot.h) with every object in its own
// pool slot, the controller's held keys and the catalogue's channels. Restored,
// the game goes on tick for tick, pixel for pixel and sample for sample as if
// it had never stopped; the renderer draws the next frame in full.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CControl;
class CGame;
class CGraphMan;
class CSoundMan;

// The first value of every snapshot: raise it whenever the layout changes.
constexpr int32_t SNAPSHOT_FORMAT = 1;

// The parts of a shell a snapshot is taken of and restored into.
struct GAMEPARTS {
    CGame* game;
    CControl* control;
    CSoundMan* soundMan;  // may be null: no sound is kept or restored
    CGraphMan* graphMan;  // may be null when nothing draws
};

std::vector<uint8_t> TakeSnapshot(const GAMEPARTS& parts);
// False, with *error, and nothing changed when the bytes are not a whole
// snapshot of this format, or (with wantState) their world's checksum is not
// that one.
bool CheckSnapshot(const std::vector<uint8_t>& bytes, const uint64_t* wantState,
                   std::string* error);
bool RestoreSnapshot(const std::vector<uint8_t>& bytes, const GAMEPARTS& parts,
                     const uint64_t* wantState, std::string* error);
