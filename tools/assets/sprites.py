"""The sprite sheets: hero, exit, ray, rocks, explosions, objects and the
power ring. Every sheet is one row of frames on magenta."""

import math

from canvas import Canvas, Random, mix, shade, sheet

OUTLINE = (30, 22, 36)

# The hero: red cap, blue shirt, slate trousers, brown boots.
CAP = (214, 58, 44)
CAP_DARK = (150, 34, 34)
SKIN = (244, 196, 148)
SKIN_DARK = (206, 146, 104)
HAIR = (96, 58, 32)
EYE = (24, 20, 32)
SHIRT = (64, 128, 220)
SHIRT_DARK = (40, 84, 160)
BELT = (92, 62, 34)
TROUSERS = (84, 84, 118)
TROUSERS_DARK = (58, 58, 86)
BOOT = (126, 80, 44)
BOOT_DARK = (86, 54, 32)


def hero_pose(foot_front, foot_back, lift_front, lift_back, arm_swing, bob):
    """One hero picture facing right. Feet move `foot_*` pixels forward of the
    hip, a lifted foot rises one pixel, and the body rises `bob` pixels."""
    c = Canvas(16, 16)
    top = 1 - bob

    def leg(hip_x, foot, lift, trousers, boot):
        for r in range(10, 13):
            x = hip_x + int(round(foot * (r - 10 + 1) / 4.0))
            c.rect(x, r - (lift if r == 12 else 0), 2, 1, trousers)
        x = hip_x + foot
        c.rect(x, 13 - lift, 2, 1, boot)
        c.rect(x, 14 - lift, 3, 1, boot)

    def arm(shoulder_x, swing, sleeve, hand):
        c.line(shoulder_x, top + 5, shoulder_x + swing, top + 7, sleeve)
        c.set(shoulder_x + swing, top + 8, hand)

    arm(7, -arm_swing, SHIRT_DARK, SKIN_DARK)
    leg(6, foot_back, lift_back, TROUSERS_DARK, BOOT_DARK)
    c.rect(6, top + 5, 4, 4, SHIRT)
    c.rect(6, top + 8, 4, 1, BELT)
    # The trousers reach up to the belt however high the body is.
    c.rect(6, top + 9, 4, 10 - (top + 9), TROUSERS)
    leg(8, foot_front, lift_front, TROUSERS, BOOT)
    # Head: cap with its peak to the front, hair at the back, one eye.
    c.rect(6, top + 0, 4, 1, CAP)
    c.rect(5, top + 1, 5, 1, CAP)
    c.rect(10, top + 1, 2, 1, CAP_DARK)
    c.rect(6, top + 2, 5, 2, SKIN)
    c.rect(7, top + 4, 3, 1, SKIN_DARK)
    c.rect(5, top + 2, 1, 2, HAIR)
    c.set(6, top + 2, HAIR)
    c.set(9, top + 2, EYE)
    arm(8, arm_swing, SHIRT_DARK, SKIN)
    c.outline(OUTLINE)
    return c


def hero_frames():
    standing = hero_pose(1, -1, 0, 0, 0, 0)
    walking = []
    # Frames 0 and 4 of the cycle are the footfalls (the game plays its
    # footsteps there): feet wide apart. Between them the feet pass, the
    # swinging foot off the ground and the body a pixel higher.
    for k in range(8):
        a = 2 * math.pi * k / 8
        foot = int(round(3 * math.cos(a)))
        forward = -math.sin(a)  # how fast the front foot moves ahead
        lift_front = 1 if forward > 0.1 and abs(foot) < 3 else 0
        lift_back = 1 if forward < -0.1 and abs(foot) < 3 else 0
        bob = 1 if k % 4 == 2 else 0
        walking.append(hero_pose(foot, -foot, lift_front, lift_back, -int(round(2 * math.cos(a))), bob))
    right = [standing] + walking
    return right + [f.mirrored() for f in right]


