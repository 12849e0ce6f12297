// The web page in headless Chromium: the screens a player walks through and
// the game's sound, the page's controls (a gamepad, the pause of a hidden or
// unfocused page, full screen, saved pictures), a phone's touch controls
// upright and sideways, play without the network, a new build taken whole,
// two tabs on one card, a browser that refuses IndexedDB, an unlock that
// survives a reload, and the committed replays played in the page, given by
// address or dropped on it, to the native outcome lines; never an error or a
// warning on the browser's console.
//
//   node tests/web/page_test.mjs BUILD_DIR REPLAYS_DIR PLAYWRIGHT_DIR
//
// BUILD_DIR holds the page's folder site/ (tools/web.sh), REPLAYS_DIR the
// replays with their .expected outcomes, PLAYWRIGHT_DIR the node_modules
// holding playwright-core. Screenshots of each screen go to
// BUILD_DIR/page-test/. BRAKKAL2_PAGE_TEST=NAME runs one part.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const [buildDir, replaysDir, playwrightDir] = process.argv.slice(2).map((p) => path.resolve(p));
const { chromium } = createRequire(path.join(playwrightDir, 'x.js'))('playwright-core');
const shotsDir = path.join(buildDir, 'page-test');
// A whole run starts from no pictures; one part keeps the others'.
if (!process.env.BRAKKAL2_PAGE_TEST) fs.rmSync(shotsDir, { recursive: true, force: true });
fs.mkdirSync(shotsDir, { recursive: true });
const sourceDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

const PLAYER_DIR = '/home/web_user/.local/share/brakkal2';
const FRAME_TIMEOUT_MS = 60000;
let failures = 0;
// The console's errors of the page open last.
let lastErrors = [];
function check(ok, what) {
    console.log((ok ? 'ok   ' : 'FAIL ') + what);
    if (!ok) failures++;
}

// The page and the replays from a local server, as any static host serves
// them: no compression, no cache headers. A test may serve another folder,
// take the network down (every connection cut), or list what was asked for.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png',
    '.webmanifest': 'application/manifest+json' };
const served = { dir: path.join(buildDir, 'site'), down: false, asked: [], pageDelayMs: 0 };
const server = http.createServer(async (request, response) => {
    if (served.down) {
        request.socket.destroy();
        return;
    }
    const url = new URL(request.url, 'http://localhost');
    const name = decodeURIComponent(url.pathname);
    served.asked.push(name);
    if (served.pageDelayMs && /^\/(index\.html)?$/.test(name)) await new Promise((resolve) => setTimeout(resolve, served.pageDelayMs));
    const file = name.startsWith('/replays/')
        ? path.join(replaysDir, path.basename(name))
        : path.join(served.dir, path.normalize(name === '/' ? '/index.html' : name));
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
    window.brakkal2Test = { frames: 0, betweenFrames: null, ended: false, slowSavesMs: 0 };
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
                    // Writes to IndexedDB that take their time, as on a slow disk.
                    const slowMs = window.brakkal2Test.slowSavesMs;
                    if (slowMs) {
                        const FS = value.FS;
                        const sync = FS.syncfs;
                        FS.syncfs = (populate, done) => (populate ? sync.call(FS, populate, done)
                            : setTimeout(() => sync.call(FS, populate, done), slowMs));
                    }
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

// Every error and warning of a page on the browser's console, in `errors`.
function watchConsole(page, errors) {
    page.on('console', (message) => {
        if (message.type() === 'error' || message.type() === 'warning') errors.push(message.type() + ': ' + message.text());
    });
    page.on('pageerror', (error) => errors.push(String(error)));
}

// A browser with a profile of its own; `device` as Playwright's context
// options (a phone's viewport, its touch screen).
async function openBrowser(device = { viewport: { width: 800, height: 640 } }) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'brakkal2-chromium-'));
    const context = await chromium.launchPersistentContext(profile, {
        executablePath: '/usr/bin/chromium',
        headless: true,
        ...device,
        args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    });
    const page = context.pages()[0] || (await context.newPage());
    const errors = [];
    lastErrors = errors;
    watchConsole(page, errors);
    await context.addInitScript(frameCounter);
    return { context, page, errors, profile };
}

function consoleClean(errors) {
    check(errors.length === 0, 'nothing on the console' + (errors.length ? ': ' + errors.join(' | ') : ''));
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
    return canvasShown(page);
}

