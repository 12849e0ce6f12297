"""The achievement icons (24x24, one per achievement) and the game's icon.

Each icon is a rounded tile in the colour of its group (levels blue, wells
brown, objects in the object's own colour, feats purple) with a picture made
of the game's sprites and the font's digits."""

import math

import font
import sprites
from canvas import Canvas, mix, shade

SIZE = 24
EDGE = (24, 20, 30)
WHITE = (250, 250, 250)
GOLD = (255, 214, 90)

DIGITS = None


def glyph(character):
    global DIGITS
    if DIGITS is None:
        DIGITS = font.all_glyphs()
    return DIGITS[character]


def text(c, x, y, string, color, shadow=EDGE):
    """Draws digits and capitals of the game font; y is the top of a capital."""
    for layer, (dx, dy, ink) in enumerate(((1, 1, shadow), (0, 0, color))):
        cx = x
        for character in string:
            rows = glyph(character)
            for r in range(font.CAP_TOP_ROW, font.BASELINE_ROW):
                for col, pixel in enumerate(rows[r]):
                    if pixel == "#":
                        c.set(cx + col + dx, y + r - font.CAP_TOP_ROW + dy, ink)
            cx += len(rows[0]) + 1


def text_width(string):
    return sum(len(glyph(ch)[0]) + 1 for ch in string) - 1


def tile(color):
    """A raised tile: light top-left rim, dark bottom-right, rounded corners."""
    c = Canvas(SIZE, SIZE, EDGE)
    top, bottom = shade(color, 1.15), shade(color, 0.75)
    for y in range(1, SIZE - 1):
        for x in range(1, SIZE - 1):
            c.set(x, y, mix(top, bottom, (x + y) / float(2 * SIZE)))
    for i in range(2, SIZE - 2):
        c.set(i, 1, shade(color, 1.45))
        c.set(1, i, shade(color, 1.45))
        c.set(i, SIZE - 2, shade(color, 0.5))
        c.set(SIZE - 2, i, shade(color, 0.5))
    for x, y in ((1, 1), (SIZE - 2, 1), (1, SIZE - 2), (SIZE - 2, SIZE - 2)):
        c.set(x, y, EDGE)
    return c


def put(c, picture, x, y):
    c.paste(picture, x, y)


LEVEL_BLUE = (52, 92, 168)
WELL_BROWN = (116, 78, 48)
FEAT_PURPLE = (104, 64, 140)
# One pair per object kind, in kind order: the tile of its icon, and its gem
# on the Collector's icon.
OBJECT_COLORS = [((52, 130, 70), (90, 230, 110)), ((40, 120, 150), (90, 220, 240)),
                 ((100, 104, 120), (210, 216, 228)), ((160, 116, 30), (255, 224, 90)),
                 ((90, 110, 170), (244, 248, 255)), ((140, 92, 48), (216, 150, 80)),
                 ((160, 40, 60), (230, 40, 60))]


def small_rock(variant, width=8, height=6):
    """A rock block in miniature for the pictures on icons."""
    r = Canvas(width, height)
    base = sprites.ROCK_TINTS[variant]
    r.rect(0, 0, width, height, sprites.ROCK_DARK)
    r.rect(1, 1, width - 2, height - 2, base)
    r.rect(1, 1, width - 2, 1, shade(base, 1.3))
    return r


def level_icon(number):
    """A flag on a summit with the level's number."""
    c = tile(LEVEL_BLUE)
    # The peak.
    for y in range(9, 22):
        half = (y - 9) * 3 // 4
        for x in range(12 - half, 13 + half):
            c.set(x, y, mix((150, 150, 170), (80, 80, 100), (y - 9) / 13.0))
    for y in range(9, 12):
        half = (y - 9) * 3 // 4
        for x in range(12 - half, 13 + half):
            c.set(x, y, WHITE)
    # The flag.
    c.rect(12, 2, 1, 8, (200, 200, 200))
    c.rect(13, 2, 5, 3, (230, 50, 50))
    label = str(number)
    text(c, 22 - text_width(label) - 1, 15, label, GOLD)
    return c


def well_icon(depth):
    """The hero tumbling down a shaft between rocks; deeper for the deep well."""
    c = tile(WELL_BROWN)
    c.rect(9, 2, 6, 20, (20, 14, 12))
    for row in range(0, 20, 6 if depth == 1 else 4):
        put(c, small_rock(row % 5, 7, 6 if depth == 1 else 4), 2, 2 + row)
        put(c, small_rock((row + 2) % 5, 7, 6 if depth == 1 else 4), 15, 2 + row)
    hero = sprites.hero_frames()[3].crop(4, 0, 9, 16)
    put(c, hero, 8, 6 if depth == 1 else 9)
    # Falling marks over his head.
    for y in (3, 4) if depth == 1 else (3, 4, 5, 6):
        c.set(10, y, WHITE)
        c.set(14, y, WHITE)
    return c


