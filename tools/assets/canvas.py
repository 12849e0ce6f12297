"""A small RGB pixel canvas with the drawing steps the pictures need, and the
24-bit uncompressed BMP writer the game reads."""

import math
import struct

MAGENTA = (255, 0, 255)  # transparent in every sprite


class Canvas:
    def __init__(self, width, height, fill=MAGENTA):
        self.width = width
        self.height = height
        self.pixels = [[fill] * width for _ in range(height)]

    def inside(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height

    def get(self, x, y):
        return self.pixels[y][x]

    def set(self, x, y, color):
        if self.inside(x, y):
            self.pixels[y][x] = color

    def rect(self, x, y, w, h, color):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.set(xx, yy, color)

    def line(self, x0, y0, x1, y1, color, thickness=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = x0 + (x1 - x0) * i / steps
            y = y0 + (y1 - y0) * i / steps
            px, py = int(round(x)), int(round(y))
            for dy in range(thickness):
                for dx in range(thickness):
                    self.set(px + dx, py + dy, color)

    def disc(self, cx, cy, r, color):
        for y in range(int(cy - r - 1), int(cy + r + 2)):
            for x in range(int(cx - r - 1), int(cx + r + 2)):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.set(x, y, color)

    def ring(self, cx, cy, r_outer, r_inner, color):
        for y in range(int(cy - r_outer - 1), int(cy + r_outer + 2)):
            for x in range(int(cx - r_outer - 1), int(cx + r_outer + 2)):
                d = (x - cx) ** 2 + (y - cy) ** 2
                if r_inner * r_inner <= d <= r_outer * r_outer:
                    self.set(x, y, color)

    def draw_rows(self, x, y, rows, palette):
        """Paints a pixel table: each character is a palette key, '.' is left alone."""
        for dy, row in enumerate(rows):
            for dx, key in enumerate(row):
                if key != ".":
                    self.set(x + dx, y + dy, palette[key])

    def paste(self, other, x, y, transparent=MAGENTA):
        for yy in range(other.height):
            for xx in range(other.width):
                color = other.get(xx, yy)
                if color != transparent:
                    self.set(x + xx, y + yy, color)

    def outline(self, color, transparent=MAGENTA, diagonal=False):
        """Rims the drawn shape with a one-pixel border of `color`."""
        ink = [[c != transparent for c in row] for row in self.pixels]
        around = [(-1, 0), (1, 0), (0, -1), (0, 1)]
        if diagonal:
            around += [(-1, -1), (1, -1), (-1, 1), (1, 1)]
        for y in range(self.height):
            for x in range(self.width):
                if ink[y][x]:
                    continue
                for dx, dy in around:
                    if self.inside(x + dx, y + dy) and ink[y + dy][x + dx]:
                        self.pixels[y][x] = color
                        break

    def mirrored(self):
        copy = Canvas(self.width, self.height)
        copy.pixels = [list(reversed(row)) for row in self.pixels]
        return copy

    def crop(self, x, y, w, h):
        part = Canvas(w, h)
        part.pixels = [row[x:x + w] for row in self.pixels[y:y + h]]
        return part


def sheet(frames):
    """Frames side by side on one row."""
    width = sum(f.width for f in frames)
    height = max(f.height for f in frames)
    out = Canvas(width, height)
    x = 0
    for frame in frames:
        for yy in range(frame.height):
            out.pixels[yy][x:x + frame.width] = frame.pixels[yy]
        x += frame.width
    return out


def write_bmp(path, canvas):
    """An uncompressed 24-bit BMP, bottom row first, rows padded to 4 bytes."""
    row_bytes = (canvas.width * 3 + 3) & ~3
    image_size = row_bytes * canvas.height
    header = struct.pack("<2sIHHI", b"BM", 54 + image_size, 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 24, 0,
                       image_size, 2835, 2835, 0, 0)
    body = bytearray()
    for row in reversed(canvas.pixels):
        for r, g, b in row:
            body += bytes((b, g, r))
        body += b"\0" * (row_bytes - canvas.width * 3)
    with open(path, "wb") as f:
        f.write(header + info + bytes(body))


def mix(a, b, t):
    """The colour t of the way from a to b."""
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def shade(color, factor):
    return tuple(max(0, min(255, int(round(c * factor)))) for c in color)


class Random:
    """A small fixed generator (xorshift32), the same on every Python."""

    def __init__(self, seed):
        self.state = (seed * 2654435761 + 1) & 0xFFFFFFFF or 1

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x

    def below(self, n):
        return self.next() % n

    def unit(self):
        return self.next() / 4294967296.0


def value_noise(width, height, cell, seed):
    """Smooth noise in 0..1 over a grid of random values `cell` pixels apart."""
    rng = Random(seed)
    gw, gh = width // cell + 2, height // cell + 2
    grid = [[rng.unit() for _ in range(gw)] for _ in range(gh)]
    out = [[0.0] * width for _ in range(height)]
    for y in range(height):
        gy, fy = divmod(y / cell, 1)
        gy = int(gy)
        sy = fy * fy * (3 - 2 * fy)
        for x in range(width):
            gx, fx = divmod(x / cell, 1)
            gx = int(gx)
            sx = fx * fx * (3 - 2 * fx)
            top = grid[gy][gx] + (grid[gy][gx + 1] - grid[gy][gx]) * sx
            bottom = grid[gy + 1][gx] + (grid[gy + 1][gx + 1] - grid[gy + 1][gx]) * sx
            out[y][x] = top + (bottom - top) * sy
    return out


def fractal_noise(width, height, cells, seed):
    layers = [value_noise(width, height, c, seed + i) for i, c in enumerate(cells)]
    weights = [0.5 ** i for i in range(len(cells))]
    total = sum(weights)
    return [[sum(w * layer[y][x] for w, layer in zip(weights, layers)) / total
             for x in range(width)] for y in range(height)]


def angle_of(dx, dy):
    return math.atan2(dy, dx)
