"""The internet update over PPPoE on the real board, against peers in a network of its own: a stock
PPPoE server for the discovery, and a scripted peer for LCP, PAP, CHAP and IPCP."""

import os
import re
import time

import pytest

from harness import LUMO_UPDATE_GUID, NETWORK_STACK_GUID, NON_VOLATILE_BOOT, flash
from harness.ppp_peer import IPCP, LCP, PAP, ScriptedPeer, mac_bytes, option
from harness.pppoe_link import BOARD_MAC, BRIDGE, BRIDGE_MAC, TAP, PppoeLink

# The namespace, its bridge and the tap device are made as root.
pytestmark = pytest.mark.skipif(os.geteuid() != 0, reason="needs root for a network namespace")

NETWORK_ROM_POLICY_BYTE = 432
ROM_UEFI_ONLY = 6
NETWORK_STACK_ON = bytes([1]) + bytes(7)

ACCOUNT = "board@isp"
PASSWORD = "Pw-7xQz9"
WRONG_PASSWORD = "Pw-wrong1"
# From the click on OK: a few seconds of discovery and round trips, slowed down by emulation.
ANSWER_TIME = 45  # seconds
# A refusal ends the wait at once, well inside the 30 seconds that one PPP phase may take.
REFUSAL_TIME = 20  # seconds
# The wizard asks a server that the session cannot reach, with its own bounds on each try.
GIVE_UP_TIME = 120  # seconds
PROMPTS = (150, 310, 430, 420)  # left, top, right, bottom: where the two prompts stand
EDIT_BOX_OFFSET = 390  # pixels from the centre of a prompt to the middle of its box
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
    """Chooses a wizard's button and goes on, then takes the pointer off the texts read next."""
    flash.press_twice(machine, text)
    machine.move(0, 0).settle()


