// Makes the page's folder, ready for any static web host, from the game
// that emcc built, the page's own files and the game's data:
//
//   node platform/web/site.mjs GAME_DIR SOURCE_DIR GAME_DATA_DIR OUT_DIR [PAGE_DIR]
//
// GAME_DIR holds brakkal2.js and brakkal2.wasm; SOURCE_DIR is the source
// tree (data/, lang/, dist/icons/, and the page's sources in
// platform/web/page/ unless PAGE_DIR names others); GAME_DATA_DIR is where
// the game looks for data/ and lang/ (the installed game's place). Every
// file but index.html and sw.js is named after its content, so that a page
// of one build can only ever load that build's files, whatever a host or a
// cache still holds; each big one is there a second time gzipped (NAME.gz,
// by zopfli when the machine has it), which the page unpacks with the
// browser's own DecompressionStream. index.html carries the build's version
// and its list of files; nothing else of an earlier build is left in OUT_DIR.
//
// The game's data goes into one pack (the format is below, beside its
// reader in page.js): the files as they are, except the samples of a 16-bit
// PCM sound, which are stored as the difference from the one before, low
// bytes then high bytes, so that gzip finds far more to pack.
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { spawnSync } from 'node:child_process';

const [gameDir, sourceDir, gameDataDir, outDir, pageDirArgument] = process.argv.slice(2).map((p, i) => (i === 2 ? p : p && path.resolve(p)));
if (!outDir) {
    console.error('usage: node site.mjs GAME_DIR SOURCE_DIR GAME_DATA_DIR OUT_DIR [PAGE_DIR]');
    process.exit(2);
}
const pageDir = pageDirArgument || path.join(sourceDir, 'platform/web/page');
const iconsDir = path.join(sourceDir, 'dist/icons');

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

// zopfli's gzip is some 7% smaller than zlib's best; both unpack the same.
// A packed copy already here is of the same content: its name says so.
function gzipped(name, bytes) {
    const file = path.join(outDir, name);
    if (fs.existsSync(file)) return fs.readFileSync(file);
    const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'brakkal2-site-'));
    try {
        fs.writeFileSync(path.join(scratch, 'file'), bytes);
        const zopfli = spawnSync('zopfli', ['-c', '--i5', path.join(scratch, 'file')], { maxBuffer: 1 << 30 });
        if (zopfli.status === 0 && zopfli.stdout.length > 0) return zopfli.stdout;
    } finally {
        fs.rmSync(scratch, { recursive: true, force: true });
    }
    return zlib.gzipSync(bytes, { level: 9, memLevel: 9 });
}

// A file under a name made of its stem, its content's hash and its
// extension; with its packed copy when it is big. What the page's list
// says of it.
function addFile(stem, extension, bytes) {
    const name = stem + '-' + hashOf(bytes).slice(0, 12) + extension;
    write(name, bytes);
    const entry = { name, bytes: bytes.length };
    if (bytes.length >= PACK_FROM_BYTES) {
        const packed = gzipped(name + '.gz', bytes);
        if (zlib.gunzipSync(packed).compare(bytes) !== 0) throw new Error(name + ': its gzip does not unpack to it');
        write(name + '.gz', packed);
        entry.packedBytes = packed.length;
    }
    return entry;
}

const read = (dir, name) => fs.readFileSync(path.join(dir, name));

// ---- The game's data in one pack, all numbers little-endian:
//   "BK2P", u32 1 (the format), u32 the number of files; then each file:
//   u16 the path's length, the path (relative to GAME_DATA_DIR), u8 its
//   coding, u32 its length; for coding 1 (16-bit PCM samples) also u32 where
//   the samples start, u32 their bytes, u8 the channels; then its bytes as
//   coded. Coding 0 is the bytes as they are; coding 1 is the bytes before
//   the samples, each sample's difference from the one before in its
//   channel (from 0) modulo 65536 as all the low bytes then all the high
//   bytes, and the bytes after the samples.

