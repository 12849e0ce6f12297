// Brakkal 2 on a web page: the canvas at the largest whole scale of device
// pixels, with touch controls beside or below it on a touch screen; the
// keyboard, a gamepad and the fingers handed raw to the game, which owns
// what each stands for; sound once the player has pressed a key or touched
// the page; the card and the score table kept in the browser's IndexedDB by
// one tab at a time; the build kept for play without the network; replays
// given by address (?replay=NAME&fast=1) or dropped on the page.
//
// index.html loads this and the game's files (window.brakkal2Loader).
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
    const TAKE_OVER_KEY = 'brakkal2-take-over';
    // Whoever holds this lock plays on the card; the channel asks for it.
    const CARD_LOCK = 'brakkal2-card';
    const CHANNEL = 'brakkal2-tabs';
    // The space the touch controls need beside or below the picture, in the
    // page's pixels.
    const CONTROLS_BELOW = 190;
    const CONTROLS_BESIDE = 150;

    // Each step of the start is marked for the load benchmark
    // (bench/web_load.mjs).
    performance.mark('brakkal2-page');
    const loader = window.brakkal2Loader;
    const build = loader.build;
    const params = new URLSearchParams(location.search);
    const stage = document.getElementById('stage');
    const canvas = document.getElementById('screen');
    // Written whole every frame and read back for pictures: kept in memory.
    const context = canvas.getContext('2d', { willReadFrequently: true });
    const image = context.createImageData(WIDTH, HEIGHT);
    const pixels = new Uint32Array(image.data.buffer);
    const statusLine = document.getElementById('status');
    const outcome = document.getElementById('outcome');
    const playerField = document.getElementById('player');
    const touchLayer = document.getElementById('touch');
    const cross = document.getElementById('cross');
    const elsewhere = document.getElementById('elsewhere');

    let game = null; // the module, once main runs
    let ended = false;

    function say(text) {
        statusLine.textContent = text;
    }

    // Storage a browser refuses (some private modes) is as if empty.
    const local = {
        get(key) {
            try {
                return localStorage.getItem(key);
            } catch (error) {
                return null;
            }
        },
        set(key, value) {
            try {
                localStorage.setItem(key, value);
            } catch (error) {
                // the value is simply not kept
            }
        },
    };
    const session = {
        get(key) {
            try {
                return sessionStorage.getItem(key);
            } catch (error) {
                return null;
            }
        },
        set(key, value) {
            try {
                value === null ? sessionStorage.removeItem(key) : sessionStorage.setItem(key, value);
            } catch (error) {
                // the value is simply not kept
            }
        },
    };

    // SDL's own 16- to 32-bit conversion: each channel shifted up, as the
    // desktop's screenshots and window show it. Bytes in memory: R, G, B, A.
    const colourOf565 = new Uint32Array(65536);
    for (let p = 0; p < 65536; p++) {
        const r = (p >> 11) << 3;
        const g = ((p >> 5) & 63) << 2;
        const b = (p & 31) << 3;
        colourOf565[p] = (0xff000000 | (b << 16) | (g << 8) | r) >>> 0;
    }

    // ---- The layout: the picture, and the touch controls beside or below.

    let touchShown = window.matchMedia('(pointer: coarse)').matches;
    // Button numbers of the game, by the touch elements that stand for them.
    const placedButtons = new Map();
    let directionNames = [];

    // The largest whole scale, in device pixels to one of the game's, of a
    // picture in this space.
    function scaleIn(width, height, ratio) {
        return Math.floor(Math.min((width * ratio) / WIDTH, (height * ratio) / HEIGHT));
    }

    function place(element, left, top, width, height) {
        Object.assign(element.style, { left: left + 'px', top: top + 'px', width: width + 'px', height: height + 'px' });
    }

    // A cross of radius `radius` and the face buttons around `faceX`, the
    // shoulders, Start and Select where `spots` says.
    function placeControls(crossX, faceX, middleY, radius, spots) {
        place(cross, crossX - radius, middleY - radius, 2 * radius, 2 * radius);
        const arm = radius * 0.36;
        const arms = { up: [-arm / 2, -radius + 6, arm, radius * 0.7], down: [-arm / 2, radius * 0.3 - 6, arm, radius * 0.7],
            left: [-radius + 6, -arm / 2, radius * 0.7, arm], right: [radius * 0.3 - 6, -arm / 2, radius * 0.7, arm] };
        for (const element of cross.children) {
            const [x, y, w, h] = arms[element.dataset.arm];
            place(element, radius + x - 2, radius + y - 2, w, h);
        }
        const size = radius * 0.8;
        const reach = radius * 0.68;
        const face = { y: [0, -reach], x: [0, reach], a: [-reach, 0], b: [reach, 0] };
        for (const [name, [dx, dy]] of Object.entries(face))
            place(touchLayer.querySelector('[data-button="' + name + '"]'), faceX + dx - size / 2, middleY + dy - size / 2, size, size);
        for (const [name, box] of Object.entries(spots)) place(touchLayer.querySelector('[data-button="' + name + '"]'), ...box);
    }

    // The height the controls take below the picture: what is left, up to
    // what they can use.
    const controlsBelow = (height, pictureHeight) => Math.min(height - pictureHeight, 300);

    function layOutControls(plan, width, height, picture) {
        if (plan.beside) {
            const column = picture.left;
            const radius = Math.min(column * 0.38, height * 0.22, 80);
            const pill = [radius * 1.4, radius * 0.5];
            const low = height - pill[1] - 8;
            placeControls(column / 2, width - column / 2 - radius * 0.1, height * 0.55, radius, {
                l: [column / 2 - pill[0] / 2, 8, ...pill], r: [width - column / 2 - pill[0] / 2, 8, ...pill],
                select: [column / 2 - pill[0] / 2, low, ...pill], start: [width - column / 2 - pill[0] / 2, low, ...pill],
            });
            return;
        }
        // Below: at the foot of the page, where the thumbs are.
        const area = controlsBelow(height, picture.height);
        const top = height - area;
        const radius = Math.min(area * 0.3, width * 0.2, 80);
        const margin = Math.max(12, width * 0.04);
        const pill = [radius * 1.3, radius * 0.45];
        const low = top + area - pill[1] - 8;
        placeControls(margin + radius, width - margin - radius * 1.1, top + area * 0.55, radius, {
            l: [margin, top + 6, radius * 1.4, radius * 0.5], r: [width - margin - radius * 1.4, top + 6, radius * 1.4, radius * 0.5],
            select: [width / 2 - pill[0] - 6, low, ...pill], start: [width / 2 + 6, low, ...pill],
        });
    }

    // The game learns where each control is, in the page's pixels, as the
    // browser reports the fingers.
    function tellControls(picture) {
        if (!game || ended) return;
        game._brakkal2WebClearControls();
        placedButtons.clear();
        if (!touchShown) return;
        const box = cross.getBoundingClientRect();
        game._brakkal2WebPlaceCross(box.left + box.width / 2, box.top + box.height / 2, box.width / 2);
        for (const element of touchLayer.querySelectorAll('[data-button]')) {
            const r = element.getBoundingClientRect();
            const button = game.ccall('brakkal2WebPlaceButton', 'number', ['string', 'number', 'number', 'number', 'number'],
                [element.dataset.button, r.left, r.top, r.width, r.height]);
            if (button >= 0) placedButtons.set(element, button);
        }
        game._brakkal2WebPlacePicture(picture.left, picture.top, picture.width, picture.height);
        if (!directionNames.length)
            directionNames = Array.from({ length: 8 }, (_, b) => game.ccall('brakkal2WebButtonName', 'string', ['number'], [b]));
    }

    function layOut() {
        const ratio = window.devicePixelRatio || 1;
        const width = stage.clientWidth;
        const height = stage.clientHeight;
        let plan = { beside: false, scale: scaleIn(width, height, ratio) };
        if (touchShown) {
            const below = { beside: false, scale: scaleIn(width, height - CONTROLS_BELOW, ratio) };
            const beside = { beside: true, scale: scaleIn(width - 2 * CONTROLS_BESIDE, height, ratio) };
            plan = beside.scale > below.scale || (beside.scale === below.scale && width > height) ? beside : below;
        }
        const scale = Math.max(1, plan.scale);
        // On whole device pixels, so that each of the game's is a square.
        const snap = (value) => Math.round(value * ratio) / ratio;
        const picture = { width: (WIDTH * scale) / ratio, height: (HEIGHT * scale) / ratio };
        picture.left = snap((width - picture.width) / 2);
        const above = touchShown && !plan.beside ? height - controlsBelow(height, picture.height) : height;
        picture.top = snap(Math.max(0, (above - picture.height) / 2));
        place(canvas, picture.left, picture.top, picture.width, picture.height);
        touchLayer.hidden = !touchShown;
        if (touchShown) layOutControls(plan, width, height, picture);
        const box = canvas.getBoundingClientRect();
        tellControls({ left: box.left, top: box.top, width: box.width, height: box.height });
    }
    // Laid out again before the browser paints the stage's new size: a
    // turned phone, a resized window, full screen, the bar wrapping.
    // A zoom changes the device pixels alone, and only says so as a resize.
    if (window.ResizeObserver) new ResizeObserver(() => layOut()).observe(stage);
    window.addEventListener('resize', layOut);
    document.addEventListener('fullscreenchange', layOut);

    function showTouch(shown) {
        if (touchShown === shown) return;
        touchShown = shown;
        layOut();
    }

    // The buttons the fingers hold, lit.
    function lightHeld() {
        if (!touchShown || !game) return;
        const held = game._brakkal2WebTouchHeld();
        for (const [element, button] of placedButtons) element.classList.toggle('held', Boolean(held & (1 << button)));
        const arms = new Set();
        directionNames.forEach((name, button) => {
            if (held & (1 << button)) name.split('_').forEach((arm) => arms.add(arm));
        });
        for (const element of cross.children) element.classList.toggle('held', arms.has(element.dataset.arm));
    }

    // ---- Full screen and pictures.

    function toggleFullscreen() {
        if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
        else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
    }

    // F12 or the button: the frame as shown, at 320×240, as the next
    // numbered PNG download.
    function savePicture() {
        const number = Number(local.get('brakkal2-pictures') || '0') + 1;
        local.set('brakkal2-pictures', String(number));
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

    playerField.value = local.get(NAME_KEY) || 'player';
    playerField.addEventListener('change', () => {
        const name = playerField.value.trim() || 'player';
        local.set(NAME_KEY, name);
        say('The name "' + name + '" is used when the page is loaded again.');
    });

    // ---- Keys: the browser's keys as SDL 1.2's key symbols, as SDL reads
    // the same keys on a desktop.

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
        if (event.key && event.key.length === 1) {
            const c = event.key.toLowerCase().charCodeAt(0);
            if (c >= 32 && c < 127) return c;
        }
        return 0;
    }

    const held = new Set();
    function sendKey(pressed, sym) {
        if (!game || ended || !sym) return;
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
        showTouch(false);
        sendKey(true, sym);
    });
    window.addEventListener('keyup', (event) => {
        if (event.target === playerField) return;
        const sym = sdlKeyOf(event);
        if (!sym) return;
        event.preventDefault();
        sendKey(false, sym);
    });
    // A page that loses the keyboard lets go of every key, as a window does;
    // the game lets go of the fingers and the pad.
    function releaseAll() {
        for (const sym of Array.from(held)) sendKey(false, sym);
    }
    function focusChanged(gained) {
        if (!gained) releaseAll();
        if (game && !ended) game._brakkal2WebFocus(gained ? 1 : 0);
        if (sound) gained ? sound.context.resume().catch(() => {}) : sound.context.suspend().catch(() => {});
    }
    document.addEventListener('visibilitychange', () => focusChanged(!document.hidden));
    window.addEventListener('blur', () => focusChanged(false));
    window.addEventListener('focus', () => focusChanged(true));

    // ---- Fingers: every touch on the stage goes to the game as it comes.
    // While the controls are hidden, a touch brings them back and does
    // nothing else.

    const FINGER_DOWN = 0, FINGER_MOVED = 1, FINGER_UP = 2;
    function finger(phase, event) {
        if (event.pointerType === 'mouse' || !game || ended) return;
        game._brakkal2WebFinger(phase, event.pointerId, event.clientX, event.clientY);
    }
    stage.addEventListener('pointerdown', (event) => {
        if (event.pointerType === 'mouse' || elsewhere.contains(event.target)) return;
        event.preventDefault();
        if (!touchShown) {
            showTouch(true);
            return;
        }
        finger(FINGER_DOWN, event);
    });
    window.addEventListener('pointermove', (event) => finger(FINGER_MOVED, event));
    for (const type of ['pointerup', 'pointercancel'])
        window.addEventListener(type, (event) => {
            finger(FINGER_UP, event);
            // A finger lifted is what lets a page make sound.
            if (event.pointerType !== 'mouse') startSound();
        });
    stage.addEventListener('contextmenu', (event) => event.preventDefault());

    // ---- A gamepad, read each display refresh and handed raw to the game:
    // its buttons in the browser's standard layout and its left stick.

    function pollGamepad() {
        if (ended) return;
        const pads = navigator.getGamepads ? navigator.getGamepads() : [];
        const pad = Array.from(pads).find((p) => p);
        let pressed = 0;
        let x = 0;
        let y = 0;
        if (pad) {
            pad.buttons.forEach((button, index) => {
                if (index < 32 && button && button.pressed) pressed |= 1 << index;
            });
            x = pad.axes[0] || 0;
            y = pad.axes[1] || 0;
        }
        // A pad in use hides the fingers' controls.
        if (pressed || Math.hypot(x, y) > 0.5) showTouch(false);
        if (game) game._brakkal2WebPad(pressed >>> 0, x, y);
        requestAnimationFrame(pollGamepad);
    }

    // ---- Sound. Browsers let a page play sound only after the player has
    // done something: the first key or touch starts it, at the game's own
    // 22,050 Hz. An AudioWorklet plays the samples the game mixes here;
    // only a browser without one gets the older ScriptProcessorNode.

    const BLOCK_FRAMES = 512;
    const BLOCKS_AHEAD = 4;
    let sound = null;
    let mixLeft = 0;
    let mixRight = 0;

    function mix(left, right) {
        if (!game || ended) {
            left.fill(0);
            right.fill(0);
            return;
        }
        const frames = left.length;
        game._brakkal2WebAudioFill(mixLeft, mixRight, frames);
        left.set(game.HEAPF32.subarray(mixLeft >> 2, (mixLeft >> 2) + frames));
        right.set(game.HEAPF32.subarray(mixRight >> 2, (mixRight >> 2) + frames));
    }

    function playThroughWorklet(context) {
        return context.audioWorklet.addModule(loader.urlOf(build.files.sound)).then(() => {
            const node = new AudioWorkletNode(context, 'brakkal2-sound',
                { numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2] });
            const send = (block) => {
                mix(block.left, block.right);
                node.port.postMessage(block, [block.left.buffer, block.right.buffer]);
            };
            node.port.onmessage = (event) => send(event.data);
            for (let i = 0; i < BLOCKS_AHEAD; i++)
                send({ left: new Float32Array(BLOCK_FRAMES), right: new Float32Array(BLOCK_FRAMES) });
            node.connect(context.destination);
        });
    }

    function playThroughScriptProcessor(context) {
        const node = context.createScriptProcessor(1024, 0, 2);
        node.onaudioprocess = (event) => mix(event.outputBuffer.getChannelData(0), event.outputBuffer.getChannelData(1));
        node.connect(context.destination);
    }

    function startSound() {
        if (sound || !game || ended || !game._brakkal2WebAudioRate()) return;
        // Made without the player's say, a context would stay mute and the
        // browser would complain.
        if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
        const AudioContextClass = window.AudioContext || window.webkitAudioContext;
        if (!AudioContextClass) return;
        const context = new AudioContextClass({ sampleRate: game._brakkal2WebAudioRate() });
        sound = { context };
        mixLeft = game._malloc(BLOCK_FRAMES * 4 * 2);
        mixRight = game._malloc(BLOCK_FRAMES * 4 * 2);
        if (context.audioWorklet && window.AudioWorkletNode) {
            playThroughWorklet(context).catch(() => {
                // No worklet to be had (the network gone): the game is silent.
            });
        } else {
            playThroughScriptProcessor(context);
        }
        context.resume().catch(() => {});
    }

    // ---- The player's files: read from IndexedDB once this tab owns the
    // card, written back after every frame that changed them, one write at
    // a time. A browser that refuses IndexedDB (some private modes, a full
    // disk) still plays, and the page says once that nothing is kept.

    let storageWorks = true;
    let changed = false;
    let syncing = false;
    let synced = [];

    function storageFailed() {
        if (!storageWorks) return;
        storageWorks = false;
        say('Your progress will not be kept: this browser does not let the page store it.');
    }

    // Calls back once everything changed so far is in IndexedDB (or cannot be).
    function persist(then) {
        if (then) synced.push(then);
        if (syncing) return;
        if (!changed || !game) {
            const waiting = synced;
            synced = [];
            waiting.forEach((f) => f());
            return;
        }
        changed = false;
        syncing = true;
        const waiting = synced;
        synced = [];
        game.FS.syncfs(false, (error) => {
            syncing = false;
            if (error) storageFailed();
            waiting.forEach((f) => f());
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

    // The card kept in IndexedDB, into the game's files.
    function loadPlayerFiles(FS, then) {
        FS.mkdirTree(PLAYER_DIR);
        // Without IndexedDB at all, the files stay in memory.
        if (typeof indexedDB === 'undefined' || !indexedDB) {
            storageFailed();
            then();
            return;
        }
        FS.mount(FS.filesystems.IDBFS, {}, PLAYER_DIR);
        FS.syncfs(true, (error) => {
            if (error) storageFailed();
            then();
        });
    }

    // ---- One tab owns the card. The first takes the lock and keeps it
    // while its game runs; another says so and, when asked to play there,
    // asks the owner to let go: the owner ends its game as a closed window
    // does, writes everything to IndexedDB, and only then lets the lock go.

    const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(CHANNEL) : null;
    let releaseCard = null;
    let stoppedForAnother = false;

    function ownCard(waitForIt) {
        return new Promise((resolve) => {
            navigator.locks.request(CARD_LOCK, waitForIt ? {} : { ifAvailable: true }, (lock) => {
                if (!lock) {
                    resolve(false);
                    return null;
                }
                resolve(true);
                return new Promise((release) => { releaseCard = release; });
            }).catch(() => resolve(true));
        });
    }

    function letCardGo() {
        if (releaseCard) releaseCard();
        releaseCard = null;
    }

    // Over the stage, the loading bar too.
    function showElsewhere(text, button) {
        document.getElementById('elsewhere-text').textContent = text;
        document.getElementById('play-here').hidden = !button;
        elsewhere.hidden = false;
        document.getElementById('loading').hidden = true;
        say('');
    }

    // Resolves once this tab owns the card.
    async function takeCard() {
        if (!navigator.locks) return;
        if (await ownCard(false)) return;
        const asked = session.get(TAKE_OVER_KEY) === '1';
        session.set(TAKE_OVER_KEY, null);
        if (!asked) {
            showElsewhere('Brakkal 2 is open in another tab of this browser.', true);
            await new Promise((resolve) => {
                document.getElementById('play-here').addEventListener('click', resolve, { once: true });
            });
        }
        showElsewhere('Waiting for the other tab to save the game…', false);
        if (channel) channel.postMessage({ type: 'take-over' });
        await ownCard(true);
        elsewhere.hidden = true;
        document.getElementById('loading').hidden = false;
    }

    // Another tab asks for the card: the game here ends and saves.
    function giveCardAway() {
        if (!releaseCard || stoppedForAnother) return;
        stoppedForAnother = true;
        releaseAll();
        if (game && !ended) {
            game._brakkal2WebStop();
        } else {
            letCardGo();
            if (!game) showElsewhere('The game is played in another tab.', true);
        }
    }
    if (channel) channel.onmessage = (event) => {
        if (event.data && event.data.type === 'take-over') giveCardAway();
    };
    document.getElementById('play-here').addEventListener('click', () => {
        if (!stoppedForAnother) return;
        // This tab's game has ended: a new load takes the card back.
        session.set(TAKE_OVER_KEY, '1');
        location.reload();
    });

    // ---- Frames.

    let firstFrame = true;
    function showFrame(address, pitch, width, height) {
        const heap = game.HEAPU16;
        for (let y = 0; y < height; y++) {
            let from = (address + y * pitch) >> 1;
            let to = y * WIDTH;
            for (let x = 0; x < width; x++) pixels[to++] = colourOf565[heap[from++]];
        }
        context.putImageData(image, 0, 0);
        lightHeld();
        persist();
        if (firstFrame) {
            firstFrame = false;
            performance.mark('brakkal2-first-frame');
            keepBuildForOffline();
        }
    }

    function gameEnded() {
        ended = true;
        releaseAll();
        if (sound) sound.context.close().catch(() => {});
        persist(() => {
            letCardGo();
            if (stoppedForAnother) showElsewhere('The game was moved to another tab, with everything it held saved.', true);
            else say('The game has ended. Load the page again to play again.');
        });
    }

    // ---- Offline: once the game runs, this build is kept whole (index.html
    // last) and the service worker (sw.js) serves it when the network is
    // gone or slow.

    async function keepBuildForOffline() {
        if (!('serviceWorker' in navigator) || !window.isSecureContext || navigator.onLine === false) return;
        try {
            const cache = await loader.cacheOpened;
            if (!cache) return;
            const files = build.files;
            await loader.kept();
            const wanted = [files.sound.name, files.manifest.name].concat(build.icons);
            for (const name of wanted) {
                if (await cache.match(name)) continue;
                const response = await fetch(name);
                if (!response.ok) return;
                await loader.keep(cache, name, new Uint8Array(await response.arrayBuffer()), response);
            }
            // The page itself last, if the host still serves this build's.
            if (!(await cache.match('index.html'))) {
                const response = await fetch(new URL('index.html', location.href), { cache: 'no-cache' });
                const text = response.ok ? await response.text() : '';
                if (!text.includes('<meta name="brakkal2-build" content="' + build.version + '">')) return;
                await cache.put('index.html', new Response(text, { headers: { 'Content-Type': 'text/html' } }));
            }
            // Older builds go (caches list in the order they were made); a
            // newer one the service worker is keeping stays.
            const builds = (await caches.keys()).filter((name) => name.startsWith('brakkal2-'));
            for (const name of builds.slice(0, builds.indexOf('brakkal2-' + build.version))) await caches.delete(name);
            await navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' });
            await navigator.serviceWorker.ready;
            document.documentElement.dataset.offline = build.version;
        } catch (error) {
            // Not kept this time: the next visit tries again.
        }
    }

    // ---- Replays.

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
    const plainName = (name, otherwise) => name.replace(/[^A-Za-z0-9._-]/g, '_') || otherwise;

    // A replay dropped on the page plays from a fresh start of the page.
    document.addEventListener('dragover', (event) => event.preventDefault());
    document.addEventListener('drop', (event) => {
        event.preventDefault();
        const file = event.dataTransfer.files[0];
        if (!file) return;
        file.arrayBuffer().then((buffer) => {
            session.set(DROPPED_KEY, base64Of(new Uint8Array(buffer)));
            const next = new URLSearchParams({ dropped: plainName(file.name, 'dropped.replay') });
            if (params.get('fast') === '1') next.set('fast', '1');
            location.search = next.toString();
        });
    });

    // The replay this page plays, if any: its bytes and its name.
    function replayToPlay() {
        const dropped = params.get('dropped');
        if (dropped !== null) {
            const stored = session.get(DROPPED_KEY);
            if (!stored) return Promise.reject(new Error('the dropped replay is gone; drop it again'));
            return Promise.resolve({ name: plainName(dropped, 'dropped.replay'), bytes: bytesOf(stored) });
        }
        const address = params.get('replay');
        if (address === null) return Promise.resolve(null);
        return fetch(new URL(address, location.href)).then((response) => {
            if (!response.ok) throw new Error(address + ': ' + response.status + ' ' + response.statusText);
            return response.arrayBuffer();
        }).then((buffer) => ({ name: plainName(address.split('/').pop(), 'page.replay'), bytes: new Uint8Array(buffer) }));
    }

    // ---- The game's data: one pack (made by platform/web/site.mjs, whose
    // comment holds its format) of the files of data/ and lang/, unpacked
    // where the game looks for them.

    function unpackGameFiles(FS, pack, dir) {
        const view = new DataView(pack.buffer, pack.byteOffset, pack.byteLength);
        const text = new TextDecoder();
        if (text.decode(pack.subarray(0, 4)) !== 'BK2P' || view.getUint32(4, true) !== 1)
            throw new Error('the game\'s data is not a pack this page reads');
        let at = 12;
        for (let count = view.getUint32(8, true); count > 0; count--) {
            const nameLength = view.getUint16(at, true);
            const name = text.decode(pack.subarray(at + 2, at + 2 + nameLength));
            at += 2 + nameLength;
            const coding = pack[at];
            const length = view.getUint32(at + 1, true);
            at += 5;
            let bytes;
            if (coding === 0) {
                bytes = pack.subarray(at, at + length);
                at += length;
            } else if (coding === 1) {
                const start = view.getUint32(at, true);
                const sampleBytes = view.getUint32(at + 4, true);
                const channels = pack[at + 8];
                at += 9;
                bytes = new Uint8Array(length);
                bytes.set(pack.subarray(at, at + start));
                const count = sampleBytes / 2;
                const low = at + start;
                const high = low + count;
                const previous = [0, 0];
                for (let i = 0; i < count; i++) {
                    const channel = i % channels;
                    const value = (previous[channel] + (pack[low + i] | (pack[high + i] << 8))) & 0xffff;
                    previous[channel] = value;
                    bytes[start + 2 * i] = value & 0xff;
                    bytes[start + 2 * i + 1] = value >> 8;
                }
                bytes.set(pack.subarray(high + count, at + length), start + sampleBytes);
                at += length;
            } else {
                throw new Error('the game\'s data holds a file packed in a way this page does not know');
            }
            const full = dir + '/' + name;
            FS.mkdirTree(full.slice(0, full.lastIndexOf('/')));
            FS.writeFile(full, bytes);
        }
    }

    // ---- The start: the game's script runs once its data is here, and
    // takes its compiled wasm from the page.

    function startGame(Module, replay) {
        document.getElementById('loading').hidden = true;
        // Another tab asked for the card while this one was loading.
        if (stoppedForAnother) {
            showElsewhere('The game is played in another tab.', true);
            return;
        }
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
        if (storageWorks) say(replay ? 'Playing the replay ' + replay.name + '…' : touchShown ? 'Tap the picture.' : 'Press a key.');
        layOut();
        canvas.focus();
        requestAnimationFrame(pollGamepad);
        performance.mark('brakkal2-main');
        Module.callMain(args);
    }

    function failed(what, error) {
        document.getElementById('loading').hidden = true;
        say('');
        outcome.textContent = what + ': ' + error.message;
        console.error('Brakkal 2: ' + what + ': ' + error.message);
    }

    async function run() {
        layOut();
        let replay;
        try {
            replay = await replayToPlay();
        } catch (error) {
            failed('cannot play the replay', error);
            return;
        }
        // A replay plays on a private copy of its own world, never the card.
        if (!replay) await takeCard();
        if (stoppedForAnother) return;
        // The game's script runs as soon as it is here; its wasm is
        // instantiated, and the game started, once the wasm is compiled and
        // the data is here too.
        const compiled = loader.wasm.then((bytes) => WebAssembly.compile(bytes));
        const ready = Promise.all([compiled, loader.data]);
        ready.catch(() => {});
        let gameScript;
        try {
            gameScript = await loader.game;
        } catch (error) {
            failed('the game could not be loaded', error);
            letCardGo();
            return;
        }
        let data = null;
        window.Module = {
            canvas: canvas,
            print: (line) => {
                console.log(line);
                if (/^frames \d+ /.test(line)) outcome.textContent = line;
            },
            // The game's notes on standard error: warnings, not failures of the page.
            printErr: (line) => console.warn(line),
            instantiateWasm: (imports, done) => {
                ready.then(([module, bytes]) => {
                    performance.mark('brakkal2-files');
                    data = bytes;
                    return WebAssembly.instantiate(module, imports);
                }).then((instance) => done(instance), (error) => {
                    failed('the game could not be loaded', error);
                    letCardGo();
                });
                return {};
            },
            brakkal2ShowFrame: showFrame,
            brakkal2ToggleFullscreen: toggleFullscreen,
            brakkal2SavePicture: savePicture,
            brakkal2Ended: gameEnded,
            // The profile's name and language, read by the C library when the
            // runtime starts.
            preRun: [function () {
                window.Module.ENV.USER = local.get(NAME_KEY) || 'player';
                window.Module.ENV.LANG = (navigator.language || 'en').replace('-', '_') + '.UTF-8';
                unpackGameFiles(window.Module.FS, data, build.gameDataDir);
            }],
            onRuntimeInitialized: function () {
                performance.mark('brakkal2-runtime');
                const Module = this;
                loadPlayerFiles(Module.FS, () => startGame(Module, replay));
            },
        };
        loader.runScript(gameScript);
    }

    run();
})();
