// A folder of the test's own under the temporary folder, made with a unique name and removed
// with everything in it when the object goes, so tests running side by side (parallel ctest,
// the native and sanitizer trees at once) never write to the same file. And a file's bytes read
// back whole, to compare what was written, and a full disk to write them to.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class CTempDir {
public:
    explicit CTempDir(const std::string& prefix) {
        std::string pattern = ::testing::TempDir() + prefix + "_XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~CTempDir() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    // Empty when the folder could not be made.
    const std::string& Path() const { return path; }
    std::string File(const std::string& name) const { return path + "/" + name; }

private:
    std::string path;
};

// Empty when the file cannot be read.
inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Until Lift or the end of its scope no file grows past `bytes`, which
// stands in for a full disk: a write past it fails with EFBIG, the signal
// that would end the test ignored meanwhile.
class CFileSizeLimit {
public:
    explicit CFileSizeLimit(rlim_t bytes) {
        if (getrlimit(RLIMIT_FSIZE, &old) != 0) return;
        oldSignal = signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        small.rlim_cur = bytes;
        set = setrlimit(RLIMIT_FSIZE, &small) == 0;
        if (!set) signal(SIGXFSZ, oldSignal);
    }
    ~CFileSizeLimit() { Lift(); }
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

    // Whether the limit stands; without it the test has no full disk.
    bool Set() const { return set; }
    void Lift() {
        if (!set) return;
        setrlimit(RLIMIT_FSIZE, &old);
        signal(SIGXFSZ, oldSignal);
        set = false;
    }

private:
    rlimit old{};
    void (*oldSignal)(int) = SIG_DFL;
    bool set = false;
};
