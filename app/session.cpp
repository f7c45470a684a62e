#include "app/session.h"

#include <algorithm>
#include <utility>

#include "app/options.h"
#include "core/control.h"
#include "graphics/graph.h"
#include "graphics/graphman.h"
#include "sound/soundman.h"
#include "world/game.h"

CSession::CSession(CControl& c, CGraphMan& g, CSoundMan& s, CGame& game)
    : control(c), graphMan(g), soundMan(s), liveGame(game) {}

CSession::~CSession() {
    // The shown tape's world goes before the shell's: put the shell's back.
    if (tapeGame != nullptr) {
        tapeGame->SetSoundMan(nullptr);
        graphMan.SetGame(&liveGame);
        control.SetGame(&liveGame);
    }
}

bool CSession::Start(const OPTIONS& options, std::string* error) {
    liveLines = CTapeWriter(liveGame.pack);
    if (!options.record.empty() && !options.play.empty()) {
        // The recording opens when a key takes over, so that a tape only
        // watched leaves no file behind.
        takeOverPath = options.record;
    } else if (!options.record.empty()) {
        if (!recorder.Open(options.record, error, liveGame.pack)) return false;
        mode = SESSION_RECORD;
        message = recorder.TakeNote();
        return true;
    }
    const std::string& tape = !options.play.empty() ? options.play : options.timedemo;
    if (tape.empty()) return true;
    mode = !options.play.empty() ? SESSION_PLAY : SESSION_TIMEDEMO;
    return Load(tape, error);
}

bool CSession::Load(const std::string& path, std::string* error) {
    TAPE tape;
    if (!ReadTapeFile(path, &tape, nullptr, error)) return false;
    std::string why;
    if (!TapeFitsPack(tape, *liveGame.pack, &why)) {
        *error = TapeName(path) + ": " + why;
        return false;
    }
    shown = std::move(tape);
    Show();
    return true;
}

void CSession::Show() {
    // A world of its own, fresh as at start-up: the animation phase from its
    // first value, no key held, no music left over from an earlier tape.
    soundMan.PlayMusic(MUSIC_NONE);
    if (tapeGame != nullptr) tapeGame->SetSoundMan(nullptr);
    tapeGame.reset();
    blinkPhase = 0;
    blinkCounter = 0;
    blinkStep = 0;
    tapeGame = std::make_unique<CGame>();
    ++worldsMade;
    tapeGame->pack = liveGame.pack;
    tapeGame->SetSoundMan(&soundMan);
    graphMan.SetGame(tapeGame.get());
    control.SetGame(tapeGame.get());
    control.prevKeys = 0;
    player =
        std::make_unique<CTapeRunner>(shown, *tapeGame, CTapeRunner::ToControl(control), [this] {
            control.OnTimer();
            ++ticks;
            return true;
        });
    ticks = 0;
    desyncSeen = false;
}

// Each frame still drawn, into the back buffer only; the last one shown.
void CSession::RunUnseen(int64_t count, const std::function<void()>& afterTick) {
    graphMan.unseen = true;
    if (!afterTick) {
        Tick(static_cast<int>(count));
    } else {
        for (int64_t i = 0; i < count && !Done(); ++i) {
            Tick(1);
            afterTick();
        }
    }
    graphMan.unseen = false;
    // Rows marked by the last frame alone are not all that changed: all go.
    if (graphMan.graph != nullptr && graphMan.graph->GetLines()[0] != nullptr) {
        graphMan.graph->rowsMarked = false;
        graphMan.graph->Refresh();
    }
}

void CSession::Seek(int64_t tick, const std::function<void()>& afterTick) {
    if (!ShowsTape()) return;
    tick = std::max<int64_t>(0, std::min(tick, shown.ticks));
    if (tick < ticks) {
        Show();
        // Back at the start: its first frame, as the window showed it then.
        if (tick == 0) graphMan.Draw();
    }
    RunUnseen(tick - ticks, afterTick);
}

// The tape again from its start up to the tick shown, unseen, with the
// recorder writing what it sends; the world ends where it was, and the live
// keys go on from there.
void CSession::TakeOver() {
    const int64_t at = ticks;
    std::string error;
    if (!recorder.Open(takeOverPath, &error, liveGame.pack)) {
        // Said once, over the picture too; the tape plays on, and the exit
        // status tells of the recording that never was.
        takeOverPath.clear();
        takeOverFailed = true;
        const size_t colon = error.rfind(": ");
        graphMan.SetNotice(
            {"Not recording:", colon == std::string::npos ? error : error.substr(colon + 2)});
        AddMessage(error + "; the tape goes on");
        return;
    }
    AddMessage(recorder.TakeNote());
    Show();
    player = std::make_unique<CTapeRunner>(
        shown, *tapeGame,
        [this](int mask) {
            recorder.Keys(*tapeGame, mask);
            control.OnKeys(mask);
        },
        [this] {
            control.OnTimer();
            ++ticks;
            recorder.AfterTick(*tapeGame);
            return true;
        });
    graphMan.unseen = true;
    player->Run(at);
    graphMan.unseen = false;
    player.reset();
    keys.Reset(control.prevKeys);
    mode = SESSION_RECORD;
    // Practice from here on, in the tape's world.
    BeginPractice(practiceParts);
}

