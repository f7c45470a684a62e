// The system calls the module makes, answered alike on every page that runs
// it: it is given no environment and no folders, and every other call has
// nothing to do. `memory` gives the module's memory once it has one.
// TavronaStart makes and starts an instance the same way on every page.
"use strict";

self.TavronaWasi = (module, memory) => {
    const ENOSYS = 52;
    const EBADF = 8;
    const calls = {
        environ_sizes_get(count, size) {
            const view = new DataView(memory().buffer);
            view.setUint32(count, 0, true);
            view.setUint32(size, 0, true);
            return 0;
        },
        environ_get: () => 0,
        // No folders are given the module: the list of them ends at once.
        fd_prestat_get: () => EBADF,
        proc_exit(code) {
            throw new Error("tavrona.wasm exited with " + code);
        },
    };
    const wasi = {};
    for (const entry of WebAssembly.Module.imports(module)) {
        if (entry.module === "wasi_snapshot_preview1") {
            wasi[entry.name] = calls[entry.name] || (() => ENOSYS);
        }
    }
    return wasi;
};

// A new instance of the compiled module, started; its exports. `present` is
// the import that shows a frame; `ready` is given the exports before the
// module runs any code of its own, which may already show one.
self.TavronaStart = async (module, present, ready = () => {}) => {
    let memory = null;
    const instance = await WebAssembly.instantiate(module, {
        wasi_snapshot_preview1: self.TavronaWasi(module, () => memory),
        tavrona: {present},
    });
    const wasm = instance.exports;
    memory = wasm.memory;
    ready(wasm);
    wasm._initialize();
    wasm.tav_init();
    return wasm;
};
