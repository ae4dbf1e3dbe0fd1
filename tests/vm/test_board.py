"""The reference board itself, and the command that starts it."""

import struct
import subprocess
import time

import pytest

from harness import SAMPLE_LOADER, SETUP_GUID
from harness.qmp import Qmp
from virtual_machine import ROOT, mtools

SATA_DISK, USB_STICK = "UEFI: Sample SSD", "UEFI: USB Drive"


def test_first_start_creates_the_settings_and_boots_the_disk(machine):
    machine.power_on().wait_for_log("Setup: driver entry: EFI_SUCCESS")
    booted = machine.wait_for_loader()

    options = machine.boot_options()
    assert list(options.values()) == [SATA_DISK, USB_STICK]
    assert options[booted] == SATA_DISK
    assert len(machine.variable("Setup", SETUP_GUID)) == 458
    assert machine.variable("Key0000") is None, "the stock menu's hot key is gone"
    machine.wait_for_text("Sample loader")


def test_the_driver_installs_its_protocols_and_its_browser_is_the_only_one(make_machine):
    machine = make_machine(drivers=["probe"]).set_timeout(0).power_on()
    machine.wait_for_log("Setup: driver entry: EFI_SUCCESS")
    for report in ["post-managers 1", "form-browsers 1", "browser-is-ours 1",
                   "logo-notice-is-ours 1", "setup-status 1", "engine-strings 1"]:
        machine.wait_for_log(f"probe: {report}")
    machine.wait_for_loader()


def test_language_time_out_and_options_survive_a_reset(machine):
    machine.set_language("ja-JP").set_timeout(1).power_on().wait_for_loader()
    options = machine.boot_options()

    machine.press("r").wait_for_reset()
    machine.wait_for_loader()
    assert machine.variable("PlatformLang") == b"ja-JP\0"
    assert machine.variable("Timeout") == struct.pack("<H", 1)
    assert machine.boot_options() == options


def test_the_option_of_an_unplugged_stick_goes(machine):
    machine.set_timeout(0).power_on().wait_for_loader()
    machine.power_off()
    machine.hardware.usb_stick = False
    machine.power_on().wait_for_loader()
    assert list(machine.boot_options().values()) == [SATA_DISK]


def test_the_tablet_reaches_the_pointer_device(make_machine):
    machine = make_machine(drivers=["pointer_probe"]).set_timeout().power_on()
    machine.wait_for_log("board: driver 0 returned EFI_SUCCESS")

    machine.click(0, 767).click(1023, 300, "right").wheel(1).wheel(-1)
    for report in ["0,767 state 6", "0,767 state 0", "1023,300 state 1", "state 10", "state 7"]:
        machine.wait_for_log(report)


@pytest.mark.parametrize("arguments, complaint", [
    (["--fast"], "unknown option '--fast'"),
    (["--state"], "--state needs a value"),
    (["--disk", "/no/such/folder"], "is not a folder"),
    (["--driver", "/no/such/file"], "is not a file"),
])
def test_run_refuses_a_bad_option_in_one_line(arguments, complaint):
    result = subprocess.run([ROOT / "scripts/run", *arguments], capture_output=True, text=True)
    assert result.returncode != 0
    assert complaint in result.stderr and len(result.stderr.splitlines()) == 1


def test_run_boots_the_given_disk_and_keeps_its_state(tmp_path_factory):
    folder = tmp_path_factory.mktemp("run")
    (folder / "disk/EFI/BOOT").mkdir(parents=True)
    (folder / "disk/EFI/BOOT/BOOTX64.EFI").write_bytes(SAMPLE_LOADER.read_bytes())
    log = folder / "new/state/debug.log"

    command = [ROOT / "scripts/run", "--headless", "--state", "new/state", "--disk", "disk",
               "--qmp", "qmp"]
    with subprocess.Popen(command, cwd=folder) as run:
        try:
            deadline = time.monotonic() + 300
            while not (log.exists() and "loader: started" in log.read_text()):
                assert run.poll() is None and time.monotonic() < deadline
                time.sleep(0.1)
            assert Qmp(folder / "qmp")("query-status")["running"]
        finally:
            run.terminate()

    assert (log.parent / "vars.fd").exists()
    assert b"USB STICK" in mtools("mlabel", log.parent / "usb.img", "-s", "::")
