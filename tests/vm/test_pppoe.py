"""The internet update over PPPoE on the real board, against peers in a network of its own: a stock
PPPoE server for the discovery, and a scripted peer for LCP, PAP, CHAP and IPCP."""

import re
import time

import pytest

from harness.ppp_peer import ScriptedPeer
from harness.pppoe_link import BOARD_MAC, BRIDGE, BRIDGE_MAC, TAP, PppoeLink

NETWORK_STACK_GUID = "D1405D16-7AFC-4695-BB12-41459D3695A2"
LUMO_UPDATE_GUID = "96569704-FCF8-4D11-9972-95C0E1FF65B7"
NON_VOLATILE_BOOT = 3
NETWORK_ROM_POLICY_BYTE = 432
ROM_UEFI_ONLY = 6
NETWORK_STACK_ON = bytes([1]) + bytes(7)

ACCOUNT = "board@isp"
PASSWORD = "Pw-7xQz9"
WRONG_PASSWORD = "Pw-wrong1"
# From the click on OK: a few seconds of discovery and round trips, slowed down by emulation.
ANSWER_TIME = 45  # seconds
# The wizard asks a server that the session cannot reach, with its own bounds on each try.
GIVE_UP_TIME = 120  # seconds
EDIT_BOX_OFFSET = 390  # pixels from the centre of a prompt to its box
DATA_LINE = re.compile(r"pppoe-data:((?: [0-9a-f]{2}){22})")
FAILED = "Connection Failed."
CHECK_NETWORK = "Please check your network connection and try again."


@pytest.fixture
def link(tmp_path):
    with PppoeLink(tmp_path / "network") as made:
        yield made


@pytest.fixture
def board(make_machine, link):
    """A board in the flash tool, whose card is on the link's bridge, with the network enabled."""
    machine = make_machine(tap=TAP, launcher=link.launcher, drivers=["pppoe_data_probe"])
    machine.set_variable("NetworkStackVar", NETWORK_STACK_ON, NETWORK_STACK_GUID, NON_VOLATILE_BOOT)
    machine.patch_variable("Setup", NETWORK_ROM_POLICY_BYTE, bytes([ROM_UEFI_ONLY]))
    machine.set_variable("EnterLumoUpdate", b"\x01", LUMO_UPDATE_GUID, NON_VOLATILE_BOOT)
    machine.set_timeout(0).boot_to_setup()
    return machine


def press_twice(machine, text):
    """Pressing a wizard's button once chooses it, a second time goes on."""
    place = machine.wait_for_text(text)
    machine.click(*place).settle()
    machine.click(*place).move(0, 0).settle()


def type_into(machine, prompt, text):
    x, y = machine.wait_for_text(prompt)
    machine.click(x + EDIT_BOX_OFFSET, y).settle()
    machine.type(text)


def open_pppoe_page(machine, shots=None):
    press_twice(machine, "via Internet")
    press_twice(machine, "PPPoE")
    machine.wait_for_text("Please enter your PPPoE account and password")
    if shots:
        machine.screen().save(shots / "pppoe-account.png")


def log_in(machine, password, shots=None):
    """Types the account and the password and presses OK; returns when it was pressed."""
    type_into(machine, "Account:", ACCOUNT)
    type_into(machine, "Password:", password)
    machine.settle()
    if shots:
        machine.screen().save(shots / "pppoe-typed.png")
    machine.click_text("OK")
    return time.monotonic()


def wait_for_failure(machine, timeout):
    machine.move(0, 0).wait_for_text(FAILED, timeout=timeout)
    assert CHECK_NETWORK in machine.screen()


def try_again(machine):
    """Closes the message and opens the wizard again from the flash tool."""
    machine.click_text("OK").settle()
    machine.click_text("Internet (Offline)").settle()
    machine.move(0, 0)
    press_twice(machine, "PPPoE")
    machine.wait_for_text("Please enter your PPPoE account and password")


def hex_forms(secret):
    """The secret, and how a trace of its bytes would show it."""
    data = secret.encode()
    return [secret, data.hex(), data.hex(" "), data.hex().upper(), data.hex(" ").upper()]


def assert_clean_frames(link):
    """The board sent frames, and tshark finds none of them malformed."""
    link.stop_capture()
    assert link.frames(f"eth.src == {BOARD_MAC} && pppoed", "frame.number")
    assert link.flawed_frames_of(BOARD_MAC) == []


def expected_record(session_id):
    """The session record's bytes: MACs, EtherType and protocol little-endian, the id as sent."""
    return (bytes([1]) + bytes.fromhex(BOARD_MAC.replace(":", ""))
            + bytes.fromhex(BRIDGE_MAC.replace(":", "")) + bytes([0]) + bytes([0x64, 0x88, 0x11, 0])
            + session_id.to_bytes(2, "big") + bytes([0x21, 0]))


def test_discovery_with_a_stock_server_reaches_the_session(board, link, tmp_path):
    pid_file = tmp_path / "pppoe-server.pid"
    link.start_capture()
    # It goes into the background; its pid file names the process to end.
    link.run(["pppoe-server", "-I", BRIDGE, "-S", "BIOS", "-C", "stock-ac", "-N", "1",
              "-X", str(pid_file)])
    try:
        open_pppoe_page(board)
        log_in(board, PASSWORD)
        board.wait_for_log("PPPOE Session Phase start", timeout=ANSWER_TIME)
        # The server's PPP side cannot run here; the session ends in bounded time all the same.
        wait_for_failure(board, GIVE_UP_TIME)
        assert "velkpppoe->Session = " in board.log
    finally:
        server = int(pid_file.read_text().split()[0])
        link.run(["kill", str(server)])

    assert_clean_frames(link)
    codes = [code for code, in link.frames(f"eth.src == {BOARD_MAC} && pppoed", "pppoe.code")]
    assert codes[:2] == ["0x09", "0x19"]  # PADI, then PADR
    # The stock server's cookie came back, and each frame names the service.
    padr, = link.frames(f"eth.src == {BOARD_MAC} && pppoe.code == 0x19",
                        "pppoed.tags.service_name", "pppoed.tags.ac_cookie", "pppoed.tags.host_uniq")
    pads, = link.frames("pppoe.code == 0x65", "pppoed.tags.host_uniq", "pppoe.session_id")
    assert padr[0] == "BIOS" and padr[1]
    assert padr[2] == pads[0]
    # The session starts with our LCP request, in the session the server opened.
    requests = link.frames(f"eth.src == {BOARD_MAC} && lcp && ppp.code == 1", "pppoe.session_id")
    assert requests and requests[0][0] == pads[1]
