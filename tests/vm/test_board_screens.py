"""The board's own screens on the real board: Lumo mode and the screenshot to the USB stick."""

import io

from PIL import Image

from harness import Screen

# The clock and the readings may move between two looks; everything else must be the same.
MOVING_SHARE = 0.02


def test_f7_switches_between_lumo_and_advanced_mode_with_live_readings(machine):
    machine.set_timeout(0).boot_to_setup()
    machine.press("f7").wait_for_text("LUMO MODE")
    machine.wait_for_text("DRAM Status")
    machine.wait_for_text("RPM")  # the fans' speeds come from the board's sensors
    machine.press("f7").wait_for_text("ADVANCED MODE")
    machine.wait_for_text("Hardware Monitor")


def test_f12_saves_the_screen_as_a_bmp_on_the_stick(machine):
    machine.set_timeout(0).boot_to_setup()
    shown = machine.screen()
    machine.press("f12").wait_for_text("Please select the USB flash drive")
    machine.press("enter").wait_for_text("Screen Capture Successfully")
    machine.power_off()

    files = [name for name in machine.usb_files() if name.upper().endswith(".BMP")]
    assert len(files) == 1
    with Image.open(io.BytesIO(machine.read_usb(files[0]))) as image:
        assert image.format == "BMP" and image.size == shown.size
        assert Screen(image).changed_share(shown) < MOVING_SHARE
