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
    const SETTINGS_KEY = "tavrona.settings";

    const canvas = document.getElementById("screen");
    const context = canvas.getContext("2d", {alpha: false});
    let wasm = null;   // the module's exports
    let memory = null;
    let image = null;  // ImageData over the module's frame buffer
    let watching = false;  // a run link's tape plays, and no key or pad reaches the game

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

    // The few system calls libc asks for; the page shell uses no stdio, so
    // none of them has anything to do.
    function wasiImports(module) {
        const ENOSYS = 52;
        const calls = {
            environ_sizes_get(count, size) {
                const view = new DataView(memory.buffer);
                view.setUint32(count, 0, true);
                view.setUint32(size, 0, true);
                return 0;
            },
            environ_get() {
                return 0;
            },
            proc_exit(code) {
                throw new Error("tavrona.wasm exited with " + code);
            },
        };
        const wasi = {};
        for (const entry of WebAssembly.Module.imports(module)) {
            if (entry.module !== "wasi_snapshot_preview1") continue;
            wasi[entry.name] = calls[entry.name] || (() => ENOSYS);
        }
        return wasi;
    }

    async function load() {
        const response = await fetch("tavrona.wasm");
        if (!response.ok) throw new Error("cannot load tavrona.wasm: HTTP " + response.status);
        const module = await WebAssembly.compile(await response.arrayBuffer());
        const instance = await WebAssembly.instantiate(module, {
            wasi_snapshot_preview1: wasiImports(module),
            tavrona: {present},
        });
        wasm = instance.exports;
        memory = wasm.memory;
        wasm._initialize();
        wasm.tav_init();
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

    function key(source, code, down) {
        if (watching) return false;
        putString(code);
        return wasm.tav_key(source, down ? 1 : 0) !== 0;
    }

    // ---- the picture: the largest whole scale that fits, in device pixels

    function fit() {
        const stage = document.getElementById("stage");
        const ratio = window.devicePixelRatio || 1;
        const full = document.fullscreenElement === stage;
        const bar = full ? 0 : document.getElementById("bar").offsetHeight;
        const width = full ? stage.clientWidth : window.innerWidth;
        const height = (full ? stage.clientHeight : window.innerHeight) - bar;
        const scale = Math.max(1, Math.floor(Math.min(width * ratio / VIEW_WIDTH,
                                                      height * ratio / VIEW_HEIGHT)));
        canvas.style.width = VIEW_WIDTH * scale / ratio + "px";
        canvas.style.height = VIEW_HEIGHT * scale / ratio + "px";
    }

    // ---- settings kept in the browser

    function loadSettings() {
        const settings = {volume: 100, mute: false, soundLatency: "normal"};
        try {
            const kept = JSON.parse(localStorage.getItem(SETTINGS_KEY) || "{}");
            if (Number.isInteger(kept.volume) && kept.volume >= 0 && kept.volume <= 100) {
                settings.volume = kept.volume;
            }
            if (typeof kept.mute === "boolean") settings.mute = kept.mute;
            if (kept.soundLatency === "low") settings.soundLatency = "low";
        } catch (e) {
            // Storage refused or a broken entry: the defaults do.
        }
        // The page's address may choose the latency (?sound_latency=low); it is kept.
        const latency = new URLSearchParams(location.search).get("sound_latency");
        if (latency === "low" || latency === "normal") {
            settings.soundLatency = latency;
            saveSettings(settings);
        }
        return settings;
    }

    function saveSettings(settings) {
        try {
            localStorage.setItem(SETTINGS_KEY, JSON.stringify(settings));
        } catch (e) {
            // Private windows may refuse storage; the setting lasts the visit.
        }
    }

    // ---- sound: opened on the first click or key, when browsers allow it

    const audio = {context: null, gain: null, started: false, path: "none", mixed: 0, block: 0};

    function mixBlock(count) {
        ++audio.mixed;
        const at = wasm.tav_mix(count);
        return new Float32Array(memory.buffer, at, count).slice();
    }

    async function startAudio(settings) {
        if (audio.started) return;
        audio.started = true;
        const block = settings.soundLatency === "low" ? SOUND_BLOCK_LOW : SOUND_BLOCK;
        audio.block = block;
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;  // no audio: the game plays silent
        // Opened before the first await, so a sound the same key starts is heard.
        wasm.tav_sound_open();
        try {
            let ctx;
            try {
                ctx = new Context({sampleRate: SOUND_RATE});
            } catch (e) {
                ctx = new Context();  // this browser resamples in the feeder
            }
            audio.context = ctx;
            audio.gain = ctx.createGain();
            applyVolume(settings);
            audio.gain.connect(ctx.destination);
            ctx.resume();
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
            if (audio.context) audio.context.close();
            audio.context = null;
        }
    }

    function applyVolume(settings) {
        if (audio.gain) audio.gain.gain.value = settings.mute ? 0 : settings.volume / 100;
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

    // True when any pad is being used.
    function pollPads() {
        if (watching || !navigator.getGamepads) return false;
        let used = false;
        const seen = new Set();
        for (const pad of navigator.getGamepads()) {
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
            const axis = (i) => Math.max(-32768, Math.min(32767,
                                                          Math.round((pad.axes[i] || 0) * 32767)));
            if (wasm.tav_pad(pad.index, buttons, axis(0), axis(1)) !== 0) used = true;
        }
        for (const index of pads) {
            if (!seen.has(index)) {
                pads.delete(index);
                wasm.tav_pad_remove(index);
            }
        }
        return used;
    }

    // ---- the game page

    async function play() {
        const gate = document.getElementById("gate");
        const touchpad = document.getElementById("touchpad");
        const settings = loadSettings();
        const volume = document.getElementById("volume");
        const mute = document.getElementById("mute");
        const showTouch = (on) => touchpad.classList.toggle("shown", on);

        await load();
        // Watch mode: a run link plays its tape in real time, and the keys
        // play no part; a bad link says why instead of starting a game.
        watching = TavronaRunLink.carries(location.hash);
        if (watching) {
            const bytes = await TavronaRunLink.decode(location.hash);
            readTape({name: "link", bytes}, false, false);
            document.body.classList.add("watching");
        }
        const language = (navigator.languages && navigator.languages[0]) || navigator.language || "";
        wasm.tav_help(language.toLowerCase().startsWith("zh") ? 1 : 0);
        present();
        fit();
        window.addEventListener("resize", fit);
        document.addEventListener("fullscreenchange", fit);
        showTouch(window.matchMedia("(pointer: coarse)").matches);

        volume.value = settings.volume;
        const showMute = () => {
            mute.textContent = settings.mute ? "Sound off" : "Sound on";
            mute.setAttribute("aria-pressed", settings.mute ? "true" : "false");
        };
        showMute();
        volume.addEventListener("input", () => {
            settings.volume = Number(volume.value);
            applyVolume(settings);
            saveSettings(settings);
        });
        mute.addEventListener("click", () => {
            settings.mute = !settings.mute;
            showMute();
            applyVolume(settings);
            saveSettings(settings);
            canvas.focus();
        });

        function gesture() {
            if (!gate.hidden) gate.hidden = true;
            startAudio(settings);
        }

        function setPause(on) {
            wasm.tav_pause(on ? 1 : 0);
            document.body.classList.toggle("paused", on);
            if (audio.context) {
                if (on) audio.context.suspend();
                else audio.context.resume();
            }
        }

        function toggleFullscreen() {
            const stage = document.getElementById("stage");
            if (document.fullscreenElement) {
                document.exitFullscreen().catch(() => {});
            } else if (stage.requestFullscreen) {
                stage.requestFullscreen().catch(() => {});
            }
            canvas.focus();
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
            canvas.focus();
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
            canvas.focus();
        });

        window.addEventListener("keydown", (event) => {
            // The volume slider keeps its arrow keys while it has the focus.
            if (event.target === volume) return;
            gesture();
            showTouch(false);
            if (document.activeElement !== canvas) canvas.focus();
            if (event.code === "Enter" && event.altKey) {
                if (!event.repeat) toggleFullscreen();
                event.preventDefault();
                return;
            }
            if (event.code === "KeyP" || event.code === "Escape") {
                if (!event.repeat) setPause(event.code === "KeyP" ? !wasm.tav_paused() : true);
                event.preventDefault();
                return;
            }
            if (key(SOURCE_KEYBOARD, event.code, true)) event.preventDefault();
        });
        window.addEventListener("keyup", (event) => {
            if (key(SOURCE_KEYBOARD, event.code, false)) event.preventDefault();
        });
        // Keys let go while another window has the focus never reach us.
        canvas.addEventListener("blur", () => wasm.tav_release(SOURCE_KEYBOARD));
        window.addEventListener("blur", () => wasm.tav_release(SOURCE_KEYBOARD));
        canvas.addEventListener("pointerdown", () => {
            gesture();
            canvas.focus();
        });
        gate.addEventListener("pointerdown", (event) => {
            gesture();
            canvas.focus();
            event.preventDefault();
        });

        // The on-screen pad: each button holds its key while a finger is on it.
        window.addEventListener("pointerdown", (event) => {
            if (event.pointerType === "touch") showTouch(true);
        }, true);
        for (const button of touchpad.querySelectorAll("[data-code]")) {
            const code = button.dataset.code;
            const down = (event) => {
                event.preventDefault();
                gesture();
                button.setPointerCapture(event.pointerId);
                button.classList.add("held");
                key(SOURCE_TOUCH, code, true);
            };
            const up = (event) => {
                event.preventDefault();
                button.classList.remove("held");
                key(SOURCE_TOUCH, code, false);
            };
            button.addEventListener("pointerdown", down);
            button.addEventListener("pointerup", up);
            button.addEventListener("pointercancel", up);
            button.addEventListener("lostpointercapture", up);
            button.addEventListener("contextmenu", (event) => event.preventDefault());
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
                if (pollPads()) showTouch(false);
                if (!watching) wasm.tav_tick();
                else if (!wasm.tav_paused()) wasm.tav_tape_run(wasm.tav_ticks() + 1);
            }
            setTimeout(loop, Math.max(0, due - performance.now()));
        }
        setTimeout(loop, tickMs);
        function padFrame() {
            if (pollPads()) showTouch(false);
            requestAnimationFrame(padFrame);
        }
        requestAnimationFrame(padFrame);

        canvas.focus();
        window.tavrona = {
            ticks: () => wasm.tav_ticks(),
            level: () => wasm.tav_level(),
            scroll: () => wasm.tav_scroll(),
            playing: () => wasm.tav_playing() !== 0,
            keys: () => wasm.tav_keys(),
            paused: () => wasm.tav_paused() !== 0,
            watching: () => watching,
            audio: () => (audio.context ? audio.context.state : "none"),
            audioPath: () => audio.path,
            mixed: () => audio.mixed,
            soundBlock: () => audio.block,
            sessionTape,
        };
        document.body.dataset.ready = "1";
    }

    // ---- the test pages

    const params = new URLSearchParams(location.search);

    // Only tapes from where the page itself comes from.
    async function fetchTape() {
        const name = params.get("tape");
        if (!name) throw new Error("no tape given (tape=URL)");
        const url = new URL(name, location.href);
        if (url.origin !== location.origin) throw new Error("tape " + name + " is not on this site");
        let response;
        try {
            response = await fetch(url);
        } catch (e) {
            throw new Error("cannot load tape " + name);
        }
        if (!response.ok) throw new Error("cannot load tape " + name + ": HTTP " + response.status);
        // The bytes as the file holds them: read as text, a BOM would go,
        // bad UTF-8 would grow and a NUL would end it.
        return {name, bytes: new Uint8Array(await response.arrayBuffer())};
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
            const wanted = frameTicks();
            const withSound = params.get("sound") === "1";
            readTape(await fetchTape(), true, withSound);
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
            const gate = document.getElementById("gate");
            gate.hidden = false;
            gate.textContent = "The game cannot start here: " + e.message;
            document.body.dataset.ready = "1";
        });
    }
})();