def object_icon(kind):
    c = tile(OBJECT_COLORS[kind - 1][0])
    put(c, sprites.object_frame(kind), 4, 4)
    return c


def mountaineer_icon():
    """The hero up a wall of rocks with the ladder of the Climb power."""
    c = tile(FEAT_PURPLE)
    for i, y in enumerate(range(2, 22, 5)):
        put(c, small_rock(i % 5, 9, 5), 13, y)
    ladder = sprites.object_frame(6).crop(2, 0, 11, 16)
    put(c, ladder, 8, 3)
    text(c, 2, 15, "800", GOLD)
    return c


def collector_icon():
    """Every kind of object, a gem each around their number."""
    c = tile(FEAT_PURPLE)
    colors = [gem for _, gem in OBJECT_COLORS]
    for i, color in enumerate(colors):
        a = -math.pi / 2 + 2 * math.pi * i / len(colors)
        x, y = 11.5 + 7 * math.cos(a), 11.5 + 7 * math.sin(a)
        c.disc(x, y, 2.2, EDGE)
        c.disc(x, y, 1.5, color)
        c.set(int(round(x - 0.5)), int(round(y - 0.5)), WHITE)
    text(c, 10, 9, str(len(colors)), GOLD)
    return c


def demolition_icon():
    """A rock bursting into pieces under the hammer."""
    c = tile(FEAT_PURPLE)
    burst = sprites.explosion(16, 2)
    put(c, burst, 4, 6)
    for x, y in ((3, 4), (19, 5), (2, 17), (20, 18), (6, 20)):
        put(c, small_rock((x + y) % 5, 3, 3), x, y)
    hammer = sprites.object_frame(3).crop(0, 0, 16, 9)
    put(c, hammer, 4, 0)
    text(c, 12, 15, "10", GOLD)
    return c


def seven_lives_icon():
    c = tile((160, 40, 60))
    put(c, sprites.object_frame(7), 4, 3)
    text(c, 10, 8, "7", WHITE, shadow=(110, 20, 30))
    return c


def shot_down_icon():
    """Wings with a rock crashing into them."""
    c = tile(FEAT_PURPLE)
    put(c, sprites.object_frame(5), 4, 7)
    put(c, small_rock(0, 9, 6), 8, 3)
    for x, y in ((6, 2), (18, 3), (5, 8), (19, 9)):
        c.set(x, y, GOLD)
    return c


def escape_icon():
    """The hero on the rim of a well, with an arrow up out of it."""
    c = tile(WELL_BROWN)
    c.rect(9, 15, 6, 7, (20, 14, 12))
    for y in (15, 19):
        put(c, small_rock(1, 7, 4), 2, y)
        put(c, small_rock(3, 7, 4), 15, y)
    put(c, sprites.hero_frames()[0].crop(3, 0, 10, 16), 13, 0)
    arrow = (120, 240, 130)
    c.rect(11, 11, 2, 10, arrow)
    for i in range(3):
        c.rect(11 - i, 8 + i, 2 + 2 * i, 1, arrow)
    return c


def game_icon():
    """The hero on a heap of rocks beneath the exit."""
    c = tile((40, 44, 80))
    for i, x in enumerate(range(1, 23, 7)):
        put(c, small_rock(i % 5, 8, 5), x, 18)
    put(c, small_rock(2, 8, 5), 15, 13)
    put(c, sprites.hero_frames()[0].crop(3, 0, 10, 16), 3, 3)
    exit_door = sprites.exit_door().crop(2, 0, 12, 16)
    small = Canvas(6, 8)
    for y in range(8):
        for x in range(6):
            small.set(x, y, exit_door.get(x * 2, y * 2))
    put(c, small, 16, 4)
    return c


def icons():
    """File name to picture: one per achievement, in id order, and the game's."""
    if len(OBJECT_COLORS) != len(sprites.OBJECT_ART):
        raise ValueError("every kind of object needs its picture in sprites.OBJECT_ART and its colours in"
                         " OBJECT_COLORS: %d pictures, %d pairs of colours"
                         % (len(sprites.OBJECT_ART), len(OBJECT_COLORS)))
    pictures = [level_icon(5), level_icon(10), level_icon(15), well_icon(1), well_icon(2)]
    pictures += [object_icon(k) for k in range(1, 8)]
    pictures += [mountaineer_icon(), collector_icon(), demolition_icon(), seven_lives_icon(),
                 shot_down_icon(), escape_icon()]
    named = {"exp%02d.bmp" % (i + 1): p for i, p in enumerate(pictures)}
    named["exp.icon.bmp"] = game_icon()
    return named
