// The web page in headless Chromium: the screens a player walks through and
// the game's sound, the page's controls (a gamepad, the pause of a hidden or
// unfocused page, full screen, saved pictures), no error on the browser's
// console, an unlock that survives a reload, and the committed replays played
// in the page, given by address or dropped on it, to the native outcome
// lines.
//
//   node tests/web/page_test.mjs BUILD_DIR REPLAYS_DIR PLAYWRIGHT_DIR
//
// BUILD_DIR holds the page (tools/web.sh), REPLAYS_DIR the replays with
// their .expected outcomes, PLAYWRIGHT_DIR the node_modules holding
// playwright-core. Screenshots of each screen go to BUILD_DIR/page-test/.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';

const [buildDir, replaysDir, playwrightDir] = process.argv.slice(2).map((p) => path.resolve(p));
const { chromium } = createRequire(path.join(playwrightDir, 'x.js'))('playwright-core');
const shotsDir = path.join(buildDir, 'page-test');
fs.mkdirSync(shotsDir, { recursive: true });

const PLAYER_DIR = '/home/web_user/.local/share/brakkal2';
const FRAME_TIMEOUT_MS = 60000;
let failures = 0;
// The console's errors of the page open last.
let lastErrors = [];
function check(ok, what) {
    console.log((ok ? 'ok   ' : 'FAIL ') + what);
    if (!ok) failures++;
}

// The page and the replays from a local server, as any static host serves them.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://localhost');
    const name = decodeURIComponent(url.pathname);
    const file = name.startsWith('/replays/')
        ? path.join(replaysDir, path.basename(name))
        : path.join(buildDir, path.normalize(name === '/' ? '/index.html' : name));
    fs.readFile(file, (error, bytes) => {
        if (error) {
            response.writeHead(404);
            response.end();
            return;
        }
        response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
        response.end(bytes);
    });
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const site = 'http://127.0.0.1:' + server.address().port + '/';

// Counts the frames the page shows, and lets a test act between two frames.
function frameCounter() {
    window.brakkal2Test = { frames: 0, betweenFrames: null, ended: false };
    let module;
    Object.defineProperty(window, 'Module', {
        configurable: true,
        get: () => module,
        set: (value) => {
            // The game's script assigns Module again, the same object.
            if (value === module) return;
            module = value;
            // Main has set up SDL and returned to the browser: before the
            // first frame.
            let callMain;
            Object.defineProperty(value, 'callMain', {
                configurable: true,
                set: (f) => { callMain = f; },
                get: () => (...args) => {
                    const result = callMain(...args);
                    if (window.brakkal2Test.betweenFrames) window.brakkal2Test.betweenFrames();
                    return result;
                },
            });
            const ended = value.brakkal2Ended;
            value.brakkal2Ended = function (...args) {
                window.brakkal2Test.ended = true;
                return ended.apply(this, args);
            };
            const show = value.brakkal2ShowFrame;
            value.brakkal2ShowFrame = function (...args) {
                show.apply(this, args);
                window.brakkal2Test.frames++;
                if (window.brakkal2Test.betweenFrames) window.brakkal2Test.betweenFrames();
            };
        },
    });
}

async function openBrowser() {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'brakkal2-chromium-'));
    const context = await chromium.launchPersistentContext(profile, {
        executablePath: '/usr/bin/chromium',
        headless: true,
        viewport: { width: 800, height: 640 },
        args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    });
    const page = context.pages()[0] || (await context.newPage());
    const errors = [];
    lastErrors = errors;
    page.on('console', (message) => {
        if (message.type() === 'error') errors.push(message.text());
    });
    page.on('pageerror', (error) => errors.push(String(error)));
    await page.addInitScript(frameCounter);
    return { context, page, errors, profile };
}

async function closeBrowser(browser) {
    await browser.context.close();
    fs.rmSync(browser.profile, { recursive: true, force: true });
}

async function framesShown(page) {
    return page.evaluate(() => window.brakkal2Test.frames);
}

// A game that has ended shows no more frames: said at once.
async function waitFrames(page, count) {
    const target = (await framesShown(page)) + count;
    await page.waitForFunction((n) => window.brakkal2Test.frames >= n || window.brakkal2Test.ended, target, { timeout: FRAME_TIMEOUT_MS });
    if (await page.evaluate(() => window.brakkal2Test.ended)) throw new Error('the game ended');
}

