// Writes a format-1 tape as a session goes: every key message the controller
// receives and every tick, with checkpoints every 100 ticks. The tape is
// written to PATH.part and flushed at least once a second of play, so that a
// crash loses little; Close writes the end line and renames it to PATH.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "tape/tape_writer.h"

class CGame;

constexpr int64_t TAPE_FLUSH_EVERY = 20;  // one second of play

class CTapeRecorder {
public:
    CTapeRecorder() = default;
    CTapeRecorder(const CTapeRecorder&) = delete;
    CTapeRecorder& operator=(const CTapeRecorder&) = delete;
    // Without Close the part file stays as a crash would leave it.
    ~CTapeRecorder();

    // Creates PATH.part and writes "#! tavrona-tape 1" and "#! game VERSION";
    // false + error ("cannot write PATH.part: strerror") when it cannot.
    bool Open(const std::string& path, std::string* error);
    // Every key message the controller receives, before it gets it.
    void Keys(const CGame& game, int mask);
    // After every tick.
    void AfterTick(const CGame& game);
    // The end line, then PATH.part becomes PATH. After a failed write the
    // part file is cut back to what was flushed whole (it verifies up to
    // its last checkpoint) and kept under its .part name; false + error.
    bool Close(const CGame& game, std::string* error);
    // A write failed (disk full...).
    bool Failed() const { return failed; }
    int64_t Ticks() const { return lines.Ticks(); }

private:
    FILE* file = nullptr;
    std::string path;
    std::string part;
    bool failed = false;
    std::string failure;  // "cannot write PATH.part: strerror"
    int64_t written = 0;  // bytes handed to the file
    int64_t flushed = 0;  // of them, bytes known to be on disk
    CTapeWriter lines;
    int64_t lastFlush = 0;  // the tick of the last flush

    void Write(const std::string& text);
    void Flush();
    void Fail(int err);
};
