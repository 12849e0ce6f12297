// The browser page's load: the bytes a first visit takes over the wire, and
// the time to the game's first frame on a slow mobile network emulated by
// Chromium (Network.emulateNetworkConditions: 1.6 Mbit/s down, 750 kbit/s
// up, 150 ms latency), for a first visit (empty browser profile) and a
// second one (the same profile, its caches warm), each visit timed from the
// start of its navigation.
//
//   node bench/web_load.mjs SITE_DIR PLAYWRIGHT_DIR [RUNS]
//
// SITE_DIR is the page's folder as a static host serves it: no compression,
// no cache headers. Bytes are counted by that server: every byte of every
// answer, headers included, whoever asked (the page or its service worker).
// The service worker's own requests are slowed down as the page's are.
// Prints the median of RUNS (3) fresh profiles.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

const [siteDir, playwrightDir, runsArg] = process.argv.slice(2);
if (!siteDir || !playwrightDir) {
    console.error('usage: node bench/web_load.mjs SITE_DIR PLAYWRIGHT_DIR [RUNS]');
    process.exit(2);
}
const runs = Number(runsArg || 3);
const site = path.resolve(siteDir);
const { chromium } = createRequire(path.join(path.resolve(playwrightDir), 'x.js'))('playwright-core');

const SLOW = { offline: false, latency: 150, downloadThroughput: (1.6e6 / 8), uploadThroughput: (750e3 / 8) };
const FRAME_TIMEOUT_MS = 120000;

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png',
    '.webmanifest': 'application/manifest+json' };
let bytesSent = 0;
const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.join(site, path.normalize(name === '/' ? '/index.html' : name));
    fs.readFile(file, (error, body) => {
        const headers = error ? {} : { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Content-Length': body.length };
        response.writeHead(error ? 404 : 200, headers);
        response.end(error ? undefined : body);
        // The status line and headers as Node writes them, and the body.
        bytesSent += Buffer.byteLength(response._header || '') + (error ? 0 : body.length);
    });
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const address = 'http://127.0.0.1:' + server.address().port + '/';

// The moment of the first frame the page shows, from the navigation's start.
function firstFrameClock() {
    window.brakkal2FirstFrame = 0;
    let module;
    Object.defineProperty(window, 'Module', {
        configurable: true,
        get: () => module,
        set: (value) => {
            if (value === module) return;
            module = value;
            const show = value.brakkal2ShowFrame;
            value.brakkal2ShowFrame = function (...args) {
                show.apply(this, args);
                if (!window.brakkal2FirstFrame) window.brakkal2FirstFrame = performance.now();
            };
        },
    });
}

// The slow network for the page and for its service worker, each time the
// worker starts (a worker fetches for the page past the page's own
// emulation): the page's session attaches to the worker, which waits until
// it is slowed too.
async function slowNetwork(page) {
    const session = await page.context().newCDPSession(page);
    await session.send('Network.enable');
    await session.send('Network.emulateNetworkConditions', SLOW);
    let id = 0;
    session.on('Target.attachedToTarget', async ({ sessionId, targetInfo, waitingForDebugger }) => {
        const send = (method, params) => session.send('Target.sendMessageToTarget',
            { sessionId, message: JSON.stringify({ id: ++id, method, params }) }).catch(() => {});
        if (targetInfo.type === 'service_worker') {
            await send('Network.enable', {});
            await send('Network.emulateNetworkConditions', SLOW);
        }
        if (waitingForDebugger) await send('Runtime.runIfWaitingForDebugger', {});
    });
    await session.send('Target.setAutoAttach', { autoAttach: true, waitForDebuggerOnStart: true, flatten: false });
}

// One visit: the time to the first frame, and the bytes until the page has
// settled (kept for offline, or ten seconds after the first frame). The time
// runs from the moment the browser is asked to go to the page, on this
// machine's clock: a page's own clock starts only once a service worker has
// answered for it.
async function visit(page) {
    bytesSent = 0;
    const asked = Date.now();
    await page.goto(address + 'index.html', { waitUntil: 'commit' });
    await page.waitForFunction(() => window.brakkal2FirstFrame > 0, null, { timeout: FRAME_TIMEOUT_MS, polling: 50 });
    const pageStart = await page.evaluate(() => performance.timeOrigin);
    const firstFrame = pageStart + (await page.evaluate(() => window.brakkal2FirstFrame)) - asked;
    // Where the time went, as the page marks its steps.
    const steps = await page.evaluate(() => {
        const timing = performance.getEntriesByType('navigation')[0];
        const marks = performance.getEntriesByType('mark').filter((m) => m.name.startsWith('brakkal2-'));
        return [['worker', timing ? timing.workerStart : 0], ['asked', timing ? timing.requestStart : 0], ['document', timing ? timing.responseEnd : 0]].concat(marks.map((m) => [m.name.slice(9), m.startTime]))
            .map(([name, at]) => name + ' ' + Math.round(at)).join(', ');
    });
    await page.waitForFunction(() => document.documentElement.dataset.offline, null, { timeout: 10000, polling: 200 })
        .catch(() => {});
    await page.waitForTimeout(500);
    return { firstFrame, bytes: bytesSent, steps };
}

async function oneProfile() {
    const browser = await chromium.launch({
        executablePath: '/usr/bin/chromium',
        headless: true,
        args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    });
    const context = await browser.newContext({ viewport: { width: 800, height: 640 } });
    const page = await context.newPage();
    await page.addInitScript(firstFrameClock);
    await slowNetwork(page);
    const first = await visit(page);
    const second = await visit(page);
    await browser.close();
    return { first, second };
}

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
const results = [];
for (let run = 0; run < runs; run++) {
    const result = await oneProfile();
    console.log('run ' + (run + 1) + ': first visit ' + result.first.bytes + ' bytes, first frame ' + Math.round(result.first.firstFrame)
        + ' ms; second visit ' + result.second.bytes + ' bytes, first frame ' + Math.round(result.second.firstFrame) + ' ms');
    console.log('  first visit, ms from the page\'s own start: ' + result.first.steps);
    console.log('  second visit: ' + result.second.steps);
    results.push(result);
}
server.close();
const kb = (bytes) => (bytes / 1000).toFixed(0) + ' kB';
console.log('median of ' + runs + ' (' + os.cpus().length + ' processors, load ' + os.loadavg()[0].toFixed(1) + '):'
    + ' first visit ' + kb(median(results.map((r) => r.first.bytes))) + ' on the wire, first frame '
    + (median(results.map((r) => r.first.firstFrame)) / 1000).toFixed(2) + ' s;'
    + ' second visit ' + kb(median(results.map((r) => r.second.bytes))) + ', first frame '
    + (median(results.map((r) => r.second.firstFrame)) / 1000).toFixed(2) + ' s');
