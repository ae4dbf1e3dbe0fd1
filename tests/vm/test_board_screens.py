"""The board's own screens on the real board: Lumo mode and its boot priority, fan control, the
O.C. profile page, favourites and the screenshot to the USB stick."""

import io
import re
import struct

from PIL import Image

from harness import DEFAULT_LOADER_PATH, SAMPLE_LOADER, SETUP_GUID, Screen, load_option
from harness import variables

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
    machine.click_text("Asset Tag", TREE_ROWS).press("enter")
    machine.press("escape").wait_for_no_text("Setup Tree Map")
    scroll_to_end(machine).wait_for_text("Asset Tag", PAGE_ROWS)
    machine.press("f10").click_text("Ok").wait_for_loader()

    machine.power_off()
    machine.boot_to_setup()
    open_favourites_page(machine).wait_for_text("Asset Tag", PAGE_ROWS)


# ---- Lumo mode's boot priority

SATA_DISK, USB_STICK = "UEFI: Sample SSD", "UEFI: USB Drive"
HIDDEN = 0x08
SPARES = 10


def file_path(name):
    """A device path of a file alone, which no disk here holds."""
    text = (name + "\0").encode("utf-16-le")
    return struct.pack("<BBH", 4, 4, 4 + len(text)) + text + bytes([0x7F, 0xFF, 4, 0])


def test_a_boot_order_dragged_in_lumo_mode_decides_the_next_boot(machine):
    """Among more than ten options, with a hidden one between the two that are dragged."""
    machine.write_usb({DEFAULT_LOADER_PATH: SAMPLE_LOADER})
    machine.set_timeout(0).power_on().wait_for_loader()
    machine.power_off()
    options = {description: number for number, description in machine.boot_options().items()}
    hidden = 0x30
    machine.set_variable(f"Boot{hidden:04X}",
                         load_option("Hidden Tool", file_path("\\tool.efi"), attributes=1 | HIDDEN))
    spares = [0x40 + i for i in range(SPARES)]
    for i, number in enumerate(spares):
        machine.set_variable(f"Boot{number:04X}", load_option(f"Spare {i}", file_path(f"\\s{i}.efi")))
    order = [options[SATA_DISK], hidden, options[USB_STICK], *spares]
    machine.set_variable("BootOrder", struct.pack(f"<{len(order)}H", *order))

    machine.boot_to_setup(lumo_mode=True).wait_for_text("Boot Priority")
    machine.wait_for_text("Spare 0")
    assert not machine.screen().find("Hidden Tool")
    disk = machine.wait_for_still_text(SATA_DISK)
    stick = machine.wait_for_still_text(USB_STICK)
    machine.drag(disk, (disk[0], stick[1] + 8)).settle()
    assert machine.screen().find(USB_STICK)[1] < machine.screen().find(SATA_DISK)[1]
    machine.press("f10").click_text("Ok")
    assert machine.wait_for_loader() == options[USB_STICK]

    # The next power-on keeps that order; it puts hidden options last, after any it added.
    machine.power_off()
    stored = machine.variable("BootOrder")
    stored = list(struct.unpack(f"<{len(stored) // 2}H", stored))
    dragged = [options[USB_STICK], options[SATA_DISK], *spares]
    assert [number for number in stored if number in dragged] == dragged
    assert stored[-1] == hidden


def test_a_boot_order_dragged_in_lumo_mode_is_listed_before_the_save_and_shown_after_it(machine):
    machine.set_timeout(0).boot_to_setup(lumo_mode=True).wait_for_text("Boot Priority")
    disk = machine.wait_for_still_text(SATA_DISK)
    stick = machine.wait_for_still_text(USB_STICK)
    machine.drag(disk, (disk[0], stick[1] + 8)).settle()
    lines = [f"Boot Option #1 [{SATA_DISK}", f"Boot Option #2 [{USB_STICK}"]
    machine.press("f10")
    for line in lines:
        machine.wait_for_text(line)
    machine.click_text("Ok").wait_for_reset()

    machine.power_off()
    machine.boot_to_setup().click_text("Last Modified")
    for line in lines:
        machine.wait_for_text(line)


# ---- Fan control

FAN_WRITE = re.compile(r"board: fan register (\d+):([0-9A-F]{2}) = ([0-9A-F]{2})")
# The curve editor's drawing area, and the middle of a point whose corner is at (x, y).
CURVE_AREA = (325, 244)
HALF_POINT = 10
CPU_FAN_SPEED = (70, 510, 350, 545)
# The help line names buttons too: look for them only where they are.
FAN_LIST = (40, 110, 256, 520)
FAN_BUTTONS = (280, 560, 900, 700)


def point_at(x, y):
    return CURVE_AREA[0] + x + HALF_POINT, CURVE_AREA[1] + y + HALF_POINT


