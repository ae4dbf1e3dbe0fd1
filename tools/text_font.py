#!/usr/bin/python3
"""Builds the HII simple font package of the text console from GNU Unifont's hex file.

It holds the alphabets and symbols below and every other character of the given text files.
"""

import argparse
import struct
from pathlib import Path

ALWAYS = [
    range(0x0020, 0x007F),  # ASCII
    range(0x00A0, 0x0180),  # Latin-1 and Latin Extended-A
    range(0x0400, 0x0460),  # Cyrillic
    range(0x2190, 0x2196),  # arrows
    range(0x2500, 0x25C5),  # box drawing, blocks and pointers
]
BOX_DRAWING = range(0x2500, 0x25A0)
SOURCE_ROWS = 16
ROWS_ABOVE, ROWS_BELOW = 1, 2  # to fill the console's cell of 19 rows
SIMPLE_FONTS_PACKAGE = 0x07
GLYPH_WIDE = 0x02


def fill_cell(code, rows):
    """Pads a glyph column; lines and blocks run on to the cell's edges so that they join."""
    top, bottom = (rows[:1], rows[-1:]) if code in BOX_DRAWING else (b"\0", b"\0")
    return top * ROWS_ABOVE + rows + bottom * ROWS_BELOW


def build_package(glyphs):
    narrow, wide = [], []
    for code, bitmap in sorted(glyphs.items()):
        if len(bitmap) == SOURCE_ROWS:
            narrow.append(struct.pack("<HB19s", code, 0, fill_cell(code, bitmap)))
        else:
            wide.append(struct.pack("<HB19s19s3x", code, GLYPH_WIDE,
                                    fill_cell(code, bitmap[0::2]), fill_cell(code, bitmap[1::2])))
    body = struct.pack("<HH", len(narrow), len(wide)) + b"".join(narrow + wide)
    return struct.pack("<I", 4 + len(body) | SIMPLE_FONTS_PACKAGE << 24) + body


def main():
    parser = argparse.ArgumentParser(description="Builds the text console's font package.")
    parser.add_argument("--font", type=Path, default=Path("/usr/share/unifont/unifont.hex"))
    parser.add_argument("--output", type=Path, required=True)
    parser.add_argument("texts", type=Path, nargs="*")
    args = parser.parse_args()

    wanted = {code for block in ALWAYS for code in block}
    for path in args.texts:
        wanted.update(code for code in map(ord, path.read_text("utf-8")) if 0xA0 <= code <= 0xFFFD)

    font = dict(line.split(":") for line in args.font.read_text().split())
    args.output.write_bytes(
        build_package({code: bytes.fromhex(font[f"{code:04X}"]) for code in wanted}))


if __name__ == "__main__":
    main()
