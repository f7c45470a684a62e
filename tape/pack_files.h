// Level packs on disk: a .tvl file read and checked, a pack found by its
// name in the levels folder, and the folder listed. Desktop only: it goes
// through std::filesystem.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "world/levelpack.h"

// $XDG_DATA_HOME/tavrona/levels (when absolute), else
// ~/.local/share/tavrona/levels; empty when neither is known. The Windows
// shell uses its AppData folder instead.
std::string XdgLevelsFolder(const char* xdgDataHome, const char* home);

// Reads and checks the pack in the regular file `path`. Every note goes into
// `messages` as "FILE:LINE:COL: reason" (warnings too, also when it reads).
// False on any error, or when the file cannot be read
// ("cannot read level pack FILE: reason").
bool LoadPackFile(const std::string& path, LEVELPACK* pack, std::vector<std::string>* messages);

// What --levels names: a path (with a '/' or '\', or ending in .tvl), or a
// pack name, found as NAME.tvl in `folder` and nowhere else; "tavrona" is the
// built-in pack. *pack is null for the built-in pack.
bool FindPack(const std::string& given, const std::string& folder, std::unique_ptr<LEVELPACK>* pack,
              std::vector<std::string>* messages);

// The packs in `folder`, one line each, the built-in pack first: "NAME:
// N levels by AUTHOR (FILE)", or a file's first error.
std::vector<std::string> ListPacks(const std::string& folder);