# Rocks: five stones, each of its own tint, filling its cell with rounded corners.
ROCK_TINTS = [
    (128, 120, 112),  # grey granite
    (142, 110, 80),   # brown sandstone
    (104, 112, 128),  # blue slate
    (150, 130, 96),   # ochre
    (112, 118, 96),   # mossy
]
ROCK_DARK = (34, 28, 30)


def rock(width, variant):
    c = Canvas(width, 16)
    base = ROCK_TINTS[variant]
    rng = Random(1000 + width * 10 + variant)
    light, dark, darker = shade(base, 1.3), shade(base, 0.72), shade(base, 0.5)
    # A face lit from the top left, grained with light and dark specks.
    for y in range(16):
        for x in range(width):
            lit = 1.12 - 0.22 * (y / 15.0) - 0.08 * (x / float(width))
            c.set(x, y, shade(base, lit + 0.1 * (rng.unit() - 0.5)))
    for x in range(width):
        c.set(x, 1, light)
        c.set(x, 14, dark)
    for y in range(1, 15):
        c.set(1, y, light)
        c.set(width - 2, y, dark)
    # Chips in the stone: a dark pit with a lit rim under it.
    for _ in range(max(1, width // 8)):
        x, y = 3 + rng.below(max(1, width - 6)), 3 + rng.below(9)
        c.set(x, y, darker)
        c.set(x + 1, y, dark)
        c.set(x, y + 1, light)
    # Outline with rounded corners.
    for x in range(width):
        c.set(x, 0, ROCK_DARK)
        c.set(x, 15, ROCK_DARK)
    for y in range(16):
        c.set(0, y, ROCK_DARK)
        c.set(width - 1, y, ROCK_DARK)
    for x, y in ((0, 0), (width - 1, 0), (0, 15), (width - 1, 15)):
        c.set(x, y, (255, 0, 255))
    for x, y in ((1, 1), (width - 2, 1), (1, 14), (width - 2, 14)):
        c.set(x, y, ROCK_DARK)
    return c


def rock_frames(width):
    return [rock(width, v) for v in range(5)]


# Explosions: a white flash that swells into fire and breaks up into smoke.
FIRE = [(255, 255, 230), (255, 236, 120), (255, 170, 50), (226, 90, 30), (150, 50, 30), (84, 70, 70)]


def explosion(width, frame):
    c = Canvas(width, 16)
    rng = Random(500 + width * 7 + frame)
    cx, cy = (width - 1) / 2.0, 7.5
    grow = [0.3, 0.55, 0.8, 1.0, 1.1, 1.2][frame]
    keep = [1.0, 1.0, 0.95, 0.75, 0.5, 0.28][frame]
    rx, ry = width / 2.0 * grow, 8.0 * grow
    for y in range(16):
        for x in range(width):
            d = math.sqrt(((x - cx) / max(rx, 0.5)) ** 2 + ((y - cy) / max(ry, 0.5)) ** 2)
            if d > 1.0 or rng.unit() > keep:
                continue
            # Hot in the middle; the whole ball cools frame by frame.
            heat = d * 2.2 + frame * 0.9 + rng.unit() * 0.8
            c.set(x, y, FIRE[min(len(FIRE) - 1, int(heat))])
    return c


def explosion_frames(width):
    return [explosion(width, f) for f in range(6)]


def exit_door():
    rows = [
        "....OOOOOOOO....",
        "...OGGGGGGGGO...",
        "..OGYYYYYYYYGO..",
        "..OGYLLLLLLYGO..",
        "..OGYLWWWWLYGO..",
        "..OGYLWWWWLYGO..",
        "..OGYLWWWWLYGO..",
        "..OGYLWWWWLYGO..",
        "..OGYLWWWWLYGO..",
        "..OGYLWWWWLYGO..",
        "..OGYLWWWWLYGO..",
        "..OGYLLLLLLYGO..",
        "..OGYYYYYYYYGO..",
        ".OOGGGGGGGGGGOO.",
        ".OGGGGGGGGGGGGO.",
        ".OOOOOOOOOOOOOO.",
    ]
    palette = {"O": OUTLINE, "G": (184, 140, 52), "Y": (255, 214, 90),
               "L": (170, 236, 255), "W": (240, 252, 255)}
    c = Canvas(16, 16)
    c.draw_rows(0, 0, rows, palette)
    # An arrow pointing up on the light: "out this way".
    for x, y in ((7, 4), (8, 4), (6, 5), (7, 5), (8, 5), (9, 5), (7, 6), (8, 6), (7, 7), (8, 7), (7, 8), (8, 8)):
        c.set(x, y, (60, 150, 90))
    return c


def ray():
    """A bolt of lightning from the top of its 32x64 frame to the bottom."""
    c = Canvas(32, 64)
    # Sharp zigzags, each stroke a little left of the last one's start.
    points = [(21, 0), (13, 15), (20, 17), (11, 33), (18, 35), (10, 50), (15, 52), (12, 63)]
    glow, edge, core = (120, 80, 220), (170, 200, 255), (255, 255, 255)
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        c.line(x0 - 2, y0, x1 - 2, y1, glow, 6)
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        c.line(x0 - 1, y0, x1 - 1, y1, edge, 4)
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        c.line(x0, y0, x1, y1, core, 2)
    # A side branch off the second bend.
    branch = [(20, 17), (25, 25), (23, 27), (27, 34)]
    for (x0, y0), (x1, y1) in zip(branch, branch[1:]):
        c.line(x0, y0, x1, y1, edge, 2)
    return c


def power_ring(frame):
    """A ring of sparks; the second frame lights the sparks between."""
    c = Canvas(24, 24)
    cx, cy = 11.5, 11.5
    colors = [(255, 240, 120), (120, 230, 255)]
    for i in range(16):
        a = 2 * math.pi * (i + 0.5 * frame) / 16
        x, y = cx + 10.5 * math.cos(a), cy + 10.5 * math.sin(a)
        big = (i % 2 == 0)
        color = colors[frame] if big else (255, 255, 255)
        c.set(int(round(x)), int(round(y)), color)
        if big:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                px, py = int(round(x)) + dx, int(round(y)) + dy
                if 0 <= px < 24 and 0 <= py < 24:
                    c.set(px, py, mix(color, (255, 255, 255), 0.3) if frame else shade(color, 0.8))
    return c


OBJECT_ART = {
    # 1 HighJump: a spring with an arrow up.
    1: ([
        "......gg........",
        ".....gGGg.......",
        "....gGGGGg......",
        "...gGGGGGGg.....",
        "....ggGGgg......",
        "......GG........",
        "......GG........",
        "...SSSSSSSS.....",
        "....s......s....",
        "...SSSSSSSS.....",
        "....s......s....",
        "...SSSSSSSS.....",
        "....s......s....",
        "...SSSSSSSS.....",
        "..BBBBBBBBBBB...",
        "................",
    ], {"G": (90, 230, 110), "g": (40, 150, 60), "S": (220, 224, 232), "s": (140, 146, 160),
        "B": (120, 86, 56)}),
    # 2 JumpSpeed: a double arrow up and forward.
    2: ([
        "................",
        "........CCCCCC..",
        ".........cCCCC..",
        "..........cCCC..",
        ".........cCcCC..",
        "........cCc.cC..",
        ".......cCc...c..",
        "..CCCCCC........",
        "...cCCCC........",
        "....cCCC........",
        "...cCcCC........",
        "..cCc.cC........",
        ".cCc...c........",
        "cCc.............",
        "................",
        "................",
    ], {"C": (90, 220, 240), "c": (30, 130, 170)}),
    # 3 RockBreaker: a hammer.
    3: ([
        "................",
        "..HHHHHHHHHH....",
        ".HhhhhhhhhhhH...",
        ".HhhhhhhhhhhH...",
        "..HHHHHWHHHH....",
        "......WwW.......",
        "......WwW.......",
        "......WwW.......",
        "......WwW.......",
        "......WwW.......",
        "......WwW.......",
        "......WwW.......",
        "......WwW.......",
        "......WwW.......",
        ".......W........",
        "................",
    ], {"H": (150, 158, 176), "h": (210, 216, 228), "W": (150, 92, 44), "w": (204, 140, 74)}),
    # 4 RunSpeed: a boot with speed lines.
    4: ([
        "................",
        "................",
        "......YYYY......",
        "......YyyY......",
        "......YyyY......",
        "YYYY..YyyY......",
        "......YyyYY.....",
        ".YYYY.YyyyyYY...",
        "......YyyyyyyY..",
        "YYYY..YyyyyyyY..",
        "......YYYYYYYY..",
        "......RRRRRRRR..",
        "................",
        "................",
        "................",
        "................",
    ], {"Y": (230, 170, 30), "y": (255, 224, 90), "R": (120, 70, 40)}),
    # 5 Fly: a pair of wings.
    5: ([
        "................",
        "................",
        "W..............W",
        "WW............WW",
        "WWW..........WWW",
        "WwWW........WWwW",
        ".WwWW......WWwW.",
        ".WWwWW.BB.WWwWW.",
        "..WWwWWBBWWwWW..",
        "..wWWWWBBWWWWw..",
        "...wWWW..WWWw...",
        "...w.wW..Ww.w...",
        "................",
        "................",
        "................",
        "................",
    ], {"W": (244, 248, 255), "w": (150, 176, 220), "B": (120, 200, 255)}),
    # 6 Climb: a ladder.
    6: ([
        "................",
        "...L......L.....",
        "...LLLLLLLL.....",
        "...L......L.....",
        "...L......L.....",
        "...LLLLLLLL.....",
        "...L......L.....",
        "...L......L.....",
        "...LLLLLLLL.....",
        "...L......L.....",
        "...L......L.....",
        "...LLLLLLLL.....",
        "...L......L.....",
        "...L......L.....",
        "...L......L.....",
        "................",
    ], {"L": (216, 150, 80)}),
    # 7 ExtraLife: a heart.
    7: ([
        "................",
        "................",
        "..RRRR...RRRR...",
        ".RRWWRR.RRRRRR..",
        ".RWWRRRRRRRRRR..",
        ".RWRRRRRRRRRRR..",
        ".RRRRRRRRRRRRR..",
        "..RRRRRRRRRRR...",
        "...RRRRRRRRR....",
        "....RRRRRRR.....",
        ".....RRRRR......",
        "......RRR.......",
        ".......R........",
        "................",
        "................",
        "................",
    ], {"R": (230, 40, 60), "W": (255, 200, 210)}),
}


def object_frame(kind):
    rows, palette = OBJECT_ART[kind]
    c = Canvas(16, 16)
    c.draw_rows(0, 0, rows, palette)
    c.outline(OUTLINE)
    return c


def object_frames():
    return [object_frame(k) for k in sorted(OBJECT_ART)]


SHEETS = {
    "exit.bmp": lambda: sheet([exit_door()]),
    "ray.bmp": lambda: sheet([ray()]),
    "hero.bmp": lambda: sheet(hero_frames()),
    "rock32.bmp": lambda: sheet(rock_frames(32)),
    "rock16.bmp": lambda: sheet(rock_frames(16)),
    "rock8.bmp": lambda: sheet(rock_frames(8)),
    "explo32.bmp": lambda: sheet(explosion_frames(32)),
    "explo16.bmp": lambda: sheet(explosion_frames(16)),
    "explo8.bmp": lambda: sheet(explosion_frames(8)),
    "objects.bmp": lambda: sheet(object_frames()),
    "powering.bmp": lambda: sheet([power_ring(0), power_ring(1)]),
}