// `hash` is the whole picture's; `field` that of the rows above the strip
// where banners play, over every screen and through a pause.
const BANNER_STRIP_TOP = 208;
async function canvasShown(page) {
    return page.evaluate((stripTop) => {
        const canvas = document.getElementById('screen');
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let lit = 0;
        for (let i = 0; i < data.length; i += 4) if (data[i] || data[i + 1] || data[i + 2]) lit++;
        let hash = 0;
        let field = 0;
        for (let i = 0; i < data.length; i++) {
            if (i === stripTop * canvas.width * 4) field = hash;
            hash = (hash * 31 + data[i]) | 0;
        }
        return { lit, hash, field };
    }, BANNER_STRIP_TOP);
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

// What the page hands the browser's sound: the loudest sample of the blocks
// it posts to its AudioWorklet, the audio context's rate, and the kind of
// node that plays.
function soundWatch() {
    window.brakkal2Sound = { loudest: 0, rate: 0, worklets: 0, scriptProcessors: 0 };
    const post = MessagePort.prototype.postMessage;
    MessagePort.prototype.postMessage = function (data, ...rest) {
        if (data && data.left instanceof Float32Array)
            for (const v of data.left) window.brakkal2Sound.loudest = Math.max(window.brakkal2Sound.loudest, Math.abs(v));
        return post.call(this, data, ...rest);
    };
    const Context = window.AudioContext;
    window.AudioContext = class extends Context {
        constructor(options) {
            super(options);
            window.brakkal2Sound.rate = this.sampleRate;
        }
        createScriptProcessor(...args) {
            window.brakkal2Sound.scriptProcessors++;
            return super.createScriptProcessor(...args);
        }
    };
    const Worklet = window.AudioWorkletNode;
    window.AudioWorkletNode = class extends Worklet {
        constructor(...args) {
            super(...args);
            window.brakkal2Sound.worklets++;
        }
    };
}

// Splash, menu, a game and its pause, each a picture of its own.
async function screensAppear() {
    const browser = await openBrowser();
    const { page, errors } = browser;
    await page.addInitScript(soundWatch);
    await page.goto(site + 'index.html');
    await page.waitForFunction(() => window.brakkal2Test.frames > 0, null, { timeout: FRAME_TIMEOUT_MS });
    await waitFrames(page, 60);
    const splash = await picture(page, 'splash');
    check(splash.lit > 1000, 'the splash screen is drawn');

    await pressKey(page, 'Space');
    await waitFrames(page, 30);
    const menu = await picture(page, 'menu');
    check(menu.lit > 1000 && menu.hash !== splash.hash, 'a key leads from the splash to the menu');

    // The game's files as the page unpacked them are the source tree's, byte
    // for byte (the sounds were packed apart).
    const unpacked = await page.evaluate(() => {
        const FS = window.Module.FS;
        const dir = window.brakkal2Loader.build.gameDataDir;
        const found = {};
        const walk = (at, prefix) => {
            for (const name of FS.readdir(at)) {
                if (name === '.' || name === '..') continue;
                if (FS.isDir(FS.stat(at + '/' + name).mode)) walk(at + '/' + name, prefix + name + '/');
                else {
                    let hash = 2166136261;
                    for (const byte of FS.readFile(at + '/' + name)) hash = Math.imul(hash ^ byte, 16777619) >>> 0;
                    found[prefix + name] = hash;
                }
            }
        };
        walk(dir, '');
        return found;
    });
    const differing = [];
    for (const top of ['data', 'lang'])
        for (const name of fs.readdirSync(path.join(sourceDir, top))) {
            let hash = 2166136261;
            for (const byte of fs.readFileSync(path.join(sourceDir, top, name))) hash = Math.imul(hash ^ byte, 16777619) >>> 0;
            if (unpacked[top + '/' + name] !== hash) differing.push(top + '/' + name);
            delete unpacked[top + '/' + name];
        }
    check(differing.length === 0 && Object.keys(unpacked).length === 0,
        'the page unpacks the game\'s files as they are' + (differing.length ? ', but not ' + differing.join(', ') : '')
        + (Object.keys(unpacked).length ? ', and more: ' + Object.keys(unpacked).join(', ') : ''));

    // The first item starts a game; past the login banner, the field moves.
    await pressKey(page, 'Space');
    await waitFrames(page, 400);
    const play = await picture(page, 'play');
    await waitFrames(page, 60);
    const later = await picture(page, 'play-later');
    check(play.hash !== menu.hash && later.hash !== play.hash, 'a game starts from the menu and goes on');

    // The game's sound reaches the browser's audio thread: the blocks of
    // samples the page sends its AudioWorklet, at the game's own rate.
    await page.keyboard.down('Space');
    await page.waitForFunction(() => window.brakkal2Sound.loudest >= 0.01, null, { timeout: 10000 }).catch(() => {});
    await page.keyboard.up('Space');
    const sound = await page.evaluate(() => ({ ...window.brakkal2Sound, context: undefined }));
    check(sound.loudest >= 0.01 && sound.rate === 22050 && sound.worklets === 1 && sound.scriptProcessors === 0,
        'the game sounds through an AudioWorklet at ' + sound.rate + ' Hz (loudest ' + sound.loudest.toFixed(3) + ')');

    await pressKey(page, 'Enter');
    await waitFrames(page, 10);
    const paused = await holds(page, 'pause', 60);
    check(!paused.pictures.has(later.field) && paused.still, 'Start pauses the game, and the pause holds');

    await pressKey(page, 'Enter');
    await waitFrames(page, 60);
    const resumed = await picture(page, 'resumed');
    check(!paused.pictures.has(resumed.field), 'Start again resumes the game');
    consoleClean(errors);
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

// Slow writes to IndexedDB in the first tab: an unlock is still only in
// its memory when the second asks for the card.
const SLOW_SAVES_MS = 5000;

// An unlock made in one tab, the card taken over by a second tab of the same
// browser, and the page loaded again there: the unlock is on the card each
// time. The second tab loads no game of its own until the first has saved
// everything and let go.
async function unlockAcrossTabs() {
    const recorded = readReplay(path.join(replaysDir, UNLOCK_REPLAY));
    const expected = unlockedByReplay(recorded, UNLOCK_FRAMES);
    check(new Set(recorded.seconds).size === 1 && expected.length > 0,
        UNLOCK_REPLAY + ' has one seed and unlocks ' + expected + ' in its first ' + UNLOCK_FRAMES + ' frames');
    const browser = await openBrowser();
    const { context, page, errors } = browser;
    await page.addInitScript(driveRecordedFrames,
        { seconds: recorded.seconds[0], frames: recorded.frames.slice(0, UNLOCK_FRAMES) });
    await page.addInitScript((ms) => { window.brakkal2Test.slowSavesMs = ms; }, SLOW_SAVES_MS);
    await page.goto(site + 'index.html');
    await page.waitForFunction((n) => window.brakkal2Test.frames >= n, UNLOCK_FRAMES, { timeout: FRAME_TIMEOUT_MS * 4 });
    await picture(page, 'unlocked');
    const before = await unlockedInCard(page);
    check(JSON.stringify(before) === JSON.stringify(expected),
        'the recorded game, played as keys, unlocks the same on the page\'s card: ' + before);

    const second = await context.newPage();
    watchConsole(second, errors);
    await second.goto(site + 'index.html');
    await second.waitForSelector('#elsewhere:not([hidden])', { timeout: FRAME_TIMEOUT_MS });
    await second.waitForTimeout(500);
    const said = await second.textContent('#elsewhere-text');
    const idle = await second.evaluate(() => window.brakkal2Test.frames === 0);
    await second.screenshot({ path: path.join(shotsDir, 'second-tab.png') });
    check(/open in another tab/.test(said) && idle, 'a second tab says the game is open in another tab, and runs none: ' + said);

    await second.click('#play-here');
    await page.waitForFunction(() => /moved to another tab/.test(document.getElementById('elsewhere-text').textContent)
        && !document.getElementById('elsewhere').hidden, null, { timeout: FRAME_TIMEOUT_MS });
    await page.screenshot({ path: path.join(shotsDir, 'first-tab-after.png') });
    await second.waitForFunction(() => window.brakkal2Test.frames > 0, null, { timeout: FRAME_TIMEOUT_MS });
    await waitFrames(second, 30);
    const taken = await unlockedInCard(second);
    await picture(second, 'second-tab-playing');
    check(JSON.stringify(taken) === JSON.stringify(expected),
        'asked to play there, it takes over: the first tab ends and says so, and the unlock made there is on the card: ' + taken);

    await second.reload();
    await second.waitForFunction(() => window.brakkal2Test.frames > 0, null, { timeout: FRAME_TIMEOUT_MS });
    const after = await unlockedInCard(second);
    check(JSON.stringify(after) === JSON.stringify(expected), 'the unlock is there after a reload: ' + after);
    consoleClean(errors);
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
        // The replay's own notes, as the native program prints them (an old
        // replay's, say), are the game's and no fault of the page.
        consoleClean(errors.filter((line) => !line.startsWith('warning: brakkal2: /replay/')));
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
    consoleClean(errors);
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

// Where the hero stands across: the mean column of his own colours, -1 when
// he is not shown.
async function heroColumn(page) {
    const place = await heroPlace(page);
    return place ? place.column : -1;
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

// A pause as the page shows it over `frames` frames: its fields (the
// pictures above the banners' strip, see canvasShown), and whether it
// holds. What a paused game still moves runs out first (a hero knocked
// down blinks on for up to a second, explosions end); after that only the
// two pictures of a running power's ring may take turns, where a game that
// runs shows its rocks move.
const SETTLING_FRAMES = 64;
async function holds(page, name, frames) {
    await waitFrames(page, SETTLING_FRAMES);
    const first = await picture(page, name);
    const pictures = new Set([first.field]);
    const end = (await framesShown(page)) + frames;
    while ((await framesShown(page)) < end) {
        await waitFrames(page, 1);
        pictures.add((await canvasShown(page)).field);
    }
    pictures.add((await picture(page, name + '-later')).field);
    return { first, pictures, still: pictures.size <= 2 };
}

// Whether two looks at a pause saw the same one.
function samePause(a, b) {
    return [...a.pictures].some((hash) => b.pictures.has(hash));
}

// What did not hold of a pause's checks, to say beside a failed one.
function stillness(parts) {
    const failed = Object.entries(parts).filter(([, ok]) => !ok).map(([name]) => name);
    return failed.length ? ' (not: ' + failed.join(', ') + ')' : '';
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
    // The game starts once the login banner has gone, so that the pauses
    // below hold still, and its hero stands in the rocks' way no longer
    // than the checks need.
    await waitFrames(page, 340);
    await padPress(page, PAD_A);
    await waitFrames(page, 60);
    const play = await picture(page, 'pad-play');
    const heroShown = (await heroColumn(page)) >= 0;
    check(menu.hash !== splash.hash && heroShown,
        'the pad\'s face button leads from the splash to the menu and, after a diagonal of the stick, starts a game');

    // Early in the game, before the rocks pile up: the stick, then the
    // cross, walk the hero one way and the other; how far he came each time,
    // as a rock may knock him down on the way.
    const walk = async (way, hold, letGo) => {
        const from = await heroColumn(page);
        await setPad(page, hold);
        let farthest = 0;
        for (let i = 0; i < 5; i++) {
            await waitFrames(page, 4);
            const at = await heroColumn(page);
            if (at >= 0 && from >= 0) farthest = Math.max(farthest, (at - from) * way);
        }
        await setPad(page, letGo);
        return Math.round(farthest);
    };
    const right = await walk(1, { axes: [1, 0] }, { axes: [0, 0] });
    const left = await walk(-1, { button: PAD_LEFT, pressed: true }, { button: PAD_LEFT, pressed: false });
    await picture(page, 'pad-walked');
    check(right > 4 && left > 4, 'the pad\'s stick and cross walk the hero: ' + right + ' pixels right, then ' + left + ' left');

    await padPress(page, PAD_START);
    await waitFrames(page, 10);
    const padPause = await holds(page, 'pad-pause', 60);
    await padPress(page, PAD_START);
    await waitFrames(page, 60);
    const padResumed = await picture(page, 'pad-resumed');
    check(padPause.still && !padPause.pictures.has(play.field) && !padPause.pictures.has(padResumed.field),
        'the pad\'s Start pauses the game and resumes it');

    // Hidden, the game pauses; shown again, it stays paused until Start.
    const beforeHiding = await picture(page, 'before-hiding');
    await setHidden(page, true);
    await waitFrames(page, 10);
    const hidden = await holds(page, 'hidden', 30);
    await setHidden(page, false);
    await waitFrames(page, 10);
    const shown = await holds(page, 'shown-again', 60);
    const hiddenParts = { 'the pause shown': !hidden.pictures.has(beforeHiding.field), 'paused': hidden.still,
        'paused once shown': shown.still, 'the same pause': samePause(shown, hidden) };
    check(Object.values(hiddenParts).every(Boolean),
        'hiding the page pauses the game, and showing it again keeps the pause' + stillness(hiddenParts));
    await pressKey(page, 'Enter');
    await waitFrames(page, 60);
    const resumed = await picture(page, 'shown-resumed');
    check(!shown.pictures.has(resumed.field), 'Start resumes the game the hidden page paused');

    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    await waitFrames(page, 10);
    const blurred = await holds(page, 'blurred', 30);
    await page.evaluate(() => window.dispatchEvent(new Event('focus')));
    await waitFrames(page, 10);
    const refocused = await holds(page, 'refocused', 60);
    const blurredParts = { 'the pause shown': !blurred.pictures.has(resumed.field), 'paused': blurred.still,
        'paused once focused': refocused.still, 'the same pause': samePause(refocused, blurred) };
    check(Object.values(blurredParts).every(Boolean),
        'a page that loses the focus pauses the game, and stays paused when it has it again' + stillness(blurredParts));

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
    await waitFrames(page, 2);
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
        'Alt+Enter switches to full screen at scale ' + full.scale + ' and back to scale ' + back.scale + ', crisp'
        + ' (' + [windowed, full, back].map((v) => JSON.stringify(v)).join(' ') + ')');
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: FRAME_TIMEOUT_MS });
    await waitFrames(page, 5);
    const byButtonFull = await scaleShown(page, 'fullscreen-button');
    await page.keyboard.down('Alt');
    await pressKey(page, 'Enter');
    await page.keyboard.up('Alt');
    await page.waitForFunction(() => document.fullscreenElement === null, null, { timeout: FRAME_TIMEOUT_MS });
    await waitFrames(page, 5);
    const stillPaused = await holds(page, 'after-fullscreen', 30);
    check(byButtonFull.full && byButtonFull.whole && byButtonFull.blended === 0 && stillPaused.still && samePause(stillPaused, refocused),
        'the full-screen button switches to full screen, and Alt+Enter leaves the game paused');
    consoleClean(errors);
    await closeBrowser(browser);
}

// ---- A phone: 390×844 of the page's pixels upright, two device pixels to
// one, a touch screen and no keyboard.

const PHONE = { width: 390, height: 844 };
function phone(sideways) {
    return {
        viewport: sideways ? { width: PHONE.height, height: PHONE.width } : PHONE,
        deviceScaleFactor: 2, isMobile: true, hasTouch: true,
    };
}

// Fingers through Chromium's own touch input: each point a finger of its
// own, all put down at once and held until `lift`.
async function touchDown(page, points) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Input.dispatchTouchEvent', {
        type: 'touchStart',
        touchPoints: points.map(([x, y], id) => ({ x, y, id: id + 1, radiusX: 4, radiusY: 4 })),
    });
    return {
        lift: async () => {
            await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
            await cdp.detach();
        },
    };
}

