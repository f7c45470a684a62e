#include "app/shell_core.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "app/ghost.h"
#include "app/helptext.h"
#include "app/pause.h"
#include "core/control.h"
#include "tape/pack_files.h"
#include "tape/savestate.h"

namespace {

const char PROGRAM[] = "tavrona";
constexpr int TICKS_PER_SECOND = 1000 / TICK_MS;
// How long a practice notice stays over the picture: two seconds of clock.
constexpr int NOTICE_TICKS = 2 * TICKS_PER_SECOND;

}  // namespace

WINDOWPLAN PlanWindow(const SETTINGS& set, bool scaleOnCommandLine, int roomW, int roomH) {
    const bool roomKnown = roomW > 0 && roomH > 0;
    const int largest = FitView(roomW, roomH).scale;
    const bool keptSize =
        set.windowW > 0 && (set.scale == 0 || ScaleOfSize(set.windowW, set.windowH) == set.scale);
    if (set.scale > 0 && (scaleOnCommandLine || !keptSize)) {
        const int scale = roomKnown ? std::min(set.scale, largest) : set.scale;
        return {VIEW_WIDTH * scale, VIEW_HEIGHT * scale};
    }
    if (keptSize) {
        if (!roomKnown) return {set.windowW, set.windowH};
        return {std::max(VIEW_WIDTH, std::min(set.windowW, roomW)),
                std::max(VIEW_HEIGHT, std::min(set.windowH, roomH))};
    }
    return {VIEW_WIDTH * largest, VIEW_HEIGHT * largest};
}

CShellCore::CShellCore(SHELLHOST h) : host(std::move(h)) {}

CShellCore::~CShellCore() = default;

void CShellCore::Warn(const std::string& what) const {
    host.say(true, std::string(PROGRAM) + ": " + what + "\n");
}

int CShellCore::Start(int argc, const char* const* argv, const std::string& usualPath) {
    std::string out, err;
    const std::string where =
        usualPath.empty() ? "the file --config names (no home folder is known)" : usualPath;
    const int parsed = ParseCommandLine(argc, argv, where, &options, &out, &err, host.shell);
    if (parsed >= 0) {
        if (!out.empty()) host.say(false, out);
        if (!err.empty()) host.say(true, err);
        return parsed;
    }
    if (options.listLevels) {
        for (const std::string& line : ListPacks(host.levelsFolders))
            host.say(false, line + "\n");
        return 0;
    }
    if (!options.levels.empty()) {
        std::vector<std::string> messages;
        const bool found = FindPack(options.levels, host.levelsFolders, &pack, &messages);
        // "FILE:LINE:COL: reason" stands alone, as editors read it.
        for (const std::string& m : messages)
            host.say(true, m + "\n");
        if (!found) return 2;
        if (pack) parts.game.pack = pack.get();
    }
    configPath = !options.config.empty() ? options.config : usualPath;
    std::vector<std::string> notes;
    const bool read =
        LoadSettings(options, configPath, &settings, &fromFile, &keepSettings, &notes);
    for (const std::string& note : notes)
        Warn(note);
    if (!read) return 2;
    session = std::make_unique<CSession>(parts.control, parts.graphMan, parts.soundMan, parts.game);
    std::string error;
    if (!session->Start(options, &error)) {
        Warn(error);
        return 2;
    }
    if (!options.ghost.empty()) {
        TAPE tape;
        std::string why;
        if (!ReadTapeFile(options.ghost, &tape, nullptr, &error)) {
            Warn("--ghost: " + error);
            return 2;
        }
        if (!TapeFitsPack(tape, *parts.game.pack, &why)) {
            Warn("--ghost: " + TapeName(options.ghost) + ": " + why);
            return 2;
        }
        ghost = std::make_unique<CGhost>(std::move(tape), parts.game.pack);
    }
    return -1;
}

bool CShellCore::ScaleOnCommandLine() const {
    for (const auto& s : options.settings)
        if (s.first == "scale") return true;
    return false;
}

