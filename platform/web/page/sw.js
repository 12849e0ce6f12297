// The page's service worker: the game without the network.
//
// Each build's files are named after their content and kept by the page in
// a cache of the build's own, "brakkal2-VERSION", with index.html put in
// last, once the build is there whole. A page asked for goes to the network
// first, so that a new build is the one played on the next visit; without
// an answer it comes from the newest whole build kept. A file named after
// its content comes from any cache that holds its name, which can only hold
// that content, and else from the network.
'use strict';

const CACHE_PREFIX = 'brakkal2-';
// A network that answers nothing at all is taken for none.
const PAGE_WAIT_MS = 4000;

self.addEventListener('install', () => self.skipWaiting());
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

// The index.html of the newest build kept whole, or nothing.
async function keptPage() {
    const names = (await caches.keys()).filter((name) => name.startsWith(CACHE_PREFIX));
    for (const name of names.reverse()) {
        const page = await (await caches.open(name)).match('index.html');
        if (page) return page;
    }
    return undefined;
}

function fromNetwork(request, waitMs) {
    return new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error('no answer')), waitMs);
        fetch(request).then((response) => {
            clearTimeout(timer);
            resolve(response);
        }, (error) => {
            clearTimeout(timer);
            reject(error);
        });
    });
}

// A host that fails (a server error) is no better than none.
async function page(request) {
    let answer;
    try {
        answer = await fromNetwork(request, PAGE_WAIT_MS);
        if (answer.status < 500) return answer;
    } catch (error) {
        answer = error;
    }
    const kept = await keptPage();
    if (kept) return kept;
    if (answer instanceof Response) return answer;
    throw answer;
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
    if (request.mode === 'navigate') event.respondWith(page(request));
    else if (namedByContent(url)) event.respondWith(file(request));
});