async function tap(page, [x, y]) {
    const finger = await touchDown(page, [[x, y]]);
    await waitFrames(page, 2);
    await finger.lift();
}

// Where the picture and the touch controls are, in the page's pixels.
async function phoneLayout(page) {
    return page.evaluate(() => {
        const box = (element) => {
            const r = element.getBoundingClientRect();
            return { left: r.left, top: r.top, width: r.width, height: r.height, x: r.left + r.width / 2, y: r.top + r.height / 2 };
        };
        const controls = {};
        for (const element of document.querySelectorAll('#touch [data-button]')) controls[element.dataset.button] = box(element);
        controls.cross = box(document.getElementById('cross'));
        return {
            ratio: window.devicePixelRatio, picture: box(document.getElementById('screen')), controls,
            shown: !document.getElementById('touch').hidden,
            view: { width: window.innerWidth, height: window.innerHeight },
        };
    });
}

// The picture at a whole scale of device pixels, on whole device pixels,
// crisp (on the page's screenshot each of the game's pixels is a square of
// device pixels of one colour), and every control on the screen and clear of
// it.
async function pictureWholeAndClear(page, name) {
    const layout = await phoneLayout(page);
    const { ratio, picture, controls, view } = layout;
    const scale = (picture.width * ratio) / 320;
    const onDevicePixels = [picture.left, picture.top].every((v) => Math.abs(v * ratio - Math.round(v * ratio)) < 1e-6);
    const whole = Number.isInteger(scale) && picture.height * ratio === 240 * scale && onDevicePixels;
    const overlaps = (a, b) => a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
    const clear = Object.entries(controls).filter(([, c]) => overlaps(c, picture) || c.left < 0 || c.top < 0
        || c.left + c.width > view.width || c.top + c.height > view.height).map(([n]) => n);
    let blended = -1;
    if (whole) {
        const shot = decodePng(await page.screenshot({ clip: { x: picture.left, y: picture.top, width: picture.width, height: picture.height } }));
        blended = shot && shot.width === 320 * scale ? 0 : -1;
        for (let y = 0; blended >= 0 && y < shot.height; y++)
            for (let x = 0; x < shot.width; x++) {
                const corner = ((y - (y % scale)) * shot.width + (x - (x % scale))) * 4;
                const at = (y * shot.width + x) * 4;
                if (shot.rgba[at] !== shot.rgba[corner] || shot.rgba[at + 1] !== shot.rgba[corner + 1] || shot.rgba[at + 2] !== shot.rgba[corner + 2])
                    blended++;
            }
    }
    await page.screenshot({ path: path.join(shotsDir, name + '.png') });
    const said = 'at ' + scale + ' device pixels to one' + (whole ? '' : ', not whole') + (blended === 0 ? ', crisp' : ', ' + blended + ' pixels blended')
        + (clear.length ? ', not clear of it: ' + clear.join(', ') : '');
    return { scale, ok: whole && blended === 0 && clear.length === 0 && layout.shown, said, layout };
}