bool CShellCore::Open(const std::string& desktopLanguage) {
    parts.Wire(&session->World());
    if (ghost) {
        parts.control.beforeFrame = [this] { ghost->AfterLiveTick(parts.control, parts.graphMan); };
    }
    chinese = HelpInChinese(settings.language, desktopLanguage);
    std::vector<HELPTEXT> help = HelpScreen(chinese, settings.bindings, HelpOffers());
    if (pack) NamePackInHelp(&help, pack->name);
    parts.graphMan.SetHelpText(std::move(help));
    timerMode = settings.timer;
    // A timed tape measures the game alone, and its bests would not be a player's.
    if (!Timed() && !configPath.empty()) {
        std::string error;
        bestsRead = bests.Read(SplitsPath(), &error);
        if (!bestsRead) Warn(error + "; the splits are not kept");
    }
    NewTimer();
    const bool opened = parts.sound.Open();
    if (!opened) Warn("no sound device, playing silent");
    muted = settings.mute || Timed();
    ApplyVolume();
    if (options.from > 0) {
        SeekTo(options.from);
        firstShown = true;
    }
    session->BeginPractice({&session->World(), &parts.control, &parts.soundMan, &parts.graphMan});
    return opened;
}

std::string CShellCore::SplitsPath() const {
    const size_t slash = configPath.find_last_of("/\\");
    return (slash == std::string::npos ? std::string() : configPath.substr(0, slash + 1)) +
           "tavrona-splits.txt";
}

// Seeking restores the world under the timer, so it starts again with the next game.
void CShellCore::NewTimer() {
    if (Timed()) return;  // the report line is a timed tape's only output
    const PACKID id{pack ? pack->name : "builtin", session->World().pack->sha256};
    timer = std::make_unique<CRunTimer>(session->World(), id, bestsRead ? &bests : nullptr);
    timerWorld = &session->World();
    timerWorlds = session->WorldsMade();
    ShowTimer();
}

// A dropped tape, a take-over or a seek back gives the session a new world,
// and the old one is gone: the timer starts again on the new one.
void CShellCore::FollowWorld() {
    if (timer && (timerWorld != &session->World() || timerWorlds != session->WorldsMade()))
        NewTimer();
}

void CShellCore::ShowTimer() {
    FollowWorld();
    parts.graphMan.SetCorner(timer ? timer->Text(timerMode) : "");
}

void CShellCore::TimerKey() {
    stirred = true;
    timerMode = NextTimerMode(timerMode);
    // Paused, the frame in view shows it when the game goes on: a frame
    // drawn more would put the hero's blinking out of step.
    ShowTimer();
}

// One tick at a time, so the timer sees each; the game plays the same.
void CShellCore::TickGame() {
    stirred = false;
    session->Tick(1);
    FollowWorld();
    if (!timer) return;
    timer->AfterTick();
    for (const std::string& line : timer->TakeSplits())
        host.say(false, line + "\n");
    ShowTimer();
}

void CShellCore::FirstFrame() {
    // A second draw of the frame --from showed would be one frame more than
    // straight play draws, and the hero's blinking goes by frames.
    if (!firstShown) parts.graphMan.Draw();
}

// The screen has no room for both the pad's line and the tape's keys.
unsigned CShellCore::HelpOffers() const {
    return host.helpOffers & ~(session->ShowsTape() ? OFFER_GAMEPAD : OFFER_TAPE_KEYS);
}

void CShellCore::ApplyVolume() const {
    host.setVolume(muted ? 0 : settings.volume);
}

void CShellCore::Keys(int held) {
    if (!Paused() && !rewinding && held != session->SentKeys()) session->PlayerKeys(held);
}

void CShellCore::QuietDevice(bool quiet) {
    if (quiet == deviceQuiet) return;
    deviceQuiet = quiet;
    host.setPaused(quiet);
}

// Paused already (after a step or a seek) with the notice gone, it comes back.
void CShellCore::Pause() {
    if (pause.Shown()) return;
    paused = true;
    QuietDevice(true);
    pause.Show(parts.graph, PauseText(chinese, settings.bindings, HelpOffers()));
}

void CShellCore::GoOn(int held) {
    if (!Paused()) return;
    pause.Hide(parts.graph);
    paused = false;
    QuietDevice(false);
    Keys(held);
}

void CShellCore::PauseKey(int held) {
    stirred = true;
    if (Paused()) {
        GoOn(held);
    } else {
        Pause();
    }
}

int CShellCore::EscapeKey() {
    stirred = true;
    if (pause.Shown()) return SHELL_QUIT;
    Pause();
    return SHELL_GO_ON;
}

void CShellCore::SlowKey() {
    slowMotion.Key();
    if (!Paused()) QuietDevice(false);
}

int CShellCore::Slowdown() const {
    return slowMotion.Slowdown();
}

