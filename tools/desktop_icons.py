#!/usr/bin/python3
"""Draws the desktop icons: the hero's 16-pixel standing picture, scaled by
whole numbers with every pixel a square block (nearest neighbour), so the
pixel art stays sharp at every size a desktop asks for.

    /usr/bin/python3 tools/desktop_icons.py                 # writes dist/icons/
    /usr/bin/python3 tools/desktop_icons.py --check         # fails on a stale icon
    /usr/bin/python3 tools/desktop_icons.py --check-theme DIR/share/icons/hicolor

Each size goes to dist/icons/NxN/brakkal2.png. The files are plain RGBA
PNGs, the same bytes on every run; the sprite's magenta is transparent.
--check compares the pixels of the committed files with a fresh drawing,
--check-theme those of installed ones (NxN/apps/brakkal2.png).
"""

import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(HERE, "assets"))

import sprites  # noqa: E402
from canvas import MAGENTA  # noqa: E402

SIZES = (16, 32, 48, 64, 128, 256)
ART_SIZE = 16
NAME = "brakkal2.png"


def art():
    """The hero standing, facing right: rows of (r, g, b, a)."""
    picture = sprites.hero_frames()[0]
    assert picture.width == ART_SIZE and picture.height == ART_SIZE
    rows = []
    for y in range(ART_SIZE):
        row = []
        for x in range(ART_SIZE):
            color = picture.get(x, y)
            row.append((0, 0, 0, 0) if color == MAGENTA else tuple(color) + (255,))
        rows.append(row)
    return rows


def scaled(rows, size):
    factor = size // ART_SIZE
    assert factor * ART_SIZE == size, "a size that is no whole multiple of the art"
    return [[pixel for pixel in row for _ in range(factor)] for row in rows for _ in range(factor)]


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def png_bytes(rows):
    """An 8-bit RGBA PNG, every row unfiltered."""
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\0" + bytes(c for pixel in row for c in pixel) for row in rows)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_png(path):
    """Rows of (r, g, b, a) of an 8-bit RGBA PNG, whatever filters it uses:
    a file saved again by an image editor still reads."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s: not a PNG file" % path)
    at, idat, header = 8, b"", None
    while at < len(data):
        length, = struct.unpack(">I", data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, color_type, _, _, interlace = header
    if (depth, color_type, interlace) != (8, 6, 0):
        raise ValueError("%s: not an 8-bit RGBA PNG without interlace" % path)
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for i in range(stride):
            left = row[i - 4] if i >= 4 else 0
            up = previous[i]
            up_left = previous[i - 4] if i >= 4 else 0
            predictor = (0, left, up, (left + up) // 2, paeth(left, up, up_left))[kind]
            row[i] = (row[i] + predictor) & 0xFF
        rows.append([tuple(row[x:x + 4]) for x in range(0, stride, 4)])
        previous = row
    return rows


def icon_path(directory, size, sub=""):
    return os.path.join(directory, "%dx%d" % (size, size), sub, NAME)


def write(directory):
    rows = art()
    for size in SIZES:
        path = icon_path(directory, size)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(png_bytes(scaled(rows, size)))


def check(directory, sub=""):
    """The names of the icons under `directory` that are missing or differ
    from a fresh drawing."""
    rows = art()
    stale = []
    for size in SIZES:
        path = icon_path(directory, size, sub)
        try:
            same = read_png(path) == scaled(rows, size)
        except (OSError, ValueError, zlib.error) as error:
            print(error, file=sys.stderr)
            same = False
        if not same:
            stale.append(path)
    return stale


def main():
    committed = os.path.join(ROOT, "dist", "icons")
    if sys.argv[1:] == ["--check"]:
        stale = check(committed)
    elif sys.argv[1:2] == ["--check-theme"] and len(sys.argv) == 3:
        stale = check(sys.argv[2], "apps")
    elif len(sys.argv) == 1:
        write(committed)
        return
    else:
        sys.exit(__doc__)
    for path in stale:
        print("%s: not the hero's art scaled by a whole number (tools/desktop_icons.py draws it)" % path,
              file=sys.stderr)
    sys.exit(1 if stale else 0)


if __name__ == "__main__":
    main()
