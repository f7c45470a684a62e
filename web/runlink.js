// Runs and level packs as links: a tape or a .tvl compressed (raw deflate)
// and base64url-encoded into the URL's fragment, "#run=DATA" or "#pack=DATA",
// so that no server ever sees it. The game page makes run links ("Share run"),
// the editor pack links; the run page, the game page and the editor open them.
// "#ghost=DATA", a run's coding, is a run for the game page to race (the run
// page's "Race this run").
"use strict";

(() => {
    // Browsers keep about 2 MB of an address; a recorded hour compresses to
    // a few tens of KB, so a longer link is damage or a run for a file.
    const MAX_LINK = 2000000;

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

    // The coding of one kind of file: its fragment's prefix, what the messages
    // call it and its file, and as many bytes as its native reader takes.
    function coder(PREFIX, what, file, instead, maxBytes) {
        // The fragment for a file's bytes; throws when the link would be too long.
        async function encode(bytes) {
            const packed = await pipe(bytes, new CompressionStream("deflate-raw"), Infinity);
            const fragment = PREFIX + toBase64url(packed);
            if (fragment.length > MAX_LINK) {
                throw new Error("this " + what + " is too long for a link (" + fragment.length +
                                " characters, at most " + MAX_LINK + "): " + instead);
            }
            return fragment;
        }

        // Whether a fragment carries such a file at all.
        function carries(fragment) {
            return fragment.startsWith(PREFIX);
        }

        // The file's bytes from the fragment; throws with a message for the page.
        async function decode(fragment) {
            if (!carries(fragment)) {
                throw new Error("this link holds no " + what + " (it has no " + PREFIX + ")");
            }
            const data = fragment.slice(PREFIX.length);
            if (fragment.length > MAX_LINK) {
                throw new Error("this link is too long: " + fragment.length +
                                " characters, at most " + MAX_LINK);
            }
            const bad = data.search(/[^A-Za-z0-9_-]/);
            if (bad >= 0) {
                throw new Error("this link is damaged: character " + (PREFIX.length + bad + 1) +
                                " is not base64url");
            }
            if (data.length === 0 || data.length % 4 === 1) {
                throw new Error("this link is damaged: it is cut short");
            }
            const binary = atob(data.replace(/-/g, "+").replace(/_/g, "/"));
            const packed = Uint8Array.from(binary, (c) => c.charCodeAt(0));
            let bytes;
            try {
                bytes = await pipe(packed, new DecompressionStream("deflate-raw"), maxBytes);
            } catch (e) {
                throw new Error("this link is damaged: its data does not unpack");
            }
            if (bytes === null) {
                throw new Error("this link is too long: its " + file + " is over " + maxBytes +
                                " bytes");
            }
            return bytes;
        }
        return {encode, decode, carries};
    }

    const run = coder("#run=", "run", "tape", "download the tape instead", 16 * 1024 * 1024);
    const ghost = coder("#ghost=", "run", "tape", "download the tape instead", 16 * 1024 * 1024);
    const pack = coder("#pack=", "pack", "pack", "save the .tvl instead", 4 * 1024 * 1024);
    self.TavronaRunLink = {...run, MAX_LINK, ghost, pack};
})();
