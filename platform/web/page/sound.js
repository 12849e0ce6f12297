// The game's sound on the browser's audio thread (an AudioWorklet). The
// game mixes on the page's thread, which this thread cannot call: the page
// sends blocks of samples ahead, and each block played goes back to be
// filled again. When none is waiting, the sound is silent.
'use strict';

class GameSound extends AudioWorkletProcessor {
    constructor() {
        super();
        this.blocks = [];
        this.at = 0;
        this.port.onmessage = (event) => this.blocks.push(event.data);
    }

    process(inputs, outputs) {
        const [left, right] = outputs[0];
        let filled = 0;
        while (filled < left.length && this.blocks.length) {
            const block = this.blocks[0];
            const count = Math.min(left.length - filled, block.left.length - this.at);
            left.set(block.left.subarray(this.at, this.at + count), filled);
            if (right) right.set(block.right.subarray(this.at, this.at + count), filled);
            filled += count;
            this.at += count;
            if (this.at === block.left.length) {
                this.blocks.shift();
                this.at = 0;
                this.port.postMessage(block, [block.left.buffer, block.right.buffer]);
            }
        }
        return true;
    }
}

registerProcessor('brakkal2-sound', GameSound);