// The canvas's pixels as one string, and how many of them are not black.
async function picture(page, name) {
    await page.locator('#screen').screenshot({ path: path.join(shotsDir, name + '.png') });
    return page.evaluate(() => {
        const canvas = document.getElementById('screen');
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let lit = 0;
        for (let i = 0; i < data.length; i += 4) if (data[i] || data[i + 1] || data[i + 2]) lit++;
        let hash = 0;
        for (let i = 0; i < data.length; i++) hash = (hash * 31 + data[i]) | 0;
        return { lit, hash };
    });
}

// The achievements unlocked in the page's card: every exp.dat under the
// player's directory, 16-byte records of id, points, flag and unlocked.
async function unlockedInCard(page) {
    return page.evaluate((dir) => {
        const FS = window.Module.FS;
        const found = [];
        const walk = (at) => {
            for (const name of FS.readdir(at)) {
                if (name === '.' || name === '..') continue;
                const full = at + '/' + name;
                if (FS.isDir(FS.stat(full).mode)) walk(full);
                else if (name === 'exp.dat') {
                    const view = new DataView(FS.readFile(full).buffer);
                    for (let at = 0; at + 16 <= view.byteLength; at += 16)
                        if (view.getInt32(at + 12, true)) found.push(view.getInt32(at, true));
                }
            }
        };
        walk(dir);
        return found.sort((a, b) => a - b);
    }, PLAYER_DIR);
}

async function pressKey(page, key) {
    await page.keyboard.down(key);
    await waitFrames(page, 3);
    await page.keyboard.up(key);
}

// Splash, menu, a game and its pause, each a picture of its own.
async function screensAppear() {
    const browser = await openBrowser();
    const { page, errors } = browser;
    await page.goto(site + 'index.html');
    await page.waitForFunction(() => window.brakkal2Test.frames > 0, null, { timeout: FRAME_TIMEOUT_MS });
    await waitFrames(page, 60);
    const splash = await picture(page, 'splash');
    check(splash.lit > 1000, 'the splash screen is drawn');

    await pressKey(page, 'Space');
    await waitFrames(page, 30);
    const menu = await picture(page, 'menu');
    check(menu.lit > 1000 && menu.hash !== splash.hash, 'a key leads from the splash to the menu');

    // The first item starts a game; past the login banner, the field moves.
    await pressKey(page, 'Space');
    await waitFrames(page, 400);
    const play = await picture(page, 'play');
    await waitFrames(page, 60);
    const later = await picture(page, 'play-later');
    check(play.hash !== menu.hash && later.hash !== play.hash, 'a game starts from the menu and goes on');

    // The game's sound reaches the page: jumps and rocks in SDL_mixer's
    // mix, pulled as Web Audio pulls it (here beside it).
    await page.keyboard.down('Space');
    let loudest = 0;
    for (let i = 0; i < 10 && loudest < 0.01; i++) {
        await waitFrames(page, 6);
        loudest = Math.max(loudest, await page.evaluate(() => {
            const game = window.Module;
            const frames = 2048;
            const left = game._malloc(frames * 4);
            const right = game._malloc(frames * 4);
            game._brakkal2WebAudioFill(left, right, frames);
            let most = 0;
            for (let k = 0; k < frames; k++)
                most = Math.max(most, Math.abs(game.HEAPF32[(left >> 2) + k]), Math.abs(game.HEAPF32[(right >> 2) + k]));
            game._free(left);
            game._free(right);
            return most;
        }));
    }
    await page.keyboard.up('Space');
    const rate = await page.evaluate(() => window.Module._brakkal2WebAudioRate());
    check(loudest >= 0.01 && rate === 22050, 'the game sounds, at ' + rate + ' Hz');

    await pressKey(page, 'Enter');
    await waitFrames(page, 10);
    const paused = await picture(page, 'pause');
    await waitFrames(page, 60);
    const stillPaused = await picture(page, 'pause-later');
    check(paused.hash !== later.hash && stillPaused.hash === paused.hash, 'Start pauses the game, and the pause holds');

    await pressKey(page, 'Enter');
    await waitFrames(page, 60);
    const resumed = await picture(page, 'resumed');
    check(resumed.hash !== paused.hash, 'Start again resumes the game');
    check(errors.length === 0, 'no error on the console' + (errors.length ? ': ' + errors.join(' | ') : ''));
    await closeBrowser(browser);
}

