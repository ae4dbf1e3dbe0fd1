"""The graphical setup on the real board: the forms of every driver, editing and saving."""

import re
import struct

from harness import variables

TAB_BAR = (0, 80, 840, 112)
PAGE = (0, 112, 840, 580)
ADMINISTRATOR_PASSWORD_ROW = (126, 241)
BOOT_TO_FIRMWARE_UI = 1
TUNING_GUID = "C05FBA7D-7A92-49E0-BCEE-233B14DCA803"
TUNING_STORE = "VARSTORE_OCMR_SETTINGS_NAME"
PERFORMANCE_BOOST = 8
# The firmware's own drivers that publish forms for platform setup.
STOCK_FORMS = {"RAM Disk Configuration", "iSCSI Configuration", "VLAN Configuration",
               "IPv4 Network Configuration", "Tls Auth Configuration"}
# Written by a save (the count of saves, the change log, the favourites and the front page's
# layout), or counted by the firmware.
WRITTEN_BY_A_SAVE = {"SetUpdateCountVar", "BiosEventLog", "MyFav", "FPLayoutOrder", "MTC"}


def test_every_drivers_forms_are_parsed_and_listed(machine):
    machine.set_timeout(0).boot_to_setup()
    parsed, left_out, failed = map(int, re.search(
        r"Form sets: (\d+) parsed, (\d+) left out, (\d+) failed", machine.log).groups())
    # Other classes of forms are left out on purpose; nothing fails to parse.
    assert failed == 0 and "Form set " not in machine.log
    assert left_out >= 1
    assert parsed >= 1 + len(STOCK_FORMS)

    machine.click_text("Advanced", TAB_BAR).settle()
    for title in STOCK_FORMS:
        machine.wait_for_text(title)
    machine.click_text("iSCSI Configuration").wait_for_text("iSCSI Initiator Name")


def test_a_change_reaches_nvram_on_save_and_not_before(machine):
    machine.set_timeout(0).boot_to_setup()
    before = {key: record.data for key, record in variables.read_all(machine.hardware.flash).items()}
    assert before[(TUNING_STORE, TUNING_GUID)][PERFORMANCE_BOOST] == 0

    machine.click_text("Tuning", TAB_BAR).settle()
    machine.click_text("Performance Boost").press("enter").settle()
    assert machine.variable(TUNING_STORE, TUNING_GUID) == before[(TUNING_STORE, TUNING_GUID)]

    machine.press("f10").wait_for_text("Performance Boost [Disabled]->[Enabled]")
    machine.click_text("Ok").wait_for_loader()
    machine.power_off()
    after = {key: record.data for key, record in variables.read_all(machine.hardware.flash).items()}
    assert after[(TUNING_STORE, TUNING_GUID)][PERFORMANCE_BOOST] == 1

    # The other drivers get back the values they gave, so their variables stay as they were.
    changed = {name for name, guid in set(before) | set(after)
               if before.get((name, guid)) != after.get((name, guid))}
    changed -= WRITTEN_BY_A_SAVE | {TUNING_STORE}
    # The firmware's network boot driver adds a boot option of its own once its forms are saved.
    assert not {name for name in changed if not re.fullmatch(r"Boot[0-9A-F]{4}|BootOrder", name)}


def test_an_administrator_password_set_in_setup_guards_it_after_a_reset(machine):
    machine.set_timeout(0).boot_to_setup()
    machine.click_text("Security").wait_for_still_text("Administrator Password Status")
    machine.click(*ADMINISTRATOR_PASSWORD_ROW).wait_for_text("Create New Password")
    machine.type("Secret1").press("enter").type("Secret1").press("enter", "enter")
    machine.wait_for_text("Installed")
    machine.press("f10").click_text("Ok").wait_for_loader()

    machine.power_off()
    machine.set_variable("OsIndications", struct.pack("<Q", BOOT_TO_FIRMWARE_UI)).power_on()
    machine.wait_for_text("Enter Password")
    machine.type("secret1").press("enter")
    machine.wait_for_setup().wait_for_text("Security")


USER_PASSWORD_ROW = (126, 276)


def password_status(machine, prompt):
    """The value beside a status row of the Security page: "Installed" or "Not Installed"."""
    _, y = machine.wait_for_still_text(prompt, PAGE)
    return machine.screen().text((520, y - 12, 840, y + 12)).strip()


def enter_passwords(machine, row, *texts):
    """Opens a password row's dialog and fills its shown fields in turn; Enter on the last is Ok."""
    machine.click(*row).wait_for_text("Create New Password")
    for text in texts:
        machine.type(text).press("enter")
    machine.press("enter")


