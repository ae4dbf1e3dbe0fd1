#!/usr/bin/python3
"""Turns SVG art into what the firmware shows.

A picture of the GUI image set is a file named <id>_<name>.svg, drawn at its own width and height.
A root attribute data-frames="N" makes it an animation that fills N consecutive ids: the element
with id="rotor" turns about the picture's centre, by data-turn degrees in all (360 by default).

The image set is "IMGS", a 32-bit count, that many entries {32-bit id, offset, size} in order of
id, and the PNG files.
"""

import argparse
import hashlib
import io
import re
import struct
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path
from xml.etree import ElementTree

FILE_NAME = re.compile(r"(\d+)[-_]([a-z][a-z0-9_-]*)\.svg")


def find_pictures(folder):
    """Lists (id, C++ name, path) in order of id."""
    pictures = []
    for path in folder.rglob("*.svg"):
        match = FILE_NAME.fullmatch(path.name)
        if not match:
            sys.exit(f"{path}: the name is not <id>_<name>.svg")
        name = "".join(word.capitalize() for word in re.split("[-_]", match[2]))
        pictures.append((int(match[1]), name, path))
    return sorted(pictures)


def frames_of(path):
    source = path.read_bytes()
    root = ElementTree.fromstring(source)
    count = int(root.get("data-frames", 1))
    if count == 1:
        return [source]

    rotor = root.find(".//*[@id='rotor']")
    if rotor is None:
        sys.exit(f'{path}: an animation needs an element with id="rotor"')
    box = root.get("viewBox", f"0 0 {root.get('width')} {root.get('height')}")
    left, top, width, height = map(float, box.replace(",", " ").split())
    resting = rotor.get("transform", "")
    frames = []
    for frame in range(count):
        angle = float(root.get("data-turn", 360)) * frame / count
        rotor.set("transform", f"rotate({angle} {left + width / 2} {top + height / 2}) {resting}")
        frames.append(ElementTree.tostring(root))
    return frames


def rasterise(svg, *options):
    return subprocess.run(["rsvg-convert", *options], input=svg, stdout=subprocess.PIPE,
                          check=True).stdout


def rasterise_cached(svg, cache):
    png = cache / (hashlib.sha256(svg).hexdigest() + ".png")
    if not png.exists():
        png.write_bytes(rasterise(svg))
    return png.read_bytes()


def write_header(args):
    lines = ["// Generated from the names of the art files.", "#pragma once", "",
             "#include <cstdint>", "", "enum class ImageId : uint16_t {", "  None = 0,"]
    lines += [f"  {name} = {number}," for number, name, _ in find_pictures(args.folder)]
    text = "\n".join(lines + ["};", ""])
    if not args.output.exists() or args.output.read_text() != text:
        args.output.write_text(text)


def write_set(args):
    sources = {}
    for first, _, path in find_pictures(args.folder):
        for number, svg in enumerate(frames_of(path), first):
            if number in sources:
                sys.exit(f"{path}: image id {number} is taken")
            sources[number] = svg

    cache = args.output.with_suffix(".cache")
    cache.mkdir(exist_ok=True)
    distinct = list(set(sources.values()))
    with ThreadPoolExecutor() as pool:
        pngs = dict(zip(distinct, pool.map(lambda svg: rasterise_cached(svg, cache), distinct)))

    index, data = b"IMGS" + struct.pack("<I", len(sources)), b""
    data_start = len(index) + 12 * len(sources)
    for number, svg in sorted(sources.items()):
        index += struct.pack("<III", number, data_start + len(data), len(pngs[svg]))
        data += pngs[svg]
    args.output.write_bytes(index + data)


def write_logo(args):
    from PIL import Image

    png = rasterise(args.svg.read_bytes(), "--background-color=black", f"--zoom={args.zoom}")
    Image.open(io.BytesIO(png)).convert("RGB").save(args.output, "BMP")


def main():
    parser = argparse.ArgumentParser(description="Turns SVG art into firmware images.")
    commands = parser.add_subparsers(required=True)
    for name, action, summary in [("header", write_header, "the C++ names of the image ids"),
                                  ("set", write_set, "the GUI image set")]:
        command = commands.add_parser(name, help=summary)
        command.add_argument("folder", type=Path)
        command.add_argument("output", type=Path)
        command.set_defaults(action=action)
    logo = commands.add_parser("logo", help="a power-on logo as a BMP file")
    logo.add_argument("svg", type=Path)
    logo.add_argument("output", type=Path)
    logo.add_argument("--zoom", default="1")
    logo.set_defaults(action=write_logo)

    args = parser.parse_args()
    args.output.parent.mkdir(parents=True, exist_ok=True)
    args.action(args)


if __name__ == "__main__":
    main()
