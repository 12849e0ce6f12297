"""Builds the game's TrueType pixel font from the glyph table.

The em is eight pixels of 128 units, so at 8 points (8 pixels per em) every
pixel of the table lands on a whole screen pixel. Each glyph's ink is traced
into closed outlines along the pixel edges, so neighbouring pixels merge.
"""

from glyphs import ACCENTED, GLYPHS, MARKS

PIXEL = 128           # font units per pixel
ROWS = 10             # rows of a glyph block
BASELINE_ROW = 8      # first row below the baseline
CAP_TOP_ROW = 2
SMALL_TOP_ROW = 4
FAMILY = "Brakkal Gem"


def parse_glyphs(table):
    """Maps each glyph name (a character or a word) to its rows of pixels."""
    glyphs = {}
    name, rows = None, []
    for line in table.strip("\n").split("\n"):
        if line.startswith("== "):
            if name is not None:
                glyphs[name] = finish_glyph(name, rows)
            name, rows = line[3:], []
        else:
            rows.append(line)
    glyphs[name] = finish_glyph(name, rows)
    return glyphs


def finish_glyph(name, rows):
    if len(rows) != ROWS or len({len(r) for r in rows}) != 1:
        raise ValueError("glyph %r needs %d rows of one width" % (name, ROWS))
    if any(c not in ".#" for r in rows for c in r):
        raise ValueError("glyph %r holds a pixel that is neither '.' nor '#'" % name)
    return [list(r) for r in rows]


def ink_rows(glyph):
    return [i for i, row in enumerate(glyph) if "#" in row]


def squeeze(glyph):
    """The capital one row shorter, for a tall mark over it: drops the first
    row that repeats the row below it."""
    top, bottom = ink_rows(glyph)[0], ink_rows(glyph)[-1]
    for r in range(top, bottom):
        if glyph[r] == glyph[r + 1]:
            return [[c for c in glyph[0]]] + glyph[:r] + glyph[r + 1:]
    raise ValueError("no row to drop")


