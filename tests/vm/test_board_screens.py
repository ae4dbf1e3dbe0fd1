"""The board's own screens on the real board: Lumo mode and the screenshot to the USB stick."""

import io

from PIL import Image

from harness import Screen

# The clock and the readings may move between two looks; everything else must be the same.
MOVING_SHARE = 0.02
TAB_BAR = (0, 80, 840, 112)
PAGE_ROWS = (0, 112, 840, 580)
FAVOURITES_SCROLL = 20
TREE_ROWS = (143, 108, 612, 624)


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


def open_favourites_page(machine):
    """The My Favorites tab, scrolled to its end, where a new favourite goes."""
    machine.click_text("My Favorites", TAB_BAR).settle()
    return scroll_to_end(machine)


def scroll_to_end(machine):
    return machine.move(400, 300).wheel(FAVOURITES_SCROLL).settle()


def test_a_favourite_chosen_in_the_tree_map_survives_a_reset(machine):
    machine.set_timeout(0).boot_to_setup()
    open_favourites_page(machine).wait_for_no_text("Asset Tag", PAGE_ROWS)
    machine.press("f3").wait_for_text("Setup Tree Map")
    machine.click_text("Asset Tag", TREE_ROWS).press("escape").wait_for_no_text("Setup Tree Map")
    scroll_to_end(machine).wait_for_text("Asset Tag", PAGE_ROWS)
    machine.press("f10").click_text("Ok").wait_for_loader()

    machine.power_off()
    machine.boot_to_setup()
    open_favourites_page(machine).wait_for_text("Asset Tag", PAGE_ROWS)