// Where the hero is: the mean column and the top row of his own colours.
async function heroPlace(page) {
    return page.evaluate(() => {
        const canvas = document.getElementById('screen');
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        const colours = new Set([[240, 196, 144], [64, 128, 216], [208, 56, 40]].map((c) => c.join()));
        let sum = 0;
        let count = 0;
        let top = 240;
        for (let i = 0; i < data.length; i += 4)
            if (colours.has(data[i] + ',' + data[i + 1] + ',' + data[i + 2])) {
                sum += (i / 4) % canvas.width;
                top = Math.min(top, Math.floor(i / 4 / canvas.width));
                count++;
            }
        return count ? { column: sum / count, top } : null;
    });
}

// The hero once he stands (a hero knocked down blinks, and falls in again
// from above).
async function heroStanding(page) {
    let last = null;
    for (let i = 0; i < 40; i++) {
        await waitFrames(page, 3);
        const place = await heroPlace(page);
        if (place && last && place.top === last.top) return place;
        last = place || last;
    }
    return last;
}

// Two fingers at once: one on the cross, one on a face button, held; the
// hero walks and jumps, and the page lights both controls. He goes towards
// the middle of the field first, and the other way when the heap walls him
// in.
async function walkAndJump(page, face, name) {
    const { controls } = await phoneLayout(page);
    const before = await heroStanding(page);
    if (!before) return { ok: false, said: 'no hero to be seen' };
    const towardsMiddle = before.column < 160 ? 1 : -1;
    let said = '';
    for (const way of [towardsMiddle, -towardsMiddle]) {
        const from = (await heroStanding(page)) || before;
        const fingers = await touchDown(page, [[controls.cross.x + way * controls.cross.width * 0.35, controls.cross.y],
            [controls[face].x, controls[face].y]]);
        let highest = from.top;
        let farthest = 0;
        let lit = false;
        for (let i = 0; i < 8; i++) {
            await waitFrames(page, 3);
            const place = await heroPlace(page);
            if (place) {
                highest = Math.min(highest, place.top);
                farthest = Math.max(farthest, (place.column - from.column) * way);
            }
            lit = lit || (await page.evaluate((button) => document.querySelector('#touch [data-button="' + button + '"]').classList.contains('held')
                && document.querySelector('#cross .arm.held') !== null, face));
        }
        await page.screenshot({ path: path.join(shotsDir, name + '.png') });
        await fingers.lift();
        said += (said ? '; then ' : '') + (way > 0 ? 'right ' : 'left ') + Math.round(farthest) + ' pixels from column '
            + Math.round(from.column) + ', top row ' + from.top + ' up to ' + highest + (lit ? ', both lit' : ', not lit');
        if (farthest > 4 && highest < from.top - 4 && lit) return { ok: true, said };
    }
    return { ok: false, said };
}

