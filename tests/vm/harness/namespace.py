"""A network namespace of a test's own: a bridge, and the tap device that the board's card plugs into.

Nothing in it is routed out. The namespace lives as long as a process that sleeps in it; every
program that a test runs inside goes through `launcher`.
"""

import os
import subprocess
import time

STOP_WAIT = 10  # seconds


class Namespace:
    def __init__(self, bridge, tap, bridge_mac=None):
        self.bridge = bridge
        self.tap = tap
        self._bridge_address = ["address", bridge_mac] if bridge_mac else []
        self._holder = None

    def open(self):
        self._holder = subprocess.Popen(["unshare", "--net", "--", "sleep", "infinity"],
                                        stdin=subprocess.DEVNULL)
        own = os.stat("/proc/self/ns/net").st_ino
        deadline = time.monotonic() + STOP_WAIT
        while self._holder.poll() is None and os.stat(self.path).st_ino == own:
            assert time.monotonic() < deadline, "the network namespace was not made"
            time.sleep(0.01)
        assert self._holder.poll() is None, "unshare could not make a network namespace"
        for command in (["ip", "link", "set", "lo", "up"],
                        ["ip", "link", "add", self.bridge, *self._bridge_address, "type", "bridge",
                         "forward_delay", "0"],
                        ["ip", "tuntap", "add", "dev", self.tap, "mode", "tap"],
                        ["ip", "link", "set", self.tap, "master", self.bridge],
                        ["ip", "link", "set", self.tap, "up"],
                        ["ip", "link", "set", self.bridge, "up"]):
            self.run(*command)
        return self

    def close(self):
        if self._holder:
            end(self._holder)
            self._holder = None

    @property
    def path(self):
        return f"/proc/{self._holder.pid}/ns/net"

    @property
    def launcher(self):
        """The command prefix that runs a program (QEMU, a server) inside the namespace."""
        return ["nsenter", f"--net={self.path}", "--"]

    def run(self, *command, check=True):
        return subprocess.run([*self.launcher, *command], check=check, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)


def end(process):
    """Ends a process that a test started: politely, then for sure."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(STOP_WAIT)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
