// A libFuzzer target for the settings file: every input is a file's text,
// after a few bytes that say what the player changed in the game. Reading
// the text, keeping the changes and reading again must give exactly the
// changed settings, and the kept text must hold every byte of the old one
// but the kept values' own.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/settings.h"

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& before,
                       const std::string& after) {
    std::fprintf(stderr, "fuzz_settings: %s\n--- before ---\n%s\n--- after ---\n%s\n--- end ---\n",
                 what.c_str(), before.c_str(), after.c_str());
    std::abort();
}

// The text's lines, each with its '\n' when it has one.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t begin = 0; begin < text.size();) {
        size_t end = text.find('\n', begin);
        end = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(begin, end - begin));
        begin = end;
    }
    return lines;
}

bool AllOf(const std::string& s, bool (*ok)(char)) {
    for (char c : s)
        if (!ok(c)) return false;
    return true;
}
bool ValueChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool OldValueChar(char c) {
    return c != '\n' && c != '\r' && c != '#' && c != ';';
}

// Whether `after` is `before` with at most one run of value bytes after an
// '=' replaced by a kept setting's value; `changed` counts such lines.
bool SameButTheValue(const std::string& before, const std::string& after, int* changed) {
    if (before == after) return true;
    size_t p = 0;
    while (p < before.size() && p < after.size() && before[p] == after[p])
        ++p;
    size_t q = 0;
    while (q < before.size() - p && q < after.size() - p &&
           before[before.size() - 1 - q] == after[after.size() - 1 - q])
        ++q;
    const size_t eq = before.find('=');
    if (eq == std::string::npos || eq >= p) return false;
    if (!AllOf(before.substr(p, before.size() - p - q), OldValueChar)) return false;
    if (!AllOf(after.substr(p, after.size() - p - q), ValueChar)) return false;
    ++*changed;
    return true;
}

std::string Values(const SETTINGS& s) {
    std::string all;
    for (const SETTINGDEF& d : SettingDefs())
        all += std::string(d.name) + "=" + d.format(s, d.arg) + "\n";
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Six bytes of changes: which (mute, window size, volume), the size, the volume.
    uint8_t which = 0;
    int w = 0, h = 0, volume = 0;
    if (size >= 6) {
        which = data[0];
        w = 288 + (data[1] | data[2] << 8) % (16384 - 288 + 1);
        h = 256 + (data[3] | data[4] << 8) % (16384 - 256 + 1);
        volume = data[5] % 101;
        data += 6;
        size -= 6;
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    SETTINGS before = DefaultSettings();
    std::vector<std::string> warnings;
    ReadConfigText(text, "f", &before, &warnings);
    SETTINGS after = before;
    if (which & 1) after.mute = !before.mute;
    if (which & 2) {
        after.windowW = w;
        after.windowH = h;
    }
    if (which & 4) after.volume = volume;
    const std::string kept = KeptConfigText(text, before, after);

    SETTINGS again = DefaultSettings();
    ReadConfigText(kept, "f", &again, &warnings);
    if (Values(again) != Values(after)) Fail("read back, the values differ", text, kept);
    if (KeptConfigText(kept, after, after) != kept)
        Fail("nothing to keep changed the text", text, kept);

    const std::vector<std::string> old = Lines(text), neu = Lines(kept);
    if (neu.size() < old.size()) Fail("lines were lost", text, kept);
    int changed = 0;
    for (size_t i = 0; i < old.size(); ++i) {
        std::string line = neu[i];
        // The last line may have gained a line end, for the lines added after it.
        if (i + 1 == old.size() && old[i].back() != '\n' && line.back() == '\n') {
            line.pop_back();
            // Added lines end as the file's first line does.
            const size_t first = text.find('\n');
            if (first != std::string::npos && first > 0 && text[first - 1] == '\r') line.pop_back();
        }
        if (!SameButTheValue(old[i], line, &changed))
            Fail("line " + std::to_string(i + 1) + " changed", text, kept);
    }
    const int changes = (which & 7) == 0 ? 0 : __builtin_popcount(which & 7);
    if (changed > changes) Fail("more lines changed than values", text, kept);
    for (size_t i = old.size(); i < neu.size(); ++i) {
        const std::string& line = neu[i];
        const size_t eq = line.find(" = ");
        const SETTINGDEF* d = eq == std::string::npos ? nullptr : FindSetting(line.substr(0, eq));
        if (d == nullptr || !d->kept) Fail("an added line is not a kept setting", text, kept);
        ++changed;
    }
    if (changed > changes) Fail("more lines changed or added than values", text, kept);
    return 0;
}
