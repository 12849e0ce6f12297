"""The five level backgrounds, 320x240. They stay dark and calm so that the
rocks, the hero and the white status line read clearly over them."""

import math

from canvas import Canvas, Random, fractal_noise, mix, shade

W, H = 320, 240


def vertical(c, top, bottom, y0=0, y1=H):
    for y in range(y0, y1):
        color = mix(top, bottom, (y - y0) / float(max(1, y1 - y0 - 1)))
        for x in range(W):
            c.pixels[y][x] = color


def stars(c, seed, count, below=H):
    rng = Random(seed)
    for _ in range(count):
        x, y = rng.below(W), rng.below(below)
        bright = 90 + rng.below(90)
        c.set(x, y, mix(c.get(x, y), (bright, bright, bright + 20), 0.8))


def ridge(c, seed, base_y, amplitude, color, roughness=0.5):
    """A mountain ridge from a sum of waves, filled down to the bottom."""
    rng = Random(seed)
    waves = [(rng.unit() * 6.28, 0.01 + 0.04 * rng.unit() * (i + 1), amplitude / (i + 1) ** roughness)
             for i in range(4)]
    for x in range(W):
        top = base_y - sum(a * math.sin(x * f + p) for p, f, a in waves)
        for y in range(max(0, int(top)), H):
            c.pixels[y][x] = color


def night_mountains():
    c = Canvas(W, H)
    vertical(c, (10, 12, 34), (46, 34, 66))
    stars(c, 11, 140, below=150)
    c.disc(250, 46, 12, (196, 196, 170))
    c.disc(245, 42, 11, (10, 12, 34))  # a crescent: the dark sky bites it
    ridge(c, 12, 130, 26, (40, 36, 70))
    ridge(c, 13, 165, 20, (30, 28, 52))
    ridge(c, 14, 200, 12, (20, 20, 36))
    return c


def cave():
    c = Canvas(W, H)
    noise = fractal_noise(W, H, [48, 24, 12, 6], 21)
    dark, light = (22, 16, 14), (70, 52, 40)
    for y in range(H):
        for x in range(W):
            n = noise[y][x]
            # Bands of layered rock, bent by the noise.
            band = 0.5 + 0.5 * math.sin(y * 0.09 + n * 7.0)
            c.pixels[y][x] = mix(dark, light, 0.25 * band + 0.55 * n - 0.1)
    rng = Random(22)
    for _ in range(14):
        x, length, width = rng.below(W), 18 + rng.below(40), 3 + rng.below(5)
        for dy in range(length):
            half = width * (1 - dy / float(length)) / 2.0
            for dx in range(-int(half), int(half) + 1):
                c.set(x + dx, dy, mix((34, 26, 22), (60, 46, 36), 0.5 + dx / 8.0))
    return c


def forest():
    c = Canvas(W, H)
    vertical(c, (16, 34, 40), (34, 56, 48))
    c.disc(70, 60, 20, (70, 96, 80))
    c.disc(70, 60, 16, (110, 134, 110))
    rng = Random(31)
    for layer, (color, count, base) in enumerate((((24, 44, 40), 16, 170), ((16, 30, 28), 12, 200),
                                                   ((10, 20, 18), 9, 230))):
        for _ in range(count):
            x = rng.below(W)
            height = 70 + rng.below(60) - layer * 10
            width = 16 + rng.below(14) + layer * 4
            for dy in range(height):
                y = base - height + dy
                half = int(width * dy / float(height) / 2) + 1
                if (dy // 6) % 2 == 1:
                    half = max(1, half - 2)  # the tiers of a fir
                for dx in range(-half, half + 1):
                    c.set(x + dx, y, color)
            c.rect(x - 1, base, 3, H - base, shade(color, 0.8))
        c.rect(0, base, W, H - base, color)
    return c


def ruins():
    c = Canvas(W, H)
    noise = fractal_noise(W, H, [40, 10, 5], 41)
    mortar = (20, 18, 22)
    for y in range(H):
        row = y // 12
        for x in range(W):
            offset = 12 if row % 2 else 0
            in_mortar = y % 12 == 11 or (x + offset) % 24 == 23
            stone = mix((42, 40, 50), (64, 60, 72), noise[y][x])
            stone = shade(stone, 1.0 - 0.12 * ((row * 7 + (x + offset) // 24 * 3) % 4) / 3.0)
            c.pixels[y][x] = mortar if in_mortar else stone
    # Columns and a dark arch in the middle of the wall.
    for px in (40, 264):
        for y in range(H):
            for dx in range(16):
                c.set(px + dx, y, mix((52, 50, 62), (34, 32, 42), dx / 15.0))
        c.rect(px - 3, 30, 22, 6, (58, 56, 70))
    for y in range(70, H):
        for x in range(120, 200):
            d = math.hypot(x - 160, max(0, 110 - y) * 1.1)
            if d < 40:
                c.pixels[y][x] = mix((10, 8, 14), (24, 20, 30), d / 40.0)
    return c


def crystal_cavern():
    c = Canvas(W, H)
    noise = fractal_noise(W, H, [64, 32, 16, 8], 51)
    for y in range(H):
        for x in range(W):
            n = noise[y][x]
            c.pixels[y][x] = mix((16, 12, 30), (46, 30, 70), n * 0.9 + 0.1 * y / H)
    rng = Random(52)
    # Crystals grow in clusters from the floor and hang from the roof.
    for i in range(34):
        from_floor = i % 2 == 0
        x = rng.below(W)
        height, width = 10 + rng.below(34), 2 + rng.below(4)
        hue = [(70, 120, 150), (110, 80, 150), (70, 130, 120)][rng.below(3)]
        lean = rng.below(5) - 2
        for step in range(height):
            half = int(width * (1 - step / float(height)) + 0.5)
            y = 208 - step if from_floor else step
            cx = x + lean * step // height
            for dx in range(-half, half + 1):
                c.set(cx + dx, y, shade(hue, 0.5 + 0.3 * (dx < 0) + 0.15 * (dx == 0)))
    # Still water at the bottom gives back a dim glow.
    for y in range(208, H):
        for x in range(W):
            c.pixels[y][x] = mix(c.pixels[y][x], (30, 50, 80), 0.5)
    return c


BACKGROUNDS = {
    "back01.bmp": night_mountains,
    "back02.bmp": cave,
    "back03.bmp": forest,
    "back04.bmp": ruins,
    "back05.bmp": crystal_cavern,
}
