"""The internet update on the real board, against real servers in a network of the test's own."""

import struct
import time

import pytest
from harness.network import (FIXED_ADDRESS, INDEX_MODEL, NETMASK, NEWER_VERSION, RESOLVER, ROUTER,
                             TAP, Network, damage_crc, rename_member)
from harness import BOARD_GUID, FRONT_END_GUID, NETWORK_STACK_GUID, NON_VOLATILE_BOOT
from harness.flash import (FLASH_WRITTEN, SLOW, choose_internet, confirm_and_flash,
                           connect_by_dhcp, open_flash_tool, open_wizard, press_twice)
from virtual_machine import SAMPLE_UPDATE

CONSOLE_LOCK_PASSWORD = "QuorbaLatch"


@pytest.fixture
def network(tmp_path):
    """The namespace and its servers; ended with the test, whatever happened."""
    network = Network(tmp_path / "network")
    try:
        yield network.start()
    finally:
        network.stop()


@pytest.fixture
def board(make_machine, network):
    """A board plugged into the network, with the stick empty and the network stack on."""
    machine = make_machine(tap=TAP, launcher=network.launcher)
    set_network_stack(machine, True)
    return machine


def set_network_stack(machine, on):
    machine.patch_variable("NetworkStackVar", 0, bytes([on]), guid=NETWORK_STACK_GUID)


def octet_box(row, column):
    """The centre of an octet's box on the fixed-address page."""
    return 479 + 92 * column, 327 + 44 * row


def type_address(machine, row, address):
    for column, octet in enumerate(address.split(".")):
        machine.click(*octet_box(row, column)).press("backspace").type(octet)


def connect_by_fixed_addresses(machine, station=FIXED_ADDRESS, dns=RESOLVER, shots=None):
    press_twice(machine, "Fixed IP")
    machine.wait_for_text("Please enter the following addresses:")
    for row, address in enumerate((station, NETMASK, ROUTER, dns)):
        type_address(machine, row, address)
    if shots:
        machine.screen().save(shots / "fixed-addresses.png")
    machine.click_text("OK")


def download_and_flash(machine, image, shots=None):
    machine.wait_for_text("Latest BIOS file:")
    if shots:
        machine.screen().save(shots / "latest-bios.png")
    machine.click_text("OK")
    confirm_and_flash(machine, image)


def message(machine, title, text, timeout, shot=None):
    """Waits for the wizard's message page and closes it; returns the seconds it took."""
    start = time.monotonic()
    machine.wait_for_text(title, timeout=timeout)
    machine.wait_for_text(text)
    took = time.monotonic() - start
    if shot:
        machine.screen().save(shot)
    machine.click_text("OK").settle()
    return took


def test_a_bios_comes_by_dhcp_from_the_servers_and_is_flashed(make_machine, network, tmp_path):
    image = SAMPLE_UPDATE.read_bytes()
    # No factory flag: the factory's server and its private index.
    network.publish(INDEX_MODEL, NEWER_VERSION, image, factory=True)
    machine = make_machine(tap=TAP, launcher=network.launcher)
    set_network_stack(machine, False)

    # Turning the network stack on restarts the board, back into the flash tool.
    open_flash_tool(machine)
    choose_internet(machine)
    machine.wait_for_text("enables the network-related items")
    machine.click_text("Yes")
    machine.wait_for_reset()
    machine.wait_for_setup()
    choose_internet(machine)
    machine.wait_for_text("Please select the Internet connection type.")
    machine.screen().save(tmp_path / "connection-type.png")

    connect_by_dhcp(machine)
    download_and_flash(machine, image, shots=tmp_path)
    assert "DHCPACK" in network.log("dnsmasq")
    assert "upload.update.test" in network.log("dnsmasq")
    assert f"/AM4/private/{INDEX_MODEL}.idx" in network.log("nginx")
    assert machine.read_usb("UPDATE.CAP") == image
    assert CONSOLE_LOCK_PASSWORD not in machine.log


def test_a_bios_comes_by_fixed_addresses_from_the_public_server(board, network, tmp_path):
    image = SAMPLE_UPDATE.read_bytes()
    network.publish(INDEX_MODEL, NEWER_VERSION, image)
    board.set_variable("FTMActiveFlag", b"\x00", guid=FRONT_END_GUID)
    open_wizard(board)
    connect_by_fixed_addresses(board, shots=tmp_path)
    download_and_flash(board, image)
    assert "DHCPDISCOVER" not in network.log("dnsmasq")
    assert f"download.update.test from {FIXED_ADDRESS}" in network.log("dnsmasq")
    assert f"/Z2/{INDEX_MODEL}.idx" in network.log("nginx")


