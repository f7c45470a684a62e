// Creates a file that does not exist yet, for writing: two sessions, or a
// session and a file left by an earlier one, never share a name.
#pragma once

#include <cstdio>
#include <string>

// The new file PATH opened for binary writing, or nullptr with errno set
// (EEXIST when something of that name is already there, even a dangling
// link). new_file_posix.cpp or new_file_win32.cpp, chosen by CMake.
FILE* CreateNewFile(const std::string& path);