// Where a WAV file's samples are, when they are 16-bit PCM: null otherwise.
function pcmSamplesOf(bytes) {
    if (bytes.length < 12 || bytes.toString('latin1', 0, 4) !== 'RIFF' || bytes.toString('latin1', 8, 12) !== 'WAVE') return null;
    let channels = 0;
    let bits = 0;
    let format = 0;
    for (let at = 12; at + 8 <= bytes.length;) {
        const id = bytes.toString('latin1', at, at + 4);
        const size = bytes.readUInt32LE(at + 4);
        if (at + 8 + size > bytes.length) return null;
        if (id === 'fmt ' && size >= 16) {
            format = bytes.readUInt16LE(at + 8);
            channels = bytes.readUInt16LE(at + 10);
            bits = bytes.readUInt16LE(at + 22);
        }
        if (id === 'data') {
            const usable = format === 1 && bits === 16 && channels >= 1 && channels <= 2 && size % (2 * channels) === 0;
            return usable ? { start: at + 8, bytes: size, channels } : null;
        }
        at += 8 + size + (size & 1);
    }
    return null;
}

function codedSamples(bytes, pcm) {
    const count = pcm.bytes / 2;
    const planes = Buffer.alloc(pcm.bytes);
    const previous = [0, 0];
    for (let i = 0; i < count; i++) {
        const value = bytes.readUInt16LE(pcm.start + 2 * i);
        const channel = i % pcm.channels;
        const difference = (value - previous[channel]) & 0xffff;
        previous[channel] = value;
        planes[i] = difference & 0xff;
        planes[count + i] = difference >> 8;
    }
    return Buffer.concat([bytes.subarray(0, pcm.start), planes, bytes.subarray(pcm.start + pcm.bytes)]);
}

function filesUnder(dir, prefix) {
    const found = [];
    for (const entry of fs.readdirSync(dir, { withFileTypes: true }).sort((a, b) => (a.name < b.name ? -1 : 1))) {
        const name = prefix + '/' + entry.name;
        if (entry.isDirectory()) found.push(...filesUnder(path.join(dir, entry.name), name));
        else if (entry.isFile()) found.push({ name, bytes: fs.readFileSync(path.join(dir, entry.name)) });
    }
    return found;
}

function u32(value) {
    const bytes = Buffer.alloc(4);
    bytes.writeUInt32LE(value);
    return bytes;
}

function packOf(files) {
    const parts = [Buffer.from('BK2P', 'latin1'), u32(1), u32(files.length)];
    for (const file of files) {
        const pathBytes = Buffer.from(file.name, 'utf8');
        const length = Buffer.alloc(2);
        length.writeUInt16LE(pathBytes.length);
        const pcm = pcmSamplesOf(file.bytes);
        parts.push(length, pathBytes, Buffer.from([pcm ? 1 : 0]), u32(file.bytes.length));
        if (pcm) parts.push(u32(pcm.start), u32(pcm.bytes), Buffer.from([pcm.channels]), codedSamples(file.bytes, pcm));
        else parts.push(file.bytes);
    }
    return Buffer.concat(parts);
}

const gameFiles = filesUnder(path.join(sourceDir, 'data'), 'data').concat(filesUnder(path.join(sourceDir, 'lang'), 'lang'));

// ---- The build.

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
    data: addFile('brakkal2', '.pack', packOf(gameFiles)),
    manifest: addFile('brakkal2', '.webmanifest', Buffer.from(JSON.stringify(manifest, null, 1) + '\n')),
    icon: icons.find((icon) => icon.size === 32),
};
const everyName = Object.values(files).concat(icons).map((file) => file.name);
const version = hashOf(Buffer.from(Array.from(new Set(everyName)).sort().join('\n'))).slice(0, 16);
// The manifest's icons too are kept for play without the network.
const build = { version, files, icons: icons.map((icon) => icon.name), gameDataDir };

// The page itself names the build; a version is plain hex and a name plain
// characters, so that neither can end the script they are put into.
const template = read(pageDir, 'index.html').toString();
if (!/^[0-9a-f]+$/.test(version) || !everyName.every((name) => /^[A-Za-z0-9._-]+$/.test(name))
    || !/^[A-Za-z0-9._/-]+$/.test(gameDataDir))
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
