// Writes a format-1 tape as a session goes: every key message the controller
// receives and every tick, with checkpoints every 100 ticks. The tape is
// written to a part file of its own beside PATH and flushed at least once a
// second of play, so that a crash loses little; Close writes the end line and
// renames it to PATH. No file is ever destroyed: a part file left by an
// earlier session is not touched, and a tape already at PATH is kept under a
// new name first.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "tape/tape_writer.h"

class CGame;
struct LEVELPACK;

constexpr int64_t TAPE_FLUSH_EVERY = 20;  // one second of play

class CTapeRecorder {
public:
    CTapeRecorder() = default;
    CTapeRecorder(const CTapeRecorder&) = delete;
    CTapeRecorder& operator=(const CTapeRecorder&) = delete;
    // Without Close the part file stays as a crash would leave it, unless
    // no tick was recorded: then it goes.
    ~CTapeRecorder();

    // PATH must be a regular file or not be there yet; a link is followed
    // and stays a link. Creates the part file, PATH.part or, when that name
    // is taken, the first free PATH.N.part, and writes the header for the
    // pack played (TapeHeader). False + error naming the file when it cannot.
    bool Open(const std::string& path, std::string* error, const LEVELPACK* pack = nullptr);
    // Every key message the controller receives, before it gets it.
    void Keys(const CGame& game, int mask);
    // After every tick.
    void AfterTick(const CGame& game);
    // The end line, then the part file becomes PATH; a tape already there is
    // first linked to the first free name of STEM.N.EXT (run.tape:
    // run.1.tape). After a failed write the part file is cut back to what
    // was flushed whole (it verifies up to its last checkpoint) and kept;
    // false + error.
    bool Close(const CGame& game, std::string* error);
    // What the user should know that is no failure, once: where a stale part
    // file or an old tape was kept, where a broken recording is. Empty if
    // nothing.
    std::string TakeNote();
    // A write failed (disk full...).
    bool Failed() const { return failed; }
    // "cannot write PATH.part: strerror", and its strerror alone.
    const std::string& Failure() const { return failure; }
    const std::string& FailureReason() const { return reason; }
    int64_t Ticks() const { return lines.Ticks(); }
    const std::string& PartPath() const { return part; }
    // The lines, for a practice cut (CTapeWriter::Restart); after one,
    // Rewrite.
    CTapeWriter& Lines() { return lines; }
    // A restarted tape written whole to a new part file, which is then
    // renamed over the old one: a crash meanwhile leaves one of them whole,
    // and nothing of the player's is lost. A failure is as a failed write.
    void Rewrite();

private:
    FILE* file = nullptr;
    std::string path;  // the link's target when PATH is a link
    std::string part;
    bool failed = false;
    std::string failure;
    std::string reason;
    std::string note;
    int64_t written = 0;  // bytes handed to the file
    int64_t flushed = 0;  // of them, bytes known to be on disk
    CTapeWriter lines;
    int64_t lastFlush = 0;  // the tick of the last flush

    void Write(const std::string& text);
    void Flush();
    void Fail(int err, const std::string& name = "");
    bool KeepOld(std::string* error);
};
