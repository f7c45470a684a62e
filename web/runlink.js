// Runs as links: a tape compressed (raw deflate) and base64url-encoded into
// the URL's fragment, "#run=DATA", so that no server ever sees it. The game
// page makes them ("Share run"); the run page and the game page open them.
// "#ghost=DATA", the same coding, is a run for the game page to race (the
// run page's "Race this run").
"use strict";

(() => {
    // Browsers keep about 2 MB of an address; a recorded hour compresses to
    // a few tens of KB, so a longer link is damage or a run for a file.
    const MAX_LINK = 2000000;
    // As much as a tape may hold: the native reader refuses more.
    const MAX_TAPE = 16 * 1024 * 1024;
    const RUN = "#run=";
    const GHOST = "#ghost=";

    async function pipe(bytes, stream, limit) {
        const reader = new Blob([bytes]).stream().pipeThrough(stream).getReader();
        const parts = [];
        let size = 0;
        for (;;) {
            const {done, value} = await reader.read();
            if (done) break;
            size += value.length;
            if (size > limit) {
                reader.cancel().catch(() => {});
                return null;
            }
            parts.push(value);
        }
        const out = new Uint8Array(size);
        let at = 0;
        for (const part of parts) {
            out.set(part, at);
            at += part.length;
        }
        return out;
    }

    function toBase64url(bytes) {
        let binary = "";
        for (let i = 0; i < bytes.length; i += 0x8000) {
            binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        }
        return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
    }

    // The fragment for a tape's bytes (a run, or with GHOST a ghost to race);
    // throws when the link would be too long.
    async function encode(bytes, prefix = RUN) {
        const packed = await pipe(bytes, new CompressionStream("deflate-raw"), Infinity);
        const fragment = prefix + toBase64url(packed);
        if (fragment.length > MAX_LINK) {
            throw new Error("this run is too long for a link (" + fragment.length +
                            " characters, at most " + MAX_LINK + "): download the tape instead");
        }
        return fragment;
    }

    // Whether a fragment carries a run (or with GHOST a ghost) at all.
    function carries(fragment, prefix = RUN) {
        return fragment.startsWith(prefix);
    }

    // The tape's bytes from "#run=DATA" (or "#ghost=DATA"); throws with a
    // message for the page.
    async function decode(fragment, prefix = RUN) {
        if (!carries(fragment, prefix)) {
            throw new Error("this link holds no run (it has no " + prefix + ")");
        }
        const data = fragment.slice(prefix.length);
        if (fragment.length > MAX_LINK) {
            throw new Error("this link is too long: " + fragment.length + " characters, at most " +
                            MAX_LINK);
        }
        const bad = data.search(/[^A-Za-z0-9_-]/);
        if (bad >= 0) {
            throw new Error("this link is damaged: character " + (prefix.length + bad + 1) +
                            " is not base64url");
        }
        if (data.length === 0 || data.length % 4 === 1) {
            throw new Error("this link is damaged: it is cut short");
        }
        const binary = atob(data.replace(/-/g, "+").replace(/_/g, "/"));
        const packed = Uint8Array.from(binary, (c) => c.charCodeAt(0));
        let bytes;
        try {
            bytes = await pipe(packed, new DecompressionStream("deflate-raw"), MAX_TAPE);
        } catch (e) {
            throw new Error("this link is damaged: its data does not unpack");
        }
        if (bytes === null) {
            throw new Error("this link is too long: its tape is over " + MAX_TAPE + " bytes");
        }
        return bytes;
    }

    self.TavronaRunLink = {encode, decode, carries, MAX_LINK, RUN, GHOST};
})();
