// Where the thirteen sounds come from when the executable has no Win32 resources: the same
// raw sample bytes, built into the program under the same names.
#pragma once

#include <cstdint>

// Finds the built-in sound called name (one of soundNames). Returns false, with *data null and
// *size 0, for a name it does not know. The bytes stay valid until the process ends.
bool FindSound(const char* name, const uint8_t** data, int32_t* size);

// Fills the catalogue's music and effect tables from the built-in sounds, in
// the order of soundNames; a sound that is not built in leaves {nullptr, 0}.
void LoadBuiltInSounds();
