"""One running reference board."""

import re
import shutil
import struct
import subprocess
import tempfile
import time
from pathlib import Path

from PIL import Image
from virtual_machine import BUILD, Hardware, MachineSlot, copy_folder, mtools

from . import variables
from .keyboard import key_codes
from .qmp import Qmp
from .screen import Screen
from .variables import BOARD_GUID, ENGINE_GUID, GLOBAL_GUID, SETUP_GUID

TIMEOUT = 60  # seconds; generous, since every wait ends as soon as its condition holds
POLL_INTERVAL = 0.05
# The firmware takes one key of a burst and drops the rest, so keys come at a typist's pace.
KEY_INTERVAL = 0.15
ECHO_TIMEOUT = 3  # seconds for an input's effect to show before the next key goes out anyway
# Around the place of a click: the pointer icon is drawn below and right of its tip.
CLICK_REACH = 24
STILL = 2  # pixels that a text's place may differ by between two readings of one picture
POINTER_INTERVAL = 0.08
DOUBLE_CLICK_TIME = 0.5
TABLET_RANGE = 0x7FFF

POST_STARTED = "board: power-on"
LOADER_STARTED = "loader: started"
WAIT_FOR_EVER = 0xFFFF
BOOT_TO_FIRMWARE_UI = 1
LUMO_MODE_BYTE = 439
QUIET_BOOT_BYTE = 80


def test_driver(name):
    """The image built from tests/vm/drivers/<name>.cpp."""
    return BUILD / "tests/vm/drivers" / f"{name}.efi"


test_driver.__test__ = False