void CSession::PlayerKeys(int mask) {
    if (CanTakeOver() && mask != 0) TakeOver();
    if (ShowsTape()) return;
    keys.Change(mask);
}

void CSession::SendKeys(int mask) {
    if (mode == SESSION_RECORD) {
        recorder.Keys(World(), mask);
    } else {
        liveLines.Keys(World(), mask);
    }
    if (practice.Begun()) practice.Keys(mask);
    control.OnKeys(mask);
}

CTapeWriter& CSession::RunLines() {
    return mode == SESSION_RECORD ? recorder.Lines() : liveLines;
}

void CSession::BeginPractice(const GAMEPARTS& parts) {
    practiceParts = parts;
    practiceParts.game = &World();
    if (!ShowsTape()) practice.Begin(practiceParts, &RunLines(), ticks);
}

SAVESTATE CSession::SaveState() {
    if (!ShowsTape()) return practice.Save();
    GAMEPARTS parts = practiceParts;
    parts.game = &World();
    return TakeSaveState(parts, ticks, shown, shown.checks);
}

// After a load or a rewind: the session at the practice's tick, the keys
// sent those the game holds, a recording written anew.
void CSession::Practised() {
    ticks = practice.Tick();
    keys.Reset(control.prevKeys);
    if (mode == SESSION_RECORD) {
        recorder.Rewrite();
        if (recorder.Failed() && !failureShown) ShowFailure();
    }
}

bool CSession::LoadState(const SAVESTATE& state, std::string* error) {
    if (ShowsTape() || !practice.Begun()) {
        *error = "a shown tape takes no state (its seek keys go back in it)";
        return false;
    }
    if (!practice.Load(state, error)) return false;
    Practised();
    return true;
}

bool CSession::RewindStep(std::string* error) {
    if (ShowsTape() || !practice.Begun()) {
        *error = "a shown tape is not rewound (its seek keys go back in it)";
        return false;
    }
    if (!practice.RewindStep()) {
        *error = "no older tick is kept";
        return false;
    }
    ticks = practice.Tick();
    // The keys that waited were for the tick left.
    keys.Reset(control.prevKeys);
    return true;
}

void CSession::RewindEnd() {
    if (practice.RewindEnd()) Practised();
}

void CSession::Tick(int count) {
    if (ShowsTape()) {
        player->Run(count > 0 ? count : 0);
        if (player->Mismatched() && !desyncSeen) {
            desyncSeen = true;
            message = "this tape no longer plays the same from tick " +
                      std::to_string(player->MismatchTick());
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        keys.Flush([this](int mask) { SendKeys(mask); });
        control.OnTimer();
        ++ticks;
        if (mode == SESSION_RECORD) {
            recorder.AfterTick(World());
            if (recorder.Failed() && !failureShown) ShowFailure();
        } else {
            liveLines.AfterTick(World());
        }
        if (practice.Begun()) practice.AfterTick();
    }
}

// Said at once, over the picture and once in the messages; the game goes on
// unrecorded.
void CSession::ShowFailure() {
    failureShown = true;
    graphMan.SetNotice({"Recording stopped:", recorder.FailureReason()});
    AddMessage(recorder.Failure() + "; the game goes on unrecorded");
}

void CSession::AddMessage(const std::string& line) {
    if (line.empty()) return;
    if (!message.empty()) message += "; ";
    message += line;
}

CGame& CSession::World() {
    return tapeGame != nullptr ? *tapeGame : liveGame;
}

bool CSession::Done() const {
    return ShowsTape() && player->Done();
}

bool CSession::Resting() const {
    return mode == SESSION_LIVE && liveGame.hero == nullptr && liveGame.InOrder().empty() &&
           !keys.Waiting() && soundMan.Channels().empty();
}

std::string CSession::TakeMessage() {
    std::string m;
    m.swap(message);
    return m;
}

bool CSession::Finish(std::string* messages) {
    messages->clear();
    if (mode != SESSION_RECORD) return !takeOverFailed;
    const bool shownBefore = failureShown;
    std::string error;
    const bool closed = recorder.Close(World(), &error);
    // A failure said when it happened is not said again; only where the
    // tape is now.
    if (!closed && !shownBefore) AddMessage(error);
    AddMessage(recorder.TakeNote());
    messages->swap(message);
    return closed;
}
