// The page's service worker: the game without the network, and a new build
// taken whole.
//
// Each build's files are named after their content and kept in a cache of
// the build's own, "brakkal2-VERSION", with index.html put in last, once the
// build is there whole (the page keeps the build it runs; this worker keeps
// a newer one it finds). A page asked for comes from the network when the
// network answers at once, so that a new build is played on the next visit;
// otherwise from the newest build kept whole, and meanwhile the network's
// page is fetched to the end and, when it is another build's, that build is
// kept whole for the visit after. A file named after its content comes from
// any cache that holds its name, which can only hold that content, and else
// from the network.
'use strict';

const CACHE_PREFIX = 'brakkal2-';
// What the network has to answer a page within to be waited for, when a
// build is kept: a slow network starts the kept game at once instead.
const PAGE_WAIT_MS = 100;

self.addEventListener('install', () => self.skipWaiting());
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

// The newest build kept whole: its cache's name and its index.html.
async function keptBuild() {
    const names = (await caches.keys()).filter((name) => name.startsWith(CACHE_PREFIX));
    for (const name of names.reverse()) {
        const page = await (await caches.open(name)).match('index.html');
        if (page) return { name, page };
    }
    return null;
}

// The build a page of index.html names, as its loader reads it.
function buildOf(text) {
    const found = /const build = (\{.*\});/.exec(text);
    if (!found) return null;
    try {
        return JSON.parse(found[1]);
    } catch (error) {
        return null;
    }
}

// A newer build's files, each as the loader fetches it over the network,
// then its page: whole, or not at all (a cache left without its page is
// never served, and goes when a build is kept).
async function keepBuild(text) {
    const build = buildOf(text);
    if (!build || !/^[0-9a-f]+$/.test(build.version)) return;
    const cache = await caches.open(CACHE_PREFIX + build.version);
    if (await cache.match('index.html')) return;
    const files = Object.values(build.files).map((file) => (file.packedBytes !== undefined ? file.name + '.gz' : file.name));
    for (const name of new Set(files.concat(build.icons || []))) {
        if (await cache.match(name)) continue;
        const response = await fetch(name, { cache: 'no-cache' });
        if (!response.ok) return;
        await cache.put(name, response);
    }
    await cache.put('index.html', new Response(text, { headers: { 'Content-Type': 'text/html' } }));
}

// Resolves with the network's answer, or with null once `waitMs` have passed.
function within(answer, waitMs) {
    return Promise.race([answer, new Promise((resolve) => setTimeout(() => resolve(null), waitMs))]);
}

async function page(event) {
    const kept = await keptBuild();
    const answer = fetch(event.request);
    answer.catch(() => {});
    if (!kept) return answer;
    let fresh = null;
    try {
        fresh = await within(answer, PAGE_WAIT_MS);
    } catch (error) {
        // no network: the kept build
    }
    // A host that fails (a server error) is no better than none.
    if (fresh && fresh.status < 500) return fresh;
    event.waitUntil(answer.then(async (response) => {
        if (!response.ok) return;
        const text = await response.text();
        const build = buildOf(text);
        if (build && CACHE_PREFIX + build.version !== kept.name) await keepBuild(text);
    }).catch(() => {}));
    return kept.page;
}

async function file(request) {
    const kept = await caches.match(request, { ignoreSearch: true });
    return kept || fetch(request);
}

// Only a name made of its content is the same file in every cache; the
// page's own name and a replay given by address are fetched as they are.
function namedByContent(url) {
    return /-[0-9a-f]{12}\.[a-z]+(\.gz)?$/.test(url.pathname);
}

self.addEventListener('fetch', (event) => {
    const request = event.request;
    const url = new URL(request.url);
    if (request.method !== 'GET' || url.origin !== self.location.origin) return;
    if (request.mode === 'navigate') event.respondWith(page(event));
    else if (namedByContent(url)) event.respondWith(file(request));
});
