// Writes a PNG file and checks every step of it: stb's own file writer
// ignores the results of fwrite and fclose, so a full disk or a bad folder
// would pass for success.
#pragma once

#include <string>

// On failure false, with `error` = "cannot write PATH: strerror".
bool WritePngFile(const std::string& path, int width, int height, int channels, const void* pixels,
                  int stride, std::string* error);