// The recorded frames as keys, one frame at a time: the same game as the
// recorded one, from the same seed, with a clock that moves 16 ms a frame as
// the recording's did, so that its unlocks happen on the page's own card.
// The page runs two frames a refresh, on a clock that runs twice as fast.
function driveRecordedFrames({ seconds, frames }) {
    // Once: the page loaded again shows what was kept, with nobody playing.
    if (sessionStorage.getItem('brakkal2-test-driven')) return;
    sessionStorage.setItem('brakkal2-test-driven', '1');
    Date.now = () => seconds * 1000 + 500 + 16 * window.brakkal2Test.frames;
    const realPerformanceNow = performance.now.bind(performance);
    performance.now = () => 2 * realPerformanceNow();
    const keyOfButton = [273, 263, 276, 257, 274, 259, 275, 265, 13, 27, 113, 101, 32, 98, 120, 121, 43, 45];
    const down = new Set();
    let next = 0;
    const key = (pressed, sym) => {
        window.Module._brakkal2WebKey(pressed ? 1 : 0, sym);
        if (pressed) down.add(sym);
        else down.delete(sym);
    };
    window.brakkal2Test.betweenFrames = () => {
        if (next >= frames.length) {
            for (const sym of Array.from(down)) key(false, sym);
            return;
        }
        // A button the recording holds without a press (a bot's recording)
        // becomes a key press here: the play field reads held buttons only.
        const [held, presses] = frames[next++];
        const heldKeys = new Set(held.map((b) => keyOfButton[b]));
        const pressedKeys = new Set(presses.map((b) => keyOfButton[b]));
        for (const sym of Array.from(down)) if (!heldKeys.has(sym) && !pressedKeys.has(sym)) key(false, sym);
        for (const b of presses) {
            const sym = keyOfButton[b];
            if (down.has(sym)) key(false, sym);
            key(true, sym);
        }
        for (const sym of Array.from(down)) if (!heldKeys.has(sym)) key(false, sym);
        for (const sym of heldKeys) if (!down.has(sym)) key(true, sym);
    };
}

// The seed and the frames of a version 2 replay (platform/replay.h).
function readReplay(file) {
    const bytes = fs.readFileSync(file);
    const seconds = [];
    const frames = [];
    const frameEnds = [];
    let at = 20;
    while (at < bytes.length) {
        const tag = String.fromCharCode(bytes[at++]);
        if (tag === 'S') {
            seconds.push(bytes.readUInt32LE(at));
            at += 4;
        } else if (tag === 'T') {
            while (bytes[at] & 0x80) at++;
            at++;
        } else if (tag === 'F') {
            const heldBits = bytes.readUInt32LE(at);
            const count = bytes[at + 5];
            const presses = Array.from(bytes.subarray(at + 6, at + 6 + count));
            at += 6 + count;
            const held = [];
            for (let b = 0; b < 18; b++) if (heldBits & (1 << b)) held.push(b);
            frames.push([held, presses]);
            frameEnds.push(at);
        } else if (tag === 'W') {
            at += 4 + bytes.readUInt32LE(at);
        } else {
            throw new Error(file + ': unknown record ' + tag);
        }
    }
    return { bytes, seconds, frames, frameEnds };
}

// The first frames of level3-power.replay, recorded on a fresh card: its
// first unlock (the Fly object's) comes in the 4,8xx-th frame.
const UNLOCK_REPLAY = 'level3-power.replay';
const UNLOCK_FRAMES = 4900;

// What the native game unlocks in the first `count` frames of a replay: the
// Node build plays the replay cut there, as a damaged one plays to the damage.
function unlockedByReplay(recorded, count) {
    const cut = path.join(os.tmpdir(), 'brakkal2-cut-' + process.pid + '.replay');
    fs.writeFileSync(cut, recorded.bytes.subarray(0, recorded.frameEnds[count - 1]));
    const result = spawnSync('node', [path.join(buildDir, 'brakkal2-node.js'), '--replay', cut, '--fast'], { encoding: 'utf8' });
    fs.rmSync(cut, { force: true });
    const outcome = /unlocked (\S+)/.exec(result.stdout || '');
    return outcome && outcome[1] !== '-' ? outcome[1].split(',').map(Number) : [];
}

