#!/usr/bin/python3
"""Draws the overlay's badge and bar cap as uncompressed 24-bit BMP files.

    /usr/bin/python3 tools/overlay_art.py [OUTPUT_DIR]

OUTPUT_DIR defaults to overlay/art beside this script. The pictures are drawn
pixel by pixel, so the files come out the same on every run; the build
compiles them into the program.
"""

import os
import struct
import sys

KEY = (255, 0, 255)  # transparent
BAR = (101, 143, 101)
FACE = (111, 153, 111)
LIGHT = (127, 165, 127)
DARK = (81, 113, 81)
YELLOW = (255, 255, 0)

BADGE_SIZE = 24
CAP_WIDTH = 2
CAP_HEIGHT = 24


def bmp_bytes(pixels):
    """An uncompressed bottom-up 24-bit BMP of rows of (r, g, b)."""
    height = len(pixels)
    width = len(pixels[0])
    row_size = (width * 3 + 3) // 4 * 4
    image_size = row_size * height
    header_size = 14 + 40
    out = bytearray()
    out += b"BM"
    out += struct.pack("<IHHI", header_size + image_size, 0, 0, header_size)
    out += struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, image_size, 2835, 2835, 0, 0)
    for row in reversed(pixels):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += bytes(row_size - len(line))
        out += line
    return bytes(out)


def rounded_tile():
    """The badge's tile: a raised square with its three-pixel corners cut."""
    n = BADGE_SIZE
    last = n - 1
    tile = [[FACE] * n for _ in range(n)]
    for i in range(n):
        tile[0][i] = LIGHT
        tile[i][0] = LIGHT
        tile[last][i] = DARK
        tile[i][last] = DARK
    for cx, cy, dx, dy in ((0, 0, 1, 1), (last, 0, -1, 1), (0, last, 1, -1), (last, last, -1, -1)):
        tile[cy][cx] = KEY
        tile[cy][cx + dx] = KEY
        tile[cy + dy][cx] = KEY
    return tile


def emblem_pixels():
    """The yellow strokes of the emblem, as (x, y) pairs: E, X and P."""
    strokes = set()
    # X: a thick stroke rising from the lower-left corner to the upper-right
    # one, three pixels wide...
    for y in range(2, 22):
        for x in range(2, 22):
            if 22 <= x + y <= 24:
                strokes.add((x, y))
    # ...crossed in its lower half by a thin stroke running down to the right.
    for i in range(7):
        strokes.add((7 + i, 12 + i))
    # E at the left edge, rows 9 to 15.
    for y in range(9, 16):
        strokes.add((2, y))
    for x in range(3, 6):
        strokes.add((x, 9))
        strokes.add((x, 15))
    for x in range(3, 5):
        strokes.add((x, 12))
    # P right of the crossing, rows 13 to 20.
    for y in range(13, 21):
        strokes.add((15, y))
    for x in range(16, 19):
        strokes.add((x, 13))
        strokes.add((x, 17))
    for y in range(14, 17):
        strokes.add((19, y))
    return strokes


def badge():
    tile = rounded_tile()
    strokes = emblem_pixels()
    # A one-pixel shadow right of and below every stroke lifts the emblem off
    # the face.
    for x, y in strokes:
        for sx, sy in ((x + 1, y), (x, y + 1)):
            if (sx, sy) not in strokes and 1 <= sx <= BADGE_SIZE - 2 and 1 <= sy <= BADGE_SIZE - 2:
                tile[sy][sx] = DARK
    for x, y in strokes:
        tile[y][x] = YELLOW
    return tile


def cap():
    """The rounded right end of the bar: a column of bar colour, then a
    shorter dark edge."""
    rows = []
    for y in range(CAP_HEIGHT):
        left = BAR if 1 <= y <= CAP_HEIGHT - 2 else KEY
        right = DARK if 2 <= y <= CAP_HEIGHT - 3 else KEY
        rows.append([left, right])
    return rows


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "overlay", "art")
    os.makedirs(out_dir, exist_ok=True)
    for name, pixels in (("badge.bmp", badge()), ("cap.bmp", cap())):
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(bmp_bytes(pixels))


if __name__ == "__main__":
    main()
