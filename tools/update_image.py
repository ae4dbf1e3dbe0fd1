#!/usr/bin/python3
"""Builds a BIOS update image for the reference board.

The image fills the board's flash: firmware volumes, padding, and a CRC-32 of all that in its last
four bytes. Its main volume carries the flash driver, as the PE32 section of its own file, in one
of several packings; a capsule header may go in front.
"""

import argparse
import lzma
import struct
import sys
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import firmware_volume as fv  # noqa: E402

FLASH_DRIVER_FILE = "26FE38FC-6AFD-490A-86AE-A2AEBA5B8156"
FIRMWARE_CAPSULE_HEADER = "DA139C2A-3B33-4DE2-9A6E-F77842FFD5EE"
PAYLOAD_FILE = "72F72545-BCB4-4091-8100-A6076BBE0B81"
INNER_VOLUME_FILE = "9E726739-7F6A-4CDC-B97F-972FB1FB152D"

COMPRESSION_NONE = 0
COMPRESSION_LZMA = 2  # Anything but none and the standard one reads as LZMA.
CAPSULE_HEADER = struct.Struct("<16sIIIHH")
CHECKSUM_SIZE = 4
LAYOUTS = ["plain", "stored", "lzma", "nested"]


def compression_section(method, data):
    if method == COMPRESSION_NONE:
        packed = data
    else:
        packed = lzma.compress(data, format=lzma.FORMAT_ALONE)
        # The header's size field must hold the real size, which a stream leaves unknown.
        packed = packed[:5] + struct.pack("<Q", len(data)) + packed[13:]
    return fv.section(fv.SectionType.COMPRESSION, struct.pack("<IB", len(data), method) + packed)


def sections_of(*sections):
    return fv.join_aligned(sections, 4, b"\0")


def driver_file(driver, layout):
    pe32 = fv.section(fv.SectionType.PE32, driver)
    name = fv.section(fv.SectionType.USER_INTERFACE, "FlashDriver\0".encode("utf-16-le"))
    if layout == "plain":
        sections = [pe32, name]
    elif layout == "stored":
        sections = [compression_section(COMPRESSION_NONE, sections_of(pe32)), name]
    else:
        sections = [compression_section(COMPRESSION_LZMA, sections_of(pe32, name))]
    return fv.file(FLASH_DRIVER_FILE, fv.FileType.DRIVER, sections)


def main_volume(driver, layout, payload):
    files = [fv.file(PAYLOAD_FILE, fv.FileType.FREEFORM,
                     [compression_section(COMPRESSION_LZMA,
                                          fv.section(fv.SectionType.RAW, payload))])]
    inner = driver_file(driver, "stored" if layout == "nested" else layout)
    if layout == "nested":
        # The driver's volume, compressed, inside a file of the main volume.
        image = fv.section(fv.SectionType.VOLUME_IMAGE, fv.volume([inner]))
        inner = fv.file(INNER_VOLUME_FILE, fv.FileType.VOLUME_IMAGE,
                        [compression_section(COMPRESSION_LZMA, image)])
    return fv.volume(files + [inner])


def build(driver, size, layout="lzma", capsule=False, payload=b"reference board BIOS"):
    volume = main_volume(driver, layout, payload)
    body_size = size - CHECKSUM_SIZE
    if len(volume) > body_size:
        raise ValueError(f"the image needs {len(volume)} bytes, the flash has {size}")
    body = volume.ljust(body_size, fv.ERASED)
    image = body + struct.pack("<I", zlib.crc32(body))
    if not capsule:
        return image
    header_size = CAPSULE_HEADER.size
    header = CAPSULE_HEADER.pack(fv.guid_bytes(FIRMWARE_CAPSULE_HEADER), header_size, 0,
                                 header_size + len(image), header_size, 0)
    return header + image


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--driver", type=Path, required=True, help="the flash driver's image")
    parser.add_argument("--size", type=lambda text: int(text, 0), required=True,
                        help="bytes of the board's flash")
    parser.add_argument("--layout", choices=LAYOUTS, default="lzma",
                        help="how the driver's file is packed")
    parser.add_argument("--capsule", action="store_true", help="put a capsule header in front")
    parser.add_argument("--output", type=Path, required=True)
    args = parser.parse_args()
    args.output.write_bytes(build(args.driver.read_bytes(), args.size, args.layout, args.capsule))


if __name__ == "__main__":
    main()
