/*
 * Finds .tvl level packs on disk, reads them within a size limit and lists them as text. FindPack
 * turns what it was given into a path and has LoadPackFile read it; ListPacks runs the same
 * LoadPackFile over a folder's files, so a listed pack has passed the same checks as a loaded one.
 * An empty folder name means that none is known. Nothing is kept between calls: a failure comes
 * back as false, with its reason appended to the caller's messages.
 */
#include "tape/pack_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const char BUILT_IN_NAME[] = "tavrona";

bool EndsWith(const std::string& s, const std::string& tail) {
    // The size test comes first: a tail longer than s would wrap the unsigned start position.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string Summary(const LEVELPACK& pack) {
    const size_t n = pack.maps.size();
    return pack.name + ": " + std::to_string(n) + (n == 1 ? " level" : " levels") + " by " +
           pack.author;
}

}  // namespace

std::string XdgLevelsFolder(const char* xdgDataHome, const char* home) {
    // The XDG rule: a relative XDG_DATA_HOME is to be ignored.
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/')
        return std::string(xdgDataHome) + "/tavrona/levels";
    // An empty HOME counts as unset; otherwise the folder would land right under the root.
    if (home != nullptr && home[0] != '\0')
        return std::string(home) + "/.local/share/tavrona/levels";
    return "";
}

bool LoadPackFile(const std::string& path, LEVELPACK* pack, std::vector<std::string>* messages) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (ec || !fs::is_regular_file(st)) {
        messages->push_back("cannot read level pack " + path + ": " +
                            (ec ? ec.message() : std::string("not a regular file")));
        return false;
    }
    // The limit is tested before any byte is read. A size that cannot be told passes here, and the
    // read below decides.
    const auto size = fs::file_size(path, ec);
    if (!ec && size > static_cast<uintmax_t>(PACK_MAX_BYTES)) {
        messages->push_back("cannot read level pack " + path + ": larger than " +
                            std::to_string(PACK_MAX_BYTES) + " bytes");
        return false;
    }
    // Cleared so that a failed open or read does not report an older error; where the library sets
    // none, EIO stands in.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    if (in) bytes << in.rdbuf();
    if (!in || in.bad()) {
        messages->push_back("cannot read level pack " + path + ": " +
                            std::strerror(errno != 0 ? errno : EIO));
        return false;
    }
    std::vector<LEVELNOTE> notes;
    const bool ok = ReadLevelPack(bytes.str(), pack, &notes);
    for (const LEVELNOTE& n : notes)
        messages->push_back(NoteText(path, n));
    return ok;
}

bool FindPack(const std::string& given, const std::string& folder, std::unique_ptr<LEVELPACK>* pack,
              std::vector<std::string>* messages) {
    // Null means the built-in pack but is also what a failure leaves, so the return value has to
    // be looked at first.
    pack->reset();
    // Tested before the folder, so a tavrona.tvl lying there is reached only by its path.
    if (given == BUILT_IN_NAME) return true;
    std::string path = given;
    const bool isPath = given.find_first_of("/\\") != std::string::npos || EndsWith(given, ".tvl");
    if (!isPath) {
        // A name only ever finds NAME.tvl in the folder: no path can come of it.
        if (!IsPackName(given)) {
            messages->push_back("no level pack " + given +
                                ": a pack's name is letters, digits, '-', '_' and '.'");
            return false;
        }
        if (folder.empty()) {
            messages->push_back("no level pack " + given +
                                ": no levels folder is known (give the file's path)");
            return false;
        }
        path = (fs::path(folder) / (given + ".tvl")).string();
        std::error_code ec;
        if (!fs::exists(path, ec)) {
            messages->push_back("no level pack " + given + " in " + folder +
                                " (tavrona --list-levels lists them)");
            return false;
        }
    }
    auto read = std::make_unique<LEVELPACK>();
    if (!LoadPackFile(path, read.get(), messages)) return false;
    *pack = std::move(read);
    return true;
}

std::vector<std::string> ListPacks(const std::string& folder) {
    std::vector<std::string> lines = {Summary(BuiltInPack()) + " (built in)"};
    if (folder.empty()) return lines;
    std::error_code ec;
    std::vector<std::string> files;
    // A folder that is missing or stops being readable ends the loop without a message and keeps
    // the files found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".tvl") files.push_back(it->path().string());
    // Directory order is unspecified; sorting keeps the listing the same from run to run.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        LEVELPACK pack;
        std::vector<std::string> messages;
        if (LoadPackFile(file, &pack, &messages)) {
            lines.push_back(Summary(pack) + " (" + file + ")");
        } else {
            lines.push_back(messages.empty() ? file + ": cannot be read" : messages[0]);
        }
    }
    return lines;
}
