"""From power-on to the operating system's loader: the options, their order and the hot keys."""

import struct
import zlib

from harness import DEBIAN_BOOT_MANAGER, DEFAULT_LOADER_PATH, ENGINE_GUID, SAMPLE_LOADER
from harness import variables

SATA_DISK, USB_STICK = "UEFI: Sample SSD", "UEFI: USB Drive"
BOOT_TO_FIRMWARE_UI = 1
F11_SCAN_CODE = 0x15
ONE_KEY = 1 << 30
USER_PASSWORD_OFFSET = 0
SAVE_QUESTION = "Save configuration and reset?"


def first_start(machine):
    """Lets the board write its boot options; returns their numbers by description."""
    machine.set_timeout(0).power_on().wait_for_loader()
    machine.power_off()
    return {description: number for number, description in machine.boot_options().items()}


def key_option(machine, option, scan_code):
    """A Key#### value that starts Boot`option` on one key without shift."""
    crc = zlib.crc32(machine.variable(f"Boot{option:04X}"))
    return struct.pack("<IIHHH", ONE_KEY, crc, option, scan_code, 0)


def test_boot_next_goes_first_and_only_once(machine):
    options = first_start(machine)
    machine.write_usb({DEFAULT_LOADER_PATH: SAMPLE_LOADER})
    machine.set_variable("BootNext", struct.pack("<H", options[USB_STICK]))

    machine.power_on()
    assert machine.wait_for_loader() == options[USB_STICK]
    machine.press("r").wait_for_reset()
    assert machine.wait_for_loader() == options[SATA_DISK]
    machine.power_off()
    assert machine.variable("BootNext") is None


def test_the_walk_passes_over_an_option_that_cannot_start(machine):
    options = first_start(machine)
    machine.set_variable("BootOrder", struct.pack("<HH", options[USB_STICK], options[SATA_DISK]))
    machine.power_on()
    assert machine.wait_for_loader() == options[SATA_DISK]


def test_a_hot_key_starts_its_option(machine):
    options = first_start(machine)
    machine.write_usb({DEFAULT_LOADER_PATH: SAMPLE_LOADER})
    machine.set_variable("Key0001", key_option(machine, options[USB_STICK], F11_SCAN_CODE))
    machine.set_timeout().power_on()

    machine.wait_until(lambda: "loader: started" in machine.press("f11").log, "the hot key")
    assert machine.wait_for_loader() == options[USB_STICK]


def test_a_request_through_os_indications_opens_setup_once(machine):
    machine.set_timeout(0).boot_to_setup()
    machine.wait_for_text("Advanced")
    machine.power_off()
    indications = machine.variable("OsIndications")
    assert indications is None or not struct.unpack("<Q", indications)[0] & BOOT_TO_FIRMWARE_UI


def test_the_loader_finds_the_boot_logo_it_was_shown(machine):
    machine.set_quiet_boot(2).set_timeout(0).power_on()
    machine.wait_for_log("loader: started")
    machine.wait_for_log("loader: boot-logo table of 56 bytes, checksum right, displayed 1, image BM")


def test_a_real_loader_starts_takes_keys_and_can_ask_for_setup(make_machine):
    machine = make_machine(disk={DEFAULT_LOADER_PATH: DEBIAN_BOOT_MANAGER}).set_timeout(0)
    machine.power_on().wait_for_text("Boot in")
    machine.press("down").wait_for_no_text("Boot in")
    machine.press("enter").wait_for_reset()
    machine.wait_for_setup().wait_for_text("Advanced")


def with_user_password(machine, password):
    """Stores a user password in the plain form, which the driver accepts beside its digest."""
    return machine.patch_variable("HLVFBESetup", USER_PASSWORD_OFFSET,
                                  password.upper().encode("utf-16-le"), ENGINE_GUID)


def test_a_boot_password_cannot_be_got_round(machine):
    with_user_password(machine, "Secret").set_timeout(0).power_on()
    machine.wait_for_text("Enter Password")
    machine.press("delete", "f8", "f2", "f11", "f12", "escape")
    assert "loader: started" not in machine.log
    machine.type("secret").press("enter")
    machine.wait_for_loader()


def test_three_wrong_passwords_stop_the_machine(machine):
    with_user_password(machine, "Secret").set_timeout(0).power_on()
    machine.wait_for_text("Enter Password")
    for attempt in ["guess", "Secre", "secrets"]:
        machine.type(attempt).press("enter")
    machine.wait_for_text("Invalid Password")
    machine.type("secret").press("enter", "enter")
    machine.settle()
    assert "loader: started" not in machine.log


def stored_variables(machine):
    """The size of each variable in NVRAM, by name and GUID."""
    stored = variables.read_all(machine.hardware.flash)
    return {key: len(record.data) for key, record in stored.items()}


def save_without_changes(machine):
    machine.set_timeout(0).boot_to_setup()
    machine.press("f10").wait_for_text(SAVE_QUESTION)
    machine.click_text("Ok").wait_for_reset()
    machine.wait_for_loader()
    machine.power_off()


# An HTTP boot option of the network card, as the firmware's network boot driver makes one.
NETWORK_CARD = bytes.fromhex("02010c00d041030a00000000" "010106000002")
HTTP_BOOT_PATH = (NETWORK_CARD + bytes.fromhex("030b2500525400123456") + bytes(27)
                  + bytes.fromhex("03180500" "00" "7fff0400"))


def test_saves_keep_the_boot_list_and_the_defaults_boot_the_disk_first(machine):
    first_start(machine)
    machine.set_variable("Boot0007", variables.load_option("UEFI HTTP", HTTP_BOOT_PATH))
    machine.set_variable("BootOrder", struct.pack("<HHH", 0, 7, 1))
    options = machine.boot_options()
    assert list(options.values()) == [SATA_DISK, "UEFI HTTP", USB_STICK]
    # The first entry to setup keeps some notes of its own.
    save_without_changes(machine)
    assert machine.boot_options() == options
    stored = stored_variables(machine)
    save_without_changes(machine)
    assert machine.boot_options() == options
    assert stored_variables(machine) == stored

    machine.set_timeout(0).boot_to_setup()
    machine.press("f5").wait_for_text("Load Optimized Defaults?")
    machine.click_text("Ok").wait_for_no_text("Load Optimized Defaults?")
    machine.press("f10").wait_for_text(SAVE_QUESTION)
    machine.click_text("Ok").wait_for_reset()
    machine.wait_for_loader()
    machine.power_off()
    assert list(machine.boot_options().values()) == [SATA_DISK, USB_STICK, "UEFI HTTP"]
