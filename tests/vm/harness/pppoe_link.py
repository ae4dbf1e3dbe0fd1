"""A network of its own for the board's card: a namespace with a bridge and the tap the card plugs
into, the peers' processes started in it, and a capture of everything on the bridge."""

import ctypes
import os
import signal
import socket
import subprocess
import threading
import time
from pathlib import Path

from .namespace import STOP_WAIT, Namespace, end

BRIDGE = "br0"
TAP = "board0"
BRIDGE_MAC = "02:00:5e:00:53:01"
# QEMU gives the first card this address unless told otherwise.
BOARD_MAC = "52:54:00:12:34:56"
CLONE_NEWNET = 0x40000000
ETH_P_ALL = 0x0003
CAPTURE_START = 10  # seconds


class PppoeLink:
    """Use as a context manager; `launcher` runs QEMU inside the namespace."""

    def __init__(self, folder):
        self.folder = Path(folder)
        self.capture_file = self.folder / "bridge.pcap"
        self._link = Namespace(BRIDGE, TAP, BRIDGE_MAC)
        self._processes = []

    def __enter__(self):
        self.folder.mkdir(parents=True, exist_ok=True)
        self._link.open()
        return self

    def __exit__(self, *exception):
        for process in reversed(self._processes):
            end(process)
        self._link.close()

    @property
    def launcher(self):
        return self._link.launcher

    def run(self, command):
        return self._link.run(*command).stdout

    def start(self, command, **options):
        """A process in the namespace, ended with the link."""
        process = subprocess.Popen([*self.launcher, *command], **options)
        self._processes.append(process)
        return process

    def raw_socket(self):
        """A packet socket on the bridge, which sees every frame to and from the board."""
        made = {}

        def open_inside():
            # Only this short-lived thread enters the namespace; the socket stays in it.
            libc = ctypes.CDLL(None, use_errno=True)
            descriptor = os.open(self._link.path, os.O_RDONLY)
            try:
                if libc.setns(descriptor, CLONE_NEWNET) != 0:
                    made["error"] = OSError(ctypes.get_errno(), "setns")
                    return
                made["socket"] = socket.socket(socket.AF_PACKET, socket.SOCK_RAW,
                                               socket.htons(ETH_P_ALL))
                made["socket"].bind((BRIDGE, 0))
            finally:
                os.close(descriptor)

        thread = threading.Thread(target=open_inside)
        thread.start()
        thread.join()
        if "error" in made:
            raise made["error"]
        return made["socket"]

    # The capture

    def start_capture(self):
        with open(self.folder / "tshark.log", "wb") as log:
            process = self.start(["tshark", "-n", "-i", BRIDGE, "-w", str(self.capture_file)],
                                 stdout=log, stderr=log)
        deadline = time.monotonic() + CAPTURE_START
        while b"Capturing on" not in (self.folder / "tshark.log").read_bytes():
            assert process.poll() is None, (self.folder / "tshark.log").read_text()
            assert time.monotonic() < deadline, "tshark did not start capturing"
            time.sleep(0.05)
        self._capture = process
        return self

    def stop_capture(self):
        # tshark writes out what it holds when interrupted.
        self._capture.send_signal(signal.SIGINT)
        self._capture.wait(STOP_WAIT)
        self._processes.remove(self._capture)

    def frames(self, display_filter, *fields):
        """The captured frames that the filter passes, one tuple of the fields each."""
        output = subprocess.run(
            ["tshark", "-n", "-r", str(self.capture_file), "-Y", display_filter, "-T", "fields",
             "-E", "separator=\t", *[part for field in fields for part in ("-e", field)]],
            check=True, capture_output=True, text=True).stdout
        return [tuple(line.split("\t")) for line in output.splitlines()]

    def flawed_frames_of(self, mac):
        """Frames from `mac` that tshark finds malformed or warns about."""
        return self.frames(f"eth.src == {mac} && (_ws.malformed || _ws.expert.severity >= warning)",
                           "frame.number", "_ws.col.Protocol", "_ws.col.Info", "_ws.expert.message")
