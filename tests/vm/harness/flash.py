"""The last steps of every BIOS update: the question, the write, and the reset after it."""

import re
import zlib

SLOW = 240  # seconds: the image's own flash driver loads and judges it under emulation
FLASH_WRITTEN = re.compile(r"board: the flash holds (\d+) bytes with the CRC-32 ([0-9A-F]{8})")


def confirm_and_flash(machine, image):
    """Answers the flash tool's question and checks that the flash then holds the image."""
    machine.wait_for_text("Do you really want to update BIOS?", timeout=SLOW)
    machine.click_text("Yes")
    written = machine.wait_for_log(FLASH_WRITTEN, timeout=SLOW)
    assert int(written[1]) == len(image)
    assert int(written[2], 16) == zlib.crc32(image)
    machine.wait_for_reset()
