// Level packs on disk: a .tvl file read and checked, a pack found by its
// name in the levels folder, and the folder listed. Desktop only: it goes
// through std::filesystem.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "world/levelpack.h"

// A folder packs are found in by name, and what --list-levels calls it.
struct LEVELSFOLDER {
    std::string path;
    std::string where;  // "user" for the player's own folder, "installed" for the game's
};

// $XDG_DATA_HOME/tavrona/levels (when absolute), else
// ~/.local/share/tavrona/levels; empty when neither is known. The Windows
// shell uses its AppData folder instead.
std::string XdgLevelsFolder(const char* xdgDataHome, const char* home);

// Where a desktop system keeps the packs installed with the game: each
// absolute folder of $XDG_DATA_DIRS (by default /usr/local/share and
// /usr/share) with tavrona/levels, then share/tavrona/levels beside the
// folder the program is in (`exeDir`, when known), so that a game unpacked
// or installed under any prefix finds its own.
std::vector<std::string> XdgSystemLevelsFolders(const char* xdgDataDirs, const std::string& exeDir);

// The player's folder first (when known), then the installed ones; a folder
// named twice is kept once, where it comes first.
std::vector<LEVELSFOLDER> LevelsFolders(const std::string& user,
                                        const std::vector<std::string>& installed);

// Reads and checks the pack in the regular file `path`. Every note goes into
// `messages` as "FILE:LINE:COL: reason" (warnings too, also when it reads).
// False on any error, or when the file cannot be read
// ("cannot read level pack FILE: reason").
bool LoadPackFile(const std::string& path, LEVELPACK* pack, std::vector<std::string>* messages);

// What --levels names: a path (with a '/' or '\', or ending in .tvl), or a
// pack name, found as NAME.tvl in the first of `folders` that has it and
// nowhere else; "tavrona" is the built-in pack. *pack is null for the
// built-in pack.
bool FindPack(const std::string& given, const std::vector<LEVELSFOLDER>& folders,
              std::unique_ptr<LEVELPACK>* pack, std::vector<std::string>* messages);

// The packs in `folders`, one line each, the built-in pack first: "NAME:
// N levels by AUTHOR (WHERE: FILE)", or a file's first error; a file that
// an earlier folder's file of the same name hides says so.
std::vector<std::string> ListPacks(const std::vector<LEVELSFOLDER>& folders);