def test_after_a_failed_write_the_keys_work_again(board, network):
    image = SAMPLE_UPDATE.read_bytes()
    network.publish(INDEX_MODEL, NEWER_VERSION, image, factory=True)
    board.set_variable("FlashFailFromBlock", struct.pack("<I", 10), guid=BOARD_GUID,
                       attributes=NON_VOLATILE_BOOT)
    open_wizard(board)
    connect_by_dhcp(board)
    board.wait_for_text("Latest BIOS file:")
    board.click_text("OK")
    board.wait_for_text("Do you really want to update BIOS?", timeout=SLOW)
    board.click_text("Yes")
    board.wait_for_text("BIOS update failed!", timeout=SLOW)
    # Only keys from here on: the mouse always worked.
    board.press("enter")
    board.wait_for_no_text("BIOS update failed!")
    board.press("esc")
    board.wait_for_text("Do you want to leave Lumo Flash 3?")
    assert not FLASH_WRITTEN.search(board.log)


def reopen_wizard(machine):
    """From the flash tool, after the wizard closed."""
    machine.click_text("Internet (")
    machine.wait_for_text("Please select the Internet connection type.")
    return machine.settle()


def login_box(row):
    """The centre of the account's (0) or the password's (1) box on the PPPoE page."""
    return 622, 337 + 44 * row


CONNECTION_FAILED = ("Connection Failed.", "Please check your network connection")
FILE_NOT_FOUND = ("File not found!", "Server connection failed.")


def test_each_failure_to_connect_ends_in_time_and_the_next_attempt_works(board, network,
                                                                          tmp_path):
    image = SAMPLE_UPDATE.read_bytes()
    network.publish(INDEX_MODEL, NEWER_VERSION, image, factory=True)
    open_wizard(board)

    # A PPPoE attempt with nobody to answer it; its password must not show in the log.
    password = "Pa55-word-9"
    press_twice(board, "PPPoE")
    board.wait_for_still_text("Please enter your PPPoE account and password")
    board.click(*login_box(0)).type("someone")
    board.click(*login_box(1)).type(password)
    board.screen().save(tmp_path / "pppoe.png")
    board.click_text("OK")
    assert message(board, *CONNECTION_FAILED, timeout=120, shot=tmp_path / "failed.png") < 60

    reopen_wizard(board)
    board.qmp("set_link", name="net", up=False)
    connect_by_dhcp(board)
    assert message(board, *CONNECTION_FAILED, timeout=60) < 30
    board.qmp("set_link", name="net", up=True)

    network.start_dnsmasq(dhcp=False)
    reopen_wizard(board)
    connect_by_dhcp(board)
    assert message(board, *CONNECTION_FAILED, timeout=60) < 30
    assert "DHCPACK" not in network.log("dnsmasq")

    network.start_dnsmasq(dns=False)
    network.start_silent_resolver()
    reopen_wizard(board)
    connect_by_dhcp(board)
    # Three tries of ten seconds each.
    assert message(board, *CONNECTION_FAILED, timeout=120) < 60
    assert network.log("silent-dns").count("ignored a query") == 3
    network.stop_server("silent-dns")
    network.start_dnsmasq()

    reopen_wizard(board)
    connect_by_dhcp(board)
    download_and_flash(board, image)
    for secret in (password, CONSOLE_LOCK_PASSWORD):
        assert secret not in board.log


def test_each_failed_download_ends_in_time_and_the_next_attempt_works(board, network, tmp_path):
    image = SAMPLE_UPDATE.read_bytes()
    archive = network.publish(INDEX_MODEL, NEWER_VERSION, image, factory=True,
                              member_name="UPDATE_ONE.CAP")
    kept = archive.read_bytes()

    def attempt(first=False):
        if first:
            open_wizard(board)
        else:
            reopen_wizard(board)
        connect_by_dhcp(board)
        board.wait_for_text("Latest BIOS file:")
        board.click_text("OK")

    archive.unlink()
    attempt(first=True)
    assert message(board, *FILE_NOT_FOUND, timeout=60, shot=tmp_path / "not-found.png") < 30
    assert '" 404 ' in network.log("nginx")
    archive.write_bytes(kept)

    for mode, bound in (("cut", 30), ("stall", 60)):
        network.start_faulty_http(mode)
        attempt()
        assert message(board, *FILE_NOT_FOUND, timeout=120) < bound, mode
        assert f"{mode} after" in network.log("faulty-http")
        network.stop_server("faulty-http")
    network.start_nginx()

    damage_crc(archive)
    attempt()
    assert message(board, *FILE_NOT_FOUND, timeout=60) < 30
    assert "Check CRC32 error" in board.log

    # A name that would climb out of the stick's root folder is not used.
    archive.write_bytes(kept)
    rename_member(archive, "UPDATE_ONE.CAP", "..\\..\\EVIL.CAP")
    attempt()
    confirm_and_flash(board, image)
    files = board.usb_files()
    assert not any("EVIL" in name for name in files), files
    assert board.read_usb("DOWNLOAD.ZIP") == image
