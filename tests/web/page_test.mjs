// The web page in headless Chromium: the screens a player walks through, no
// error on the browser's console, an unlock that survives a reload, and the
// committed replays played in the page to the native outcome lines.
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
    window.brakkal2Test = { frames: 0, betweenFrames: null };
    let module;
    Object.defineProperty(window, 'Module', {
        configurable: true,
        get: () => module,
        set: (value) => {
            module = value;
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

async function waitFrames(page, count) {
    const target = (await framesShown(page)) + count;
    await page.waitForFunction((n) => window.brakkal2Test.frames >= n, target, { timeout: FRAME_TIMEOUT_MS });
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

// The replay's frames as keys, one frame at a time: the same game as the
// recorded one, from the same seed, so that its unlocks happen on the page's
// own card.
function driveRecordedFrames({ seconds, frames }) {
    // Once: the page loaded again shows what was kept, with nobody playing.
    if (sessionStorage.getItem('brakkal2-test-driven')) return;
    sessionStorage.setItem('brakkal2-test-driven', '1');
    // The clock's seconds stand at the recorded seed until the game runs.
    const realNow = Date.now.bind(Date);
    let started = null;
    Date.now = () => seconds * 1000 + 500 + (started === null ? 0 : realNow() - started);
    const keyOfButton = [273, 263, 276, 257, 274, 259, 275, 265, 13, 27, 113, 101, 32, 98, 120, 121, 43, 45];
    const down = new Set();
    // Called after a frame, for the next one; the first frame holds nothing.
    let next = 1;
    const key = (pressed, sym) => {
        window.Module._brakkal2WebKey(pressed ? 1 : 0, sym);
        if (pressed) down.add(sym);
        else down.delete(sym);
    };
    window.brakkal2Test.betweenFrames = () => {
        if (started === null) started = realNow();
        if (next >= frames.length) return;
        const [held, presses] = frames[next++];
        const heldKeys = new Set();
        held.forEach((b) => heldKeys.add(keyOfButton[b]));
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
        } else if (tag === 'W') {
            at += 4 + bytes.readUInt32LE(at);
        } else {
            throw new Error(file + ': unknown record ' + tag);
        }
    }
    return { seconds, frames };
}

async function unlockSurvivesReload() {
    const recorded = readReplay(path.join(replaysDir, 'short-german.replay'));
    const seeds = new Set(recorded.seconds);
    check(seeds.size === 1 && recorded.frames[0][0].length === 0 && recorded.frames[0][1].length === 0,
        'the driving replay has one seed and an empty first frame');
    const browser = await openBrowser();
    const { page, errors } = browser;
    await page.addInitScript(driveRecordedFrames, { seconds: recorded.seconds[0], frames: recorded.frames });
    await page.goto(site + 'index.html');
    const expected = [6, 9];
    // The recorded session ends by leaving the game from the menu.
    await page.waitForFunction((n) => window.brakkal2Test.frames >= n, recorded.frames.length,
        { timeout: FRAME_TIMEOUT_MS * 2 });
    const before = await unlockedInCard(page);
    check(JSON.stringify(before) === JSON.stringify(expected), 'the recorded game unlocks 6 and 9 on the page\'s card: ' + before);
    // The page writes the card through to IndexedDB after the frame.
    await waitFrames(page, 60);
    await page.reload();
    await page.waitForFunction(() => window.brakkal2Test.frames > 0, null, { timeout: FRAME_TIMEOUT_MS });
    const after = await unlockedInCard(page);
    check(JSON.stringify(after) === JSON.stringify(expected), 'the unlocks are there after a reload: ' + after);
    check(errors.length === 0, 'no error on the console' + (errors.length ? ': ' + errors.join(' | ') : ''));
    await closeBrowser(browser);
}

async function replaysInPage() {
    for (const name of fs.readdirSync(replaysDir).filter((n) => n.endsWith('.replay')).sort()) {
        const expected = fs.readFileSync(path.join(replaysDir, name.replace(/\.replay$/, '.expected')), 'utf8').trim();
        const browser = await openBrowser();
        const { page, errors } = browser;
        await page.goto(site + 'index.html?replay=replays/' + name + '&fast=1');
        await page.waitForFunction(() => document.getElementById('outcome').textContent !== '', null,
            { timeout: FRAME_TIMEOUT_MS * 5 });
        const shown = (await page.textContent('#outcome')).trim();
        check(shown === expected, name + ' in the page: ' + shown + (shown === expected ? '' : ', expected ' + expected));
        check(errors.length === 0, 'no error on the console' + (errors.length ? ': ' + errors.join(' | ') : ''));
        await closeBrowser(browser);
    }
}

// Each part on its own: one that stops short says where, with what the
// console held.
const parts = { screensAppear, unlockSurvivesReload, replaysInPage };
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
