#!/usr/bin/python3
"""Packs files into a firmware volume (PI firmware file system 2).

Run as a program it builds the board's volume; other generators import the builders.
"""

import argparse
import enum
import struct
import sys
import uuid
from pathlib import Path

FILE_SYSTEM_2 = "8C8CE578-8A3D-4F1C-9935-896185C32DD3"
SETUP_DATA_SECTION = "FE612B72-203C-47B1-8560-A66D946EB371"

BLOCK_SIZE = 4096
ERASED = b"\xff"
# Readable, writable and lockable; memory mapped; erases to ones; aligned to 16 bytes.
VOLUME_ATTRIBUTES = 0x0004FEFF
NO_DATA_CHECKSUM = 0xAA
STATE_DATA_VALID = 0xF8


class FileType(enum.IntEnum):
    FREEFORM = 0x02
    DRIVER = 0x07
    APPLICATION = 0x09
    VOLUME_IMAGE = 0x0B


class SectionType(enum.IntEnum):
    COMPRESSION = 0x01
    GUID_DEFINED = 0x02
    PE32 = 0x10
    DEPENDENCY = 0x13
    USER_INTERFACE = 0x15
    VOLUME_IMAGE = 0x17
    FREEFORM_SUBTYPE_GUID = 0x18
    RAW = 0x19


def guid_bytes(text):
    return uuid.UUID(text).bytes_le


def size24(size):
    if size >= 0xFFFFFF:
        raise ValueError(f"{size} bytes do not fit a firmware file")
    return size.to_bytes(3, "little")


def join_aligned(pieces, alignment, filler):
    joined = bytearray()
    for piece in pieces:
        joined += filler * (-len(joined) % alignment) + piece
    return bytes(joined)


def section(kind, data):
    return size24(4 + len(data)) + bytes([kind]) + data


def file(name, kind, sections):
    body = join_aligned(sections, 4, b"\0")
    fields = bytes([kind, 0]) + size24(24 + len(body))
    checksum = -sum(guid_bytes(name) + fields) & 0xFF
    header = guid_bytes(name) + bytes([checksum, NO_DATA_CHECKSUM]) + fields
    return header + bytes([STATE_DATA_VALID]) + body


def volume(files):
    header = struct.Struct("<16x16sQ4sIHHHxBII8x")
    body = join_aligned(files, 8, ERASED)
    blocks = -(-(header.size + len(body)) // BLOCK_SIZE)

    def pack(checksum):
        return header.pack(guid_bytes(FILE_SYSTEM_2), blocks * BLOCK_SIZE, b"_FVH",
                           VOLUME_ATTRIBUTES, header.size, checksum, 0, 2, blocks, BLOCK_SIZE)

    checksum = -sum(word for word, in struct.iter_unpack("<H", pack(0))) & 0xFFFF
    return (pack(checksum) + body).ljust(blocks * BLOCK_SIZE, ERASED)


def setup_driver_file(name, image, setup_data):
    sections = []
    if image:
        sections.append(section(SectionType.PE32, image.read_bytes()))
    if setup_data:
        sections.append(section(SectionType.FREEFORM_SUBTYPE_GUID,
                                guid_bytes(SETUP_DATA_SECTION) + setup_data.read_bytes()))
    sections.append(section(SectionType.USER_INTERFACE, "Setup\0".encode("utf-16-le")))
    # Not a driver file: the board starts the image from its place in the volume, and the
    # firmware's dispatcher, which would read it into a buffer first, leaves it alone.
    return file(name, FileType.FREEFORM, sections)


def raw_file(name, path):
    return file(name, FileType.FREEFORM, [section(SectionType.RAW, Path(path).read_bytes())])


def main():
    parser = argparse.ArgumentParser(description="Builds the board's firmware volume.")
    parser.add_argument("--output", type=Path, required=True)
    parser.add_argument("--driver-name", metavar="GUID", required=True)
    parser.add_argument("--driver-image", type=Path, help="the setup driver's PE32 image")
    parser.add_argument("--setup-data", type=Path, help="the setup driver's forms model")
    parser.add_argument("--raw", nargs=2, metavar=("GUID", "FILE"), action="append", default=[],
                        help="a file with one raw section")
    parser.add_argument("--layout", type=Path, required=True,
                        help="a C++ header that says where the driver's image lies in the volume")
    args = parser.parse_args()

    files = [setup_driver_file(args.driver_name, args.driver_image, args.setup_data)]
    files += [raw_file(name, path) for name, path in args.raw]
    built = volume(files)
    args.output.write_bytes(built)
    image = args.driver_image.read_bytes() if args.driver_image else b""
    offset = built.find(image) if image else 0
    if offset < 0:
        sys.exit("the driver's image is not kept whole in the volume, so it cannot start from there")
    args.layout.write_text(
        "// Made by tools/firmware_volume.py: where the setup driver's image lies in the volume.\n"
        "#pragma once\n\n#include <cstddef>\n\nnamespace board::volume_layout {\n"
        f"inline constexpr size_t kDriverImageOffset = {offset};\n"
        f"inline constexpr size_t kDriverImageSize = {len(image)};\n"
        "}  // namespace board::volume_layout\n")


if __name__ == "__main__":
    main()
