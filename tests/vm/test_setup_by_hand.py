"""Setup as a person uses it on the real board: keys alone, the pointer, the dialogs and the save."""

import re

import pytest

from harness import DEFAULT_LOADER_PATH, SAMPLE_LOADER

TAB_BAR = (0, 80, 840, 112)
PAGE = (0, 112, 840, 580)
TUNING_GUID = "C05FBA7D-7A92-49E0-BCEE-233B14DCA803"
TUNING_STORE = "VARSTORE_OCMR_SETTINGS_NAME"
PERFORMANCE_BOOST = 8
USB_STICK = "UEFI: USB Drive"
BOOST_CHANGED = "Performance Boost [Enabled]->[Disabled]"
NO_CHANGES = "You have not made any changes to the BIOS settings."
VALUE_COLUMN = 670
# Where the header's language button opens its list.
LANGUAGE_LIST = (216, 74, 460, 275)


def row_box(machine, prompt):
    """The band of the page that holds the row of `prompt`, from the prompt to the value's end."""
    _, y = machine.wait_for_still_text(prompt, PAGE)
    return (0, y - 14, 840, y + 14)


def test_delete_opens_setup_and_keys_alone_walk_tabs_rows_and_pages(machine):
    machine.set_timeout().power_on().enter_setup()
    machine.wait_for_text("BIOS Information", PAGE)

    machine.press("right").wait_for_text("Overclock Profile", PAGE)
    machine.press("right").wait_for_text("USB Configuration", PAGE)
    # The first row has the focus; Down moves it, so Enter opens the second page.
    machine.press("down", "enter").wait_for_text("Advanced\\SATA Configuration", PAGE)
    machine.press("escape").wait_for_text("USB Configuration", PAGE)
    machine.wait_for_no_text("Advanced\\SATA Configuration", PAGE)
    machine.press("enter").wait_for_text("Advanced\\SATA Configuration", PAGE)
    machine.press("escape").wait_for_text("Power Management", PAGE)
    machine.press("left", "left").wait_for_text("BIOS Information", PAGE)


def open_ipv4_page(machine):
    machine.click_text("Advanced", TAB_BAR).wait_for_text("IPv4 Network Configuration", PAGE)
    machine.click_text("IPv4 Network Configuration", PAGE)
    machine.wait_for_text("Advanced\\IPv4 Network Configuration", PAGE)
    machine.wait_for_text("Configured", PAGE)


def fill_in(machine, prompt, text):
    """Types into the text field of a row, and ends the edit with Enter."""
    _, y = machine.wait_for_still_text(prompt, PAGE)
    machine.click(VALUE_COLUMN, y).settle()
    machine.type(text).press("enter").wait_for_text(text, PAGE)


def console_box_shown(machine):
    """Whether the text console's blue box stands in the middle of the screen, as a stock driver
    draws it to ask something; its grey on blue is beyond the reader of texts."""
    area = machine.screen().image.crop((380, 320, 644, 410))
    blue = sum(1 for r, g, b in area.getdata() if b > 120 and r < 60 and g < 60)
    return blue > 0.25 * area.width * area.height


STATIC_ADDRESS = {"Local IP Address": "192.168.7.20", "Local NetMask": "255.255.255.0",
                  "Local Gateway": "192.168.7.1"}


def test_a_stock_drivers_setting_reaches_it_and_survives_a_reset(machine):
    machine.set_timeout(0).boot_to_setup()
    open_ipv4_page(machine)
    machine.wait_for_no_text("Enable DHCP", PAGE)
    machine.click_text("On", row_box(machine, "Configured"))
    machine.wait_for_text("Local IP Address", PAGE)

    # A static address without an address: the driver refuses, and setup says so and stays.
    machine.press("f10").wait_for_text(NO_CHANGES)
    machine.click_text("Ok")
    # The driver first asks for a key on the text console, which shows over the setup meanwhile.
    machine.wait_until(lambda: console_box_shown(machine), "the driver's question on the console")
    machine.press("enter").wait_for_text("Submit error")
    assert not console_box_shown(machine)
    machine.wait_for_text("Some settings were not taken")
    machine.press("enter").wait_for_no_text("Submit error")
    machine.wait_for_text("Local IP Address", PAGE)
    assert machine.log.count("board: power-on") == 1

    for prompt, text in STATIC_ADDRESS.items():
        fill_in(machine, prompt, text)
    machine.press("f10").wait_for_text(NO_CHANGES)
    machine.click_text("Ok").wait_for_reset()
    machine.wait_for_loader()
    machine.power_off()

    # What the form shows now, the driver gave back from what it stored.
    machine.boot_to_setup()
    open_ipv4_page(machine)
    for text in STATIC_ADDRESS.values():
        machine.wait_for_text(text, PAGE)


def show_changes(machine, expected):
    machine.press("f10").wait_for_text(expected)
    machine.click_text("Cancel").wait_for_no_text(expected)


def test_f2_f5_and_leaving_without_saving_do_what_they_say(machine):
    machine.patch_variable(TUNING_STORE, PERFORMANCE_BOOST, b"\x01", TUNING_GUID)
    machine.set_timeout(0).boot_to_setup()
    machine.click_text("Tuning", TAB_BAR).wait_for_text("Performance Boost", PAGE)
    machine.click_text("Performance Boost", PAGE).press("enter")
    show_changes(machine, BOOST_CHANGED)

    machine.press("f2").wait_for_text("Load Previous Values?")
    machine.click_text("Ok").wait_for_no_text("Load Previous Values?")
    show_changes(machine, NO_CHANGES)

    machine.press("f5").wait_for_text("Load Optimized Defaults?")
    machine.click_text("Ok").wait_for_no_text("Load Optimized Defaults?")
    show_changes(machine, BOOST_CHANGED)

    machine.click_text("Exit", TAB_BAR).click_text("Discard Changes & Exit", PAGE)
    machine.wait_for_text("Quit without saving?")
    machine.click_text("Ok").wait_for_loader()
    machine.power_off()
    assert machine.variable(TUNING_STORE, TUNING_GUID)[PERFORMANCE_BOOST] == 1