def mark_rows(mark, width):
    if MARKS[mark] is not None:
        return MARKS[mark]
    if width >= 5:
        return [".#.#."[:width] if width == 5 else "." * ((width - 3) // 2) + "#.#"]
    if width == 4:
        return ["#..#"]
    return ["#.#"]


def compose(base, mark):
    """A letter with a mark two rows above it (one for a capital's dots)."""
    width = len(base[0])
    rows = mark_rows(mark, width)
    mark_width = len(rows[0])
    full = max(width, mark_width)
    glyph = [["."] * full for _ in range(ROWS)]
    top = ink_rows(base)[0]
    if top <= CAP_TOP_ROW and len(rows) > 1:
        base = squeeze(base)
        top += 1
    offset = (full - width) // 2
    for r in range(ROWS):
        for c in range(width):
            glyph[r][c + offset] = base[r][c]
    gap = 2 if top > CAP_TOP_ROW else 1 + (len(rows) > 1)
    mark_top = top - gap - len(rows) + 1
    if mark_top < 0:
        raise ValueError("mark does not fit")
    left = (full - mark_width + 1) // 2
    for r, row in enumerate(rows):
        for c, pixel in enumerate(row):
            if pixel == "#":
                glyph[mark_top + r][left + c] = "#"
    return glyph


def all_glyphs():
    """Every glyph of the font by character (plus '.notdef')."""
    table = parse_glyphs(GLYPHS)
    glyphs = {}
    for name, pixels in table.items():
        if name == "space":
            glyphs[" "] = pixels
        elif name.startswith("U+"):
            glyphs[chr(int(name[2:], 16))] = pixels
        elif name != "dotlessi":
            glyphs[name] = pixels
    for letter, (base, mark) in ACCENTED.items():
        glyphs[letter] = compose(table[base], mark)
    return glyphs


def outline(glyph):
    """Closed contours around the ink, clockwise outside and counter-clockwise
    around holes, in font units with y up; collinear points are merged."""
    edges = {}
    for r, row in enumerate(glyph):
        for c, pixel in enumerate(row):
            if pixel != "#":
                continue
            top, bottom = BASELINE_ROW - r, BASELINE_ROW - r - 1
            corners = [(c, top), (c + 1, top), (c + 1, bottom), (c, bottom)]
            for i in range(4):
                a, b = corners[i], corners[(i + 1) % 4]
                if (b, a) in edges:
                    del edges[(b, a)]
                else:
                    edges[(a, b)] = True
    outgoing = {}
    for a, b in edges:
        outgoing.setdefault(a, []).append(b)
    contours = []
    while outgoing:
        start = min(outgoing)
        points = [start]
        previous, here = None, start
        while True:
            choices = outgoing[here]
            following = pick_turn(previous, here, choices)
            choices.remove(following)
            if not choices:
                del outgoing[here]
            previous, here = here, following
            if here == start:
                break
            points.append(here)
        contours.append(merge_straight(points))
    return [[(x * PIXEL, y * PIXEL) for x, y in contour] for contour in contours]


def pick_turn(previous, here, choices):
    """Where two outlines touch at a corner, keep them apart by turning right."""
    if len(choices) == 1 or previous is None:
        return sorted(choices)[0]
    dx, dy = here[0] - previous[0], here[1] - previous[1]
    right = (here[0] + dy, here[1] - dx)
    return right if right in choices else sorted(choices)[0]


def merge_straight(points):
    merged = []
    n = len(points)
    for i in range(n):
        a, b, c = points[i - 1], points[i], points[(i + 1) % n]
        if (b[0] - a[0]) * (c[1] - b[1]) != (b[1] - a[1]) * (c[0] - b[0]):
            merged.append(b)
    return merged


def build_font(path):
    import fontforge

    font = fontforge.font()
    font.encoding = "UnicodeFull"
    # The em is 8 pixels; the line (ascent and descent below) is 10.
    font.ascent = 6 * PIXEL
    font.descent = 2 * PIXEL
    font.fontname = FAMILY.replace(" ", "")
    font.familyname = FAMILY
    font.fullname = FAMILY
    font.weight = "Regular"
    font.version = "1.0"
    font.copyright = "Drawn for Brakkal 2."
    font.appendSFNTName("English (US)", "UniqueID", FAMILY + " 1.0")
    for attribute, value in (
        ("hhea_ascent", BASELINE_ROW * PIXEL), ("hhea_descent", -(ROWS - BASELINE_ROW) * PIXEL),
        ("hhea_linegap", 0), ("os2_typoascent", BASELINE_ROW * PIXEL),
        ("os2_typodescent", -(ROWS - BASELINE_ROW) * PIXEL), ("os2_typolinegap", 0),
        ("os2_winascent", BASELINE_ROW * PIXEL), ("os2_windescent", (ROWS - BASELINE_ROW) * PIXEL)):
        setattr(font, attribute, value)
    for attribute in ("hhea_ascent_add", "hhea_descent_add", "os2_typoascent_add",
                      "os2_typodescent_add", "os2_winascent_add", "os2_windescent_add"):
        setattr(font, attribute, False)

    for character, pixels in sorted(all_glyphs().items()):
        if character == ".notdef":
            glyph = font.createChar(-1, ".notdef")
        else:
            glyph = font.createChar(ord(character))
        layer = fontforge.layer()
        layer.is_quadratic = True
        for points in outline(pixels):
            contour = fontforge.contour()
            contour.is_quadratic = True
            contour.moveTo(*points[0])
            for point in points[1:]:
                contour.lineTo(*point)
            contour.closed = True
            layer += contour
        glyph.foreground = layer
        glyph.width = (len(pixels[0]) + 1) * PIXEL
    font.generate(path, flags=("omit-instructions", "no-FFTM-table", "no-hints"))
    font.close()
