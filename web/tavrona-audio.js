// The game's sound in the page: blocks of the module's 11025 Hz mix queued
// and played out at the audio context's rate. Loaded twice over: as the
// AudioWorklet module (registerProcessor exists there), and as a plain script
// for the ScriptProcessor fallback, where the page uses TavronaFeeder itself.
"use strict";

// Blocks of mix asked for ahead: two, as the game's sound device keeps two in
// flight (of 1024 samples, or 256 at sound_latency = low).
const TAVRONA_AHEAD_BLOCKS = 2;

class TavronaFeeder {
    constructor(outputRate) {
        this.step = 11025 / outputRate;  // mix samples per output sample
        this.blocks = [];
        this.offset = 0;  // position in blocks[0], in mix samples (fractional)
        this.queued = 0;  // mix samples queued
        this.asked = 0;   // mix samples asked for and not yet come
    }

    add(block) {
        this.blocks.push(block);
        this.queued += block.length;
        this.asked = Math.max(0, this.asked - block.length);
    }

    // How many more samples to ask for now.
    wanted(blockSize) {
        return this.queued + this.asked < TAVRONA_AHEAD_BLOCKS * blockSize ? blockSize : 0;
    }

    // Fills out at the output rate; silence where no mix has come yet.
    fill(out) {
        for (let i = 0; i < out.length; ++i) {
            const block = this.blocks[0];
            if (block === undefined) {
                out[i] = 0;
                continue;
            }
            out[i] = block[Math.floor(this.offset)];
            this.offset += this.step;
            while (this.blocks.length > 0 && this.offset >= this.blocks[0].length) {
                this.offset -= this.blocks[0].length;
                this.queued -= this.blocks[0].length;
                this.blocks.shift();
            }
        }
    }
}

if (typeof registerProcessor === "function") {
    class TavronaMixProcessor extends AudioWorkletProcessor {
        constructor(options) {
            super();
            this.feeder = new TavronaFeeder(sampleRate);
            this.blockSize = options.processorOptions.blockSize;
            this.port.onmessage = (event) => this.feeder.add(event.data);
        }

        process(inputs, outputs) {
            this.feeder.fill(outputs[0][0]);
            const n = this.feeder.wanted(this.blockSize);
            if (n > 0) {
                this.feeder.asked += n;
                this.port.postMessage(n);
            }
            return true;
        }
    }
    registerProcessor("tavrona-mix", TavronaMixProcessor);
} else {
    self.TavronaFeeder = TavronaFeeder;
}