async function tapStart(page) {
    const { controls } = await phoneLayout(page);
    await tap(page, [controls.start.x, controls.start.y]);
}

// The splash left and a game started by taps on the picture alone, once
// the login banner has gone (so that a paused game's picture holds still,
// and the hero is not left standing under the rocks meanwhile).
async function tapIntoAGame(page, name) {
    await page.goto(site + 'index.html');
    await page.waitForFunction(() => window.brakkal2Test.frames > 0, null, { timeout: FRAME_TIMEOUT_MS });
    await waitFrames(page, 330);
    const splash = await picture(page, name + '-splash');
    const { picture: box } = await phoneLayout(page);
    await tap(page, [box.x, box.y]);
    await waitFrames(page, 30);
    const menu = await picture(page, name + '-menu');
    await tap(page, [box.x, box.y]);
    await waitFrames(page, 10);
    const play = await picture(page, name + '-play');
    return menu.hash !== splash.hash && menu.lit > 1000 && play.hash !== menu.hash && (await heroPlace(page)) !== null;
}

async function phoneUpright() {
    const browser = await openBrowser(phone(false));
    const { page, errors } = browser;
    check(await tapIntoAGame(page, 'phone'), 'a phone upright: a tap on the picture leaves the splash, another starts a game');
    const walk = await walkAndJump(page, 'a', 'phone-walk');
    check(walk.ok, 'two fingers at once, on the cross and A, walk and jump: ' + walk.said);
    const upright = await pictureWholeAndClear(page, 'phone-upright');
    check(upright.ok, 'upright, the picture is below the controls ' + upright.said);

    // The pause holds still; the phone turns during it.
    const playing = await picture(page, 'phone-playing');
    await tapStart(page);
    await waitFrames(page, 10);
    const paused = await holds(page, 'phone-pause', 40);
    check(paused.still && !paused.pictures.has(playing.field), 'Start tapped pauses the game');
    await page.setViewportSize({ width: PHONE.height, height: PHONE.width });
    await waitFrames(page, 5);
    const sideways = await pictureWholeAndClear(page, 'phone-turned');
    check(sideways.ok && sideways.scale > upright.scale && sideways.layout.controls.cross.x < sideways.layout.picture.left
        && sideways.layout.controls.a.x > sideways.layout.picture.left + sideways.layout.picture.width,
        'turned sideways, the layout follows: the picture beside the controls ' + sideways.said);
    await tapStart(page);
    await waitFrames(page, 10);
    const resumed = await picture(page, 'phone-resumed');
    check(!paused.pictures.has(resumed.field), 'Start tapped again resumes the game');
    const back = await walkAndJump(page, 'b', 'phone-walk-sideways');
    check(back.ok, 'sideways, two fingers on the cross and B walk and jump: ' + back.said);

    // A key hides the controls; the next touch brings them back.
    await page.keyboard.press('Shift');
    await waitFrames(page, 2);
    const keyed = await phoneLayout(page);
    await tap(page, [keyed.picture.left + 4, keyed.picture.top + 4]);
    await waitFrames(page, 5);
    const touchedAgain = await phoneLayout(page);
    await page.screenshot({ path: path.join(shotsDir, 'phone-touched-again.png') });
    check(!keyed.shown && touchedAgain.shown, 'a key hides the touch controls, and a touch brings them back');
    consoleClean(errors);
    await closeBrowser(browser);
}

