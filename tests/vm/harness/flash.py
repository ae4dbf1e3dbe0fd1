"""The flash tool's way into the internet update, and the last steps of every BIOS update: the
question, the write, and the reset after it."""

import re
import zlib

SLOW = 240  # seconds: the image's own flash driver loads and judges it under emulation
FLASH_WRITTEN = re.compile(r"board: the flash holds (\d+) bytes with the CRC-32 ([0-9A-F]{8})")


def open_flash_tool(machine):
    machine.set_timeout(0).boot_to_setup()
    machine.click_text("Tool").settle()
    machine.click_text("Lumo Flash Utility")
    machine.wait_for_text("Please select the BIOS update method.")


def press_twice(machine, text):
    """The first press of a choice selects it, the second carries it out."""
    place = machine.wait_for_still_text(text)
    machine.click(*place).settle().click(*place)


def choose_internet(machine):
    press_twice(machine, "via Internet")


def open_wizard(machine):
    open_flash_tool(machine)
    choose_internet(machine)
    machine.wait_for_text("Please select the Internet connection type.")
    return machine.settle()


def connect_by_dhcp(machine):
    press_twice(machine, "DHCP")


def confirm_and_flash(machine, image):
    """Answers the flash tool's question and checks that the flash then holds the image."""
    machine.wait_for_text("Do you really want to update BIOS?", timeout=SLOW)
    machine.click_text("Yes")
    written = machine.wait_for_log(FLASH_WRITTEN, timeout=SLOW)
    assert int(written[1]) == len(image)
    assert int(written[2], 16) == zlib.crc32(image)
    machine.wait_for_reset()