def type_into(machine, prompt, text):
    """Clicks the box right of a prompt and types; the page's text above names both prompts too."""
    x, y = machine.wait_for_still_text(prompt, PROMPTS)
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
    assert ACCOUNT in machine.screen()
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
    return (bytes([1]) + mac_bytes(BOARD_MAC) + mac_bytes(BRIDGE_MAC) + bytes([0])
            + bytes([0x64, 0x88, 0x11, 0])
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
    tags = ("pppoed.tags.service_name", "pppoed.tags.host_uniq", "pppoed.tags.ac_cookie")
    # The first PADI asks for the service by name, with Host-Uniq 1 in the board's byte order.
    padi = link.frames(f"eth.src == {BOARD_MAC} && pppoe.code == 0x09", *tags)[0]
    assert padi[:2] == ("BIOS", "01000000")
    # The server's cookie comes back byte for byte, and its PADS echoes our Host-Uniq.
    pado, = link.frames("pppoe.code == 0x07", *tags)
    padr, = link.frames(f"eth.src == {BOARD_MAC} && pppoe.code == 0x19", *tags)
    pads, = link.frames("pppoe.code == 0x65", "pppoed.tags.host_uniq", "pppoe.session_id")
    assert pado[2] and padr[0] == "BIOS" and padr[2] == pado[2]
    assert padr[1] == pads[0]
    # The session starts with our LCP request, in the session the server opened.
    requests = link.frames(f"eth.src == {BOARD_MAC} && lcp && ppp.code == 1", "pppoe.session_id")
    assert requests and requests[0][0] == pads[1]


@pytest.fixture
def make_peer(link):
    peers = []

    def make(authentication, lose=()):
        peers.append(ScriptedPeer(link.raw_socket(), BRIDGE_MAC, authentication=authentication,
                                  name=ACCOUNT, password=PASSWORD, lose=lose).start())
        return peers[-1]

    yield make
    for peer in peers:
        peer.stop()


def record_line(enabled):
    """The probe's line for the session record with this Enabled byte."""
    return re.compile(rf"pppoe-data:( {enabled:02x}(?: [0-9a-f]{{2}}){{21}})")


def session_record(machine, enabled):
    """The record's 22 bytes, once the probe has seen it with this Enabled byte."""
    return bytes.fromhex(machine.wait_for_log(record_line(enabled), timeout=ANSWER_TIME)[1])


@pytest.mark.parametrize("authentication", ["pap", "chap"])
def test_a_wrong_password_is_refused_and_the_next_attempt_opens_the_session(
        board, link, make_peer, authentication, tmp_path):
    peer = make_peer(authentication)
    link.start_capture()
    open_pppoe_page(board, tmp_path)
    pressed = log_in(board, WRONG_PASSWORD, tmp_path)
    wait_for_failure(board, REFUSAL_TIME)
    assert time.monotonic() - pressed < REFUSAL_TIME
    board.screen().save(tmp_path / "pppoe-refused.png")
    assert "velkpppoe->Session = EFI_INVALID_PARAMETER" in board.log
    assert f"{authentication.upper()}_FAIL" in board.log
    assert [accepted for accepted, _ in peer.authentications] == [False]
    assert peer.saw("PADT")  # The refused session was ended,
    assert not record_line(1).search(board.log)  # and never published.

    try_again(board)
    log_in(board, PASSWORD)
    assert peer.opened.wait(ANSWER_TIME), peer.events
    session_id = peer.session_id
    # The record of the session, as the driver that carries IP in it reads it.
    assert session_record(board, 1) == expected_record(session_id)
    # Compression is refused, nothing else of the peer's request.
    assert peer.ipcp_rejects == [option(2, bytes([0, 0x2D, 15, 1]))]
    # The first request names the peer's address until its Nak gives ours and the servers.
    assert peer.ipcp_requests[0] == (option(3, bytes([10, 0, 0, 1])) + option(129, bytes(4))
                                     + option(131, bytes(4)))
    assert peer.ipcp_requests[-1] == (option(3, bytes([100, 64, 1, 2]))
                                      + option(129, bytes([192, 0, 2, 53]))
                                      + option(131, bytes([192, 0, 2, 54])))
    # Nothing carries IP inside the session here, so the update goes no further, in bounded time;
    # the session is ended and its record disabled.
    wait_for_failure(board, GIVE_UP_TIME)
    board.screen().save(tmp_path / "pppoe-no-further.png")
    assert "velkdns->GetIPbyName = " in board.log
    assert session_record(board, 0)[1:] == expected_record(session_id)[1:]
    assert peer.count("PADT") == 2

    for secret in (PASSWORD, WRONG_PASSWORD):
        for form in hex_forms(secret):
            assert form not in board.log
    assert_clean_frames(link)
    if authentication == "pap":
        # PAP carries the password in clear: that is the protocol.
        assert link.frames("pap.code == 1", "pap.peer_id", "pap.password") == [
            (ACCOUNT, WRONG_PASSWORD), (ACCOUNT, PASSWORD)]
    else:
        assert link.frames("chap.code == 2", "chap.name") == [(ACCOUNT,), (ACCOUNT,)]
        assert link.frames(f'frame contains "{PASSWORD}"', "frame.number") == []


def test_requests_lost_on_the_wire_are_sent_again(board, link, make_peer):
    peer = make_peer("pap", lose=[LCP, PAP, IPCP])
    link.start_capture()
    open_pppoe_page(board)
    log_in(board, PASSWORD)
    assert peer.opened.wait(ANSWER_TIME), peer.events
    assert peer.lose == []
    assert session_record(board, 1) == expected_record(peer.session_id)
    wait_for_failure(board, GIVE_UP_TIME)
    assert_clean_frames(link)
    # Each lost request went out again, about three seconds later.
    for request in ("lcp && ppp.code == 1", "pap.code == 1", "ipcp && ppp.code == 1"):
        sent = [float(when) for when, in link.frames(f"eth.src == {BOARD_MAC} && {request}",
                                                      "frame.time_relative")]
        assert len(sent) >= 2, request
        assert 2 < sent[1] - sent[0] < 6, (request, sent)