async function phoneSideways() {
    const browser = await openBrowser(phone(true));
    const { page, errors } = browser;
    const started = await tapIntoAGame(page, 'phone-sideways');
    const walk = await walkAndJump(page, 'a', 'phone-sideways-walk');
    const layout = await pictureWholeAndClear(page, 'phone-sideways-play');
    check(started && walk.ok && layout.ok, 'a phone held sideways from the start: taps on the picture leave the splash and start a game, '
        + 'two fingers walk and jump (' + walk.said + '), the picture beside the controls ' + layout.said);
    const playing = await picture(page, 'phone-sideways-playing');
    await tapStart(page);
    await waitFrames(page, 10);
    const paused = await holds(page, 'phone-sideways-pause', 40);
    await tapStart(page);
    await waitFrames(page, 30);
    const resumed = await picture(page, 'phone-sideways-resumed');
    check(paused.still && !paused.pictures.has(playing.field) && !paused.pictures.has(resumed.field),
        'sideways, Start tapped pauses the game and resumes it');
    consoleClean(errors);
    await closeBrowser(browser);
}

// ---- Without the network, and a new build.

async function keptForOffline(page) {
    await page.waitForFunction(() => document.documentElement.dataset.offline, null, { timeout: FRAME_TIMEOUT_MS });
    return page.evaluate(() => document.documentElement.dataset.offline);
}

