// Makes the page's folder, ready for any static web host, from the game
// that emcc built and the page's own files:
//
//   node platform/web/site.mjs GAME_DIR PAGE_DIR ICONS_DIR OUT_DIR
//
// GAME_DIR holds brakkal2.js, brakkal2.wasm and brakkal2.data; PAGE_DIR the
// page's sources (platform/web/page); ICONS_DIR the game's icon set
// (dist/icons). Every file but index.html and sw.js is named after its
// content, so that a page of one build can only ever load that build's
// files, whatever a host or a cache still holds; each big one is there a
// second time gzipped (NAME.gz), which the page unpacks with the browser's
// own DecompressionStream. index.html carries the build's version and its
// list of files; nothing else of an earlier build is left in OUT_DIR.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [gameDir, pageDir, iconsDir, outDir] = process.argv.slice(2).map((p) => p && path.resolve(p));
if (!outDir) {
    console.error('usage: node site.mjs GAME_DIR PAGE_DIR ICONS_DIR OUT_DIR');
    process.exit(2);
}

const ICON_SIZES = [32, 48, 128, 256];
const THEME_COLOUR = '#000000';
// Small files are not worth a second, packed copy.
const PACK_FROM_BYTES = 4096;

fs.mkdirSync(outDir, { recursive: true });
const written = new Set();

function hashOf(bytes) {
    return crypto.createHash('sha256').update(bytes).digest('hex');
}

function write(name, bytes) {
    fs.writeFileSync(path.join(outDir, name), bytes);
    written.add(name);
}

// A file under a name made of its stem, its content's hash and its
// extension; with its packed copy when it is big. What the page's list
// says of it.
function addFile(stem, extension, bytes) {
    const name = stem + '-' + hashOf(bytes).slice(0, 12) + extension;
    write(name, bytes);
    const entry = { name, bytes: bytes.length };
    if (bytes.length >= PACK_FROM_BYTES) {
        const packed = zlib.gzipSync(bytes, { level: 9, memLevel: 9 });
        write(name + '.gz', packed);
        entry.packedBytes = packed.length;
    }
    return entry;
}

const read = (dir, name) => fs.readFileSync(path.join(dir, name));

const icons = ICON_SIZES.map((size) => ({
    size,
    ...addFile('icon-' + size, '.png', read(path.join(iconsDir, size + 'x' + size), 'brakkal2.png')),
}));
const manifest = {
    id: './',
    name: 'Brakkal 2',
    short_name: 'Brakkal 2',
    description: 'Rocks fall in columns and pile up: climb the heap to the exit before they bury you.',
    start_url: './',
    scope: './',
    display: 'standalone',
    background_color: THEME_COLOUR,
    theme_color: THEME_COLOUR,
    icons: icons.map((icon) => ({ src: icon.name, sizes: icon.size + 'x' + icon.size, type: 'image/png' })),
};
const files = {
    page: addFile('page', '.js', read(pageDir, 'page.js')),
    sound: addFile('sound', '.js', read(pageDir, 'sound.js')),
    game: addFile('brakkal2', '.js', read(gameDir, 'brakkal2.js')),
    wasm: addFile('brakkal2', '.wasm', read(gameDir, 'brakkal2.wasm')),
    data: addFile('brakkal2', '.data', read(gameDir, 'brakkal2.data')),
    manifest: addFile('brakkal2', '.webmanifest', Buffer.from(JSON.stringify(manifest, null, 1) + '\n')),
    icon: icons.find((icon) => icon.size === 32),
};
const everyName = Object.values(files).concat(icons).map((file) => file.name);
const version = hashOf(Buffer.from(Array.from(new Set(everyName)).sort().join('\n'))).slice(0, 16);
// The manifest's icons too are kept for play without the network.
const build = { version, files, icons: icons.map((icon) => icon.name) };

// The page itself names the build; a version is plain hex and a name plain
// characters, so that neither can end the script they are put into.
const template = read(pageDir, 'index.html').toString();
if (!/^[0-9a-f]+$/.test(version) || !everyName.every((name) => /^[A-Za-z0-9._-]+$/.test(name)))
    throw new Error('a file name of the build is not plain');
const page = template
    .replace('@BUILD_VERSION@', version)
    .replace('@BUILD@', JSON.stringify(build))
    .replace('@MANIFEST@', files.manifest.name)
    .replace('@ICON@', files.icon.name)
    .replace('@THEME_COLOUR@', THEME_COLOUR);
if (/@[A-Z_]+@/.test(page)) throw new Error('index.html: a placeholder was left: ' + /@[A-Z_]+@/.exec(page)[0]);
write('index.html', Buffer.from(page));
write('sw.js', read(pageDir, 'sw.js'));

// What an earlier build left here goes.
for (const name of fs.readdirSync(outDir))
    if (!written.has(name)) fs.rmSync(path.join(outDir, name), { recursive: true, force: true });
console.log('web: the page (build ' + version + ') is in ' + outDir);