void CShellCore::StepKey(int held) {
    if (!Paused()) {
        Pause();
        return;
    }
    if (session->Done()) return;
    // Paused while rewinding: play goes on from the tick shown.
    if (rewinding) EndRewind(held);
    // The notice's picture back first: the next frame is drawn over the last.
    pause.Hide(parts.graph);
    if (held != session->SentKeys()) session->PlayerKeys(held);
    TickGame();
    TakeMessages();
}

// The timer sees every tick the seek runs, from the tape's start when it
// goes back, so its text is straight play's at the tick it lands on. What
// was split before the seek is not said again.
void CShellCore::SeekTo(int64_t tick) {
    const int64_t said = session->Ticks();
    // Back, the first frame drawn is the new world's, a timer's with no game yet.
    if (tick < said) parts.graphMan.SetCorner("");
    session->Seek(tick, [this, said] {
        FollowWorld();
        if (!timer) return;
        timer->AfterTick();
        ShowTimer();
        const std::vector<std::string> lines = timer->TakeSplits();
        if (session->Ticks() <= said) return;
        for (const std::string& line : lines)
            host.say(false, line + "\n");
    });
    ShowTimer();
    TakeMessages();
}

void CShellCore::SeekKey(int seconds) {
    if (!session->ShowsTape()) return;
    pause.Hide(parts.graph);
    SeekTo(session->Ticks() + int64_t{seconds} * TICKS_PER_SECOND);
    slowMotion.Restart();
}

void CShellCore::ActionKey(int action, int held) {
    stirred = true;
    switch (action) {
        case ACTION_PAUSE: PauseKey(held); break;
        case ACTION_MUTE: MuteKey(); break;
        case ACTION_SLOW: SlowKey(); break;
        case ACTION_STEP: StepKey(held); break;
        case ACTION_SEEK_BACK: SeekKey(-5); break;
        case ACTION_SEEK_FORWARD: SeekKey(5); break;
        case ACTION_TIMER: TimerKey(); break;
        case ACTION_SAVE_STATE: SaveStateKey(); break;
        case ACTION_LOAD_STATE: LoadStateKey(held); break;
        default:
            if (action >= ACTION_SLOT_1 && action < ACTION_SLOT_1 + STATE_SLOTS)
                SlotKey(action - ACTION_SLOT_1 + 1);
            break;
    }
}

void CShellCore::MuteKey() {
    stirred = true;
    muted = !muted;
    muteKeyed = true;
    ApplyVolume();
}

void CShellCore::LoseFocus(int stillHeld) {
    stirred = true;
    if (settings.pauseOnFocusLoss) Pause();
    Keys(stillHeld);
}

void CShellCore::Tick(bool fast, bool rewind, int held) {
    if (Idle()) return;
    if (noticeLeft > 0 && --noticeLeft == 0 && !session->FailureShown())
        parts.graphMan.SetNotice({});
    if (rewind && !Timed()) {
        RewindTick();
        return;
    }
    if (rewinding) EndRewind(held);
    if (!Timed() && Slowdown() > 1) {
        const bool due = slowMotion.Due();
        QuietDevice(!due);
        if (!due) return;
    }
    for (int i = fast && session->Mode() == SESSION_PLAY ? 4 : 1; i > 0; --i)
        TickGame();
    TakeMessages();
}

// Over the picture for a while, and on stderr or stdout.
// A recording that stopped keeps its notice: that matters more.
void CShellCore::Tell(bool error, const std::string& headline, const std::string& detail) {
    if (!session->FailureShown()) {
        parts.graphMan.SetNotice(detail.empty() ? std::vector<std::string>{headline}
                                                : std::vector<std::string>{headline, detail});
        noticeLeft = NOTICE_TICKS;
    }
    const std::string line = headline + (detail.empty() ? "" : " " + detail);
    if (error) {
        Warn(line);
    } else {
        host.say(false, std::string(PROGRAM) + ": " + line + "\n");
    }
}

std::string CShellCore::StatePath(int n) const {
    if (configPath.empty()) return "";
    const size_t slash = configPath.find_last_of("/\\");
    return (slash == std::string::npos ? std::string() : configPath.substr(0, slash + 1)) +
           "states/slot" + std::to_string(n) + ".state";
}

void CShellCore::SlotKey(int n) {
    slot = n;
    Tell(false, "Slot " + std::to_string(n), "");
}