// After one visit the page can be installed, and the game starts with the
// network gone.
async function offlineReload() {
    const browser = await openBrowser();
    const { context, page, errors } = browser;
    await page.goto(site + 'index.html');
    const version = await keptForOffline(page);
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    const manifest = await cdp.send('Page.getAppManifest');
    await cdp.detach();
    check(installabilityErrors.length === 0 && manifest.errors.length === 0,
        'the page can be installed as an app' + (installabilityErrors.length + manifest.errors.length
            ? ': ' + JSON.stringify(installabilityErrors.concat(manifest.errors)) : ''));
    served.down = true;
    await context.setOffline(true);
    try {
        await page.reload();
        await page.waitForFunction(() => window.brakkal2Test.frames > 0, null, { timeout: FRAME_TIMEOUT_MS });
        await waitFrames(page, 30);
        const splash = await picture(page, 'offline-splash');
        await pressKey(page, 'Space');
        await waitFrames(page, 30);
        const menu = await picture(page, 'offline-menu');
        const shown = await page.evaluate(() => document.querySelector('meta[name="brakkal2-build"]').content);
        check(splash.lit > 1000 && menu.hash !== splash.hash && shown === version,
            'with the network gone, a reload starts the kept build ' + shown + ' and it plays');
    } finally {
        served.down = false;
        await context.setOffline(false);
    }
    consoleClean(errors);
    await closeBrowser(browser);
}

// The content-named files of a page's folder.
function filesOf(dir) {
    return new Set(fs.readdirSync(dir).filter((name) => /-[0-9a-f]{12}\./.test(name)));
}

// Another build made from a changed page.js, copied over the one the host
// has, as a deployment leaves it: its content-named files.
function deployAnotherBuild(host, mark) {
    const pageDir = fs.mkdtempSync(path.join(os.tmpdir(), 'brakkal2-page-'));
    const siteDir = fs.mkdtempSync(path.join(os.tmpdir(), 'brakkal2-site-'));
    try {
        fs.cpSync(path.join(sourceDir, 'platform/web/page'), pageDir, { recursive: true });
        fs.appendFileSync(path.join(pageDir, 'page.js'), '// ' + mark + '\n');
        const gameDataDir = JSON.parse(/const build = (.*);/.exec(fs.readFileSync(path.join(host, 'index.html'), 'utf8'))[1]).gameDataDir;
        const made = spawnSync('node', [path.join(sourceDir, 'platform/web/site.mjs'), buildDir, sourceDir, gameDataDir, siteDir, pageDir],
            { encoding: 'utf8' });
        if (made.status !== 0) throw new Error('another build: ' + made.stderr);
        const files = filesOf(siteDir);
        fs.cpSync(siteDir, host, { recursive: true });
        return files;
    } finally {
        for (const dir of [pageDir, siteDir]) fs.rmSync(dir, { recursive: true, force: true });
    }
}

// The build a page plays: its version, and every content-named file it or
// the host was asked for since `served.asked` was emptied.
async function buildPlayed(page) {
    await page.waitForFunction(() => window.brakkal2Test.frames > 0, null, { timeout: FRAME_TIMEOUT_MS });
    const version = await keptForOffline(page);
    const loaded = await page.evaluate(() => performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname.slice(1)));
    const named = loaded.concat(served.asked.map((n) => n.slice(1))).map((n) => n.replace(/\.gz$/, ''))
        .filter((n) => /-[0-9a-f]{12}\./.test(n));
    return { version, named, caches: await page.evaluate(() => caches.keys()) };
}