def latch(fan):
    """The latch of fan n, from 0, after a first one, whose bits are then already set."""
    return [(0, 0x15 + fan, 0x80), (0, 0x0A, 0x80), (0, 0x0A, 0)]


class FanWrites:
    """The fan controller's register writes that the board logs, from a mark on."""

    def __init__(self, machine):
        self.machine = machine
        self.mark()

    def mark(self):
        self.start = len(self.machine.log)

    def since(self):
        return [(int(bank), int(reg, 16), int(value, 16))
                for bank, reg, value in FAN_WRITE.findall(self.machine.log, self.start)]

    def wait_for(self, expected):
        self.machine.wait_until(lambda: len(self.since()) >= len(expected), "the register writes")
        assert self.since() == expected
        self.mark()


def test_f6_programs_presets_at_once_and_a_dragged_curve_on_apply(machine):
    machine.set_timeout(0).boot_to_setup()
    machine.press("f6").wait_for_text("Optimize All")
    writes = FanWrites(machine)

    # The processor fan's DC preset with the Silent offsets: 0, 40, 60 degrees, 51 then 77.
    machine.click_text("Silent", FAN_BUTTONS)
    writes.wait_for([(2, 0x11, 0), (0, 0x60, 0x80), (0, 0x61, 0), (0, 0x62, 60), (0, 0x63, 51),
                     (0, 0x64, 5), (0, 0x65, 0), (2, 0x10, 40), (2, 0x13, 0), (2, 0x11, 0xC2),
                     (2, 0x15, 0), (2, 0x19, 0), (0, 0x15, 0x80), (0, 0x0A, 0x80), (0, 0x0A, 0)])

    # Chassis fan 1 by hand: the middle point from 70% up to 86%, undone, then again and applied.
    machine.click_text("CHA1 FAN", FAN_LIST).click_text("Manual", FAN_BUTTONS).settle()
    writes.mark()
    machine.drag(point_at(248, 74), point_at(248, 34)).settle()
    machine.click_text("Undo", FAN_BUTTONS).settle()
    machine.drag(point_at(248, 74), point_at(248, 34)).settle()
    assert writes.since() == []
    machine.click_text("Apply", FAN_BUTTONS)
    writes.wait_for([(2, 0x21, 0), (0, 0x69, 30), (0, 0x6A, 70), (0, 0x6B, 77), (0, 0x6C, 35),
                     (2, 0x20, 50), (2, 0x23, 0), (2, 0x21, 0x80), (2, 0x25, 0), (2, 0x29, 0),
                     *latch(1), (0, 0x68, 0x80)])

    # At full speed the processor fan's reading climbs to the fan's top speed.
    machine.click_text("CPU FAN", FAN_LIST).click_text("Full Speed", FAN_BUTTONS)
    writes.wait_for([(0, 0x60, 0x80), (0, 0x63, 0xFF), (2, 0x11, 0), (2, 0x15, 0), (2, 0x19, 0)])
    machine.press("escape").wait_for_text("Hardware Monitor")
    machine.press("f7").wait_for_text("LUMO MODE")

    def cpu_fan_rpm():
        found = re.search(r"(\d+) RPM", machine.screen().text(CPU_FAN_SPEED))
        return found and int(found[1]) > 2300
    machine.wait_until(cpu_fan_rpm, "the processor fan at full speed")


# ---- The O.C. profile page

def open_oc_profile(machine):
    machine.click_text("Tool", TAB_BAR).click_text("O.C. Profile")
    return machine.wait_for_text("File Path: ")


def leave_oc_profile(machine):
    machine.press("escape").wait_for_text("Do you want to exit O.C. Profile?")
    machine.press("enter").wait_for_no_text("File Path: ")


def test_an_oc_profile_on_the_stick_restores_the_settings_it_saved(machine):
    machine.set_timeout(0).boot_to_setup()
    open_oc_profile(machine)
    machine.press("f2").wait_for_text("Save as a new file to the USB drive?")
    machine.type("first").click_text("Ok").wait_for_text("BIOS settings saved:")
    machine.press("enter").wait_for_text("first.CMO")
    leave_oc_profile(machine)

    # A fan preset changes "Ventra"; the profile then takes it back.
    machine.press("f6").wait_for_text("Optimize All")
    writes = FanWrites(machine)
    machine.click_text("Silent", FAN_BUTTONS)
    machine.wait_until(writes.since, "the Silent preset")
    machine.press("escape").wait_for_text("Tool")
    open_oc_profile(machine)
    machine.click_text("first.CMO").wait_for_text("Do you want to load the BIOS settings?")
    machine.press("enter").wait_for_text("BIOS settings loaded successfully!")
    machine.press("enter")
    leave_oc_profile(machine)
    machine.press("f10").click_text("Ok").wait_for_loader()

    machine.power_off()
    profile = machine.read_usb("first.CMO")
    assert len(profile) > 458
    assert machine.variable("Ventra", SETUP_GUID) == variables.factory_default("Ventra", SETUP_GUID).data


