// The level editor: a .tvl pack painted cell by cell with the game's own
// pictures (tavrona.wasm draws each cell code from its sprite store), checked
// after every change by the module's reader, the one --check-levels runs, and
// test-played in the page by the module itself. The pack is kept as its text:
// the undo steps, the autosaved drafts and the saved file are all .tvl bytes.
"use strict";

(() => {
    const VIEW_WIDTH = 288;
    const VIEW_HEIGHT = 256;
    const ROWS = 12;        // r04 .. r15
    const FIRST_ROW = 4;
    const ROW_PREFIX = 4;   // "rNN "
    const BLOCK = 100;      // columns a block of rows holds
    const MIN_COLUMNS = 18;
    const MAX_COLUMNS = 4000;
    const CELL_PX = 16;     // the game's cell
    const ZOOM = 2;
    const SIZE = CELL_PX * ZOOM;
    const SKY = "#5080ff";  // the renderer's background
    const UNDO_STEPS = 200;
    const DRAFTS_KEY = "tavrona.editor.drafts";
    const CURRENT_KEY = "tavrona.editor.current";
    const SETTINGS_KEY = "tavrona.cfg";
    const ACTION_START = 6;
    const ACTION_PAUSE_BIT = 1 << 7;
    const SOURCE_KEYBOARD = 0;
    const SOUND_RATE = 11025;
    const SOUND_BLOCK = 1024;

    const $ = (id) => document.getElementById(id);
    const grid = $("grid");
    const wrap = $("grid-wrap");
    const gridContext = grid.getContext("2d");
    const encoder = new TextEncoder();
    const decoder = new TextDecoder();

    let wasm = null;
    let memory = null;

    // ---- the module ----

    const screen = $("screen");
    const screenContext = screen.getContext("2d", {alpha: false});
    let frame = null;
    function present(top = 0, count = VIEW_HEIGHT) {
        if (frame === null || frame.data.buffer !== memory.buffer) {
            frame = new ImageData(new Uint8ClampedArray(memory.buffer, wasm.tav_frame(),
                                                        VIEW_WIDTH * VIEW_HEIGHT * 4),
                                  VIEW_WIDTH, VIEW_HEIGHT);
        }
        screenContext.putImageData(frame, 0, 0, 0, top, VIEW_WIDTH, count);
    }

    async function load() {
        if (location.protocol === "file:") {
            throw new Error("this page is opened as a file, and a browser will not load " +
                            "tavrona.wasm from one: serve the folder (tools/serve_web.sh, or " +
                            "\"python3 -m http.server\") and open the address it prints");
        }
        const response = await fetch("tavrona.wasm");
        if (!response.ok) throw new Error("cannot load tavrona.wasm: HTTP " + response.status);
        const module = await WebAssembly.compile(await response.arrayBuffer());
        await TavronaStart(module, present, (exports) => {
            wasm = exports;
            memory = exports.memory;
        });
    }

    function putBytes(bytes) {
        const at = wasm.tav_inbox(bytes.length);
        new Uint8Array(memory.buffer, at, bytes.length).set(bytes);
    }

    function text(which) {
        const at = wasm.tav_text(which);
        return decoder.decode(new Uint8Array(memory.buffer, at, wasm.tav_text_size()));
    }

    // A setting as the settings file writes it.
    function bound(name) {
        putBytes(encoder.encode(name));
        const at = wasm.tav_setting_get();
        return decoder.decode(new Uint8Array(memory.buffer, at, wasm.tav_text_size()));
    }

    // ---- the cells: the reader's characters, the renderer's pictures ----

    const cells = [];  // {char, layer, image}
    function makeCells() {
        for (let code = 0; ; ++code) {
            const char = wasm.tav_cell_char(code);
            if (char === 0) break;
            const pixels = new Uint8ClampedArray(memory.buffer, wasm.tav_cell_image(code), 48 * 48 * 4);
            const picture = document.createElement("canvas");
            picture.width = picture.height = 48;
            picture.getContext("2d").putImageData(new ImageData(new Uint8ClampedArray(pixels), 48, 48),
                                                  0, 0);
            // What the picture covers, for the palette's icon.
            let x0 = 48, y0 = 48, x1 = 16, y1 = 16;
            for (let i = 3; i < pixels.length; i += 4) {
                if (pixels[i] === 0) continue;
                const x = ((i - 3) / 4) % 48, y = Math.floor((i - 3) / 4 / 48);
                x0 = Math.min(x0, x);
                y0 = Math.min(y0, y);
                x1 = Math.max(x1, x + 1);
                y1 = Math.max(y1, y + 1);
            }
            if (x0 > 16) x0 = y0 = 16;
            cells.push({char: String.fromCharCode(char), layer: wasm.tav_cell_layer(), picture,
                        box: [x0, y0, x1 - x0, y1 - y0]});
        }
    }
    const cellOf = (char) => cells.find((c) => c.char === char);

    // ---- the pack as a model, read from and written to .tvl text ----

    // Reads what it can of any text: a pack with errors opens too, so that
    // they can be mended. Comments are not kept: the rulers are written anew.
    function parse(source) {
        const pack = {name: "", author: "", licence: "", levels: []};
        let level = null;
        for (const raw of source.split("\n")) {
            const line = raw.endsWith("\r") ? raw.slice(0, -1) : raw;
            const word = line.split(" ", 1)[0];
            const rest = line.slice(word.length + 1);
            if (word === "pack") {
                pack.name = rest;
            } else if (word === "author" || word === "licence") {
                pack[word] = rest;
            } else if (word === "level") {
                level = {title: rest, start: null, rows: Array.from({length: ROWS}, () => "")};
                pack.levels.push(level);
            } else if (word === "start" && level !== null) {
                const [c, r] = rest.split(" ").map(Number);
                if (Number.isInteger(c) && Number.isInteger(r)) level.start = {column: c, row: r};
            } else if (/^r\d\d$/.test(word) && level !== null) {
                const at = Number(word.slice(1)) - FIRST_ROW;
                if (at >= 0 && at < ROWS) level.rows[at] += rest;
            }
        }
        // Rows cut short are filled out, so that the grid is a rectangle.
        for (const l of pack.levels) {
            const width = Math.max(...l.rows.map((r) => r.length));
            l.rows = l.rows.map((r) => r.padEnd(width, "."));
        }
        return pack;
    }

    function ruler(from, count) {
        let line = "#   ";
        for (let c = 0; c < count; ++c) line += c % 10 === 0 ? String((c / 10) % 10) : " ";
        return line.trimEnd();
    }

    // The pack's text, and for each of its lines what it writes: the editor
    // marks a message at the cell or the field its line and column name.
    function write(pack) {
        const lines = [];
        const where = [];
        const add = (line, what) => {
            lines.push(line);
            where.push(what);
        };
        add("tavrona-levels 1", {field: "pack-name"});
        add("pack " + pack.name, {field: "pack-name"});
        add("author " + pack.author, {field: "pack-author"});
        add("licence " + pack.licence, {field: "pack-licence"});
        pack.levels.forEach((level, index) => {
            add("", {});
            add("level " + level.title, {level: index, field: "level-title"});
            if (level.start !== null) {
                add("start " + level.start.column + " " + level.start.row,
                    {level: index, field: "start-column"});
            }
            const width = level.rows[0].length;
            for (let from = 0; from < width || from === 0; from += BLOCK) {
                const count = Math.min(BLOCK, width - from);
                add("# columns " + from + " to " + (from + count - 1), {level: index});
                add(ruler(from, count), {level: index});
                for (let r = 0; r < ROWS; ++r) {
                    const name = "r" + String(r + FIRST_ROW).padStart(2, "0");
                    add(name + " " + level.rows[r].slice(from, from + count),
                        {level: index, row: r, column: from});
                }
                if (count <= 0) break;
            }
        });
        return {text: lines.join("\n") + "\n", where};
    }

    // ---- the editor's state ----

    let pack = null;
    let current = 0;           // the level shown
    let written = null;        // write(pack) of the state shown
    let undo = [];             // earlier texts, with the level shown then
    let redo = [];
    let notes = [];            // the reader's messages, mapped to cells
    let tool = "paint";
    let brush = "F";
    let selection = null;      // {c0, r0, c1, r1}, inclusive
    let clipboard = null;      // rows of characters
    let hover = null;          // {column, row}
    let draftId = null;

    const level = () => pack.levels[current];
    const widthOf = (l) => l.rows[0].length;

    function newPack() {
        const rows = [];
        for (let r = 0; r < ROWS; ++r) rows.push((r >= 10 ? "F" : ".").repeat(40));
        return {name: "my-pack", author: "Someone", licence: "CC0-1.0",
                levels: [{title: "The first level", start: null, rows}]};
    }

    // Every change goes through here: the text before it is an undo step,
    // then the pack is checked, shown and kept.
    function change(edit) {
        const before = {text: written.text, level: current};
        edit();
        const after = write(pack);
        if (after.text === before.text) {
            fillForm();
            return;
        }
        undo.push(before);
        if (undo.length > UNDO_STEPS) undo.shift();
        redo = [];
        shown(after);
    }

    // A stroke of the brush is one step: the text before it is kept until the button is let go.
    let stroke = null;
    function endStroke() {
        if (stroke === null) return;
        const before = stroke;
        stroke = null;
        const after = write(pack);
        if (after.text === before.text) return;
        undo.push(before);
        if (undo.length > UNDO_STEPS) undo.shift();
        redo = [];
        shown(after);
    }

    function step(from, to) {
        if (from.length === 0) return;
        const back = from.pop();
        to.push({text: written.text, level: current});
        pack = parse(back.text);
        current = Math.min(back.level, pack.levels.length - 1);
        selection = null;
        shown(write(pack));
    }

    function shown(now) {
        written = now;
        check();
        keep();
        fillForm();
        sizeGrid();
        draw();
    }

    // ---- checking: the module's reader on the bytes the editor would save ----

    function fileName() {
        return (pack.name || "pack") + ".tvl";
    }

    function check() {
        putBytes(encoder.encode(fileName()));
        wasm.tav_pack_file();
        putBytes(encoder.encode(written.text));
        const reads = wasm.tav_pack_check() === 1;
        notes = [];
        for (const line of text(9).split("\n")) {
            const m = /^(.*):(\d+):(\d+): (warning: )?(.*)$/.exec(line);
            if (m === null) continue;
            const at = written.where[Number(m[2]) - 1] || {};
            const note = {text: line, warning: m[4] !== undefined, level: at.level,
                          field: at.field, row: at.row, column: undefined};
            if (at.row !== undefined) {
                note.column = at.column + Math.max(0, Number(m[3]) - 1 - ROW_PREFIX);
            }
            notes.push(note);
        }
        const list = $("messages");
        list.textContent = "";
        for (const note of notes) {
            const item = document.createElement("li");
            item.className = note.warning ? "warning" : "error";
            item.textContent = note.text;
            if (note.level !== undefined || note.field) {
                item.addEventListener("click", () => goTo(note));
            }
            if (note.level !== undefined) {
                const place = document.createElement("span");
                place.className = "place";
                place.textContent = " \u2014 level " + (note.level + 1) +
                    (note.row !== undefined ?
                         ", row " + (note.row + FIRST_ROW) + ", column " + note.column : "");
                item.appendChild(place);
            }
            list.appendChild(item);
        }
        if (notes.length === 0) {
            const item = document.createElement("li");
            item.className = "ok";
            item.textContent = "The pack reads: no errors, no warnings.";
            list.appendChild(item);
        }
        document.body.dataset.reads = reads ? "yes" : "no";
        $("pack-sha").textContent =
            reads ? "sha256 as saved: " + text(11) : "has errors: not playable yet";
    }

    function goTo(note) {
        if (note.level === undefined) {
            $(note.field).focus();
            return;
        }
        if (note.level !== current) {
            current = note.level;
            fillForm();
            sizeGrid();
        }
        if (note.column !== undefined) {
            wrap.scrollLeft = Math.max(0, (note.column - 4) * SIZE);
            selection = {c0: note.column, r0: note.row, c1: note.column, r1: note.row};
        } else if (note.field) {
            $(note.field).focus();
        }
        draw();
    }

    // ---- autosave: every change, into the draft being edited ----

    function drafts() {
        try {
            return JSON.parse(localStorage.getItem(DRAFTS_KEY) || "{}");
        } catch (e) {
            return {};
        }
    }

    // The draft of this pack; opening another pack starts a new draft, and
    // the old one stays in the list.
    // A draft another tab has written since this one last did is that tab's
    // now: this tab's edits go on in a draft of their own.
    const TAB = Math.random().toString(36).slice(2);
    let keptText = null;  // what this tab last wrote to its draft
    function keep() {
        const all = drafts();
        const other = draftId !== null && all[draftId] && all[draftId].tab !== TAB &&
                      all[draftId].text !== keptText;
        if (draftId === null || other) {
            draftId = String(Date.now());
            while (all[draftId]) draftId = String(Number(draftId) + 1);
        }
        all[draftId] = {text: written.text, level: current, time: new Date().toISOString(),
                        tab: TAB};
        keptText = written.text;
        try {
            localStorage.setItem(DRAFTS_KEY, JSON.stringify(all));
            localStorage.setItem(CURRENT_KEY, draftId);
        } catch (e) {
            status("Autosave failed (" + e.message + "): save the pack as a file.", true);
        }
        listDrafts(all);
    }

    function listDrafts(all = drafts()) {
        const select = $("drafts");
        select.textContent = "";
        for (const id of Object.keys(all).sort().reverse()) {
            const option = document.createElement("option");
            const name = parse(all[id].text).name || "(no name)";
            option.value = id;
            option.textContent = name + " \u2014 " + all[id].time.replace("T", " ").slice(0, 16);
            option.selected = id === draftId;
            select.appendChild(option);
        }
    }

    function openText(source, asDraft, message) {
        endStroke();
        pack = parse(source);
        if (pack.levels.length === 0) pack.levels.push(newPack().levels[0]);
        current = asDraft ? Math.min(asDraft.level || 0, pack.levels.length - 1) : 0;
        // The same text opened again is the same draft, not one more.
        const all = drafts();
        draftId = asDraft ? asDraft.id :
                            Object.keys(all).find((id) => all[id].text === write(pack).text) || null;
        keptText = draftId !== null && all[draftId] ? all[draftId].text : null;
        undo = [];
        redo = [];
        selection = null;
        wrap.scrollLeft = 0;
        shown(write(pack));
        if (message) status(message);
    }

    // ---- the form ----

    function fillForm() {
        const select = $("level");
        select.textContent = "";
        pack.levels.forEach((l, i) => {
            const option = document.createElement("option");
            option.value = i;
            option.textContent = i + 1 + ". " + l.title;
            select.appendChild(option);
        });
        select.value = current;
        const set = (id, value) => {
            if (document.activeElement !== $(id)) $(id).value = value;
        };
        set("pack-name", pack.name);
        set("pack-author", pack.author);
        set("pack-licence", pack.licence);
        set("level-title", level().title);
        set("level-width", widthOf(level()));
        const start = level().start;
        $("start-own").checked = start !== null;
        $("start-column").disabled = $("start-row").disabled = start === null;
        set("start-column", start ? start.column : 4);
        set("start-row", start ? start.row : 0);
        $("play-from").max = widthOf(level()) - 1;
        if ($("play-from").value === "" || Number($("play-from").value) >= widthOf(level())) {
            $("play-from").value = start ? start.column : 4;
        }
        $("level-delete").disabled = pack.levels.length < 2;
        $("undo").disabled = undo.length === 0;
        $("redo").disabled = redo.length === 0;
        $("paste").disabled = clipboard === null;
        $("copy").disabled = selection === null;
    }

    function status(message, bad = false) {
        $("status").textContent = message;
        $("status").className = bad ? "bad" : "";
    }

    // ---- the grid ----

    function sizeGrid() {
        $("grid-space").style.width = widthOf(level()) * SIZE + "px";
        const width = Math.min(wrap.clientWidth, widthOf(level()) * SIZE);
        if (grid.width !== width) grid.width = width;
        grid.height = ROWS * SIZE;
    }

    function draw() {
        const l = level();
        const scroll = wrap.scrollLeft;
        const first = Math.max(0, Math.floor(scroll / SIZE) - 1);
        const last = Math.min(widthOf(l), Math.ceil((scroll + grid.width) / SIZE) + 1);
        const g = gridContext;
        g.imageSmoothingEnabled = false;
        g.fillStyle = SKY;
        g.fillRect(0, 0, grid.width, grid.height);
        // The game's rows 0 to 3 are never written: row 4 is the top here, and
        // a picture is drawn from its cell's corner, less the image's margin.
        for (const layer of [-1, 0, 1]) {
            for (let c = first; c < last; ++c) {
                for (let r = 0; r < ROWS; ++r) {
                    const cell = cellOf(l.rows[r][c]);
                    if (!cell || cell.char === "." || cell.layer !== layer) continue;
                    g.drawImage(cell.picture, c * SIZE - scroll - SIZE, r * SIZE - SIZE,
                                48 * ZOOM, 48 * ZOOM);
                }
            }
        }
        // Characters the reader knows no picture of, in red.
        g.font = "bold 20px monospace";
        g.textAlign = "center";
        g.textBaseline = "middle";
        for (let c = first; c < last; ++c) {
            for (let r = 0; r < ROWS; ++r) {
                if (cellOf(l.rows[r][c])) continue;
                g.fillStyle = "#ff3030";
                g.fillText(l.rows[r][c], c * SIZE - scroll + SIZE / 2, r * SIZE + SIZE / 2);
            }
        }
        // Faint lines every cell, stronger every ten columns, numbered.
        g.lineWidth = 1;
        for (let c = first; c <= last; ++c) {
            g.strokeStyle = c % 10 === 0 ? "rgba(255,255,255,0.45)" : "rgba(255,255,255,0.12)";
            g.beginPath();
            g.moveTo(c * SIZE - scroll + 0.5, 0);
            g.lineTo(c * SIZE - scroll + 0.5, grid.height);
            g.stroke();
            if (c % 10 === 0) {
                g.fillStyle = "rgba(255,255,255,0.8)";
                g.font = "11px sans-serif";
                g.textAlign = "left";
                g.fillText(String(c), c * SIZE - scroll + 3, 8);
            }
        }
        for (let r = 0; r <= ROWS; ++r) {
            g.strokeStyle = "rgba(255,255,255,0.12)";
            g.beginPath();
            g.moveTo(0, r * SIZE + 0.5);
            g.lineTo(grid.width, r * SIZE + 0.5);
            g.stroke();
        }
        const box = (c0, r0, c1, r1, colour, width) => {
            g.strokeStyle = colour;
            g.lineWidth = width;
            g.strokeRect(c0 * SIZE - scroll + width / 2, r0 * SIZE + width / 2,
                         (c1 - c0 + 1) * SIZE - width, (r1 - r0 + 1) * SIZE - width);
        };
        // The hero's start.
        const start = l.start || {column: 4, row: 0};
        if (start.row >= FIRST_ROW) {
            box(start.column, start.row - FIRST_ROW, start.column, start.row - FIRST_ROW,
                "#ffffff", 2);
        } else {
            g.fillStyle = "#ffffff";
            g.beginPath();
            const x = start.column * SIZE - scroll + SIZE / 2;
            g.moveTo(x - 6, 2);
            g.lineTo(x + 6, 2);
            g.lineTo(x, 12);
            g.fill();
        }
        // Where Test play starts.
        const from = Number($("play-from").value);
        if (Number.isInteger(from) && from >= first && from < last) {
            g.fillStyle = "rgba(80, 220, 110, 0.9)";
            g.fillRect(from * SIZE - scroll, grid.height - 4, SIZE, 4);
        }
        for (const note of notes) {
            if (note.level === current && note.column !== undefined) {
                box(note.column, note.row, note.column, note.row,
                    note.warning ? "#ffd000" : "#ff2020", 3);
            }
        }
        if (selection) {
            g.setLineDash([6, 4]);
            box(Math.min(selection.c0, selection.c1), Math.min(selection.r0, selection.r1),
                Math.max(selection.c0, selection.c1), Math.max(selection.r0, selection.r1),
                "#ffffff", 2);
            g.setLineDash([]);
        }
        if (hover && tool === "paint") {
            box(hover.column, hover.row, hover.column, hover.row, "rgba(255,255,255,0.7)", 1);
        }
        $("copy").disabled = selection === null;
    }

    function cellAt(event) {
        const rect = grid.getBoundingClientRect();
        const column = Math.floor((event.clientX - rect.left + wrap.scrollLeft) / SIZE);
        const row = Math.floor((event.clientY - rect.top) / SIZE);
        if (column < 0 || column >= widthOf(level()) || row < 0 || row >= ROWS) return null;
        return {column, row};
    }

    function setCell(l, column, row, char) {
        const r = l.rows[row];
        l.rows[row] = r.slice(0, column) + char + r.slice(column + 1);
    }

    let dragging = false;
    grid.addEventListener("pointerdown", (event) => {
        const at = cellAt(event);
        if (at === null) return;
        wrap.focus({preventScroll: true});
        grid.setPointerCapture(event.pointerId);
        dragging = true;
        $("play-from").value = at.column;
        if (tool === "paint") {
            stroke = {text: written.text, level: current};
            paint(at, event.button === 2 ? "." : brush);
        } else {
            selection = {c0: at.column, r0: at.row, c1: at.column, r1: at.row};
            draw();
        }
        event.preventDefault();
    });
    grid.addEventListener("pointermove", (event) => {
        const at = cellAt(event);
        hover = at;
        if (dragging && at !== null) {
            if (tool === "paint") {
                paint(at, (event.buttons & 2) !== 0 ? "." : brush);
            } else {
                selection.c1 = at.column;
                selection.r1 = at.row;
            }
        }
        draw();
    });
    grid.addEventListener("pointerup", () => {
        dragging = false;
        endStroke();
        fillForm();
    });
    grid.addEventListener("pointerleave", () => {
        hover = null;
        draw();
    });
    grid.addEventListener("contextmenu", (event) => event.preventDefault());

    // While a stroke goes on, each cell shows at once and is checked at its end.
    function paint(at, char) {
        const l = level();
        if (l.rows[at.row][at.column] === char) return;
        setCell(l, at.column, at.row, char);
        written = write(pack);
        check();
        keep();
        draw();
    }

    wrap.addEventListener("scroll", draw);
    window.addEventListener("resize", () => {
        sizeGrid();
        draw();
    });

    function selected() {
        if (selection === null) return null;
        return {c0: Math.min(selection.c0, selection.c1), r0: Math.min(selection.r0, selection.r1),
                c1: Math.max(selection.c0, selection.c1), r1: Math.max(selection.r0, selection.r1)};
    }

    function copy() {
        const s = selected();
        if (s === null) return;
        clipboard = [];
        for (let r = s.r0; r <= s.r1; ++r) clipboard.push(level().rows[r].slice(s.c0, s.c1 + 1));
        status("Copied " + (s.c1 - s.c0 + 1) + " x " + (s.r1 - s.r0 + 1) + " cells.");
        fillForm();
    }

    // At the selection's corner, else at the cell under the pointer; what
    // falls outside the level is left out.
    function paste() {
        if (clipboard === null) return;
        const s = selected();
        const at = s ? {column: s.c0, row: s.r0} : hover;
        if (!at) {
            status("Select a cell to paste at.", true);
            return;
        }
        change(() => {
            const l = level();
            clipboard.forEach((line, dr) => {
                for (let dc = 0; dc < line.length; ++dc) {
                    const r = at.row + dr, c = at.column + dc;
                    if (r < ROWS && c < widthOf(l)) setCell(l, c, r, line[dc]);
                }
            });
            selection = {c0: at.column, r0: at.row,
                         c1: Math.min(widthOf(l) - 1, at.column + clipboard[0].length - 1),
                         r1: Math.min(ROWS - 1, at.row + clipboard.length - 1)};
        });
    }

    function clearSelection() {
        const s = selected();
        if (s === null) return;
        change(() => {
            for (let r = s.r0; r <= s.r1; ++r) {
                for (let c = s.c0; c <= s.c1; ++c) setCell(level(), c, r, ".");
            }
        });
    }

    // ---- the palette and the tools ----

    function makePalette() {
        const palette = $("palette");
        for (const cell of cells) {
            const button = document.createElement("button");
            button.type = "button";
            button.className = "cell";
            button.dataset.char = cell.char;
            button.title = cell.char === "." ? "empty (right button erases too)" : "cell " + cell.char;
            button.setAttribute("role", "radio");
            const icon = document.createElement("canvas");
            icon.width = icon.height = 32;
            const g = icon.getContext("2d");
            g.imageSmoothingEnabled = false;
            g.fillStyle = SKY;
            g.fillRect(0, 0, 32, 32);
            // A cell's picture at twice its size; wide and tall ones whole, smaller.
            const [x, y, w, h] = cell.box;
            const scale = 32 / Math.max(w, h, 16);
            g.drawImage(cell.picture, x, y, w, h, (32 - w * scale) / 2, (32 - h * scale) / 2,
                        w * scale, h * scale);
            const label = document.createElement("span");
            label.textContent = cell.char;
            button.append(icon, label);
            button.addEventListener("click", () => chooseBrush(cell.char));
            palette.appendChild(button);
        }
        chooseBrush(brush);
    }

    function chooseBrush(char) {
        brush = char;
        for (const b of document.querySelectorAll("#palette .cell")) {
            b.setAttribute("aria-checked", b.dataset.char === char ? "true" : "false");
        }
        chooseTool("paint");
    }

    function chooseTool(name) {
        tool = name;
        $("tool-paint").setAttribute("aria-pressed", name === "paint" ? "true" : "false");
        $("tool-select").setAttribute("aria-pressed", name === "select" ? "true" : "false");
        grid.style.cursor = name === "paint" ? "crosshair" : "cell";
    }

    // ---- files and links ----

    async function sha256(bytes) {
        const digest = await crypto.subtle.digest("SHA-256", bytes);
        return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, "0")).join("");
    }

    async function openBytes(bytes, from) {
        const source = decoder.decode(bytes);
        // The editor writes format 1 only: a newer pack would lose what it does not know.
        const version = /^tavrona-levels (.*?)\r?$/.exec(source.split("\n", 1)[0]);
        if (version !== null && version[1] !== "1") {
            throw new Error(from + " is a pack of format " + version[1] + ", newer than this " +
                            "editor writes; it is not opened");
        }
        openText(source, null, "Opened " + from + ": " + (parse(source).name || "(no name)") +
                 ", sha256 " + await sha256(bytes) + ".");
        // A pack opened as it was is its own bytes: the editor writes its own
        // layout, and says so when that differs.
        if (written.text !== source) {
            status($("status").textContent + " The editor writes it in its own layout " +
                   "(comments dropped, rulers anew) when saved.");
        }
    }

    async function openFile(file) {
        if (file.size > 4 * 1024 * 1024) {
            status(file.name + " is over 4 MiB, more than a pack may hold.", true);
            return;
        }
        try {
            await openBytes(new Uint8Array(await file.arrayBuffer()), file.name);
        } catch (e) {
            status(e.message, true);
        }
    }

    function save() {
        const bytes = encoder.encode(written.text);
        const link = $("saved");
        if (link.href) URL.revokeObjectURL(link.href);
        link.href = URL.createObjectURL(new Blob([bytes], {type: "text/plain"}));
        link.download = fileName();
        link.textContent = fileName();
        link.hidden = false;
        window.tavronaEditor.savedBytes = bytes;
        link.click();
        status("Saved as " + fileName() + " (" + bytes.length + " bytes)." +
               (document.body.dataset.reads === "yes" ? "" : " It still has errors."));
    }

    async function share() {
        try {
            const url = new URL(location.href);
            url.hash = await TavronaRunLink.pack.encode(encoder.encode(written.text));
            const game = new URL("index.html", url);
            game.hash = url.hash;
            status("");
            const line = $("status");
            const a = (href, words) => {
                const link = document.createElement("a");
                link.href = href;
                link.textContent = words;
                return link;
            };
            line.append("Links to this pack: ", a(url.href, "edit"), " \u00b7 ",
                        a(game.href, "play"));
            window.tavronaEditor.shared = url.href;
            if (navigator.clipboard) navigator.clipboard.writeText(url.href).catch(() => {});
        } catch (e) {
            status(e.message, true);
        }
    }

    // A #pack= link opens as a new draft; a bad one is refused with why,
    // and returns the message.
    async function openLink() {
        if (!TavronaRunLink.pack.carries(location.hash)) return null;
        try {
            await openBytes(await TavronaRunLink.pack.decode(location.hash), "the link");
            // Opened, it is a draft: a reload goes on with the edits, not the link.
            history.replaceState(null, "", location.pathname + location.search);
        } catch (e) {
            status(e.message, true);
            return e.message;
        }
        return "";
    }

    // ---- test play's sound: the module's mix through the game page's worklet ----

    const audio = {context: null, mixed: 0};
    let soundsMade = false;

    // On the Test play click, a gesture that lets a context run. Without an
    // AudioWorklet, or if it fails, the level plays silent.
    async function wakeAudio() {
        const muted = bound("mute") === "true";
        const volume = muted ? 0 : Number(bound("volume")) / 100;
        if (!soundsMade) {
            wasm.tav_sounds();
            soundsMade = true;
        }
        if (audio.context !== null) {
            audio.gain.gain.value = volume;
            audio.context.resume().catch(() => {});
            return;
        }
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        let ctx;
        try {
            ctx = new Context({sampleRate: SOUND_RATE});
        } catch (e) {
            ctx = new Context();
        }
        if (!ctx.audioWorklet) {
            ctx.close();
            return;
        }
        audio.context = ctx;
        audio.gain = ctx.createGain();
        audio.gain.gain.value = volume;
        audio.gain.connect(ctx.destination);
        wasm.tav_sound_open();
        try {
            await ctx.audioWorklet.addModule("tavrona-audio.js");
            const node = new AudioWorkletNode(ctx, "tavrona-mix", {
                numberOfInputs: 0,
                outputChannelCount: [1],
                processorOptions: {blockSize: SOUND_BLOCK},
            });
            node.port.onmessage = (event) => {
                ++audio.mixed;
                const block = new Float32Array(memory.buffer, wasm.tav_mix(event.data),
                                               event.data).slice();
                node.port.postMessage(block, [block.buffer]);
            };
            node.connect(audio.gain);
        } catch (e) {
            wasm.tav_sound_close();
            ctx.close();
            audio.context = null;
        }
    }

    function hush(on) {
        if (audio.context === null) return;
        if (on) audio.context.suspend();
        else audio.context.resume().catch(() => {});
    }

    // ---- test play ----

    let playing = false;
    let loop = null;

    function testPack() {
        const l = level();
        const width = widthOf(l);
        const from = Math.max(0, Math.min(width - 1, Math.floor(Number($("play-from").value) || 0)));
        // The hero starts in the view's first columns: the level is played from
        // a few columns before `from`, as wide as the view at least.
        const offset = Math.max(0, Math.min(from - 4, width - MIN_COLUMNS));
        const own = l.start || {column: 4, row: 0};
        const start = {column: Math.min(16, from - offset),
                       row: own.column === from ? own.row : 0};
        const one = {name: pack.name, author: pack.author, licence: pack.licence,
                     levels: [{title: l.title, start, rows: l.rows.map((r) => r.slice(offset))}]};
        return {text: write(one).text, from: offset + start.column};
    }

    function play() {
        endStroke();
        const test = testPack();
        putBytes(encoder.encode(fileName()));
        wasm.tav_pack_file();
        putBytes(encoder.encode(test.text));
        if (wasm.tav_pack_play() !== 1) {
            status("This level does not play from column " + test.from + ": " +
                   text(9).trim().split("\n")[0], true);
            return;
        }
        playing = true;
        wakeAudio();
        document.body.classList.add("playing");
        $("playing").hidden = false;
        wasm.tav_touch(ACTION_START, 1);
        wasm.tav_touch(ACTION_START, 0);
        present();
        screen.focus();
        const tickMs = wasm.tav_tick_ms();
        let due = performance.now() + tickMs;
        const tick = () => {
            if (!playing) return;
            const now = performance.now();
            if (now >= due) {
                due += (Math.floor((now - due) / tickMs) + 1) * tickMs;
                wasm.tav_tick();
            }
            loop = setTimeout(tick, Math.max(0, due - performance.now()));
        };
        loop = setTimeout(tick, tickMs);
        status("Test play of level " + (current + 1) + " from column " + test.from + ".");
    }

    function stopPlay() {
        if (!playing) return;
        playing = false;
        clearTimeout(loop);
        wasm.tav_release(SOURCE_KEYBOARD);
        wasm.tav_pause(0);
        hush(true);
        document.body.classList.remove("playing");
        $("playing").hidden = true;
        wrap.focus({preventScroll: true});
        sizeGrid();
        draw();
        status("Back to editing.");
    }

    function playKey(event) {
        if (event.code === "Escape") {
            if (event.type === "keydown") stopPlay();
            event.preventDefault();
            return;
        }
        if (event.repeat) {
            event.preventDefault();
            return;
        }
        putBytes(encoder.encode(event.code));
        const actions = wasm.tav_key(event.type === "keydown" ? 1 : 0);
        if (actions !== 0) event.preventDefault();
        // Pause is the page's, as on the game page; mute and fullscreen have nothing to do here.
        if ((actions & ACTION_PAUSE_BIT) !== 0 && event.type === "keydown") {
            wasm.tav_pause(wasm.tav_paused() ? 0 : 1);
            hush(wasm.tav_paused() !== 0);
        }
    }

    // ---- wiring ----

    function editKey(event) {
        const field = event.target.closest && event.target.closest("input, select, textarea");
        const ctrl = event.ctrlKey || event.metaKey;
        const k = event.key.toLowerCase();
        if (ctrl && k === "z" && !event.shiftKey) {
            if (field) return;
            step(undo, redo);
        } else if (ctrl && (k === "y" || (k === "z" && event.shiftKey))) {
            if (field) return;
            step(redo, undo);
        } else if (ctrl && k === "c" && !field && selection !== null) {
            copy();
        } else if (ctrl && k === "v" && !field && clipboard !== null) {
            paste();
        } else if ((k === "delete" || k === "backspace") && !field && selection !== null) {
            clearSelection();
        } else if (k === "escape" && !field) {
            selection = null;
            draw();
        } else {
            return;
        }
        event.preventDefault();
    }

    function wire() {
        window.addEventListener("keydown", (e) => (playing ? playKey(e) : editKey(e)));
        window.addEventListener("keyup", (e) => {
            if (playing) playKey(e);
        });
        window.addEventListener("blur", () => {
            if (playing) wasm.tav_release(SOURCE_KEYBOARD);
        });
        $("back").addEventListener("click", stopPlay);
        $("play").addEventListener("click", play);
        $("play-from").addEventListener("input", draw);
        $("undo").addEventListener("click", () => step(undo, redo));
        $("redo").addEventListener("click", () => step(redo, undo));
        $("copy").addEventListener("click", copy);
        $("paste").addEventListener("click", paste);
        $("tool-paint").addEventListener("click", () => chooseTool("paint"));
        $("tool-select").addEventListener("click", () => chooseTool("select"));
        $("save").addEventListener("click", save);
        $("share").addEventListener("click", share);
        $("new").addEventListener("click", () => openText(write(newPack()).text, null,
                                                         "A new pack; the last one is kept in Drafts."));
        $("open").addEventListener("click", () => $("file").click());
        $("file").addEventListener("change", () => {
            if ($("file").files[0]) openFile($("file").files[0]);
            $("file").value = "";
        });
        // The draft shown is forgotten, and the newest other one opens (or a new pack).
        $("forget").addEventListener("click", () => {
            const all = drafts();
            const name = pack.name || "(no name)";
            if (!confirm("Forget the draft of " + name + "? Save it first to keep it.")) return;
            delete all[draftId];
            try {
                localStorage.setItem(DRAFTS_KEY, JSON.stringify(all));
            } catch (e) {
                status("The draft could not be forgotten: " + e.message, true);
                return;
            }
            const next = Object.keys(all).sort().pop();
            const said = "Draft of " + name + " forgotten.";
            if (next) openText(all[next].text, {id: next, level: all[next].level}, said);
            else openText(write(newPack()).text, null, said + " A new pack.");
        });
        $("drafts").addEventListener("change", () => {
            const id = $("drafts").value;
            const draft = drafts()[id];
            if (draft) openText(draft.text, {id, level: draft.level}, "Draft reopened.");
        });
        const field = (id, apply) => {
            $(id).addEventListener("change", () => change(() => apply($(id).value)));
        };
        field("pack-name", (v) => (pack.name = v.trim()));
        field("pack-author", (v) => (pack.author = v.trim()));
        field("pack-licence", (v) => (pack.licence = v.trim()));
        field("level-title", (v) => (level().title = v.trim()));
        field("level-width", (v) => {
            const asked = Math.floor(Number(v)) || MIN_COLUMNS;
            const w = Math.max(MIN_COLUMNS, Math.min(MAX_COLUMNS, asked));
            const l = level();
            l.rows = l.rows.map((r, i) => (w <= r.length ? r.slice(0, w) :
                r + (i >= 10 ? r[r.length - 1] === "F" ? "F" : "." : ".").repeat(w - r.length)));
        });
        const startField = () => change(() => {
            level().start = $("start-own").checked ?
                {column: Math.floor(Number($("start-column").value)) || 0,
                 row: Math.floor(Number($("start-row").value)) || 0} : null;
        });
        for (const id of ["start-own", "start-column", "start-row"]) {
            $(id).addEventListener("change", startField);
        }
        $("level").addEventListener("change", () => {
            current = Number($("level").value);
            selection = null;
            wrap.scrollLeft = 0;
            fillForm();
            sizeGrid();
            draw();
        });
        $("level-add").addEventListener("click", () => change(() => {
            const fresh = newPack().levels[0];
            fresh.title = "Level " + (pack.levels.length + 1);
            pack.levels.splice(current + 1, 0, fresh);
            current += 1;
        }));
        $("level-delete").addEventListener("click", () => {
            if (pack.levels.length < 2) return;
            if (!confirm("Delete level " + (current + 1) + ", \"" + level().title +
                         "\"? Undo brings it back.")) return;
            change(() => {
                pack.levels.splice(current, 1);
                current = Math.min(current, pack.levels.length - 1);
            });
        });
        // A .tvl dropped anywhere on the page opens.
        let over = 0;
        document.addEventListener("dragenter", (e) => {
            e.preventDefault();
            ++over;
            $("drop").hidden = false;
        });
        document.addEventListener("dragleave", () => {
            if (--over <= 0) {
                over = 0;
                $("drop").hidden = true;
            }
        });
        document.addEventListener("dragover", (e) => e.preventDefault());
        document.addEventListener("drop", (e) => {
            e.preventDefault();
            over = 0;
            $("drop").hidden = true;
            const file = e.dataTransfer.files[0];
            if (file && !playing) openFile(file);
        });
        window.addEventListener("hashchange", () => {
            if (!playing) openLink();
        });
    }

    async function start() {
        try {
            await load();
        } catch (e) {
            status(e.message, true);
            return;
        }
        // The player's own keys, as the game page keeps them.
        putBytes(encoder.encode(localStorage.getItem(SETTINGS_KEY) || ""));
        wasm.tav_settings_read();
        // The keys as bound, in the settings file's words.
        $("play-keys").textContent = ["start", "left", "right", "jump", "fire", "pause"]
            .map((name) => name + ": " + bound(name)).join(" \u00b7 ");
        makeCells();
        makePalette();
        window.tavronaEditor = {
            text: () => written.text,
            notes: () => notes.map((n) => ({...n})),
            level: () => current,
            playing: () => playing,
            audio: () => [audio.context ? audio.context.state : "none", audio.mixed],
            scroll: () => wasm.tav_scroll(),
            ticks: () => wasm.tav_ticks(),
            grid: () => ({size: SIZE, scroll: wrap.scrollLeft}),
            savedBytes: null,
            shared: null,
        };
        wire();
        const refused = await openLink();
        if (refused !== "") {
            const id = localStorage.getItem(CURRENT_KEY);
            const draft = id && drafts()[id];
            if (draft) openText(draft.text, {id, level: draft.level}, "Your last draft, as it was.");
            else openText(write(newPack()).text, null, "A new pack.");
            if (refused) status("The link was refused: " + refused, true);
        }
        document.body.dataset.ready = "1";
    }

    start();
})();
