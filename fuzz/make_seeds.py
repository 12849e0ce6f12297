#!/usr/bin/python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/: for each
target a few valid files and a few damaged ones. Run it again after changing
a format; the files are committed."""
import os
import shutil
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
CORPUS = os.path.join(HERE, "corpus")

GAME = [(1, 20, 0), (2, 40, 0), (3, 60, 0), (4, 20, 0), (5, 40, 0), (6, 10, 0),
        (7, 10, 0), (8, 10, 0), (9, 10, 0), (10, 10, 0), (11, 10, 0), (12, 10, 0),
        (13, 50, 1), (14, 25, 0), (15, 20, 0), (16, 30, 0), (17, 75, 1), (18, 50, 1)]


def source(path):
    with open(os.path.join(SOURCE, path), "rb") as f:
        return f.read()


def int32s(*values):
    return b"".join(struct.pack("<i", v) for v in values)


def records(rows):
    return b"".join(int32s(*row) for row in rows)


def text_record(ident, title, description, terminate=True):
    title = title[:21] if not terminate else title[:20].ljust(21, b"\0")
    description = description[:101] if not terminate else description[:100].ljust(101, b"\0")
    body = bytearray(title.ljust(21, b"\0") + description.ljust(101, b"\0"))
    body = bytes(b ^ 0x5A for b in body)
    return int32s(ident) + body + b"\0\0"


def score_rows(rows):
    return b"".join(int32s(score) + name.ljust(24, b"\0")[:24] for score, name in rows)


def bmp(width, height, bits, pixels=None, palette=b"", compression=0, offset=None, masks=b""):
    row = ((width * bits + 31) // 32) * 4
    if pixels is None:
        pixels = bytes((i * 7) & 0xFF for i in range(row * abs(height)))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, len(pixels),
                       2835, 2835, len(palette) // 4, 0)
    start = 14 + len(info) + len(masks) + len(palette) if offset is None else offset
    header = b"BM" + struct.pack("<IHHI", start + len(pixels), 0, 0, start)
    return header + info + masks + palette + pixels


def wav(channels, rate, bits, frames, fmt=1, extra=b"", data=None, data_size=None):
    block = channels * max(bits, 8) // 8
    if data is None:
        data = bytes((i * 37) & 0xFF for i in range(frames * block))
    fmt_chunk = struct.pack("<HHIIHH", fmt, channels, rate, rate * block, block, bits) + extra
    size = len(data) if data_size is None else data_size
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt_chunk)) + fmt_chunk + b"data" + struct.pack("<I", size) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def language_file():
    english = source("lang/01-english.txt")
    return {
        "english.txt": english,
        "german.txt": source("lang/02-german.txt"),
        "bare-line-feeds.txt": english.replace(b"\r\n", b"\n"),
        "cut-short.txt": english[: len(english) // 2],
        "long-line.txt": b"@lang long\r\n@1 " + b"x" * 1500 + b"\r\n@2 after\r\n",
        "odd-numbers.txt": b"@lang odd\r\n@-5 minus\r\n@999999999999 huge\r\n@ +7 sign\r\n@x none\r\n@12\r\n@\r\n \r\n",
        "zero-bytes.txt": b"@lang z\0ero\r\n@1 a\0b\r\n\0\0\0",
        "no-line-end.txt": b"@lang",
    }


def records_file():
    default = [(600, b"Quenlorix"), (400, b"Quenlorix"), (300, b"Quenlorix"), (200, b"Quenlorix"), (100, b"Quenlorix")]
    mixed = [(-5, b"Ann"), (70000, b"Bob"), (0, b""), (0x7FFFFFFF, b"Cy\0junk"), (-0x80000000, b"Dee")]
    return {
        "default.dat": score_rows(default),
        "mixed.dat": score_rows(mixed),
        "no-terminators.dat": score_rows([(n, b"N" * 24) for n in (5, 4, 3, 2, 1)]),
        "short.dat": score_rows(default)[:61],
        "long.dat": score_rows(default) + b"trailing bytes",
        "empty.dat": b"",
    }


def profile():
    def split(active, config):
        return bytes([len(active)]) + active + config
    return {
        "ann.bin": split(b"ann\n", b"name=Ann\nlang=english\n"),
        "crlf.bin": split(b"ann\r\n", b"name=Ann\r\nlang=german\r\n"),
        "odd-lines.bin": split(b"ann", b"=x\nlang\nname = Bo\nname=  Cy \nname=a=b\n\nlang=\xe9\n"),
        "long-line.bin": split(b"ann\n", b"name=" + b"L" * 1100 + b"\nlang=english\n"),
        "escape.bin": split(b"../../etc\n", b"name=Eve\n"),
        "dots.bin": split(b"..\n", b"name=Dot\n"),
        "zero.bin": split(b"an\0n\n", b"na\0me=Zed\nlang=eng\0lish\n"),
    }


def achievements():
    game = [(i, p, f, 0) for i, p, f in GAME]
    return {
        "defined.dat": records(game),
        "unlocked.dat": records([(i, p, f, i % 2) for i, p, f in GAME]),
        "duplicates.dat": records(game + game[:5] + [(3, 999, 0, 1)]),
        "odd-ids.dat": records([(0, 10, 0, 0), (-1, 10, 0, 0), (51, 10, 0, 0), (2, -40, 7, 5), (4, 0x7FFFFFFF, 0, 1)]),
        "partial.dat": records(game)[:-7],
        "empty.dat": b"",
    }


def summary():
    return {
        "first-start.bin": int32s(0, 18, 0, 500, 1),
        "played.bin": int32s(7, 18, 230, 500, 41),
        "wrapping.bin": int32s(0x7FFFFFFF, -1, -0x80000000, 0x7FFFFFFF, 0x7FFFFFFF),
        "short.bin": int32s(1, 2)[:7],
        "long.bin": int32s(1, 2, 3, 4, 5, 6, 7),
        "empty.bin": b"",
    }


def default_language():
    return {
        "english.txt": b"english",
        "line-feed.txt": b"german\n",
        "crlf.txt": b"french\r\nmore\r\n",
        "empty.txt": b"",
        "slash.txt": b"../../../etc",
        "dots.txt": b"..",
        "long.txt": b"l" * 1500,
        "zero.txt": b"span\0ish",
    }


def texts():
    valid = b"".join(text_record(i, b"Title %d" % i, b"Description of achievement %d" % i) for i, _, _ in GAME)
    full = b"".join(text_record(i, b"T" * 21, b"D" * 101, terminate=False) for i in (1, 2, 3))
    return {
        "english.bin": valid,
        "no-terminators.bin": full,
        "duplicates.bin": valid[:128 * 3] + valid[:128 * 3],
        "partial.bin": valid[: 128 * 2 + 50],
        "odd-ids.bin": text_record(0, b"zero", b"") + text_record(-3, b"minus", b"x") + text_record(77, b"big", b"y"),
        "empty.bin": b"",
    }


def icon_header():
    return {
        "icon.bmp": source("data/exp01.bmp"),
        "wide.bmp": bmp(24, 3, 24),
        "top-down.bmp": bmp(3, -24, 24),
        "too-big.bmp": bmp(25, 25, 24),
        "header-only.bmp": source("data/exp01.bmp")[:26],
        "cut-in-width.bmp": source("data/exp01.bmp")[:20],
        "empty.bmp": b"",
    }


def sprites():
    gray = b"".join(bytes([i, i, i, 0]) for i in range(256))
    sixteen = b"".join(bytes([i * 16, 0, 255 - i * 16, 0]) for i in range(16))
    masks = struct.pack("<III", 0xF800, 0x07E0, 0x001F)
    return {
        "exit.bmp": source("data/exit.bmp"),
        "rock8.bmp": source("data/rock8.bmp"),
        "8-bit.bmp": bmp(24, 16, 8, palette=gray),
        "4-bit.bmp": bmp(16, 16, 4, palette=sixteen),
        "1-bit.bmp": bmp(32, 8, 1, palette=bytes([0, 0, 0, 0, 255, 255, 255, 0])),
        "16-bit-masks.bmp": bmp(16, 16, 16, compression=3, masks=masks),
        "32-bit.bmp": bmp(8, 16, 32),
        "top-down.bmp": bmp(16, -16, 24),
        "huge.bmp": bmp(100000, 100000, 24, pixels=b"\1" * 64),
        "cut-short.bmp": source("data/exit.bmp")[:300],
        "bad-offset.bmp": bmp(16, 16, 24, offset=0x7FFFFFF0),
        "rle8.bmp": bmp(16, 16, 8, palette=gray, compression=1, pixels=b"\x10\x05\x00\x00" * 16 + b"\x00\x01"),
        # Once crashed the game: SDL built a surface of the declared 2,049 bits
        # a pixel, and its first blit read through a null pointer.
        "depth-2049.bmp": bmp(32, 8, 2049, palette=bytes([0, 0, 0, 0, 255, 255, 255, 0]), pixels=bytes(range(32))),
    }


def sounds():
    return {
        "tac.wav": source("data/tac.wav"),
        "8-bit-mono.wav": wav(1, 11025, 8, 200),
        "16-bit-stereo.wav": wav(2, 44100, 16, 100),
        "ima-adpcm.wav": wav(1, 22050, 4, 0, fmt=0x11, extra=struct.pack("<HH", 2, 505), data=bytes(range(256))),
        "ms-adpcm.wav": wav(1, 22050, 4, 0, fmt=2, extra=struct.pack("<HH", 32, 500) + bytes(28), data=bytes(range(256))),
        "huge-data-size.wav": wav(1, 22050, 16, 50, data_size=0x7FFFFFF0),
        "zero-channels.wav": wav(0, 22050, 16, 10),
        "cut-short.wav": source("data/tac.wav")[:60],
        "not-riff.wav": b"FORM\0\0\0\x20AIFFCOMM" + bytes(24),
        # Once crashed the game: the mixer's conversion from 16.7 MHz.
        "extreme-rate.wav": wav(1, 16776977, 8, 200),
        "list-first.wav": wav(1, 22050, 16, 50)[:12] + b"LIST\4\0\0\0INFO" + wav(1, 22050, 16, 50)[12:],
    }


TARGETS = {
    "language_file": language_file, "records_file": records_file, "profile": profile,
    "achievements": achievements, "summary": summary, "default_language": default_language,
    "texts": texts, "icon_header": icon_header, "sprites": sprites, "sounds": sounds,
}


def main():
    for target, make in TARGETS.items():
        directory = os.path.join(CORPUS, target)
        shutil.rmtree(directory, ignore_errors=True)
        os.makedirs(directory)
        for name, data in make().items():
            with open(os.path.join(directory, name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