def test_a_change_of_language_shows_at_once_and_survives_a_reset(machine):
    machine.set_timeout(0).boot_to_setup()
    before = machine.screen()
    machine.click_text("English", (0, 40, 840, 72)).wait_for_change(before, LANGUAGE_LIST)
    # The button's tip has gone with the list's opening: the whole list can be read and clicked.
    machine.wait_for_text("English", LANGUAGE_LIST)
    machine.click_text("Deutsch", LANGUAGE_LIST).wait_for_text("Erweitert", TAB_BAR)
    machine.wait_for_text("ERWEITERTER MODUS", (100, 0, 840, 40))
    machine.wait_for_text("Beenden", TAB_BAR)
    machine.power_off()
    assert machine.variable("PlatformLang") == b"de-DE\0"

    machine.boot_to_setup().wait_for_text("Erweitert", TAB_BAR)


def look(machine, folder, name, *keys):
    """Presses the keys, waits for the screen to change and come to rest, and keeps a picture."""
    if keys:
        before = machine.screen()
        machine.press(*keys).wait_for_change(before)
    machine.settle().screen().save(folder / f"{name}.png")


@pytest.mark.parametrize("language", ["en-US", "de-DE", "ja-JP"])
def test_every_window_in_three_languages(machine, tmp_path, language):
    """Keeps pictures of the tabs, a sub-page and the dialogs, to be looked at by eye."""
    folder = tmp_path / language
    folder.mkdir()
    machine.set_language(language).set_timeout(0).boot_to_setup()
    look(machine, folder, "tab1")
    for number in range(2, 8):
        look(machine, folder, f"tab{number}", "right")
    look(machine, folder, "tab0", *["left"] * 7)
    look(machine, folder, "tab3", "right", "right", "right")
    look(machine, folder, "sub_page", "enter")
    for key in ["f1", "f2", "f5", "f10"]:
        look(machine, folder, key, key)
        look(machine, folder, f"{key}_closed", "escape")
    assert machine.log.count("board: power-on") == 1


def test_f8s_boot_menu_boots_the_device_chosen(machine):
    machine.write_usb({DEFAULT_LOADER_PATH: SAMPLE_LOADER}).set_timeout().power_on()
    machine.wait_until(lambda: machine.press("f8").screen().find(USB_STICK), "the boot menu")
    machine.click_text(USB_STICK)
    booted = machine.wait_for_loader()
    assert machine.boot_options()[booted] == USB_STICK


def test_the_date_dialog_sets_the_clock(machine):
    machine.set_timeout().boot_to_setup()
    shown = machine.screen().text(row_box(machine, "System Date"))
    month, day, year = map(int, re.search(r"(\d\d)/(\d\d)/(\d{4})", shown).groups())
    step, later_day = ("up", day + 1) if day < 28 else ("down", day - 1)
    later = f"{month:02}/{later_day:02}/{year}"
    machine.click_text("System Date", PAGE).press("enter").wait_for_text("Cancel", PAGE)
    machine.press(step).click_text("Set", PAGE).wait_for_text(later, PAGE)

    # The date is the clock's, so it is still there after a reset, without any save.
    machine.reset()
    machine.enter_setup().wait_for_text(later, PAGE)


def test_launch_efi_shell_starts_the_firmwares_shell_which_takes_keys(machine):
    machine.set_timeout(0).boot_to_setup()
    machine.click_text("Exit", TAB_BAR).click_text("Launch EFI Shell from a Drive", PAGE)
    # The shell writes its text console, which leaves the screen mostly dark.
    machine.wait_until(lambda: not machine._setup_is_drawn(), "the shell's console")
    machine.wait_until(lambda: machine.screen().find("Shell>"), "the shell's prompt")
    # The first key may only end the wait for a start-up script.
    machine.press("enter").settle().type("reset").press("enter").wait_for_reset()


def test_after_the_language_list_the_keys_work_the_page(machine, tmp_path):
    machine.set_timeout(0).boot_to_setup()
    machine.press("right", "right").wait_for_text("USB Configuration", PAGE)
    machine.press("down")
    before = machine.screen()
    machine.click_text("English", (0, 40, 840, 72)).wait_for_change(before, LANGUAGE_LIST)
    machine.click_text("Deutsch", LANGUAGE_LIST).wait_for_text("Erweitert", TAB_BAR)
    machine.press("enter").wait_for_text("Erweitert\\SATA-Konfiguration", PAGE)
    machine.settle().screen().save(tmp_path / "sata_page.png")


def test_enter_in_the_list_of_changes_saves_them(machine):
    machine.patch_variable(TUNING_STORE, PERFORMANCE_BOOST, b"\x01", TUNING_GUID)
    machine.set_timeout(0).boot_to_setup()
    machine.click_text("Tuning", TAB_BAR).wait_for_text("Performance Boost", PAGE)
    machine.click_text("Performance Boost", PAGE).press("enter")
    machine.press("f10").wait_for_text(BOOST_CHANGED)
    machine.press("enter").wait_for_loader()
    machine.power_off()
    assert machine.variable(TUNING_STORE, TUNING_GUID)[PERFORMANCE_BOOST] == 0
