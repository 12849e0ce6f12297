"""Writes every data file of the game: font, pictures, sounds, icons and the
language files. Run from anywhere:

    /usr/bin/python3 tools/assets/generate.py [FOLDER]

into FOLDER/data and FOLDER/lang, by default the game's own data/ and lang/.
The output is the same, byte for byte, on every run.
"""

import os
import sys

# Fixed timestamps inside the font, so that it is rebuilt byte for byte.
os.environ["SOURCE_DATE_EPOCH"] = "1700000000"

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import backgrounds  # noqa: E402
import font  # noqa: E402
import icons  # noqa: E402
import sounds  # noqa: E402
import sprites  # noqa: E402
from canvas import write_bmp  # noqa: E402
import texts  # noqa: E402


def main(folder):
    os.makedirs(os.path.join(folder, "data"), exist_ok=True)
    os.makedirs(os.path.join(folder, "lang"), exist_ok=True)

    def data(name):
        return os.path.join(folder, "data", name)

    font.build_font(data("gemfont.ttf"))
    texts.write_languages(os.path.join(folder, "lang"), len(sprites.OBJECT_ART))
    for name, draw in sprites.SHEETS.items():
        write_bmp(data(name), draw())
    for name, draw in backgrounds.BACKGROUNDS.items():
        write_bmp(data(name), draw())
    for name, synthesise in sounds.SOUNDS.items():
        sounds.write_wav(data(name), synthesise())
    for name, picture in icons.icons().items():
        write_bmp(data(name), picture)


if __name__ == "__main__":
    if len(sys.argv) > 2:
        sys.exit("usage: generate.py [FOLDER]")
    main(sys.argv[1] if len(sys.argv) == 2 else ROOT)