class Machine:
    """Seed it (variables, USB files), power it on, then press keys and wait for what should follow.

    `disk` is a folder or maps paths to bytes or files; `drivers` are names of test drivers or paths
    of images; `launcher` is a command that QEMU runs under, such as nsenter. Other options are the
    fields of Hardware.
    """

    def __init__(self, folder, *, disk=None, drivers=(), launcher=(), **options):
        self.folder = Path(folder)
        self._launcher = list(launcher)
        self._process = self._qmp = self._socket_folder = self._slot = None
        self._log_start = 0
        self._last_click = (None, 0)
        self._unanswered = None
        if isinstance(disk, dict):
            disk = self._write_files(self.folder / "disk", disk)
        drivers = [test_driver(d) if isinstance(d, str) else d for d in drivers]
        self.hardware = Hardware(self.folder, disk=disk, drivers=drivers, **options)
        self.hardware.prepare()

    # Power

    def power_on(self):
        """Returns when the board hands over to the setup driver's power-on flow."""
        # Not under `folder`: the path of a Unix socket is limited to about a hundred bytes.
        self._socket_folder = tempfile.TemporaryDirectory(prefix="board-")
        self.hardware.qmp = Path(self._socket_folder.name) / "qmp"
        self.hardware.debug_log.write_bytes(b"")
        self._log_start = 0
        self._unanswered = None
        self._slot = MachineSlot()
        with open(self.folder / "qemu.log", "wb") as output:
            self._process = subprocess.Popen(
                [*self._launcher, *self.hardware.command(), "-display", "none"],
                stdin=subprocess.DEVNULL, stdout=output, stderr=output)
        self._qmp = self.wait_until(self._connect, "QEMU's control socket")
        self.wait_for_log(POST_STARTED)
        return self

    def power_off(self):
        if self._qmp:
            self._qmp.close()
        if self._process:
            self._process.terminate()
            self._process.wait()
            self._socket_folder.cleanup()
        if self._slot:
            self._slot.close()
        self._process = self._qmp = self._slot = None

    @property
    def running(self):
        return self._qmp is not None and self._process.poll() is None

    def reset(self):
        """Presses the reset button and waits for the next power-on flow."""
        self._log_start = len(self.log)
        self._unanswered = None
        self._qmp("system_reset")
        self.wait_for_reset()

    def wait_for_reset(self):
        """Waits for the power-on flow that follows a reset by the firmware itself."""
        self.wait_for_log(POST_STARTED)

    def boot_to_setup(self, lumo_mode=False):
        """Powers on straight into setup, as an operating system would ask for it."""
        self.set_variable("OsIndications", struct.pack("<Q", BOOT_TO_FIRMWARE_UI))
        self.patch_variable("Setup", LUMO_MODE_BYTE, bytes([lumo_mode]))
        return self.power_on().wait_for_setup()

    def enter_setup(self):
        """Presses Delete during the power-on wait, until setup opens."""
        self.wait_until(lambda: self.press("delete")._setup_is_drawn(), "setup to open")
        return self.wait_for_setup()

    def wait_for_setup(self):
        self.wait_until(self._setup_is_drawn, "setup to be drawn")
        return self.settle()

    def wait_for_loader(self):
        """Waits for the sample loader; returns the number of the boot option that started it."""
        match = self.wait_for_log(re.compile(LOADER_STARTED + r" by (?:Boot(\w{4})|no option)"))
        return int(match[1], 16) if match[1] else None

    def qmp(self, command, **arguments):
        return self._qmp(command, **arguments)

    # Waiting

    def wait_until(self, condition, what, timeout=TIMEOUT):
        """Returns the condition's first true result."""
        deadline = time.monotonic() + timeout
        while not (result := condition()):
            if self._process and self._process.poll() is not None:
                raise AssertionError(f"QEMU ended: {(self.folder / 'qemu.log').read_text()}")
            if time.monotonic() > deadline:
                raise AssertionError(f"waited in vain for {what}\n{self._evidence()}")
            time.sleep(POLL_INTERVAL)
        return result

    def wait_for_log(self, pattern, timeout=TIMEOUT):
        """Waits for a text or compiled pattern behind the last one waited for; returns the match."""
        regex = re.compile(re.escape(pattern)) if isinstance(pattern, str) else pattern
        match = self.wait_until(lambda: regex.search(self.log, self._log_start),
                                f"'{regex.pattern}' in the debug log", timeout)
        self._log_start = match.end()
        return match

    def wait_for_text(self, text, box=None, timeout=TIMEOUT):
        """Waits until `text` can be read on the screen; returns its centre."""
        return self.wait_until(lambda: self.screen().find(text, box), f"'{text}'", timeout)

    def wait_for_still_text(self, text, box=None, timeout=TIMEOUT):
        """Waits until `text` is read at one place in two looks in a row; returns its centre.

        A page that slides in shows its texts on the way, where a click would miss them.
        """
        last = None

        def still():
            nonlocal last
            place, previous = self.screen().find(text, box), last
            last = place
            if place and previous and max(abs(a - b) for a, b in zip(place, previous)) <= STILL:
                return place
            return None

        return self.wait_until(still, f"'{text}' to stand still", timeout)

    def wait_for_no_text(self, text, box=None, timeout=TIMEOUT):
        self.wait_until(lambda: not self.screen().find(text, box), f"'{text}' to go", timeout)

    def wait_for_change(self, before, box=None, timeout=TIMEOUT):
        self.wait_until(lambda: self.screen().difference(before, box), "a change", timeout)

    def settle(self):
        """Waits until the last input has shown and the screen is at rest.

        At rest, no more than a clock, a reading or a spinner changes between two looks.
        """
        self._await_echo()

        def at_rest():
            before = self.screen()
            time.sleep(0.25)
            return self.screen().changed_share(before) < 0.01

        self.wait_until(at_rest, "the screen to come to rest")
        return self

    # Keyboard and pointer

    def press(self, *keys):
        """Presses keys in turn: "down", "enter", "f10", "shift+tab", "ctrl+f2", "+", "A"."""
        for key in keys:
            codes = key_codes(key)
            strokes = [(code, True) for code in codes] + [(code, False) for code in codes[::-1]]
            self._expect_answer()
            self._send(*[("key", {"down": down, "key": {"type": "qcode", "data": code}})
                         for code, down in strokes])
            time.sleep(KEY_INTERVAL)
        return self

    def type(self, text):
        return self.press(*text)

    def move(self, x, y):
        size = self.screen().size
        self._send(*[("abs", {"axis": axis, "value": (2 * value + 1) * TABLET_RANGE // (2 * side)})
                     for axis, value, side in zip("xy", (x, y), size)])
        time.sleep(POINTER_INTERVAL)
        return self

    def button(self, name, down):
        self._send(("btn", {"button": name, "down": down}))
        time.sleep(POINTER_INTERVAL)
        return self

    def click(self, x, y, button="left"):
        """Clicks, so that a key pressed next reaches the firmware after the click.

        The firmware reads one pointer step per turn of its loop and the keyboard first, so a key
        sent right after a click can overtake it. The pointer therefore moves first and is seen
        there, and the next key waits until the click has shown near where it was made. Drags and
        the wheel are awaited in the same way.
        """
        self._await_echo()
        place, when = self._last_click
        if place == (x, y):
            time.sleep(max(0, when + DOUBLE_CLICK_TIME - time.monotonic()))
        else:
            self._expect_answer(lambda screen: self._near(screen, x, y))
        self.move(x, y)
        # A row, a field's caret or a button shows the click within the band across it.
        self._expect_answer(lambda screen: self._near(screen, x, y, band=True))
        self.button(button, True).button(button, False)
        self._last_click = ((x, y), time.monotonic())
        return self

    def double_click(self, x, y):
        return self.click(x, y).button("left", True).button("left", False)

    def click_text(self, text, box=None):
        return self.click(*self.wait_for_still_text(text, box))

    def drag(self, start, end, steps=8):
        self._expect_answer()
        self.move(*start).button("left", True)
        for step in range(1, steps + 1):
            self.move(*(a + (b - a) * step // steps for a, b in zip(start, end)))
        return self.button("left", False)

    def wheel(self, steps):
        """Turns the wheel; positive steps scroll down."""
        self._expect_answer()
        name = "wheel-down" if steps > 0 else "wheel-up"
        for _ in range(abs(steps)):
            self.button(name, True).button(name, False)
        return self

    # What can be seen

    def screen(self):
        dump = self.folder / "screen.ppm"
        self._qmp("screendump", filename=str(dump.resolve()))
        with Image.open(dump) as image:
            return Screen(image)

    @property
    def log(self):
        """Everything written to the debug port since power-on."""
        return self.hardware.debug_log.read_text(errors="replace")

    def variable(self, name, guid=None):
        """A non-volatile variable's value, or None. Without a GUID, a global one goes first."""
        record = self._record(name, guid)
        return record.data if record else None

    def boot_options(self):
        """Maps option numbers to descriptions, in boot order."""
        order = self.variable("BootOrder") or b""
        return {number: variables.parse_load_option(self.variable(f"Boot{number:04X}"))[1]
                for number, in struct.iter_unpack("<H", order)}

    def usb_files(self):
        listing = mtools("mdir", self.hardware.usb_image, "-/", "-b", "-a", "::/", check=False)
        return [line.removeprefix("::/") for line in listing.decode().splitlines()]

    def read_usb(self, path):
        return mtools("mcopy", self.hardware.usb_image, f"::/{path}", "-")

    # Seeding, while the power is off

    def set_variable(self, name, data, guid=GLOBAL_GUID, attributes=variables.NON_VOLATILE_ANYTIME):
        assert not self.running, "the flash can only be written while the machine is off"
        variables.write(self.hardware.flash, name, guid, data, attributes)
        return self

    def patch_variable(self, name, offset, data, guid=SETUP_GUID):
        """Changes some bytes of one of the board's variables, which starts out at its default."""
        record = self._record(name, guid) or variables.factory_default(name, guid)
        value = record.data[:offset] + data + record.data[offset + len(data):]
        return self.set_variable(name, value, guid, record.attributes)

    def set_timeout(self, seconds=WAIT_FOR_EVER):
        return self.set_variable("KeptTimeout", struct.pack("<H", seconds), BOARD_GUID, 3)

    def set_language(self, code):
        return self.set_variable("KeptPlatformLang", code.encode() + b"\0", BOARD_GUID, 3)

    def set_quiet_boot(self, mode):
        return self.patch_variable("HLVFBESetup", QUIET_BOOT_BYTE, bytes([mode]), ENGINE_GUID)

    def write_usb(self, files):
        """Adds files to the USB stick; `files` maps paths to bytes or files."""
        assert not self.running, "the stick can only be written while the machine is off"
        with tempfile.TemporaryDirectory() as folder:
            copy_folder(self._write_files(Path(folder), files), self.hardware.usb_image)
        return self

    def _record(self, name, guid):
        stored = variables.read_all(self.hardware.flash)
        if guid or (name, GLOBAL_GUID) in stored:
            return stored.get((name, (guid or GLOBAL_GUID).upper()))
        return next((record for record in stored.values() if record.name == name), None)

    def _connect(self):
        try:
            return Qmp(self.hardware.qmp)
        except (FileNotFoundError, ConnectionRefusedError):
            return None

    def _await_echo(self):
        """Waits, for a few seconds at most, until the screen has answered the last input.

        The firmware keeps the first key of a burst and drops the rest, and a busy host can hold
        a key back until the next one arrives; so no key goes out before the input before it has
        changed the screen, unless it changes nothing visible.
        """
        if self._unanswered is None:
            return
        before, box = self._unanswered
        deadline = time.monotonic() + ECHO_TIMEOUT
        while not self.screen().difference(before, box) and time.monotonic() < deadline:
            time.sleep(POLL_INTERVAL)
        if box:
            # A click shows on its press; its release is the next pointer step.
            time.sleep(KEY_INTERVAL)
        self._unanswered = None

    def _expect_answer(self, box=None):
        """Before an input: waits for the answer to the one before, and marks this one's.

        `box`, given the screen, names where the answer must show; by default, anywhere.
        """
        self._await_echo()
        before = self.screen()
        self._unanswered = (before, box(before) if box else None)

    @staticmethod
    def _near(screen, x, y, band=False):
        """The box around a place, or the band of the screen across it."""
        width, height = screen.size
        left, right = (0, width) if band else (max(0, x - CLICK_REACH), min(width, x + CLICK_REACH))
        return (left, max(0, y - CLICK_REACH), right, min(height, y + CLICK_REACH))

    def _send(self, *events):
        self._qmp("input-send-event", events=[{"type": t, "data": data} for t, data in events])

    def _setup_is_drawn(self):
        # Every power-on screen is mostly black; setup fills the screen.
        return self._qmp and self.screen().lit_share() > 0.5

    def _evidence(self):
        lines = ["debug log:", *self.log.splitlines()[-20:]]
        if self.running:
            screen, path = self.screen(), self.folder / "failure.png"
            screen.save(path)
            lines += [f"screen ({path}):", screen.text()]
        return "\n".join(lines)

    @staticmethod
    def _write_files(folder, files):
        folder.mkdir(parents=True, exist_ok=True)
        for name, content in files.items():
            path = folder / name
            path.parent.mkdir(parents=True, exist_ok=True)
            if isinstance(content, bytes):
                path.write_bytes(content)
            else:
                shutil.copyfile(content, path)
        return folder
