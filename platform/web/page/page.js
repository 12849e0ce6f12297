// Brakkal 2 on a web page: the canvas at the largest whole scale, the
// keyboard and a gamepad as on a desktop, sound once the player has pressed
// a key, the card and the score table kept in the browser's IndexedDB, and
// replays given by address (?replay=NAME&fast=1) or dropped on the page.
'use strict';

(function () {
    const WIDTH = 320;
    const HEIGHT = 240;
    // Where an installed game keeps the player's files: the card and the
    // score table. The page keeps this directory in IndexedDB.
    const PLAYER_DIR = '/home/web_user/.local/share/brakkal2';
    const REPLAY_DIR = '/replay';
    const DROPPED_KEY = 'brakkal2-dropped-replay';
    const NAME_KEY = 'brakkal2-player';

    const params = new URLSearchParams(location.search);
    const canvas = document.getElementById('screen');
    const context = canvas.getContext('2d');
    const image = context.createImageData(WIDTH, HEIGHT);
    const pixels = new Uint32Array(image.data.buffer);
    const statusLine = document.getElementById('status');
    const outcome = document.getElementById('outcome');
    const playerField = document.getElementById('player');

    // SDL's own 16- to 32-bit conversion: each channel shifted up, as the
    // desktop's screenshots and window show it. Bytes in memory: R, G, B, A.
    const colourOf565 = new Uint32Array(65536);
    for (let p = 0; p < 65536; p++) {
        const r = (p >> 11) << 3;
        const g = ((p >> 5) & 63) << 2;
        const b = (p & 31) << 3;
        colourOf565[p] = (0xff000000 | (b << 16) | (g << 8) | r) >>> 0;
    }

    function say(text) {
        statusLine.textContent = text;
    }

    // The largest whole scale that fits the space, or the screen in full
    // screen.
    function fitCanvas() {
        const stage = document.getElementById('stage');
        const full = document.fullscreenElement === stage;
        const width = full ? window.innerWidth : stage.clientWidth;
        const height = full ? window.innerHeight : stage.clientHeight;
        const scale = Math.max(1, Math.min(Math.floor(width / WIDTH), Math.floor(height / HEIGHT)));
        canvas.style.width = WIDTH * scale + 'px';
        canvas.style.height = HEIGHT * scale + 'px';
    }
    window.addEventListener('resize', fitCanvas);
    document.addEventListener('fullscreenchange', fitCanvas);

    function toggleFullscreen() {
        const stage = document.getElementById('stage');
        if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
        else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
    }

    // F12 or the button: the frame as shown, at 320×240, as the next
    // numbered PNG download.
    function savePicture() {
        const number = Number(localStorage.getItem('brakkal2-pictures') || '0') + 1;
        localStorage.setItem('brakkal2-pictures', String(number));
        const link = document.createElement('a');
        link.download = 'brakkal2-' + String(number).padStart(4, '0') + '.png';
        link.href = canvas.toDataURL('image/png');
        link.click();
    }
    document.getElementById('fullscreen').addEventListener('click', () => {
        toggleFullscreen();
        canvas.focus();
    });
    document.getElementById('picture').addEventListener('click', () => {
        savePicture();
        canvas.focus();
    });

    playerField.value = localStorage.getItem(NAME_KEY) || 'player';
    playerField.addEventListener('change', () => {
        const name = playerField.value.trim() || 'player';
        localStorage.setItem(NAME_KEY, name);
        say('The name "' + name + '" is used when the page is loaded again.');
    });

    // The browser's keys as SDL 1.2's key symbols, as SDL reads the same
    // keys on a desktop.
    const namedKeys = {
        Backspace: 8, Tab: 9, Enter: 13, Escape: 27, Delete: 127, ArrowUp: 273, ArrowDown: 274,
        ArrowRight: 275, ArrowLeft: 276, Insert: 277, Home: 278, End: 279, PageUp: 280, PageDown: 281,
        NumLock: 300, CapsLock: 301, ScrollLock: 302, ShiftRight: 303, ShiftLeft: 304, ControlRight: 305,
        ControlLeft: 306, AltRight: 307, AltLeft: 308, MetaRight: 309, MetaLeft: 310, ContextMenu: 319,
    };
    const keypad = {
        NumpadDecimal: 266, NumpadDivide: 267, NumpadMultiply: 268, NumpadSubtract: 269,
        NumpadAdd: 270, NumpadEnter: 271, NumpadEqual: 272,
    };
    function sdlKeyOf(event) {
        const code = event.code || '';
        const digit = /^Numpad([0-9])$/.exec(code);
        if (digit) return 256 + Number(digit[1]);
        if (code in keypad) return keypad[code];
        if (code in namedKeys) return namedKeys[code];
        const fKey = /^F([0-9]+)$/.exec(event.key);
        if (fKey && Number(fKey[1]) <= 15) return 281 + Number(fKey[1]);
        if (event.key in namedKeys) return namedKeys[event.key];
        if (event.key.length === 1) {
            const c = event.key.toLowerCase().charCodeAt(0);
            if (c >= 32 && c < 127) return c;
        }
        return 0;
    }

    let game = null; // the module, once main runs
    const held = new Set();
    function sendKey(pressed, sym) {
        if (!game || !sym) return;
        if (pressed === held.has(sym)) return;
        if (pressed) held.add(sym);
        else held.delete(sym);
        game._brakkal2WebKey(pressed ? 1 : 0, sym);
    }
    window.addEventListener('keydown', (event) => {
        startSound();
        if (event.target === playerField) return;
        const sym = sdlKeyOf(event);
        if (!sym) return;
        event.preventDefault();
        sendKey(true, sym);
    });
    window.addEventListener('keyup', (event) => {
        if (event.target === playerField) return;
        const sym = sdlKeyOf(event);
        if (!sym) return;
        event.preventDefault();
        sendKey(false, sym);
    });
    // A page that loses the keyboard lets go of every key, as a window does.
    function releaseAll() {
        for (const sym of Array.from(held)) sendKey(false, sym);
    }
    function focusChanged(gained) {
        if (!gained) releaseAll();
        if (game) game._brakkal2WebFocus(gained ? 1 : 0);
        if (audio) gained ? audio.resume() : audio.suspend();
    }
    document.addEventListener('visibilitychange', () => focusChanged(!document.hidden));
    window.addEventListener('blur', () => focusChanged(false));
    window.addEventListener('focus', () => focusChanged(true));

    // A gamepad through the browser's standard mapping, as the desktop maps
    // a common pad: face buttons A, B, X, Y; shoulders L and R; Back and
    // Start. The cross and the left stick each point one of eight ways, as a
    // hat and a stick do on the desktop: a diagonal is the diagonal's own
    // button, never up or down as well, which would move the menu's choice.
    const padButtons = [[0, 97], [1, 98], [2, 120], [3, 121], [4, 113], [5, 101], [8, 27], [9, 13]];
    const PAD_UP = 12, PAD_DOWN = 13, PAD_LEFT = 14, PAD_RIGHT = 15;
    // The keys the desktop binds to the eight ways: the arrows, and the
    // keypad's 7, 9, 1 and 3 for the diagonals.
    const keyOfWay = { '0,-1': 273, '0,1': 274, '-1,0': 276, '1,0': 275, '-1,-1': 263, '1,-1': 265, '-1,1': 257, '1,1': 259 };
    // The desktop's dead zone, 8,000 of the axis's 32,767.
    const STICK_DEAD_ZONE = 8000 / 32767;
    // Sectors of 45 degrees: within 22.5 degrees of an axis the stick points
    // along it (tan 22.5° is about 53/128), as on the desktop.
    function wayOfStick(x, y) {
        if (Math.hypot(x, y) < STICK_DEAD_ZONE) return null;
        const ax = Math.abs(x), ay = Math.abs(y);
        const dx = ax * 128 < ay * 53 ? 0 : Math.sign(x);
        const dy = ay * 128 < ax * 53 ? 0 : Math.sign(y);
        return dx + ',' + dy;
    }
    const padHeld = new Set();
    function pollGamepad() {
        const pads = navigator.getGamepads ? navigator.getGamepads() : [];
        const pad = Array.from(pads).find((p) => p);
        const now = new Set();
        if (pad) {
            const down = (button) => Boolean(pad.buttons[button] && pad.buttons[button].pressed);
            for (const [button, sym] of padButtons) if (down(button)) now.add(sym);
            const cross = (down(PAD_RIGHT) - down(PAD_LEFT)) + ',' + (down(PAD_DOWN) - down(PAD_UP));
            if (cross in keyOfWay) now.add(keyOfWay[cross]);
            const stick = wayOfStick(pad.axes[0] || 0, pad.axes[1] || 0);
            if (stick) now.add(keyOfWay[stick]);
        }
        for (const sym of padHeld) if (!now.has(sym)) sendKey(false, sym);
        for (const sym of now) if (!padHeld.has(sym)) {
            startSound();
            sendKey(true, sym);
        }
        padHeld.clear();
        now.forEach((sym) => padHeld.add(sym));
        requestAnimationFrame(pollGamepad);
    }

    // Browsers let a page play sound only after the player has done
    // something: the first key starts it. Web Audio pulls SDL's sound at its
    // own rate of 22,050 Hz.
    let audio = null;
    function startSound() {
        if (audio || !game || !game._brakkal2WebAudioRate()) return;
        const AudioContextClass = window.AudioContext || window.webkitAudioContext;
        if (!AudioContextClass) return;
        const rate = game._brakkal2WebAudioRate();
        audio = new AudioContextClass({ sampleRate: rate });
        const frames = 1024;
        const left = game._malloc(frames * 4);
        const right = game._malloc(frames * 4);
        const node = audio.createScriptProcessor(frames, 0, 2);
        node.onaudioprocess = (event) => {
            const output = event.outputBuffer;
            const n = Math.min(frames, output.length);
            game._brakkal2WebAudioFill(left, right, n);
            output.getChannelData(0).set(game.HEAPF32.subarray(left >> 2, (left >> 2) + n));
            output.getChannelData(1).set(game.HEAPF32.subarray(right >> 2, (right >> 2) + n));
        };
        node.connect(audio.destination);
        audio.resume();
    }

    // The player's files reach IndexedDB after every frame that changed
    // them; one write at a time, and one more when changes came meanwhile.
    let changed = false;
    let syncing = false;
    function persist() {
        if (!changed || syncing) return;
        changed = false;
        syncing = true;
        game.FS.syncfs(false, (error) => {
            syncing = false;
            if (error) console.error('Brakkal 2: the card could not be saved in the browser', error);
            persist();
        });
    }
    function watchPlayerFiles(FS) {
        const inPlayerDir = (path) => typeof path === 'string' && path.startsWith(PLAYER_DIR);
        const wrap = (name, pathOf) => {
            const original = FS[name];
            FS[name] = function (...args) {
                if (inPlayerDir(pathOf(args))) changed = true;
                return original.apply(this, args);
            };
        };
        wrap('write', (args) => args[0] && args[0].path);
        wrap('truncate', (args) => args[0]);
        wrap('ftruncate', (args) => { const s = FS.getStream(args[0]); return s && s.path; });
        for (const name of ['unlink', 'rmdir', 'mkdir', 'symlink', 'chmod'])
            wrap(name, (args) => args[0]);
        wrap('rename', (args) => args[1]);
    }

    function showFrame(address, pitch, width, height) {
        const heap = game.HEAPU16;
        for (let y = 0; y < height; y++) {
            let from = (address + y * pitch) >> 1;
            let to = y * WIDTH;
            for (let x = 0; x < width; x++) pixels[to++] = colourOf565[heap[from++]];
        }
        context.putImageData(image, 0, 0);
        persist();
    }

    function base64Of(bytes) {
        let text = '';
        for (let i = 0; i < bytes.length; i += 0x8000)
            text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        return btoa(text);
    }
    function bytesOf(base64) {
        const text = atob(base64);
        const bytes = new Uint8Array(text.length);
        for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
        return bytes;
    }

    // A replay dropped on the page plays from a fresh start of the page.
    document.addEventListener('dragover', (event) => event.preventDefault());
    document.addEventListener('drop', (event) => {
        event.preventDefault();
        const file = event.dataTransfer.files[0];
        if (!file) return;
        file.arrayBuffer().then((buffer) => {
            sessionStorage.setItem(DROPPED_KEY, base64Of(new Uint8Array(buffer)));
            const next = new URLSearchParams({ dropped: file.name.replace(/[^A-Za-z0-9._-]/g, '_') || 'dropped.replay' });
            if (params.get('fast') === '1') next.set('fast', '1');
            location.search = next.toString();
        });
    });

    // The replay this page plays, if any: its bytes and its name.
    function replayToPlay() {
        const dropped = params.get('dropped');
        if (dropped !== null) {
            const stored = sessionStorage.getItem(DROPPED_KEY);
            if (!stored) return Promise.reject(new Error('the dropped replay is gone; drop it again'));
            return Promise.resolve({ name: dropped.replace(/[^A-Za-z0-9._-]/g, '_') || 'dropped.replay', bytes: bytesOf(stored) });
        }
        const address = params.get('replay');
        if (address === null) return Promise.resolve(null);
        return fetch(new URL(address, location.href)).then((response) => {
            if (!response.ok) throw new Error(address + ': ' + response.status + ' ' + response.statusText);
            return response.arrayBuffer();
        }).then((buffer) => ({ name: address.split('/').pop().replace(/[^A-Za-z0-9._-]/g, '_') || 'page.replay', bytes: new Uint8Array(buffer) }));
    }

    function startGame(Module, replay) {
        const FS = Module.FS;
        const args = [];
        if (replay) {
            FS.mkdirTree(REPLAY_DIR);
            FS.writeFile(REPLAY_DIR + '/' + replay.name, replay.bytes);
            args.push('--replay', REPLAY_DIR + '/' + replay.name);
            if (params.get('fast') === '1') args.push('--fast');
        }
        watchPlayerFiles(FS);
        game = Module;
        say(replay ? 'Playing the replay ' + replay.name + '…' : 'Press a key.');
        canvas.focus();
        requestAnimationFrame(pollGamepad);
        Module.callMain(args);
    }

    const replayPromise = replayToPlay();
    window.Module = {
        canvas: canvas,
        print: (line) => {
            console.log(line);
            if (/^frames \d+ /.test(line)) outcome.textContent = line;
        },
        // The game's notes on standard error: warnings, not failures of the page.
        printErr: (line) => console.warn(line),
        brakkal2ShowFrame: showFrame,
        brakkal2ToggleFullscreen: toggleFullscreen,
        brakkal2SavePicture: savePicture,
        brakkal2Ended: () => {
            releaseAll();
            if (changed || syncing) persist();
            say('The game has ended. Load the page again to play again.');
        },
        // The profile's name and language, read by the C library when the
        // runtime starts.
        preRun: [function () {
            window.Module.ENV.USER = localStorage.getItem(NAME_KEY) || 'player';
            window.Module.ENV.LANG = (navigator.language || 'en').replace('-', '_') + '.UTF-8';
        }],
        onRuntimeInitialized: function () {
            const Module = this;
            const FS = Module.FS;
            FS.mkdirTree(PLAYER_DIR);
            FS.mount(FS.filesystems.IDBFS, {}, PLAYER_DIR);
            FS.syncfs(true, (error) => {
                if (error) console.error('Brakkal 2: the saved card could not be read', error);
                replayPromise.then((replay) => startGame(Module, replay), (problem) => {
                    outcome.textContent = 'cannot play the replay: ' + problem.message;
                    console.error('Brakkal 2: cannot play the replay: ' + problem.message);
                    say('');
                });
            });
        },
    };
    fitCanvas();
})();
