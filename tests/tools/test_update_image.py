"""The update image generator: what the flash driver and the flash tool rely on."""

import struct
import subprocess
import sys
import zlib
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
import update_image  # noqa: E402

SIZE = 64 * 1024


@pytest.mark.parametrize("layout", update_image.LAYOUTS)
def test_an_image_fills_the_flash_and_ends_with_its_checksum(layout):
    image = update_image.build(b"driver", SIZE, layout)
    assert len(image) == SIZE
    assert image[40:44] == b"_FVH"
    assert struct.unpack("<I", image[-4:])[0] == zlib.crc32(image[:-4])


def test_a_capsule_header_gives_the_whole_length_and_where_the_image_starts():
    image = update_image.build(b"driver", SIZE, capsule=True)
    guid, header_size, _, total, offset, _ = update_image.CAPSULE_HEADER.unpack_from(image)
    assert guid == update_image.fv.guid_bytes(update_image.FIRMWARE_CAPSULE_HEADER)
    assert (header_size, total, offset) == (32, len(image), 32)
    assert image[offset:] == update_image.build(b"driver", SIZE)


def test_a_driver_too_large_for_the_flash_is_refused(tmp_path):
    driver = tmp_path / "driver.efi"
    driver.write_bytes(bytes(range(256)) * 1024)
    result = subprocess.run([sys.executable, str(ROOT / "tools/update_image.py"), "--driver",
                             str(driver), "--size", "0x10000", "--layout", "plain",
                             "--output", str(tmp_path / "out.cap")], capture_output=True, text=True)
    assert result.returncode != 0
    assert "the flash has 65536" in result.stderr
    assert not (tmp_path / "out.cap").exists()
