#!/usr/bin/python3
"""Cuts the setup's TrueType fonts out of Debian's.

Text is drawn from one font with no fallback, so each font file has to hold every script. It takes
Latin and Cyrillic, with their hinting, from a typeface of its own weight, and whatever else the
given texts use from a pan-Asian one or, failing that, one rich in symbols. Their licences are in
resources/fonts-licence.txt.

    fonts.py regular.ttf bold.ttf light.ttf --texts en-US.txt ...
    fonts.py built_in.inc

The name of an output selects its weight. One that ends in .inc is written as C++ array elements.
"""

import argparse
import copy
import functools
import io
import pathlib
import sys
import unicodedata

from fontTools.fontBuilder import FontBuilder
from fontTools.ttLib import TTFont

FONT_FOLDER = pathlib.Path("/usr/share/fonts/truetype")
PAN_ASIAN = "wqy/wqy-microhei.ttc"
SYMBOLS = "dejavu/DejaVuSans.ttf"
TYPEFACES = {
    "regular": PAN_ASIAN,
    "bold": "open-sans/OpenSans-Semibold.ttf",
    "light": "open-sans/OpenSans-Light.ttf",
    "built_in": PAN_ASIAN,
}

# Other drivers' forms and file names may use these, whatever our own texts do.
ALWAYS = {
    *range(0x0020, 0x007F),  # ASCII
    *range(0x00A0, 0x0180),  # Latin-1 and Latin Extended-A
    *range(0x0400, 0x0460),  # Cyrillic
    *map(ord, "Ґґ‐–—‘’‚“”„•…‰‹›€℃№™Ωμ←↑→↓−≤≥■□▲▶▼◀○●★☆✓"),
}

# The same in every font, so that mixed weights share a baseline.
UNITS_PER_EM = 2048
ASCENT = 1900
DESCENT = -500

HINTING_TABLES = ("fpgm", "prep", "cvt ")
HINTING_LIMITS = ("maxZones", "maxTwilightPoints", "maxStorage", "maxFunctionDefs",
                  "maxInstructionDefs", "maxStackElements", "maxSizeOfInstructions")


class Source:
    """One of Debian's fonts."""

    def __init__(self, path):
        self.path = path
        self.font = TTFont(FONT_FOLDER / path, fontNumber=0, lazy=True)
        self.names = self.font.getBestCmap()
        if self.font["head"].unitsPerEm != UNITS_PER_EM:
            sys.exit(f"{path}: the em is not {UNITS_PER_EM} units")

    def draws(self, code):
        """Some characters are listed with an empty glyph, which is right only for a space."""
        return code in self.names and (
            chr(code).isspace() or self.font["glyf"][self.names[code]].numberOfContours != 0)


open_source = functools.cache(Source)


class Subset:
    """The glyphs gathered for one output."""

    def __init__(self, typeface):
        self.typeface = typeface
        self.sources = (typeface, open_source(PAN_ASIAN), open_source(SYMBOLS))
        self.glyphs = {}
        self.metrics = {}
        self.characters = {}
        self.add_glyph(typeface, ".notdef")

    def add_character(self, code):
        """False when no source has the character."""
        for source in self.sources:
            if source.draws(code):
                self.characters[code] = self.add_glyph(source, source.names[code])
                return True
        return False

    def add_glyph(self, source, name):
        own = source is self.typeface
        new_name = name if own else f"{source.path}:{name}"
        if new_name in self.glyphs:
            return new_name
        glyph = self.glyphs[new_name] = copy.deepcopy(source.font["glyf"][name])
        self.metrics[new_name] = source.font["hmtx"][name]
        if not own:
            glyph.removeHinting()  # It calls functions of the font it came from.
        for component in getattr(glyph, "components", ()):
            component.glyphName = self.add_glyph(source, component.glyphName)
        return new_name

    def compile(self, style):
        builder = FontBuilder(UNITS_PER_EM)
        head = self.typeface.font["head"]
        builder.updateHead(created=head.created, modified=head.modified, flags=head.flags)
        builder.font.recalcTimestamp = False
        builder.setupGlyphOrder(list(self.glyphs))
        builder.setupCharacterMap(self.characters)
        builder.setupGlyf(self.glyphs)
        builder.setupHorizontalMetrics(self.metrics)
        builder.setupHorizontalHeader(ascent=ASCENT, descent=DESCENT)
        builder.setupNameTable({
            "familyName": "Setup Sans",
            "styleName": style,
            "copyright": self.copyright(),
        }, mac=False)
        builder.setupPost(keepGlyphNames=False)
        for tag in HINTING_TABLES:
            builder.font[tag] = self.typeface.font[tag]
        for limit in HINTING_LIMITS:
            setattr(builder.font["maxp"], limit, getattr(self.typeface.font["maxp"], limit))
        file = io.BytesIO()
        builder.save(file)
        return file.getvalue()

    def copyright(self):
        return "\n".join(sorted({source.font["name"].getDebugName(0) for source in self.sources}))


def printable_characters(paths):
    text = "".join(path.read_text(encoding="utf-8") for path in paths)
    return {ord(character) for character in set(text) if unicodedata.category(character)[0] != "C"}


def make_font(weight, required):
    subset = Subset(open_source(TYPEFACES[weight]))
    lacking = {code for code in sorted(ALWAYS | required) if not subset.add_character(code)}
    if lacking & required:
        sys.exit("fonts.py: no glyph for " +
                 ", ".join(f"U+{code:04X} {chr(code)}" for code in sorted(lacking & required)))
    return subset.compile(weight)


def as_array_elements(data):
    rows = (data[start:start + 32] for start in range(0, len(data), 32))
    return "".join(",".join(map(str, row)) + ",\n" for row in rows).encode()


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("outputs", nargs="+", type=pathlib.Path)
    parser.add_argument("--texts", nargs="*", type=pathlib.Path, default=[])
    arguments = parser.parse_args()

    required = printable_characters(arguments.texts)
    for output in arguments.outputs:
        data = make_font(output.stem, required)
        output.parent.mkdir(parents=True, exist_ok=True)
        output.write_bytes(as_array_elements(data) if output.suffix == ".inc" else data)


if __name__ == "__main__":
    main()