async function unlockSurvivesReload() {
    const recorded = readReplay(path.join(replaysDir, UNLOCK_REPLAY));
    const expected = unlockedByReplay(recorded, UNLOCK_FRAMES);
    check(new Set(recorded.seconds).size === 1 && expected.length > 0,
        UNLOCK_REPLAY + ' has one seed and unlocks ' + expected + ' in its first ' + UNLOCK_FRAMES + ' frames');
    const browser = await openBrowser();
    const { page, errors } = browser;
    await page.addInitScript(driveRecordedFrames,
        { seconds: recorded.seconds[0], frames: recorded.frames.slice(0, UNLOCK_FRAMES) });
    await page.goto(site + 'index.html');
    await page.waitForFunction((n) => window.brakkal2Test.frames >= n, UNLOCK_FRAMES, { timeout: FRAME_TIMEOUT_MS * 4 });
    await picture(page, 'unlocked');
    const before = await unlockedInCard(page);
    check(JSON.stringify(before) === JSON.stringify(expected),
        'the recorded game, played as keys, unlocks the same on the page\'s card: ' + before);
    // The page writes the card through to IndexedDB after the frame.
    await waitFrames(page, 30);
    await page.reload();
    await page.waitForFunction(() => window.brakkal2Test.frames > 0, null, { timeout: FRAME_TIMEOUT_MS });
    const after = await unlockedInCard(page);
    check(JSON.stringify(after) === JSON.stringify(expected), 'the unlock is there after a reload: ' + after);
    check(errors.length === 0, 'no error on the console' + (errors.length ? ': ' + errors.join(' | ') : ''));
    await closeBrowser(browser);
}

async function outcomeShown(page) {
    await page.waitForFunction(() => document.getElementById('outcome').textContent !== '', null,
        { timeout: FRAME_TIMEOUT_MS * 5 });
    return (await page.textContent('#outcome')).trim();
}

function expectedOutcome(name) {
    return fs.readFileSync(path.join(replaysDir, name.replace(/\.replay$/, '.expected')), 'utf8').trim();
}

async function replaysInPage() {
    for (const name of fs.readdirSync(replaysDir).filter((n) => n.endsWith('.replay')).sort()) {
        const expected = expectedOutcome(name);
        const browser = await openBrowser();
        const { page, errors } = browser;
        await page.goto(site + 'index.html?replay=replays/' + name + '&fast=1');
        const shown = await outcomeShown(page);
        check(shown === expected, name + ' in the page: ' + shown + (shown === expected ? '' : ', expected ' + expected));
        check(errors.length === 0, 'no error on the console' + (errors.length ? ': ' + errors.join(' | ') : ''));
        await closeBrowser(browser);
    }
}

// A replay the page cannot fetch is said so where the outcome goes.
async function missingReplay() {
    const browser = await openBrowser();
    const { page } = browser;
    await page.goto(site + 'index.html?replay=replays/no-such.replay&fast=1');
    const shown = await outcomeShown(page);
    check(/^cannot play the replay: .*404/.test(shown), 'a missing replay is reported: ' + shown);
    await closeBrowser(browser);
}

