"""The flash tool on the real board: a BIOS update from the USB stick."""

from harness import LUMO_UPDATE_GUID, NON_VOLATILE_BOOT
from harness.flash import FLASH_WRITTEN, SLOW, confirm_and_flash, open_flash_tool
from virtual_machine import SAMPLE_UPDATE


def test_a_bios_from_the_stick_is_checked_written_and_started(make_machine, tmp_path):
    image = SAMPLE_UPDATE.read_bytes()
    damaged = bytearray(image)
    damaged[-0x100] ^= 1  # In the padding, where only the image's checksum sees it.
    (tmp_path / "damaged.cap").write_bytes(damaged)
    machine = make_machine(usb_files=[tmp_path / "damaged.cap", SAMPLE_UPDATE])
    machine.set_variable("EnterLumoUpdate", b"\x01", guid=LUMO_UPDATE_GUID,
                         attributes=NON_VOLATILE_BOOT)
    machine.set_timeout(0).boot_to_setup()

    machine.click_text("via Storage Devices(s)").settle()
    machine.click_text("via Storage Devices(s)").settle()
    # The stick comes first, so its files are listed at once.
    machine.click_text("DAMAGED.CAP")
    machine.click_text("Yes")
    # Under emulation the image's driver takes a while to load and judge it.
    machine.wait_for_text("Selected file is not a proper BIOS!", timeout=SLOW)
    machine.press("enter").settle()
    assert not FLASH_WRITTEN.search(machine.log)

    machine.click_text("SAMPLE_UPDATE.CAP")
    machine.click_text("Yes")
    confirm_and_flash(machine, image)
    assert machine.variable("EnterLumoUpdate", LUMO_UPDATE_GUID) == b"\x00"


def test_next_takes_the_update_method_that_looks_picked(machine):
    open_flash_tool(machine)
    machine.click_text("Next")
    machine.wait_for_no_text("Please select the BIOS update method.")
    machine.wait_for_text("File Path: fs0:")