def test_the_memory_timings_show_what_each_channel_runs(machine, tmp_path):
    """The board's memory controller answers behind the processor's system-management registers."""
    machine.set_timeout(0).boot_to_setup()
    machine.click_text("Tuning", TAB_BAR).click_text("DRAM Timing Control", PAGE_ROWS)
    machine.wait_for_text("tRCDRD", PAGE_ROWS)
    screen = machine.screen()
    screen.save(tmp_path / "memory_timings.png")
    _, y = screen.find("tRAS", PAGE_ROWS)
    # A tile for each channel, beside the choice: the modules' own timing, as none was chosen.
    assert screen.text((440, y - 14, 550, y + 14)).split() == ["A", "38", "B", "38"]
    assert "memory controller" not in machine.log


def test_over_a_question_only_f12_acts_and_dims_the_page_no_further(machine, tmp_path):
    machine.set_timeout(0).boot_to_setup(lumo_mode=True)
    machine.wait_for_text("LUMO MODE")
    machine.press("f5").wait_for_text("Load Optimized Defaults?")
    asked = machine.screen()
    asked.save(tmp_path / "question.png")
    machine.press("f8").settle()  # the boot menu is the Lumo page's, not the question's
    assert machine.screen().changed_share(asked) < MOVING_SHARE
    machine.press("f12").wait_for_text("Please select the USB flash drive")
    chooser = machine.screen()
    chooser.save(tmp_path / "chooser_over_the_question.png")
    corner = (8, 8)  # the page, outside both bands
    assert chooser.pixel(*corner) == asked.pixel(*corner)
    machine.press("escape").wait_for_text("Load Optimized Defaults?")
    machine.press("escape").wait_for_no_text("Load Optimized Defaults?")


# ---- The change list, the readings the board supplies, and the wheel

FAVOURITES_LIST = (624, 108, 1006, 465)
# The left and right of the voltage tiles' text, behind the tile's bar.
VOLTAGE_TILE = (494, 550)
SATA_INFORMATION = (372, 270, 724, 380)


def test_a_dragged_curve_lists_only_what_changed_under_its_fans_name(machine, tmp_path):
    machine.set_timeout(0).boot_to_setup()
    machine.press("f6").wait_for_text("Optimize All")
    machine.click_text("CHA1 FAN", FAN_LIST).click_text("Manual", FAN_BUTTONS).settle()
    machine.drag(point_at(248, 74), point_at(248, 34)).settle()
    machine.click_text("Apply", FAN_BUTTONS).settle()
    machine.press("escape").wait_for_text("Hardware Monitor")
    machine.press("f10").wait_for_text("Chassis Fan 1: Fan Profile [Standard]->[Manual]")
    machine.wait_for_text("Chassis Fan 1: Middle Duty Cycle (%) [70]->[86]")
    shown = machine.settle().screen()
    shown.save(tmp_path / "changes.png")
    assert not shown.find("Fan Control")
    machine.press("escape").wait_for_no_text("Chassis Fan 1: Fan Profile")


def test_the_board_supplies_the_tuning_voltages_and_its_sata_disk(machine, tmp_path):
    machine.set_timeout(0).boot_to_setup()
    machine.click_text("Tuning", TAB_BAR).wait_for_text("SoC Voltage", PAGE_ROWS)
    screen = machine.settle().screen()
    screen.save(tmp_path / "tuning.png")
    # Each tile is read alone, beside its row's name: read with the bar before it and the rows
    # around it, the reader of texts lost a digit of the small text now and then.
    for name in ("CPU Core Voltage", "SoC Voltage", "DRAM Voltage"):
        row = screen.find(name, PAGE_ROWS)
        assert row, name
        shown = screen.text((VOLTAGE_TILE[0], row[1] - 11, VOLTAGE_TILE[1], row[1] + 11))
        assert re.fullmatch(r"1\.\d{3} ?[Vv]", shown), (name, shown)
    machine.press("f7").wait_for_text("SATA Information")
    machine.wait_for_text("SATA6G_1: Sample SSD", SATA_INFORMATION)
    machine.settle().screen().save(tmp_path / "lumo.png")


def test_the_wheel_scrolls_the_list_under_the_pointer(machine, tmp_path):
    machine.set_timeout(0).boot_to_setup()
    machine.press("f3").wait_for_text("Setup Tree Map")
    machine.wait_for_text("Overclock Profile", FAVOURITES_LIST)
    machine.move(815, 300).wheel(4).settle()
    machine.wait_for_no_text("Overclock Profile", FAVOURITES_LIST)
    machine.wait_for_text("System Date", TREE_ROWS)
    machine.screen().save(tmp_path / "tree_map.png")