// A replay file dropped on a page with a game going on plays from a fresh
// start of the page.
async function droppedReplay() {
    const name = 'short-german.replay';
    const expected = expectedOutcome(name);
    const browser = await openBrowser();
    const { page, errors } = browser;
    await page.goto(site + 'index.html?fast=1');
    await page.waitForFunction(() => window.brakkal2Test.frames > 0, null, { timeout: FRAME_TIMEOUT_MS });
    const bytes = Array.from(fs.readFileSync(path.join(replaysDir, name)));
    await page.evaluate(([fileName, content]) => {
        const transfer = new DataTransfer();
        transfer.items.add(new File([new Uint8Array(content)], fileName));
        document.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, [name, bytes]);
    await page.waitForURL(/dropped=/, { timeout: FRAME_TIMEOUT_MS });
    const shown = await outcomeShown(page);
    check(shown === expected, name + ' dropped on the page: ' + shown + (shown === expected ? '' : ', expected ' + expected));
    check(errors.length === 0, 'no error on the console' + (errors.length ? ': ' + errors.join(' | ') : ''));
    await closeBrowser(browser);
}

// A pad in the browser's standard mapping whose buttons and axes the test
// sets: navigator.getGamepads answers with it.
function padStub() {
    const pad = {
        id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
        axes: [0, 0, 0, 0],
        buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
    };
    window.brakkal2Pad = pad;
    Object.defineProperty(navigator, 'getGamepads', { configurable: true, value: () => [pad, null, null, null] });
}

const PAD_A = 0;
const PAD_START = 9;
const PAD_LEFT = 14;

async function setPad(page, { button, pressed, axes }) {
    await page.evaluate(([b, down, stick]) => {
        const pad = window.brakkal2Pad;
        if (b !== undefined) Object.assign(pad.buttons[b], { pressed: down, touched: down, value: down ? 1 : 0 });
        if (stick) pad.axes = stick.concat([0, 0]);
        pad.timestamp++;
    }, [button, pressed, axes]);
}

async function padPress(page, button) {
    await setPad(page, { button, pressed: true });
    await waitFrames(page, 3);
    await setPad(page, { button, pressed: false });
}

// Where the hero stands across: the mean column of his own colours (his
// skin, his shirt and his trousers as the 16-bit screen shows them).
async function heroColumn(page) {
    return page.evaluate(() => {
        const canvas = document.getElementById('screen');
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        const colours = new Set([[240, 196, 144], [64, 128, 216], [208, 56, 40]].map((c) => c.join()));
        let sum = 0;
        let count = 0;
        for (let i = 0; i < data.length; i += 4)
            if (colours.has(data[i] + ',' + data[i + 1] + ',' + data[i + 2])) {
                sum += (i / 4) % canvas.width;
                count++;
            }
        return count ? sum / count : -1;
    });
}

// The page hidden, as another tab in front or a minimised window leave it.
async function setHidden(page, hidden) {
    await page.evaluate((hide) => {
        if (hide) {
            Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
            Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
        } else {
            delete document.hidden;
            delete document.visibilityState;
        }
        document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
}

// A picture is the same frame for `frames` frames: the game stands still.
async function holds(page, name, frames) {
    const first = await picture(page, name);
    await waitFrames(page, frames);
    const later = await picture(page, name + '-later');
    return { first, still: later.hash === first.hash };
}

// A PNG's size and its pixels as R, G, B, A bytes (8-bit RGB or RGBA, not
// interlaced, as a canvas writes it).
function decodePng(bytes) {
    const signature = [137, 80, 78, 71, 13, 10, 26, 10];
    if (!signature.every((b, i) => bytes[i] === b)) return null;
    let width = 0, height = 0, channels = 0;
    const idat = [];
    for (let at = 8; at + 8 <= bytes.length;) {
        const length = bytes.readUInt32BE(at);
        const type = bytes.toString('latin1', at + 4, at + 8);
        const body = bytes.subarray(at + 8, at + 8 + length);
        if (type === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            if (body[8] !== 8 || body[12] !== 0 || (body[9] !== 2 && body[9] !== 6)) return null;
            channels = body[9] === 6 ? 4 : 3;
        } else if (type === 'IDAT') idat.push(body);
        at += 12 + length;
    }
    const raw = zlib.inflateSync(Buffer.concat(idat));
    const stride = width * channels;
    const rows = Buffer.alloc(stride * height);
    for (let y = 0; y < height; y++) {
        const filter = raw[y * (stride + 1)];
        for (let x = 0; x < stride; x++) {
            const value = raw[y * (stride + 1) + 1 + x];
            const a = x >= channels ? rows[y * stride + x - channels] : 0;
            const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
            const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
            const p = a + b - c;
            const paeth = Math.abs(p - a) <= Math.abs(p - b) && Math.abs(p - a) <= Math.abs(p - c) ? a
                : Math.abs(p - b) <= Math.abs(p - c) ? b : c;
            const predicted = [0, a, b, (a + b) >> 1, paeth][filter];
            rows[y * stride + x] = (value + predicted) & 255;
        }
    }
    const rgba = Buffer.alloc(width * height * 4);
    for (let i = 0; i < width * height; i++) {
        rows.copy(rgba, i * 4, i * channels, i * channels + 3);
        rgba[i * 4 + 3] = channels === 4 ? rows[i * channels + 3] : 255;
    }
    return { width, height, rgba };
}

// A saved picture: its file name, and whether it is the canvas's frame.
async function savedPicture(page, act, name) {
    const [download] = await Promise.all([page.waitForEvent('download', { timeout: FRAME_TIMEOUT_MS }), act()]);
    const file = path.join(shotsDir, name + '.png');
    await download.saveAs(file);
    const png = decodePng(fs.readFileSync(file));
    const shown = Buffer.from(await page.evaluate(() => {
        const canvas = document.getElementById('screen');
        return Array.from(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data);
    }));
    return {
        name: download.suggestedFilename(),
        size: png ? png.width + '×' + png.height : 'no PNG',
        same: png !== null && png.width === 320 && png.height === 240 && png.rgba.equals(shown),
    };
}

// The canvas at the largest whole scale of 320×240 that fits the stage, or
// the whole window in full screen, and crisp: on the page's screenshot each
// of the frame's pixels is a square of its own colour, nothing blended.
async function scaleShown(page, name) {
    const layout = await page.evaluate(() => {
        const canvas = document.getElementById('screen');
        const stage = document.getElementById('stage');
        const full = document.fullscreenElement === stage;
        const width = full ? window.innerWidth : stage.clientWidth;
        const height = full ? window.innerHeight : stage.clientHeight;
        const scale = Math.min(Math.floor(width / 320), Math.floor(height / 240));
        const box = canvas.getBoundingClientRect();
        return {
            full, scale, box: { x: box.x, y: box.y, width: box.width, height: box.height },
            frame: Array.from(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data),
        };
    });
    const { full, scale, box, frame } = layout;
    const whole = box.width === 320 * scale && box.height === 240 * scale;
    let blended = -1;
    if (whole) {
        const shot = decodePng(await page.screenshot({ path: path.join(shotsDir, name + '.png'), clip: box }));
        blended = 0;
        for (let y = 0; shot && y < shot.height; y++)
            for (let x = 0; x < shot.width; x++) {
                const from = ((Math.floor(y / scale) * 320) + Math.floor(x / scale)) * 4;
                const at = (y * shot.width + x) * 4;
                if (shot.rgba[at] !== frame[from] || shot.rgba[at + 1] !== frame[from + 1] || shot.rgba[at + 2] !== frame[from + 2])
                    blended++;
            }
    }
    return { full, scale, whole, blended };
}

// The page's own controls in a game: a pad through the browser's gamepad
// interface, the pause when the page is hidden or loses the focus, full
// screen, and the saved pictures.
async function pageControls() {
    const browser = await openBrowser();
    const { page, errors } = browser;
    await page.addInitScript(padStub);
    await page.goto(site + 'index.html');
    await page.waitForFunction(() => window.brakkal2Test.frames > 0, null, { timeout: FRAME_TIMEOUT_MS });
    await waitFrames(page, 60);
    const splash = await picture(page, 'pad-splash');
    await padPress(page, PAD_A);
    await waitFrames(page, 30);
    const menu = await picture(page, 'pad-menu');
    // A diagonal is no up: the first item stays chosen.
    await setPad(page, { axes: [0.7, -0.7] });
    await waitFrames(page, 5);
    await setPad(page, { axes: [0, 0] });
    await waitFrames(page, 5);
    await padPress(page, PAD_A);
    await waitFrames(page, 60);
    const play = await picture(page, 'pad-play');
    const heroShown = (await heroColumn(page)) >= 0;
    check(menu.hash !== splash.hash && heroShown,
        'the pad\'s face button leads from the splash to the menu and, after a diagonal of the stick, starts a game');

    // Early in the game, before the rocks pile up: the stick, then the
    // cross, walk the hero one way and the other.
    const start = await heroColumn(page);
    await setPad(page, { axes: [1, 0] });
    await waitFrames(page, 20);
    await setPad(page, { axes: [0, 0] });
    const right = await heroColumn(page);
    await setPad(page, { button: PAD_LEFT, pressed: true });
    await waitFrames(page, 20);
    await setPad(page, { button: PAD_LEFT, pressed: false });
    const left = await heroColumn(page);
    await picture(page, 'pad-walked');
    check(start >= 0 && right > start + 4 && left >= 0 && left < right - 4,
        'the pad\'s stick and cross walk the hero: column ' + [start, right, left].map(Math.round).join(', then '));

    // Past the login banner, the field alone moves.
    await waitFrames(page, 340);
    await padPress(page, PAD_START);
    await waitFrames(page, 10);
    const padPause = await holds(page, 'pad-pause', 60);
    await padPress(page, PAD_START);
    await waitFrames(page, 60);
    const padResumed = await picture(page, 'pad-resumed');
    check(padPause.still && padPause.first.hash !== play.hash && padResumed.hash !== padPause.first.hash,
        'the pad\'s Start pauses the game and resumes it');

    // Hidden, the game pauses; shown again, it stays paused until Start.
    const beforeHiding = await picture(page, 'before-hiding');
    await setHidden(page, true);
    await waitFrames(page, 10);
    const hidden = await holds(page, 'hidden', 30);
    await setHidden(page, false);
    await waitFrames(page, 10);
    const shown = await holds(page, 'shown-again', 60);
    check(hidden.first.hash !== beforeHiding.hash && hidden.still && shown.still && shown.first.hash === hidden.first.hash,
        'hiding the page pauses the game, and showing it again keeps the pause');
    await pressKey(page, 'Enter');
    await waitFrames(page, 60);
    const resumed = await picture(page, 'shown-resumed');
    check(resumed.hash !== shown.first.hash, 'Start resumes the game the hidden page paused');

    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    await waitFrames(page, 10);
    const blurred = await holds(page, 'blurred', 30);
    await page.evaluate(() => window.dispatchEvent(new Event('focus')));
    await waitFrames(page, 10);
    const refocused = await holds(page, 'refocused', 60);
    check(blurred.first.hash !== resumed.hash && blurred.still && refocused.still && refocused.first.hash === blurred.first.hash,
        'a page that loses the focus pauses the game, and stays paused when it has it again');

    // Pictures of the paused frame, by F12 and by the button.
    const byKey = await savedPicture(page, () => pressKey(page, 'F12'), 'saved-f12');
    const byButton = await savedPicture(page, () => page.click('#picture'), 'saved-button');
    check(byKey.same && byButton.same && byKey.name !== byButton.name && /\.png$/.test(byKey.name),
        'F12 and the picture button save the frame as ' + byKey.name + ' (' + byKey.size + '), ' + byButton.name + ' (' + byButton.size + ')');

    // Full screen by Alt+Enter and back, then by the button (whose bar is
    // not shown in full screen) and back by Alt+Enter; in the larger space
    // the picture takes a larger whole scale. Alt+Enter is no Start: the
    // game stays paused.
    await page.setViewportSize({ width: 960, height: 740 });
    const windowed = await scaleShown(page, 'windowed');
    await page.keyboard.down('Alt');
    await pressKey(page, 'Enter');
    await page.keyboard.up('Alt');
    await page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: FRAME_TIMEOUT_MS });
    await waitFrames(page, 5);
    const full = await scaleShown(page, 'fullscreen');
    await page.keyboard.down('Alt');
    await pressKey(page, 'Enter');
    await page.keyboard.up('Alt');
    await page.waitForFunction(() => document.fullscreenElement === null, null, { timeout: FRAME_TIMEOUT_MS });
    await waitFrames(page, 5);
    const back = await scaleShown(page, 'windowed-again');
    check(!windowed.full && full.full && !back.full && full.scale > windowed.scale
        && [windowed, full, back].every((s) => s.whole && s.blended === 0),
        'Alt+Enter switches to full screen at scale ' + full.scale + ' and back to scale ' + back.scale + ', crisp');
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: FRAME_TIMEOUT_MS });
    await waitFrames(page, 5);
    const byButtonFull = await scaleShown(page, 'fullscreen-button');
    await page.keyboard.down('Alt');
    await pressKey(page, 'Enter');
    await page.keyboard.up('Alt');
    await page.waitForFunction(() => document.fullscreenElement === null, null, { timeout: FRAME_TIMEOUT_MS });
    await waitFrames(page, 5);
    const stillPaused = await picture(page, 'after-fullscreen');
    check(byButtonFull.full && byButtonFull.whole && byButtonFull.blended === 0 && stillPaused.hash === refocused.first.hash,
        'the full-screen button switches to full screen, and Alt+Enter leaves the game paused');
    check(errors.length === 0, 'no error on the console' + (errors.length ? ': ' + errors.join(' | ') : ''));
    await closeBrowser(browser);
}

// Each part on its own: one that stops short says where, with what the
// console held.
const parts = { screensAppear, pageControls, unlockSurvivesReload, replaysInPage, droppedReplay, missingReplay };
const only = process.env.BRAKKAL2_PAGE_TEST;
for (const [name, part] of Object.entries(parts)) {
    if (only && only !== name) continue;
    try {
        await part();
    } catch (error) {
        check(false, name + ': ' + error.message.split('\n')[0] + (lastErrors.length ? '; console: ' + lastErrors.join(' | ') : ''));
    }
}
server.close();
console.log(failures ? failures + ' page checks failed; pictures in ' + shotsDir : 'all page checks pass');
process.exit(failures ? 1 : 0);