def test_passwords_are_changed_and_cleared_and_a_wrong_current_one_is_refused(machine):
    machine.set_timeout(0).boot_to_setup()
    machine.click_text("Security").wait_for_still_text("Administrator Password Status")
    enter_passwords(machine, ADMINISTRATOR_PASSWORD_ROW, "Secret1", "Secret1")
    machine.wait_until(lambda: password_status(machine, "Administrator Password Status")
                       == "Installed", "the administrator password to be installed")
    enter_passwords(machine, USER_PASSWORD_ROW, "Guest12", "Guest12")
    machine.wait_until(lambda: password_status(machine, "User Password Status") == "Installed",
                       "the user password to be installed")

    # A wrong current password changes nothing, and Ok goes back to the dialog for another try.
    machine.click(*ADMINISTRATOR_PASSWORD_ROW).wait_for_text("Enter Current Password")
    for text in ["Wrong99", "Other22", "Other22"]:
        machine.type(text).press("enter")
    machine.press("enter").wait_for_text("Invalid Current Password. Retry?")
    machine.click_text("Ok").wait_for_text("Enter Current Password")
    # Case does not matter: the stored text is upper-cased.
    for text in ["secret1", "Other22", "Other22"]:
        machine.type(text).press("enter")
    machine.press("enter").wait_for_no_text("Enter Current Password")
    assert password_status(machine, "Administrator Password Status") == "Installed"

    # The right current password and no new one clears it, once the user agrees.
    machine.click(*USER_PASSWORD_ROW).wait_for_text("Enter Current Password")
    machine.type("GUEST12").press("enter", "enter", "enter", "enter")
    machine.wait_for_text("Clear Old Password. Continue?")
    machine.click_text("Ok").wait_for_no_text("Clear Old Password. Continue?")
    machine.wait_until(lambda: password_status(machine, "User Password Status")
                       == "Not Installed", "the user password to be cleared")

    machine.press("f10").click_text("Ok").wait_for_loader()
    machine.power_off()

    # No power-on password any more; setup asks for the changed administrator password.
    machine.set_variable("OsIndications", struct.pack("<Q", BOOT_TO_FIRMWARE_UI)).power_on()
    machine.wait_for_text("Enter Password")
    machine.type("secret1").press("enter")
    machine.wait_for_text("Invalid Password")
    machine.press("enter").wait_for_text("Enter Password")
    machine.type("other22").press("enter")
    machine.wait_for_setup().click_text("Security").wait_for_text("Administrator Password Status")
    assert password_status(machine, "Administrator Password Status") == "Installed"
    assert password_status(machine, "User Password Status") == "Not Installed"


PROBE_VARIABLE_GUID = "C2E85F14-9B3A-4E07-B6D8-45A1F0E3C962"


def open_advanced_link(machine, title):
    """Walks the Advanced tab's links with Down until `title` shows, and opens it."""
    machine.click_text("Advanced", TAB_BAR).settle()
    machine.wait_until(lambda: machine.press("down").screen().find(title, PAGE), f"'{title}'")
    machine.click_text(title, PAGE).wait_for_text(f"Advanced\\{title}", PAGE)


def test_forms_that_a_drivers_callback_adds_and_withdraws_come_and_go(make_machine):
    machine = make_machine(drivers=["forms_probe"]).set_timeout(0).boot_to_setup()
    machine.wait_for_log("forms: published EFI_SUCCESS")
    open_advanced_link(machine, "Probe Forms")
    machine.click_text("Add Extra Forms", PAGE).wait_for_log("forms: extra added EFI_SUCCESS")
    machine.press("escape").wait_for_no_text("Add Extra Forms", PAGE)
    machine.press("down", "down").wait_for_text("Probe Extra Forms", PAGE)
    machine.click_text("Probe Extra Forms", PAGE).wait_for_text("Added by the probe's callback.")

    machine.press("escape").wait_for_no_text("Added by the probe's callback.")
    machine.click_text("Probe Forms", PAGE).wait_for_text("Remove Extra Forms", PAGE)
    machine.click_text("Remove Extra Forms", PAGE).wait_for_log("forms: extra removed EFI_SUCCESS")
    machine.press("escape").wait_for_no_text("Remove Extra Forms", PAGE)
    machine.press("down", "down").wait_for_text("Probe Forms", PAGE)
    machine.wait_for_no_text("Probe Extra Forms", PAGE)
    assert machine.log.count("board: power-on") == 1


def test_another_driver_shows_its_forms_through_send_form(make_machine):
    machine = make_machine(drivers=["forms_probe"]).set_timeout(0)
    machine.set_variable("FormsProbeSendForm", b"\x01", PROBE_VARIABLE_GUID).power_on()
    machine.wait_for_text("Add Extra Forms")
    machine.wait_for_text("Remove Extra Forms")
    # Only the driver's forms: none of the board's tabs and pages.
    for tab in ["Tuning", "Monitor", "Boot"]:
        assert not machine.screen().find(tab, TAB_BAR)
    machine.press("escape").wait_for_text("Quit without saving?")
    machine.click_text("Ok").wait_for_log("forms: sent EFI_SUCCESS")
    machine.wait_for_loader()
    assert machine.log.count("board: power-on") == 1
