// The system calls the module makes, answered alike on every page that runs
// it: it is given no environment and no folders, and every other call has
// nothing to do. `memory` gives the module's memory once it has one.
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
