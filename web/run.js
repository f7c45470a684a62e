// The run page: opens a tape (a file, a drop or a run link), verifies it in
// the module a slice of ticks at a time so that the tab stays responsive and
// the check can be cancelled, shows the verdict and the facts that
// tavrona-replay --info prints, then plays the run back with pause, speed
// and a seek bar. Verifying and seeking back each take a fresh instance of
// the module: the world cannot be rewound, only played again from the start.
"use strict";

(() => {
    const VIEW_WIDTH = 288;
    const VIEW_HEIGHT = 256;
    const MAX_TAPE = 16 * 1024 * 1024;  // the reader refuses more; the rest is never read
    const SLICE_MS = 12;                // a slice's work before the page gets its turn
    const TICK_MS = 50;

    const $ = (id) => document.getElementById(id);
    const canvas = $("screen");
    const context = canvas.getContext("2d", {alpha: false});
    const progress = $("progress");
    const cancel = $("cancel");
    const status = $("status");
    const facts = $("facts");
    const play = $("play");
    const speed = $("speed");
    const seek = $("seek");
    const clock = $("clock");
    const race = $("race");

    let compiled = null;

    // A fresh module; `present` is called whenever it shows a frame.
    async function instance(present) {
        if (compiled === null) {
            const response = await fetch("tavrona.wasm");
            if (!response.ok) throw new Error("cannot load tavrona.wasm: HTTP " + response.status);
            compiled = await WebAssembly.compile(await response.arrayBuffer());
        }
        return new Module(await TavronaStart(compiled, () => present && present()));
    }

    class Module {
        constructor(wasm) {
            this.wasm = wasm;
            this.image = null;
        }
        put(bytes) {
            const at = this.wasm.tav_inbox(bytes.length);
            new Uint8Array(this.wasm.memory.buffer, at, bytes.length).set(bytes);
        }
        text(which) {
            const at = this.wasm.tav_text(which);
            return new TextDecoder().decode(
                new Uint8Array(this.wasm.memory.buffer, at, this.wasm.tav_text_size()));
        }
        // Every byte as the file holds them, NULs too, so it reads as natively.
        load(tape) {
            this.put(new TextEncoder().encode(tape.name));
            this.wasm.tav_tape_name();
            this.put(tape.bytes);
            if (!this.wasm.tav_tape_load(0, 0)) throw new Error(this.text(2));
        }
        ticks() {
            return this.wasm.tav_ticks();
        }
        frame() {
            if (this.image === null || this.image.data.buffer !== this.wasm.memory.buffer) {
                const pixels = new Uint8ClampedArray(this.wasm.memory.buffer, this.wasm.tav_frame(),
                                                     VIEW_WIDTH * VIEW_HEIGHT * 4);
                this.image = new ImageData(pixels, VIEW_WIDTH, VIEW_HEIGHT);
            }
            return this.image;
        }
    }

    const nextTurn = () => new Promise((resolve) => setTimeout(resolve, 0));

    // Runs `module` to `target` ticks in slices of about SLICE_MS each, the
    // page getting its turn between them. False when the job was cancelled.
    async function runTo(module, target, job, onSlice) {
        let slice = 1000;
        for (;;) {
            if (job.cancelled) return false;
            const start = performance.now();
            const at = module.wasm.tav_tape_run(Math.min(target, module.ticks() + slice));
            const spent = performance.now() - start;
            if (spent < SLICE_MS / 2) slice *= 2;
            else if (spent > SLICE_MS * 2) slice = Math.max(1, Math.floor(slice / 2));
            if (onSlice) onSlice(at);
            if (at >= target || module.wasm.tav_tape_done()) return true;
            await nextTurn();
        }
    }

    function tapeTime(ticks) {
        const cs = ticks * 5;
        const two = (n) => String(n).padStart(2, "0");
        return Math.floor(cs / 6000) + ":" + two(Math.floor(cs / 100) % 60) + "." + two(cs % 100);
    }

    function setState(state, text) {
        document.body.dataset.state = state;
        status.textContent = text;
    }

    // ---- verifying

    let job = {cancelled: true};
    let lastFacts = null;

    async function open(tape) {
        job.cancelled = true;
        const mine = {cancelled: false};
        job = mine;
        stopPlayer();
        lastFacts = null;
        facts.textContent = "";
        progress.value = 0;
        setState("verifying", "verifying " + tape.name + " ...");
        let module;
        try {
            module = await instance(null);
            module.load(tape);
        } catch (e) {
            if (job === mine) setState("error", "error: " + e.message);
            return;
        }
        if (job !== mine) return;
        const length = module.wasm.tav_tape_length();
        module.wasm.tav_tape_draw(0);
        progress.max = Math.max(1, length);
        cancel.disabled = false;
        const done = await runTo(module, length, mine, (at) => {
            progress.value = at;
            status.textContent = "verifying " + tape.name + ": tick " + at + " of " + length;
        });
        if (job !== mine) return;
        cancel.disabled = true;
        if (!done) {
            setState("cancelled", "cancelled at tick " + module.ticks() + " of " + length);
            return;
        }
        lastFacts = JSON.parse(module.text(7));
        // As tavrona-replay --verify says it, then the end line and state.
        let verdict;
        if (lastFacts.desync !== null) {
            const d = lastFacts.desync;
            verdict = "desync at tick " + d.tick + ": tape has " + d.tape + ", game gives " + d.game;
        } else {
            const n = lastFacts.compared;
            verdict = "ok: " + lastFacts.ticks + " ticks, " + n + " checkpoint" + (n === 1 ? "" : "s");
            if (n === 0) {
                verdict += "\nnote: the tape has no checkpoints, so nothing was checked " +
                           "(tavrona-replay --stamp writes them in)";
            }
        }
        setState(lastFacts.verifies, verdict + "\n" + module.text(1) + "\nstate=" + module.text(3));
        facts.textContent = module.text(6);
        startPlayer(tape, length);
    }

    cancel.addEventListener("click", () => {
        job.cancelled = true;
    });

    // ---- playing back

    const player = {tape: null, module: null, length: 0, pos: 0, last: 0, paused: false,
                    seeking: null, dragging: false, dirty: false, run: 0};

    function stopPlayer() {
        ++player.run;
        player.module = null;
        player.seeking = null;
        for (const control of [play, speed, seek, race]) control.disabled = true;
    }

    async function freshPlayer() {
        const module = await instance(() => {
            player.dirty = true;
        });
        module.load(player.tape);
        return module;
    }

    async function startPlayer(tape, length) {
        const run = ++player.run;
        player.tape = tape;
        player.length = length;
        const module = await freshPlayer();
        if (run !== player.run) return;
        player.module = module;
        player.pos = 0;
        player.paused = false;
        player.dirty = true;
        seek.max = length;
        for (const control of [play, speed, seek, race]) control.disabled = false;
        showPaused();
        player.last = performance.now();
        requestAnimationFrame((now) => frame(run, now));
    }

    function frame(run, now) {
        if (run !== player.run) return;
        const module = player.module;
        const elapsed = now - player.last;
        player.last = now;
        if (!player.paused && player.seeking === null) {
            // A hidden tab's missed time is dropped, not raced through.
            player.pos += Math.min(elapsed, 250) / TICK_MS * Number(speed.value);
            const target = Math.min(player.length, Math.floor(player.pos));
            if (target > module.ticks()) module.wasm.tav_tape_run(target);
            if (module.ticks() >= player.length) {
                player.paused = true;
                showPaused();
            }
        }
        if (player.dirty) {
            context.putImageData(module.frame(), 0, 0);
            player.dirty = false;
        }
        const at = player.seeking === null ? module.ticks() : Number(seek.value);
        if (player.seeking === null && !player.dragging) seek.value = at;
        clock.textContent = tapeTime(at) + " / " + tapeTime(player.length);
        requestAnimationFrame((t) => frame(run, t));
    }

    function showPaused() {
        play.textContent = player.paused ? "Play" : "Pause";
    }

    play.addEventListener("click", async () => {
        if (player.module === null) return;
        player.paused = !player.paused;
        // Play at the end plays the run again.
        if (!player.paused && player.module.ticks() >= player.length) await seekTo(0);
        showPaused();
    });

    // The game page with this run as a ghost to race: the same coding as a
    // run link, under #ghost=.
    race.addEventListener("click", async () => {
        if (player.tape === null) return;
        try {
            const url = new URL("index.html", location.href);
            url.hash = await TavronaRunLink.ghost.encode(player.tape.bytes);
            location.assign(url.href);
        } catch (e) {
            status.textContent = "cannot race this run: " + e.message;
        }
    });

    // Forward plays on from here; back plays a fresh world up to the tick.
    // Neither draws on the way, and a newer seek takes over from an older one.
    async function seekTo(target) {
        const run = player.run;
        const mine = {};
        player.seeking = mine;
        let module = player.module;
        if (target < module.ticks()) {
            module = await freshPlayer();
            if (player.seeking !== mine || run !== player.run) return;
            player.module = module;
        }
        module.wasm.tav_tape_draw(0);
        const done = await runTo(module, target, {
            get cancelled() {
                return player.seeking !== mine || run !== player.run;
            },
        });
        if (!done) return;
        module.wasm.tav_tape_draw(1);
        player.dirty = true;
        player.pos = module.ticks();
        player.seeking = null;
    }

    // While the player holds the seek bar it stays where the hand put it.
    seek.addEventListener("pointerdown", () => {
        player.dragging = true;
    });
    window.addEventListener("pointerup", () => {
        player.dragging = false;
    });
    seek.addEventListener("input", () => {
        if (player.module !== null) seekTo(Number(seek.value));
    });

    // ---- where tapes come from

    async function openFile(file) {
        if (!file) return;
        const bytes = new Uint8Array(await file.slice(0, MAX_TAPE + 1).arrayBuffer());
        await open({name: file.name, bytes});
    }

    $("file").addEventListener("change", (event) => openFile(event.target.files[0]));
    document.addEventListener("dragover", (event) => {
        event.preventDefault();
        document.body.classList.add("dropping");
    });
    document.addEventListener("dragleave", () => document.body.classList.remove("dropping"));
    document.addEventListener("drop", (event) => {
        event.preventDefault();
        document.body.classList.remove("dropping");
        openFile(event.dataTransfer.files[0]);
    });

    async function openLink() {
        if (!TavronaRunLink.carries(location.hash)) return;
        let bytes;
        try {
            bytes = await TavronaRunLink.decode(location.hash);
        } catch (e) {
            job.cancelled = true;
            stopPlayer();
            setState("error", "error: " + e.message);
            return;
        }
        await open({name: "link", bytes});
    }
    window.addEventListener("hashchange", openLink);

    window.tavronaRun = {
        state: () => document.body.dataset.state,
        status: () => status.textContent,
        progress: () => [progress.value, progress.max],
        facts: () => lastFacts,
        factsText: () => facts.textContent,
        ticks: () => (player.module ? player.module.ticks() : 0),
        seeking: () => player.seeking !== null,
    };
    document.body.dataset.state = "idle";
    document.body.dataset.ready = "1";
    openLink();
})();
