#include "app/session.h"

#include "app/options.h"
#include "core/control.h"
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
    if (!options.record.empty()) {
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
    // A world of its own, fresh as at start-up: the animation phase from its
    // first value, no key held, no music left over from an earlier tape.
    soundMan.PlayMusic(MUSIC_NONE);
    if (tapeGame != nullptr) tapeGame->SetSoundMan(nullptr);
    tapeGame.reset();
    blinkPhase = 0;
    blinkCounter = 0;
    blinkStep = 0;
    tapeGame = std::make_unique<CGame>();
    tapeGame->pack = liveGame.pack;
    tapeGame->SetSoundMan(&soundMan);
    graphMan.SetGame(tapeGame.get());
    control.SetGame(tapeGame.get());
    control.prevKeys = 0;
    player =
        std::make_unique<CTapeRunner>(tape, *tapeGame, CTapeRunner::ToControl(control), [this] {
            control.OnTimer();
            ++ticks;
            return true;
        });
    ticks = 0;
    desyncSeen = false;
    return true;
}

void CSession::PlayerKeys(int mask) {
    if (ShowsTape()) return;
    sentKeys = mask;
    if (mode == SESSION_RECORD) recorder.Keys(liveGame, mask);
    control.OnKeys(mask);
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
        control.OnTimer();
        ++ticks;
        if (mode == SESSION_RECORD) {
            recorder.AfterTick(liveGame);
            if (recorder.Failed() && !failureShown) ShowFailure();
        }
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

std::string CSession::TakeMessage() {
    std::string m;
    m.swap(message);
    return m;
}

bool CSession::Finish(std::string* messages) {
    messages->clear();
    if (mode != SESSION_RECORD) return true;
    const bool shownBefore = failureShown;
    std::string error;
    const bool closed = recorder.Close(liveGame, &error);
    // A failure said when it happened is not said again; only where the
    // tape is now.
    if (!closed && !shownBefore) AddMessage(error);
    AddMessage(recorder.TakeNote());
    messages->swap(message);
    return closed;
}