// A new build on the host is played whole on the next visit, none of the
// old build's files with it, and the old build's cache goes. On a network
// too slow to wait for, the kept build starts at once while the new one is
// kept whole in the background, and played on the visit after.
async function newBuildTakenWhole() {
    const host = fs.mkdtempSync(path.join(os.tmpdir(), 'brakkal2-host-'));
    const browser = await openBrowser();
    const { page, errors } = browser;
    try {
        fs.cpSync(path.join(buildDir, 'site'), host, { recursive: true });
        served.dir = host;
        await page.goto(site + 'index.html');
        const first = await keptForOffline(page);
        const filesA = filesOf(host);

        const filesB = deployAnotherBuild(host, 'the next build');
        served.asked = [];
        await page.reload();
        const b = await buildPlayed(page);
        const ofA = b.named.filter((n) => !filesB.has(n) && filesA.has(n));
        await picture(page, 'new-build');
        check(b.version !== first && b.named.length >= 4 && ofA.length === 0 && b.named.every((n) => filesB.has(n))
            && JSON.stringify(b.caches) === JSON.stringify(['brakkal2-' + b.version]),
            'a new build served over the old one is played whole on the next visit (' + first + ' then ' + b.version
            + ', kept alone' + (ofA.length ? '; but of the old: ' + ofA.join(', ') : '') + ')');

        const filesC = deployAnotherBuild(host, 'the build after');
        served.pageDelayMs = 400;
        served.asked = [];
        await page.reload();
        const stillB = await buildPlayed(page);
        // Until another build is kept whole.
        const anotherKept = () => page.evaluate(async () => {
            for (const name of await caches.keys())
                if (name !== 'brakkal2-' + document.querySelector('meta[name="brakkal2-build"]').content
                    && await (await caches.open(name)).match('index.html')) return true;
            return false;
        });
        for (const started = Date.now(); !(await anotherKept());) {
            if (Date.now() - started > FRAME_TIMEOUT_MS) throw new Error('the next build was never kept');
            await page.waitForTimeout(200);
        }
        served.asked = [];
        await page.reload();
        const c = await buildPlayed(page);
        const notOfC = c.named.filter((n) => !filesC.has(n));
        check(stillB.version === b.version && c.version !== b.version && notOfC.length === 0
            && JSON.stringify(c.caches) === JSON.stringify(['brakkal2-' + c.version]),
            'on a slow network the kept build starts at once (' + stillB.version + ') and the next one, kept whole meanwhile, '
            + 'on the visit after (' + c.version + (notOfC.length ? '; but not its own: ' + notOfC.join(', ') : '') + '; caches ' + stillB.caches + ' then ' + c.caches + ')');
    } finally {
        served.dir = path.join(buildDir, 'site');
        served.pageDelayMs = 0;
        fs.rmSync(host, { recursive: true, force: true });
    }
    consoleClean(errors);
    await closeBrowser(browser);
}

// ---- A browser that keeps nothing: the game plays, and the page says
// once that progress will not be kept.

function indexedDbMissing() {
    Object.defineProperty(window, 'indexedDB', { configurable: true, value: undefined });
}
function indexedDbRefused() {
    IDBFactory.prototype.open = function () {
        throw new DOMException('The operation is insecure.', 'SecurityError');
    };
}
function indexedDbFull() {
    IDBObjectStore.prototype.put = function () {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    };
}
// How many times the page's status line came to say so.
function countNotices() {
    window.brakkal2Notices = 0;
    document.addEventListener('DOMContentLoaded', () => {
        const status = document.getElementById('status');
        new MutationObserver(() => {
            if (/will not be kept/.test(status.textContent)) window.brakkal2Notices++;
        }).observe(status, { childList: true, characterData: true, subtree: true });
    });
}

async function storageRefused() {
    const ways = { 'no IndexedDB': indexedDbMissing, 'IndexedDB refused': indexedDbRefused, 'IndexedDB full': indexedDbFull };
    for (const [way, refuse] of Object.entries(ways)) {
        const browser = await openBrowser();
        const { page, errors } = browser;
        await page.addInitScript(refuse);
        await page.addInitScript(countNotices);
        await page.goto(site + 'index.html');
        await page.waitForFunction(() => window.brakkal2Test.frames > 0, null, { timeout: FRAME_TIMEOUT_MS });
        await waitFrames(page, 30);
        await pressKey(page, 'Space');
        await waitFrames(page, 30);
        await pressKey(page, 'Space');
        await waitFrames(page, 30);
        // The hero seen (a hero knocked down blinks a while).
        const playing = (await heroStanding(page)) !== null;
        await page.screenshot({ path: path.join(shotsDir, 'storage-' + way.replace(/ /g, '-') + '.png') });
        const notices = await page.evaluate(() => window.brakkal2Notices);
        const said = await page.textContent('#status');
        check(playing && notices === 1 && /will not be kept/.test(said),
            way + ': the game plays, and the page says once that progress will not be kept (' + notices + ' times)');
        consoleClean(errors);
        await closeBrowser(browser);
    }
}

// Each part on its own: one that stops short says where, with what the
// console held.
const parts = {
    screensAppear, pageControls, phoneUpright, phoneSideways, offlineReload, newBuildTakenWhole, storageRefused,
    unlockAcrossTabs, replaysInPage, droppedReplay, missingReplay,
};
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