void CShellCore::SaveStateKey() {
    if (rewinding) EndRewind(session->SentKeys());
    pause.Hide(parts.graph);
    const std::string path = StatePath(slot);
    const std::string name = "Slot " + std::to_string(slot);
    if (path.empty()) {
        Tell(true, name + " not saved:", "no folder for savestates is known");
        return;
    }
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::filesystem::create_directories(folder, ec);
    std::string error;
    if (ec) {
        error = "cannot make " + folder.string() + ": " + ec.message();
    } else if (WriteSaveStateFile(path, session->SaveState(), &error)) {
        Tell(false, name + " saved", "at tick " + std::to_string(session->Ticks()));
        return;
    }
    Tell(true, name + " not saved:", error);
}

void CShellCore::LoadStateKey(int held) {
    if (rewinding) EndRewind(held);
    pause.Hide(parts.graph);
    const std::string path = StatePath(slot);
    const std::string name = "Slot " + std::to_string(slot);
    SAVESTATE state;
    std::string error;
    if (path.empty()) {
        error = "no folder for savestates is known";
    } else if (!std::filesystem::exists(path)) {
        error = "it is empty";
    } else if (ReadSaveStateFile(path, &state, &error) && session->LoadState(state, &error)) {
        Tell(false, name + " loaded", "at tick " + std::to_string(state.tick));
        AfterPractice(held);
        return;
    }
    Tell(true, name + " not loaded:", error);
}

// The game went back: the keys held now go on from there, a new timer
// watches it (a practised run sets no bests), what went wrong is said.
void CShellCore::AfterPractice(int held) {
    NewTimer();
    slowMotion.Restart();
    if (!Paused()) Keys(held);
    TakeMessages();
}

void CShellCore::RewindTick() {
    if (!rewinding) {
        rewinding = true;
        QuietDevice(true);
    }
    std::string why;
    if (session->RewindStep(&why)) {
        ShowTimer();
        return;
    }
    if (rewindTold) return;
    rewindTold = true;
    Tell(true, "Cannot rewind:", why);
}

void CShellCore::EndRewind(int held) {
    rewinding = false;
    rewindTold = false;
    session->RewindEnd();
    QuietDevice(Paused());
    AfterPractice(held);
}

void CShellCore::TakeMessages() {
    const std::string message = session->TakeMessage();
    if (session->Desynced()) desynced = true;
    if (!message.empty()) Warn(message);
}

void CShellCore::RunTimed(const std::function<bool()>& pump,
                          const std::function<double()>& seconds) {
    const double start = seconds();
    double slowest = 0, now = start;
    for (bool running = true; running && !session->Done();) {
        const double before = seconds();
        running = pump();
        if (running) Tick(false);
        now = seconds();
        slowest = std::max(slowest, now - before);
    }
    const double taken = now - start;
    char line[160];
    std::snprintf(line, sizeof line,
                  "timedemo: %lld ticks in %.2f s, %.1f ticks/s, slowest frame %.1f ms\n",
                  static_cast<long long>(session->Ticks()), taken,
                  taken > 0 ? session->Ticks() / taken : 0.0, 1000.0 * slowest);
    host.say(false, line);
}

void CShellCore::GaveSize(int w, int h) {
    gaveW = w;
    gaveH = h;
}

int CShellCore::Finish(bool window, int w, int h) {
    int status = desynced ? 1 : 0;
    std::string error;
    // Messages even on success: where an earlier tape was kept.
    const bool recorded = session->Finish(&error);
    if (!error.empty()) Warn(error);
    if (!recorded) status = 1;
    error.clear();
    // What the player changed in the game, for the next start: the window's
    // size when they resized it (not one a scale or the desktop gave it) and
    // the mute key's state. Fullscreen is not kept: F11 is a passing choice,
    // and the file's fullscreen line is the lasting one.
    SETTINGS kept = fromFile;
    if (window && (w != gaveW || h != gaveH)) {
        kept.windowW = std::max(w, VIEW_WIDTH);
        kept.windowH = std::max(h, VIEW_HEIGHT);
    }
    if (muteKeyed && !Timed()) kept.mute = muted;
    if (bestsRead && !bests.Write(SplitsPath(), &error)) {
        Warn("cannot keep the splits: " + error);
        status = 1;
        error.clear();
    }
    if (keepSettings && !KeepSettings(configPath, fromFile, kept, &error)) {
        Warn("cannot keep the settings: " + error);
        status = 1;
    }
    return status;
}
