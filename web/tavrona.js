// The page around tavrona.wasm: loads the module, shows its frames on the
// canvas, runs the 50 ms tick, passes keys, pads and the on-screen pad to it,
// and plays its mix. The same file serves the test pages (tape.html plays a
// tape with no real time; bench.html and floor.html time the frames); the
// page's <body data-mode> says which.
"use strict";

(() => {
    const VIEW_WIDTH = 288;
    const VIEW_HEIGHT = 256;
    const SOUND_RATE = 11025;
    const SOUND_BLOCK = 1024;
    const SOUND_BLOCK_LOW = 256;  // sound_latency = low
    const SOURCE_KEYBOARD = 0;
    const SOURCE_TOUCH = 1;
    // The actions the page does, by the settings file's names: the game's
    // keys, pause, mute, fullscreen, slow motion, the step, the timer, rewind,
    // savestates and their slots. The desktop's tape controls (fast forward,
    // seek) are not the page's, and their keys (Tab among them) stay the
    // browser's. Their numbers are the module's (tav_action_name).
    const ACTIONS = ["up", "down", "left", "right", "jump", "fire", "start", "pause",
                     "toggle_mute", "toggle_fullscreen", "slow_motion", "step", "toggle_timer",
                     "rewind", "save_state", "load_state", "state_slot_1", "state_slot_2",
                     "state_slot_3", "state_slot_4"];
    const SLOTS = 4;
    const ACTION = {};  // name -> the module's number, once it is loaded
    let PAGE_ACTIONS = 0;
    const SETTINGS_KEY = "tavrona.cfg";
    const SPLITS_KEY = "tavrona-splits.txt";  // the splits file's text, as the desktop's
    const STATE_KEY = "tavrona-state-";  // + the slot: a savestate's text, as the desktop's files
    const OLD_SETTINGS_KEY = "tavrona.settings";  // volume and mute, as kept before
    const HELP_KEYS = 0, HELP_TOUCH = 1, HELP_PAD = 2;

    const canvas = document.getElementById("screen");
    const context = canvas.getContext("2d", {alpha: false});
    let wasm = null;   // the module's exports
    let soundsMade = false;
    let watching = false;  // a run link's tape plays, and no key or pad reaches the game
    let memory = null;
    let image = null;  // ImageData over the module's frame buffer

    // The frame buffer's view must be made again whenever memory grows.
    function frameImage() {
        if (image === null || image.data.buffer !== memory.buffer) {
            const pixels = new Uint8ClampedArray(memory.buffer, wasm.tav_frame(),
                                                 VIEW_WIDTH * VIEW_HEIGHT * 4);
            image = new ImageData(pixels, VIEW_WIDTH, VIEW_HEIGHT);
        }
        return image;
    }

    // Rows top .. top + count - 1 of the frame buffer, or all of them.
    function present(top = 0, count = VIEW_HEIGHT) {
        context.putImageData(frameImage(), 0, 0, 0, top, VIEW_WIDTH, count);
    }

    // The module's bytes, telling onProgress(fraction) as they come when the
    // server gives their length.
    async function fetchModule(onProgress) {
        if (location.protocol === "file:") {
            throw new Error("this page is opened as a file, and a browser will not load " +
                            "tavrona.wasm from one. Serve the folder instead: " +
                            "tools/serve_web.sh in the source, or " +
                            "\"python3 -m http.server\" in this folder, then open " +
                            "the address it prints.");
        }
        const response = await fetch("tavrona.wasm");
        if (!response.ok) throw new Error("cannot load tavrona.wasm: HTTP " + response.status);
        // A gzipped module's length is the packed one: the bar then only
        // says that the module is coming.
        const packed = response.headers.get("Content-Encoding");
        const total = packed ? 0 : Number(response.headers.get("Content-Length")) || 0;
        if (!response.body || !onProgress) return response.arrayBuffer();
        const reader = response.body.getReader();
        const chunks = [];
        let got = 0;
        for (;;) {
            const {done, value} = await reader.read();
            if (done) break;
            chunks.push(value);
            got += value.length;
            onProgress(total ? Math.min(1, got / total) : null);
        }
        const bytes = new Uint8Array(got);
        let at = 0;
        for (const chunk of chunks) {
            bytes.set(chunk, at);
            at += chunk.length;
        }
        return bytes;
    }

    // The play page makes the sounds itself after its first picture.
    let compiled = null;  // the module, compiled once for every instance the tape page makes
    async function load(onProgress, laterSounds) {
        if (compiled === null) compiled = await WebAssembly.compile(await fetchModule(onProgress));
        await TavronaStart(compiled, present, (exports) => {
            wasm = exports;
            memory = exports.memory;
        });
        for (let i = 0; ; ++i) {
            const name = textOf(wasm.tav_action_name(i));
            if (name === "") break;
            ACTION[name] = i;
            if (ACTIONS.includes(name)) PAGE_ACTIONS |= 1 << i;
        }
        if (!laterSounds) {
            wasm.tav_sounds();
            soundsMade = true;
        }
    }

    function putBytes(bytes) {
        const at = wasm.tav_inbox(bytes.length);
        new Uint8Array(memory.buffer, at, bytes.length).set(bytes);
    }

    function putString(text) {
        putBytes(new TextEncoder().encode(text));
    }

    function text(which) {
        const at = wasm.tav_text(which);
        return new Uint8Array(memory.buffer, at, wasm.tav_text_size()).slice();
    }

    // The actions bound to a key, a bit each (ACTION above); the game's are
    // held in the module, the page does the others.
    function key(code, down) {
        putString(code);
        // Watching a tape, the page's own keys (pause, the timer) still work.
        if (watching) return wasm.tav_key_actions();
        return wasm.tav_key(down ? 1 : 0);
    }

    function textOf(at) {
        return new TextDecoder().decode(new Uint8Array(memory.buffer, at, wasm.tav_text_size()).slice());
    }

    // ---- the picture: the largest whole scale that fits, in device pixels

    function fit() {
        const stage = document.getElementById("stage");
        const ratio = window.devicePixelRatio || 1;
        const scale = Math.max(1, Math.floor(Math.min(stage.clientWidth * ratio / VIEW_WIDTH,
                                                      stage.clientHeight * ratio / VIEW_HEIGHT)));
        canvas.style.width = VIEW_WIDTH * scale / ratio + "px";
        canvas.style.height = VIEW_HEIGHT * scale / ratio + "px";
    }

    // ---- settings kept in the browser, as the settings file's lines

    function storedText() {
        try {
            const text = localStorage.getItem(SETTINGS_KEY);
            if (text !== null) return text;
            // What an earlier page kept: volume and mute only.
            const old = JSON.parse(localStorage.getItem(OLD_SETTINGS_KEY) || "{}");
            let lines = "";
            if (old.volume !== undefined) lines += "volume = " + old.volume + "\n";
            if (old.mute !== undefined) lines += "mute = " + old.mute + "\n";
            if (old.soundLatency !== undefined) lines += "sound_latency = " + old.soundLatency + "\n";
            return lines;
        } catch (e) {
            return "";  // storage refused or a broken entry: the defaults do
        }
    }

    function saveSettings() {
        try {
            localStorage.setItem(SETTINGS_KEY, textOf(wasm.tav_settings_text()));
        } catch (e) {
            showNotice("The settings cannot be kept in this browser; they last this visit.");
        }
    }

    function setting(name) {
        putString(name);
        return textOf(wasm.tav_setting_get());
    }

    // Null when taken, else why not.
    function setSetting(name, value) {
        putString(name + "=" + value);
        const why = textOf(wasm.tav_setting_set());
        if (why !== "") return why;
        saveSettings();
        return null;
    }

    let noticeTimer = 0;
    function showNotice(message) {
        const notice = document.getElementById("notice");
        notice.textContent = message;
        notice.hidden = false;
        clearTimeout(noticeTimer);
        noticeTimer = setTimeout(() => {
            notice.hidden = true;
            fit();
        }, 8000);
        fit();
    }

    // ---- sound: made or woken on a gesture that lets it play

    const audio = {context: null, gain: null, path: "none", mixed: 0, wired: false, block: 0};

    function mixBlock(count) {
        ++audio.mixed;
        const at = wasm.tav_mix(count);
        return new Float32Array(memory.buffer, at, count).slice();
    }

    // Called on every gesture: browsers let a context run only from one, and
    // on a touch only from the finger's lifting, so each try may be the one.
    // The context is made at once, even while the module loads.
    function wakeAudio(volume) {
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;  // no audio: the game plays silent
        if (audio.context === null) {
            let ctx;
            try {
                ctx = new Context({sampleRate: SOUND_RATE});
            } catch (e) {
                ctx = new Context();  // this browser resamples in the feeder
            }
            audio.context = ctx;
            audio.gain = ctx.createGain();
            audio.gain.gain.value = volume;
            audio.gain.connect(ctx.destination);
        }
        if (audio.context.state !== "running" && !paused()) audio.context.resume().catch(() => {});
        if (soundsMade && !audio.wired) wireAudio();
    }

    const paused = () => wasm !== null && wasm.tav_paused() !== 0;

    // The mix joined to the context once the module is there.
    async function wireAudio() {
        audio.wired = true;
        const ctx = audio.context;
        const block = setting("sound_latency") === "low" ? SOUND_BLOCK_LOW : SOUND_BLOCK;
        audio.block = block;
        // Opened before the first await, so a sound the same key starts is heard.
        wasm.tav_sound_open();
        try {
            if (ctx.audioWorklet) {
                await ctx.audioWorklet.addModule("tavrona-audio.js");
                const node = new AudioWorkletNode(ctx, "tavrona-mix", {
                    numberOfInputs: 0,
                    outputChannelCount: [1],
                    processorOptions: {blockSize: block},
                });
                node.port.onmessage = (event) => {
                    const block = mixBlock(event.data);
                    node.port.postMessage(block, [block.buffer]);
                };
                node.connect(audio.gain);
                audio.path = "worklet";
            } else {
                await loadScript("tavrona-audio.js");
                const feeder = new self.TavronaFeeder(ctx.sampleRate);
                const node = ctx.createScriptProcessor(block, 0, 1);
                node.onaudioprocess = (event) => {
                    let n;
                    while ((n = feeder.wanted(block)) > 0) feeder.add(mixBlock(n));
                    feeder.fill(event.outputBuffer.getChannelData(0));
                };
                node.connect(audio.gain);
                audio.path = "script";
            }
        } catch (e) {
            // No way to play: the game goes on silent.
            wasm.tav_sound_close();
            ctx.close();
            audio.context = null;
        }
    }

    function loadScript(src) {
        return new Promise((resolve, reject) => {
            const script = document.createElement("script");
            script.src = src;
            script.onload = resolve;
            script.onerror = () => reject(new Error("cannot load " + src));
            document.head.appendChild(script);
        });
    }

    // ---- gamepads, polled before every tick and every animation frame

    const pads = new Set();
    const PAD_BACK = 8;  // the standard layout's Back / Select: pause
    let padBack = false;

    // What the pads did since the last poll: used (a game key held), pressed
    // (any button, a gesture) and back (Back newly pressed).
    function pollPads() {
        const seen = new Set();
        const got = {used: false, pressed: false, back: false};
        if (watching) return got;
        let back = false;
        for (const pad of navigator.getGamepads ? navigator.getGamepads() : []) {
            if (!pad || !pad.connected) continue;
            seen.add(pad.index);
            if (!pads.has(pad.index)) {
                pads.add(pad.index);
                wasm.tav_pad_add(pad.index);
            }
            let buttons = 0;
            pad.buttons.forEach((button, i) => {
                if (i < 31 && button.pressed) buttons |= 1 << i;
            });
            if (buttons !== 0) got.pressed = true;
            if (buttons & (1 << PAD_BACK)) back = true;
            const axis = (i) => Math.max(-32768, Math.min(32767,
                                                          Math.round((pad.axes[i] || 0) * 32767)));
            if (wasm.tav_pad(pad.index, buttons, axis(0), axis(1)) !== 0) got.used = true;
        }
        for (const index of pads) {
            if (!seen.has(index)) {
                pads.delete(index);
                wasm.tav_pad_remove(index);
            }
        }
        got.back = back && !padBack;
        padBack = back;
        return got;
    }

    // ---- the game page

    async function play() {
        const gate = document.getElementById("gate");
        const gateText = document.getElementById("gate-text");
        const progress = document.getElementById("progress");
        const volume = document.getElementById("volume");
        const mute = document.getElementById("mute");
        const panel = document.getElementById("settings");
        const panelButton = document.getElementById("settings-open");
        const message = document.getElementById("settings-message");
        let helpDevice = HELP_KEYS;
        const gain = () => (setting("mute") === "true" ? 0 : Number(setting("volume")) / 100);

        // Input made while the module loads is kept: the gesture wakes the
        // sound at once, the keys reach the game once it is there.
        const early = [];
        let gestured = false;
        const earlyGesture = () => {
            gestured = true;
            wakeAudio(1);
        };
        const earlyKey = (event) => {
            if (event.repeat) return;
            earlyGesture();
            early.push([event.code, event.type === "keydown"]);
        };
        window.addEventListener("pointerup", earlyGesture);
        window.addEventListener("keydown", earlyKey);
        window.addEventListener("keyup", earlyKey);

        gateText.textContent = "Loading\u2026";
        await load((fraction) => {
            if (fraction === null) progress.removeAttribute("value");
            else progress.value = Math.round(fraction * 100);
        }, true);
        progress.hidden = true;

        // Watch mode: a run link plays its tape in real time, and the keys
        // play no part; a bad link says why instead of starting a game.
        watching = TavronaRunLink.carries(location.hash);
        if (watching) {
            const bytes = await TavronaRunLink.decode(location.hash);
            readTape({name: "link", bytes}, false, false);
            document.body.classList.add("watching");
        }
        // A ghost link ("Race this run"): its run is raced, its hero drawn
        // see-through over the live game; a bad one says why, and the game
        // plays without it.
        if (TavronaRunLink.ghost.carries(location.hash)) {
            try {
                putBytes(await TavronaRunLink.ghost.decode(location.hash));
                if (!wasm.tav_ghost_load()) throw new Error(textOf(wasm.tav_text(2)));
                document.body.classList.add("racing");
            } catch (e) {
                showNotice("No ghost to race: " + e.message);
            }
        }
        putString(storedText());
        if (wasm.tav_settings_read() > 0) {
            showNotice("Some kept settings were refused and are back at their defaults:\n" +
                       textOf(wasm.tav_text(8)).trim());
            saveSettings();
        }
        // The bests of the splits, as the desktop's splits file has them.
        // Kept bests that could not be read are never written over.
        let bestsRead = true;
        try {
            putString(localStorage.getItem(SPLITS_KEY) || "");
        } catch (e) {
            putString("");  // storage refused: no bests this visit
            bestsRead = false;
        }
        wasm.tav_splits_read();

        // The page's address may choose the latency (?sound_latency=low); it is kept.
        const latency = new URLSearchParams(location.search).get("sound_latency");
        if (latency !== null) {
            const why = setSetting("sound_latency", latency);
            if (why !== null) showNotice("sound_latency in the address: " + why);
        }
        const language = (navigator.languages && navigator.languages[0]) || navigator.language || "";
        const chinese = language.toLowerCase().startsWith("zh") ? 1 : 0;
        const showHelp = (device) => {
            if (device === helpDevice) return;
            helpDevice = device;
            wasm.tav_help(chinese, device);
        };
        const showTouch = (on) => {
            if (on === document.body.classList.contains("touch")) return;
            document.body.classList.toggle("touch", on);
            fit();
        };
        window.addEventListener("resize", fit);
        document.addEventListener("fullscreenchange", fit);
        showTouch(window.matchMedia("(pointer: coarse)").matches);
        wasm.tav_help(chinese, HELP_KEYS);
        if (document.body.classList.contains("touch")) showHelp(HELP_TOUCH);
        fit();
        present();
        document.body.dataset.firstPicture = Math.round(performance.now());
        // The picture painted, then the sounds made: a moment's work.
        await new Promise((done) => {
            requestAnimationFrame(() => setTimeout(done, 0));
            setTimeout(done, 100);  // a hidden tab has no frames
        });
        wasm.tav_sounds();
        soundsMade = true;
        window.removeEventListener("pointerup", earlyGesture);
        window.removeEventListener("keydown", earlyKey);
        window.removeEventListener("keyup", earlyKey);
        gateText.textContent = "tap, click or press a key to play";

        const showSettings = () => {
            volume.value = setting("volume");
            const muted = setting("mute") === "true";
            mute.textContent = muted ? "Sound off" : "Sound on";
            mute.setAttribute("aria-pressed", muted ? "true" : "false");
            if (audio.gain) audio.gain.gain.value = gain();
        };
        showSettings();
        volume.addEventListener("input", () => {
            setSetting("volume", volume.value);
            showSettings();
        });
        // A slider let go by the pointer gives the keys back to the game;
        // from the keyboard it keeps its arrows until Tab moves on.
        volume.addEventListener("pointerup", () => volume.blur());
        const toggleMute = () => {
            setSetting("mute", setting("mute") === "true" ? "false" : "true");
            showSettings();
        };
        mute.addEventListener("click", toggleMute);

        function gesture() {
            if (!gate.hidden) gate.hidden = true;
            wakeAudio(gain());
        }

        function setPause(on) {
            wasm.tav_pause(on ? 1 : 0);
            showPaused();
        }
        function showPaused() {
            const on = paused();
            document.body.classList.toggle("paused", on);
            if (audio.context) {
                if (on) audio.context.suspend();
                else audio.context.resume().catch(() => {});
            }
        }
        // Pauses; paused, one tick and still paused (the module's rule).
        function step() {
            wasm.tav_step();
            showPaused();
        }

        // ---- practice: savestates in the browser's storage, a slot each, and
        // rewinding while the key (or the bar's button) is held

        const rewindKeys = new Set();  // the codes of the rewind keys held
        let rewindButton = false;
        const rewindHeld = () => rewindKeys.size > 0 || rewindButton;
        let slot = 1;
        const slotField = document.getElementById("slot");
        function chooseSlot(n) {
            slot = n;
            slotField.value = String(n);
            showNotice("Slot " + n);
        }
        slotField.addEventListener("change", () => chooseSlot(Number(slotField.value)));
        function saveState() {
            const state = textOf(wasm.tav_state_save());
            if (state === "") {
                showNotice("Slot " + slot + " not saved: a tape being watched is not saved");
                return;
            }
            try {
                localStorage.setItem(STATE_KEY + slot, state);
                showNotice("Slot " + slot + " saved at tick " + wasm.tav_ticks());
            } catch (e) {
                showNotice("Slot " + slot + " not saved: this browser's storage refused it");
            }
        }
        function loadState() {
            let state = null;
            try {
                state = localStorage.getItem(STATE_KEY + slot);
            } catch (e) {
                showNotice("Slot " + slot + " not loaded: this browser's storage cannot be read");
                return;
            }
            if (state === null) {
                showNotice("Slot " + slot + " not loaded: it is empty");
                return;
            }
            putString(state);
            const why = textOf(wasm.tav_state_load());
            showNotice(why === "" ? "Slot " + slot + " loaded at tick " + wasm.tav_ticks()
                                  : "Slot " + slot + " not loaded: " + why);
        }
        document.getElementById("save-state").addEventListener("click", saveState);
        document.getElementById("load-state").addEventListener("click", loadState);
        const rewindBar = document.getElementById("rewind");
        rewindBar.addEventListener("pointerdown", (event) => {
            rewindButton = true;
            event.preventDefault();
        });
        for (const type of ["pointerup", "pointercancel", "pointerleave"]) {
            rewindBar.addEventListener(type, () => (rewindButton = false));
        }

        const game = document.getElementById("game");
        function toggleFullscreen() {
            if (document.fullscreenElement) {
                document.exitFullscreen().catch(() => {});
            } else if (game.requestFullscreen) {
                game.requestFullscreen().catch(() => {});
            }
        }
        document.getElementById("fullscreen").addEventListener("click", toggleFullscreen);

        // The session so far as a tape file, to replay or to send with a bug.
        const sessionTape = () => new TextDecoder().decode(text(5));
        document.getElementById("download").addEventListener("click", () => {
            const stamp = new Date().toISOString().replace(/[-:]/g, "").replace(/\..*/, "");
            const link = document.createElement("a");
            link.href = URL.createObjectURL(new Blob([sessionTape()], {type: "text/plain"}));
            link.download = "tavrona-" + stamp + ".tape";
            link.click();
            setTimeout(() => URL.revokeObjectURL(link.href), 1000);
        });

        // The session as a link to the run page: the tape rides in the
        // fragment, which no server sees.
        document.getElementById("share").addEventListener("click", async () => {
            const shared = document.getElementById("shared");
            try {
                const url = new URL("run.html", location.href);
                url.hash = await TavronaRunLink.encode(text(5));
                shared.href = url.href;
                shared.textContent = "link to this run";
                if (navigator.clipboard) navigator.clipboard.writeText(url.href).catch(() => {});
            } catch (e) {
                shared.removeAttribute("href");
                shared.textContent = e.message;
            }
            shared.hidden = false;
        });

        // ---- level packs: a .tvl picked or dropped, or a #pack= link from the editor

        const packStatus = document.getElementById("pack-status");
        function showPack(lines, bad) {
            packStatus.textContent = lines;
            packStatus.classList.toggle("bad", bad);
            packStatus.hidden = false;
            fit();
        }
        // Read as --check-levels reads a file; the game then plays it from its
        // help screen, which names it. A pack with an error never starts.
        function openPack(bytes, name) {
            if (watching) {
                showPack("A run link's tape is playing: open the pack on the game page without it.",
                         true);
                return;
            }
            putString(name);
            wasm.tav_pack_file();
            putBytes(bytes);
            const played = wasm.tav_pack_play() === 1;
            const notes = new TextDecoder().decode(text(9)).trim();
            if (!played) {
                showPack(name + " cannot be played:\n" + notes, true);
                return;
            }
            const packName = new TextDecoder().decode(text(10));
            showPack("Levels: " + packName + " (" + name + "), sha256 " +
                     new TextDecoder().decode(text(11)) + ". Enter starts it." +
                     (notes ? "\n" + notes : ""), false);
            setPause(false);
            present();
        }
        const packFile = document.getElementById("pack-file");
        document.getElementById("pack-open").addEventListener("click", () => packFile.click());
        packFile.addEventListener("change", async () => {
            const file = packFile.files[0];
            packFile.value = "";
            if (file) openPack(new Uint8Array(await file.arrayBuffer()), file.name);
            packFile.blur();
        });
        document.addEventListener("dragover", (event) => event.preventDefault());
        document.addEventListener("drop", async (event) => {
            event.preventDefault();
            const file = event.dataTransfer.files[0];
            if (!file) return;
            if (file.size > 4 * 1024 * 1024) {
                showPack(file.name + " is over 4 MiB, more than a pack may hold.", true);
                return;
            }
            openPack(new Uint8Array(await file.arrayBuffer()), file.name);
        });
        async function openPackLink() {
            if (!TavronaRunLink.pack.carries(location.hash)) return;
            try {
                openPack(await TavronaRunLink.pack.decode(location.hash), "link");
            } catch (e) {
                showPack("The pack link was refused: " + e.message, true);
            }
        }
        // ?levels=NAME: a pack that ships beside the page (lanterns), by its
        // name alone, so the address cannot reach any other file.
        async function openShippedPack() {
            const name = new URLSearchParams(location.search).get("levels");
            if (name === null) return;
            if (!/^[A-Za-z0-9_-]{1,64}$/.test(name)) {
                showPack("No level pack is called " + JSON.stringify(name) +
                         ": a name has only letters, digits, - and _.", true);
                return;
            }
            try {
                const response = await fetch(name + ".tvl");
                if (!response.ok) throw new Error("HTTP " + response.status);
                openPack(new Uint8Array(await response.arrayBuffer()), name + ".tvl");
            } catch (e) {
                showPack("The level pack " + name + " cannot be loaded: " + e.message, true);
            }
        }
        await openShippedPack();
        await openPackLink();
        window.addEventListener("hashchange", openPackLink);

        // ---- the settings panel: each field checked as the settings file's line

        const bindings = document.getElementById("bindings");
        const fields = ACTIONS.map((name) => {
            const label = document.createElement("label");
            label.textContent = name.replace("toggle_", "").replace("_", " ");
            const input = document.createElement("input");
            input.type = "text";
            input.name = name;
            input.autocomplete = "off";
            input.spellcheck = false;
            label.appendChild(input);
            bindings.appendChild(label);
            input.addEventListener("change", () => {
                const why = setSetting(name, input.value);
                message.textContent = why === null ? "" : name + ": " + why;
                if (why !== null) input.value = setting(name);
                showKeys();
            });
            return input;
        });
        const languageField = document.getElementById("language");
        const pauseField = document.getElementById("pause-hidden");
        const timerField = document.getElementById("timer");
        const showKeys = () => {
            const first = (name) => setting(name).split(",")[0];
            document.querySelector("#bar .keys").textContent =
                "Arrows: walk \u00b7 " + first("jump") + ": jump \u00b7 " + first("fire") +
                ": fire / run \u00b7 " + first("start") + ": start \u00b7 " + first("pause") +
                ": pause \u00b7 " + first("toggle_mute") + ": sound \u00b7 " +
                first("slow_motion") + ": slow \u00b7 " + first("step") + ": step \u00b7 " +
                first("toggle_timer") + ": timer \u00b7 " + first("rewind") + ": rewind \u00b7 " +
                first("save_state") + ", " + first("load_state") + ": save, load";
        };
        const fillPanel = () => {
            ACTIONS.forEach((name, i) => (fields[i].value = setting(name)));
            languageField.value = setting("language");
            timerField.value = setting("timer");
            pauseField.checked = setting("pause_on_focus_loss") === "true";
            showKeys();
        };
        fillPanel();
        languageField.addEventListener("change", () => setSetting("language", languageField.value));
        timerField.addEventListener("change", () => setSetting("timer", timerField.value));
        pauseField.addEventListener("change", () =>
            setSetting("pause_on_focus_loss", pauseField.checked ? "true" : "false"));
        document.getElementById("settings-defaults").addEventListener("click", () => {
            // The kept text without its key lines, read again.
            const kept = textOf(wasm.tav_settings_text()).split("\n").filter(
                (line) => !ACTIONS.includes(line.split("=")[0].trim()));
            putString(kept.join("\n"));
            wasm.tav_settings_read();
            saveSettings();
            message.textContent = "";
            fillPanel();
        });
        const openPanel = (on) => {
            panel.hidden = !on;
            panelButton.setAttribute("aria-expanded", on ? "true" : "false");
            if (on) {
                fillPanel();
                message.textContent = "";
                languageField.focus();
            } else {
                panelButton.focus();
            }
        };
        panelButton.addEventListener("click", () => openPanel(panel.hidden));
        document.getElementById("settings-close").addEventListener("click", () => openPanel(false));
        panel.addEventListener("submit", (event) => event.preventDefault());

        // A bar button clicked with a pointer gives the keys back to the game,
        // or Space would work it again; from the keyboard it keeps the focus.
        document.getElementById("bar").addEventListener("click", (event) => {
            const button = event.target.closest("button");
            if (button && event.detail > 0) button.blur();
        });

        // ---- keys

        // Which keys a focused control keeps for itself.
        function keptByControl(event) {
            const t = event.target;
            if (!(t instanceof Element) || t === document.body || t === canvas) return false;
            if (panel.contains(t)) return true;
            if (t === volume) {
                return ["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Home", "End",
                        "PageUp", "PageDown"].includes(event.code);
            }
            if (t.tagName === "BUTTON") return event.code === "Space" || event.code === "Enter" ||
                                               event.code === "NumpadEnter";
            return false;
        }

        let heldDown = new Set();  // the codes that went down to the game
        window.addEventListener("keydown", (event) => {
            if (!panel.hidden && event.code === "Escape") {
                openPanel(false);
                event.preventDefault();
                return;
            }
            if (keptByControl(event)) {
                // Sound may wake on a button's Space as well.
                wakeAudio(gain());
                return;
            }
            gesture();
            showTouch(false);
            showHelp(HELP_KEYS);
            if (event.code === "Enter" && event.altKey) {
                if (!event.repeat) toggleFullscreen();
                event.preventDefault();
                return;
            }
            if (event.code === "Escape") {
                if (!event.repeat) setPause(true);
                event.preventDefault();
                return;
            }
            const found = key(event.code, true) & PAGE_ACTIONS;
            if (found === 0) return;
            heldDown.add(event.code);
            event.preventDefault();
            if (found & (1 << ACTION.rewind)) rewindKeys.add(event.code);
            if (event.repeat) return;
            if (found & (1 << ACTION.pause)) setPause(!paused());
            if (found & (1 << ACTION.toggle_mute)) toggleMute();
            if (found & (1 << ACTION.toggle_fullscreen)) toggleFullscreen();
            if (found & (1 << ACTION.toggle_timer)) wasm.tav_timer_key();
            if (found & (1 << ACTION.slow_motion)) wasm.tav_slow_key();
            if (found & (1 << ACTION.step)) step();
            if (found & (1 << ACTION.save_state)) saveState();
            if (found & (1 << ACTION.load_state)) loadState();
            for (let n = 1; n <= SLOTS; ++n) {
                if (found & (1 << ACTION["state_slot_" + n])) chooseSlot(n);
            }
        });
        window.addEventListener("keyup", (event) => {
            if (!heldDown.delete(event.code)) return;
            rewindKeys.delete(event.code);
            key(event.code, false);
            event.preventDefault();
        });
        // Keys let go while another window has the focus never reach us.
        window.addEventListener("blur", () => {
            heldDown = new Set();
            rewindKeys.clear();
            wasm.tav_release(SOURCE_KEYBOARD);
        });

        // A gesture on the picture starts the game's sound; on a touch only
        // the lifting counts.
        for (const type of ["pointerup", "touchend", "click"]) {
            window.addEventListener(type, () => wakeAudio(gain()), true);
        }
        gate.addEventListener("pointerup", (event) => {
            gesture();
            event.preventDefault();
        });
        canvas.addEventListener("pointerup", gesture);

        // The on-screen pad: each finger holds the button it is on, and
        // sliding onto another button moves the press there.
        const touchpad = document.getElementById("touchpad");
        window.addEventListener("pointerdown", (event) => {
            if (event.pointerType === "touch") {
                showTouch(true);
                showHelp(HELP_TOUCH);
            }
        }, true);
        const fingers = new Map();  // pointerId -> the button held, or null between buttons
        const buttonAt = (x, y) => {
            const at = document.elementFromPoint(x, y);
            return (at && at.closest("#touchpad [data-action]")) || null;
        };
        const hold = (button, down) => {
            button.classList.toggle("held", down);
            const action = Number(button.dataset.action);
            // The page's own buttons act as their keys do, on the press.
            if (action === ACTION.pause || action === ACTION.slow_motion || action === ACTION.step) {
                if (!down) return;
                if (action === ACTION.pause) setPause(!paused());
                else if (action === ACTION.slow_motion) wasm.tav_slow_key();
                else step();
                return;
            }
            wasm.tav_touch(action, down ? 1 : 0);
        };
        const heldBy = (button) => [...fingers.values()].includes(button);
        // button null with lifted false: the finger is between buttons.
        const moveFinger = (id, button, lifted) => {
            const was = fingers.get(id) || null;
            if (lifted) fingers.delete(id);
            else fingers.set(id, button);
            if (was === button && !lifted) return;
            if (was !== null && !heldBy(was)) hold(was, false);
            if (button !== null && !lifted && fingers.get(id) === button &&
                [...fingers.values()].filter((b) => b === button).length === 1) {
                hold(button, true);
            }
        };
        touchpad.addEventListener("pointerdown", (event) => {
            const button = event.target.closest("[data-action]");
            if (!button) return;
            event.preventDefault();
            // A touch's pointer is bound to where it began; the pad follows it itself.
            if (touchpad.hasPointerCapture && touchpad.hasPointerCapture(event.pointerId)) {
                touchpad.releasePointerCapture(event.pointerId);
            }
            if (event.target.hasPointerCapture && event.target.hasPointerCapture(event.pointerId)) {
                event.target.releasePointerCapture(event.pointerId);
            }
            if (!gate.hidden) gate.hidden = true;
            moveFinger(event.pointerId, button, false);
        });
        window.addEventListener("pointermove", (event) => {
            if (fingers.has(event.pointerId)) {
                moveFinger(event.pointerId, buttonAt(event.clientX, event.clientY), false);
            }
        });
        for (const type of ["pointerup", "pointercancel"]) {
            window.addEventListener(type, (event) => {
                if (fingers.has(event.pointerId)) moveFinger(event.pointerId, null, true);
            });
        }
        touchpad.addEventListener("contextmenu", (event) => event.preventDefault());

        // A hidden tab pauses, as the desktop does on losing the focus, and
        // goes on only at the player's key.
        document.addEventListener("visibilitychange", () => {
            if (!document.hidden) return;
            heldDown = new Set();
            rewindKeys.clear();
            rewindButton = false;
            wasm.tav_release(SOURCE_KEYBOARD);
            wasm.tav_release(SOURCE_TOUCH);
            for (const button of fingers.values()) button.classList.remove("held");
            fingers.clear();
            if (setting("pause_on_focus_loss") === "true") setPause(true);
        });

        // Browsers may not count a pad's button as a gesture: the sound then
        // waits for a key, a click or a tap, and the player is told so once.
        let soundHinted = false;
        function hintSound() {
            if (soundHinted || !audio.context) return;
            soundHinted = true;
            setTimeout(() => {
                if (audio.context && audio.context.state === "suspended" && !paused()) {
                    showNotice("This browser starts the sound only after a key, a click or a tap.");
                }
            }, 500);
        }

        function usePads() {
            const got = pollPads();
            if (got.pressed) {
                gesture();
                hintSound();
                showTouch(false);
                showHelp(HELP_PAD);
            }
            if (got.back) setPause(!paused());
        }

        // The splits under the picture: a new game starts a new list. The
        // bests are kept as soon as one changes.
        const splitList = document.getElementById("splits");
        let splitGames = -1;
        function showSplits() {
            if (wasm.tav_splits_new() === 0) return;
            if (wasm.tav_games() !== splitGames) {
                splitGames = wasm.tav_games();
                splitList.textContent = "";
            }
            for (const line of textOf(wasm.tav_text(12)).split("\n")) {
                if (line === "") continue;
                const item = document.createElement("li");
                item.textContent = line;
                const delta = /  ([+-])\d+:\d\d\.\d\d$/.exec(line);
                if (delta) item.className = delta[1] === "-" ? "ahead" : "behind";
                if (line.startsWith("run ")) item.className = "final";
                splitList.appendChild(item);
            }
            splitList.hidden = false;
            if (bestsRead && wasm.tav_bests_changed()) {
                try {
                    localStorage.setItem(SPLITS_KEY, textOf(wasm.tav_text(13)));
                } catch (e) {
                    showNotice("The best splits cannot be kept in this browser; they last this visit.");
                }
            }
        }

        // A late tick is one tick: the ticks it missed are dropped, so a slow
        // or hidden page slows the game instead of racing to catch up.
        const tickMs = wasm.tav_tick_ms();
        const nextTick = (due, now) => due + (Math.floor((now - due) / tickMs) + 1) * tickMs;
        let due = performance.now() + tickMs;
        function loop() {
            const now = performance.now();
            if (now >= due) {
                due = nextTick(due, now);
                usePads();
                if (wasm.tav_clock(rewindHeld() ? 1 : 0)) {
                    if (!watching) wasm.tav_tick();
                    else wasm.tav_tape_run(wasm.tav_ticks() + 1);
                }
                showSplits();
            }
            setTimeout(loop, Math.max(0, due - performance.now()));
        }
        setTimeout(loop, tickMs);
        function padFrame() {
            usePads();
            requestAnimationFrame(padFrame);
        }
        requestAnimationFrame(padFrame);

        window.tavrona = {
            ticks: () => wasm.tav_ticks(),
            level: () => wasm.tav_level(),
            scroll: () => wasm.tav_scroll(),
            playing: () => wasm.tav_playing() !== 0,
            keys: () => wasm.tav_keys(),
            paused: () => wasm.tav_paused() !== 0,
            audio: () => (audio.context ? audio.context.state : "none"),
            audioPath: () => audio.path,
            mixed: () => audio.mixed,
            soundBlock: () => audio.block,
            help: () => helpDevice,
            watching: () => watching,
            ghost: () => wasm.tav_ghost_shown() !== 0,
            state: () => textOf(wasm.tav_text(3)),
            splits: () => [...splitList.children].map((item) => item.textContent),
            slot: () => slot,
            rerecords: () => wasm.tav_rerecords(),
            setting,
            sessionTape,
        };

        // What came while loading, now that the game is there.
        if (gestured) gesture();
        for (const [code, down] of early) {
            if (key(code, down) !== 0 && down) heldDown.add(code);
            else heldDown.delete(code);
        }
        document.body.dataset.ready = "1";
    }

    // ---- the test pages

    const params = new URLSearchParams(location.search);

    // Only files (a tape, its levels, a savestate) from where the page itself comes from.
    async function fetchFile(what, name) {
        const url = new URL(name, location.href);
        if (url.origin !== location.origin) throw new Error(what + " " + name + " is not on this site");
        let response;
        try {
            response = await fetch(url);
        } catch (e) {
            throw new Error("cannot load " + what + " " + name);
        }
        if (!response.ok) throw new Error("cannot load " + what + " " + name + ": HTTP " + response.status);
        // The bytes as the file holds them: read as text, a BOM would go,
        // bad UTF-8 would grow and a NUL would end it.
        return {name, bytes: new Uint8Array(await response.arrayBuffer())};
    }

    async function fetchTape() {
        const name = params.get("tape");
        if (!name) throw new Error("no tape given (tape=URL)");
        return fetchFile("tape", name);
    }

    // levels=URL: the pack the tape is played on, read as the game page reads one.
    function readLevels(pack) {
        putString(pack.name.split("/").pop());
        wasm.tav_pack_file();
        putBytes(pack.bytes);
        if (!wasm.tav_tape_levels()) throw new Error(new TextDecoder().decode(text(9)).trim());
    }

    function readTape(tape, withTrace, withSound) {
        putString(tape.name);
        wasm.tav_tape_name();
        putBytes(tape.bytes);
        if (!wasm.tav_tape_load(withTrace ? 1 : 0, withSound ? 1 : 0)) {
            throw new Error(new TextDecoder().decode(text(2)));
        }
    }

    async function sha256(bytes) {
        const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
        return Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("");
    }

    function frameTicks() {
        const list = (params.get("frames") || "").split(",").filter((s) => s !== "");
        const ticks = list.map(Number);
        if (ticks.some((n) => !Number.isInteger(n) || n < 1)) {
            throw new Error("frames= takes ticks from 1 up, e.g. frames=10,500");
        }
        return ticks.sort((a, b) => a - b);
    }

    async function tape() {
        const result = document.getElementById("result");
        try {
            await load();
            // What the module made of its sounds, for the check against the files.
            const made = [];
            for (let i = 0; wasm.tav_sound_size(i) > 0; ++i) {
                made.push(await sha256(new Uint8Array(memory.buffer, wasm.tav_sound_data(i),
                                                      wasm.tav_sound_size(i)).slice()));
            }
            window.tavronaSounds = made;
            const wanted = frameTicks();
            const withSound = params.get("sound") === "1";
            const files = {tape: await fetchTape()};
            if (params.get("levels")) files.levels = await fetchFile("levels", params.get("levels"));
            const start = (withTrace, sound) => {
                if (files.levels) readLevels(files.levels);
                readTape(files.tape, withTrace, sound);
            };
            if (params.get("states")) await statesCheck(start, Number(params.get("states")));
            start(true, withSound);
            // state=URL: the tape goes on from the savestate, as --load-state STATE TAPE.
            if (params.get("state")) {
                const state = await fetchFile("state", params.get("state"));
                putBytes(state.bytes);
                const why = textOf(wasm.tav_tape_resume());
                if (why !== "") throw new Error(why);
            }
            // save=N: the savestate after tick N, as --save-state N writes it.
            const saveAt = Number(params.get("save") || 0);
            if (saveAt > 0 && wasm.tav_tape_run(saveAt) === saveAt) {
                window.tavronaState = textOf(wasm.tav_tape_state());
            }
            // pause=N: paused and going on after tick N, as a player would.
            const pauseAt = Number(params.get("pause") || 0);
            if (pauseAt > 0 && wasm.tav_tape_run(pauseAt) === pauseAt) {
                wasm.tav_pause(1);
                wasm.tav_pause(0);
            }
            const frames = {};
            for (const tick of wanted) {
                if (wasm.tav_tape_run(tick) < tick) break;  // the tape ends first
                const pixels = context.getImageData(0, 0, VIEW_WIDTH, VIEW_HEIGHT).data;
                frames[tick] = await sha256(pixels);
            }
            wasm.tav_tape_run(-1);
            const trace = text(0);
            window.tavronaTrace = new TextDecoder().decode(trace);
            window.tavronaFrames = frames;
            const end = new TextDecoder().decode(text(1));
            const ascii = (which) => new TextDecoder().decode(text(which));
            let lines = end + "\nsha256=" + (await sha256(trace)) + "\nstate=" + ascii(3) + "\n";
            if (withSound) {
                const heard = new Uint8Array(memory.buffer, wasm.tav_heard(), wasm.tav_heard_size());
                lines += "sound_sha256=" + (await sha256(heard.slice())) + "\n";
            }
            if (ascii(4) !== "") lines += ascii(4) + "\n";
            result.textContent = lines;
            document.getElementById("frames").textContent =
                Object.keys(frames).map((t) => "frame=" + t + " sha256=" + frames[t]).join("\n");
        } catch (e) {
            result.textContent = "error: " + e.message + "\n";
        }
        document.body.dataset.ready = "1";
    }

    // states=N: the tape played straight through, and again as a chain of
    // fresh module instances, each going on from the savestate the one
    // before took after N ticks more. Every tick's trace line, the frame at
    // each restore's next N ticks and the end are compared in
    // window.tavronaStates.
    async function statesCheck(start, every) {
        if (!Number.isInteger(every) || every < 1) throw new Error("states= takes a tick count from 1 up");
        const canvasSha = () => sha256(context.getImageData(0, 0, VIEW_WIDTH, VIEW_HEIGHT).data);
        // The savestate's bytes and, to compare, the frame, the state checksum and its text.
        const takeState = async () => {
            const state = new Uint8Array(memory.buffer, wasm.tav_tape_state(), wasm.tav_text_size()).slice();
            return [state, [await canvasSha(), textOf(wasm.tav_text(3)), new TextDecoder().decode(state)]];
        };
        const straight = {frames: {}};
        await load();
        start(true, true);
        for (let tick = every; wasm.tav_tape_run(tick) === tick && !wasm.tav_tape_done(); tick += every) {
            straight.frames[tick] = (await takeState())[1];
        }
        wasm.tav_tape_run(-1);
        straight.trace = new TextDecoder().decode(text(0));
        straight.frame = await canvasSha();
        straight.state = textOf(wasm.tav_text(3));
        straight.mismatch = textOf(wasm.tav_text(4));

        // Each instance's runner checks the tape's checkpoints after its state.
        const chain = {frames: {}, trace: "", restored: 0, error: "", mismatch: ""};
        await load();
        start(true, true);
        for (let tick = every; ; tick += every) {
            const reached = wasm.tav_tape_run(tick);
            chain.trace += new TextDecoder().decode(text(0));
            if (chain.mismatch === "") chain.mismatch = textOf(wasm.tav_text(4));
            if (wasm.tav_tape_done()) break;
            const [state, seen] = await takeState();
            if (tick > every) chain.frames[tick] = seen;
            await load();
            start(true, true);
            putBytes(state);
            const why = textOf(wasm.tav_tape_resume());
            if (why !== "") {
                chain.error = "at tick " + reached + ": " + why;
                break;
            }
            ++chain.restored;
        }
        chain.frame = await canvasSha();
        chain.state = textOf(wasm.tav_text(3));
        window.tavronaStates = {straight, chain};
        await load();
    }

    // Per-frame times in microseconds: median, worst and how many a second.
    function summary(times, unit) {
        const sorted = times.slice().sort((a, b) => a - b);
        const total = times.reduce((a, b) => a + b, 0);
        const us = (ms) => (ms * 1000).toFixed(1);
        return "median_us=" + us(sorted[Math.floor(sorted.length / 2)]) +
               " worst_us=" + us(sorted[sorted.length - 1]) +
               " " + unit + "_per_s=" + Math.round(times.length / (total / 1000)) +
               " " + unit + "=" + times.length;
    }

    // bench.html?tape=URL: the tape's ticks, each tick + draw + present timed;
    // floor.html?frames=N: the bare floor under any frame, a whole 288x256
    // picture of a new colour put on the canvas, N times, with no module.
    async function bench(floor) {
        const result = document.getElementById("result");
        try {
            const times = [];
            if (floor) {
                const count = Number(params.get("frames") || 2000);
                const pixels = new Uint32Array(VIEW_WIDTH * VIEW_HEIGHT);
                const picture = new ImageData(new Uint8ClampedArray(pixels.buffer), VIEW_WIDTH,
                                              VIEW_HEIGHT);
                for (let i = 1; i <= count; ++i) {
                    const start = performance.now();
                    pixels.fill(0xFF000000 | ((i * 0x010307) & 0xFFFFFF));
                    context.putImageData(picture, 0, 0);
                    times.push(performance.now() - start);
                }
            } else {
                await load();
                readTape(await fetchTape(), false, false);
                for (let tick = 1; !wasm.tav_tape_done(); ++tick) {
                    const start = performance.now();
                    if (wasm.tav_tape_run(tick) < tick) break;
                    times.push(performance.now() - start);
                }
            }
            result.textContent = summary(times, floor ? "frames" : "ticks") + " isolated=" + (self.crossOriginIsolated ? 1 : 0);
        } catch (e) {
            result.textContent = "error: " + e.message;
        }
        document.body.dataset.ready = "1";
    }

    const mode = document.body.dataset.mode;
    if (mode === "tape") tape();
    else if (mode === "bench") bench(false);
    else if (mode === "floor") bench(true);
    else {
        play().catch((e) => {
            document.getElementById("gate").hidden = false;
            document.getElementById("progress").hidden = true;
            document.getElementById("gate-text").textContent =
                "The game cannot start here: " + e.message;
            document.body.dataset.ready = "1";
        });
        if ("serviceWorker" in navigator && location.protocol !== "file:") {
            // Offline play after one visit; the page works the same without it.
            navigator.serviceWorker.register("tavrona-sw.js").catch(() => {});
        }
    }
})();
