"""One screenshot, and the text that can be read in it."""

import csv
import difflib
import io
import os
import subprocess
from collections import defaultdict, namedtuple

from PIL import Image, ImageChops, ImageFilter, ImageOps

OCR_ZOOM = 2
# OCR confuses these, so texts are compared with each group folded into one character.
LOOK_ALIKES = str.maketrans("oil|!sb", "0111158")
LONG_TEXT = 12
CLOSE_ENOUGH = 0.9

Word = namedtuple("Word", "text left top right bottom")


def _folded(text):
    return "".join(c for c in text.lower().translate(LOOK_ALIKES) if c.isalnum())


def _same(seen, wanted):
    if seen == wanted:
        return True
    # A long text may lose a letter to OCR; a text that ends in a number or a value must not.
    return (len(wanted) >= LONG_TEXT and seen[-3:] == wanted[-3:]
            and difflib.SequenceMatcher(None, seen, wanted).ratio() >= CLOSE_ENOUGH)


class Screen:
    def __init__(self, image):
        self.image = image.convert("RGB")
        self._lines = {}

    @property
    def size(self):
        return self.image.size

    def pixel(self, x, y):
        return self.image.getpixel((x, y))

    def is_blank(self, box=None):
        return self.image.crop(box).getbbox() is None

    def difference(self, other, box=None):
        """The rectangle (within `box`) around the pixels that differ; None when none does."""
        if self.size != other.size:
            return (0, 0, *self.size)
        return ImageChops.difference(self.image.crop(box), other.image.crop(box)).getbbox()

    def lit_share(self):
        """The share of the pixels that are not black."""
        return _share_not_black(self.image)

    def changed_share(self, other):
        if self.size != other.size:
            return 1
        return _share_not_black(ImageChops.difference(self.image, other.image))

    def save(self, path):
        self.image.save(path)

    def text(self, box=None):
        return "\n".join(" ".join(word.text for word in line) for line in self._read(box))

    def find(self, text, box=None):
        """The centre of the topmost run of words that reads `text`, or None.

        Case, blanks and punctuation do not count. `box` is (left, top, right, bottom).
        """
        wanted = _folded(text)
        for line in self._read(box):
            for first in range(len(line)):
                for last in range(first, len(line)):
                    if _same(_folded("".join(w.text for w in line[first:last + 1])), wanted):
                        return ((line[first].left + line[last].right) // 2,
                                (line[first].top + line[first].bottom) // 2)
        return None

    def __contains__(self, text):
        return self.find(text) is not None

    def _read(self, box):
        if box not in self._lines:
            self._lines[box] = _recognise(self.image.crop(box), box[:2] if box else (0, 0))
        return self._lines[box]


def _brightest_channel(image):
    red, green, blue = image.split()
    return ImageChops.lighter(ImageChops.lighter(red, green), blue)


def _share_not_black(image):
    return 1 - _brightest_channel(image).histogram()[0] / (image.width * image.height)


def _ink(image):
    """Light text on any darker ground as black on white, whatever the colour of either."""
    light = _brightest_channel(image)
    ground = light.filter(ImageFilter.MinFilter(5)).filter(ImageFilter.MaxFilter(5))
    strokes = ImageChops.subtract(light, ground, scale=0.6)
    return ImageOps.invert(strokes).resize([side * OCR_ZOOM for side in image.size], Image.BICUBIC)


def _recognise(image, origin):
    picture = io.BytesIO()
    _ink(image).save(picture, "PPM")
    table = subprocess.run(["tesseract", "-", "-", "--psm", "11", "--dpi", "192", "tsv"],
                           input=picture.getvalue(), capture_output=True, check=True,
                           env={**os.environ, "OMP_THREAD_LIMIT": "1"}).stdout.decode()
    lines = defaultdict(list)
    for row in csv.DictReader(io.StringIO(table), delimiter="\t", quoting=csv.QUOTE_NONE):
        if (row["text"] or "").strip():
            left, top, width, height = (int(row[key]) // OCR_ZOOM
                                        for key in ("left", "top", "width", "height"))
            left, top = left + origin[0], top + origin[1]
            lines[row["block_num"], row["par_num"], row["line_num"]].append(
                Word(row["text"], left, top, left + width, top + height))
    return sorted(lines.values(), key=lambda line: (line[0].top, line[0].left))
