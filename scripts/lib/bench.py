#!/usr/bin/python3
"""Times the setup browser and prints one table: the median of each figure, the yardstick that
was measured in the same run, and the goal. scripts/bench builds what this needs first.

In the virtual machine the timing probe (tests/vm/drivers/timing_probe.cpp) watches the setup
driver from outside, with the time-stamp counter: it stamps the debug lines, follows each key to
the frame it leads to, and keeps count of the pool. The unit there is the frame floor: one
full-screen Blt plus one full-screen alpha blend, timed by the probe in the same boots.

Two rows set us beside a program that a user would pick instead: the boot beside Debian's
systemd-boot, started in the same boots after ours, and the JPEG decoder beside libjpeg-turbo, in
one process (bench/jpeg_decode.cpp).
"""

import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.append(str(ROOT / "tests/vm"))

from harness import DEBIAN_BOOT_MANAGER, NETWORK_STACK_GUID, Machine, test_driver  # noqa: E402
from harness.flash import connect_by_dhcp, open_wizard  # noqa: E402
from harness.network import INDEX_MODEL, NEWER_VERSION, TAP, Network  # noqa: E402

BENCH_BUILD = ROOT / "build/bench/bench"
DRIVER_IMAGE = ROOT / "build/firmware/driver/setup_driver.efi"
PROBE = "timing_probe"

# The slide of a page that a tab opens: kSlideTiming in toolkit/controls/containers/page_container.
SLIDE_MS = 400
# The last frame of a slide may start this much after its set duration.
ANIMATION_GAP_MS = 100
FOCUS_MOVES = 5
TAB_SWITCHES = 4
KEYS_TO_THE_TAB_BAR = 10
SETTLE_PAUSE = 0.3

MIB = 1 << 20
# The download: a file of this size, from the update server of a network of the run's own, to a
# board whose network stack is on. The yardstick driver fetches the same file.
DOWNLOAD_SIZE = 16 * MIB
YARDSTICK = "tcp_receive"
DOWNLOAD_WAIT = 600  # seconds
DOWNLOADS_PER_BOOT = 2

SMALL_FORMS, LARGE_FORMS = 500, 5000
JPEG_SIZE = (1024, 768)
JPEG_QUALITY = 90

# The boot manager that a user could pick instead, on the disk of every timed boot: the disk's boot
# loader (tests/vm/drivers/boot_chain.cpp) stamps the counter and starts it, with no wait, and the
# loader that it starts (boot_stamp.cpp) stamps its entry.
PEER_BOOT_MANAGER = DEBIAN_BOOT_MANAGER
PEER_NAME = "systemd-boot"
PEER_DISK = {
    "EFI/BOOT/BOOTX64.EFI": test_driver("boot_chain"),
    "EFI/systemd/systemd-bootx64.efi": PEER_BOOT_MANAGER,  # where boot_chain looks for it
    "EFI/bench/stamp.efi": test_driver("boot_stamp"),
    "loader/loader.conf": b"timeout 0\ndefault stamp.conf\n",
    "loader/entries/stamp.conf": b"title Stamp\nefi /EFI/bench/stamp.efi\n",
}
PEER_GOAL = 0.6  # our boot over theirs


@dataclass
class Row:
    what: str
    where: str
    figure: str
    yardstick: str
    goal: str
    holds: bool | None  # None: not measured


@dataclass
class Frame:
    what: str
    serial: int
    start: int
    end: int


@dataclass
class Probe:
    """What the timing probe said in the boots of this run."""

    ticks_per_ms: list = field(default_factory=list)
    blts: list = field(default_factory=list)
    blends: list = field(default_factory=list)

    def read(self, log):
        self.ticks_per_ms += [int(n) for n in re.findall(r"bench: ticks-per-ms (\d+)", log)]
        self.blts += [int(n) for n in re.findall(r"bench: blt (\d+)", log)]
        self.blends += [int(n) for n in re.findall(r"bench: blend (\d+)", log)]

    @property
    def rate(self):
        return statistics.median(self.ticks_per_ms)

    @property
    def floor(self):
        return statistics.median(self.blts) + statistics.median(self.blends)

    def ms(self, ticks):
        return ticks / self.rate


def frames(log):
    return [Frame(what, int(serial), int(start), int(end)) for what, serial, start, end
            in re.findall(r"bench: frame (\w+) (\d+) (\d+) (\d+)", log)]


def last_key(log):
    return max((f.serial for f in frames(log) if f.what == "key"), default=0)


def stamp(log, text):
    return int(re.search(r"bench: at (\d+) " + re.escape(text), log)[1])


class Keys:
    """Presses keys on a machine and finds the frames that each one led to."""

    def __init__(self, machine):
        self.machine = machine
        self.serial = 0  # the probe's number of the last key pressed

    def press(self, key, settle=True):
        """Returns the frames that followed the key, in order."""
        self.serial = max(last_key(self.machine.log), self.serial) + 1
        self.machine.press(key)
        if settle:
            self.machine.settle()
            time.sleep(SETTLE_PAUSE)
        return [f for f in frames(self.machine.log) if f.what == "key" and f.serial == self.serial]


def page_opening(found, probe):
    """From the key to the end of the page's slide, less the slide's set duration.

    The slide starts with the key, so that is the time until its first frame, and what its last
    frame ran over the duration. Frames after the slide (a clock, a reading) do not count.
    """
    slide, gap = SLIDE_MS * probe.rate, ANIMATION_GAP_MS * probe.rate
    first = found[0]
    last_end = max(f.end for f in found if f.start <= first.start + slide + gap)
    return first.end + max(0, last_end - first.start - slide)


def boot_to_loader(folder, probe):
    """One boot with no wait: the driver's entry, its power-on flow up to the disk's loader, and
    then the peer boot manager from its start to its loader's entry."""
    machine = Machine(folder, disk=PEER_DISK, drivers=[PROBE]).set_timeout(0)
    try:
        machine.power_on()
        found = machine.wait_for_log(re.compile(r"bench: loader-entry (\d+)|bench: chain failed"))
        log = machine.log
    finally:
        machine.power_off()
    if not found[1]:
        raise RuntimeError(f"{PEER_NAME} did not start")
    probe.read(log)
    entry = int(re.search(r"board: volume dispatched in (\d+) ticks", log)[1])
    post = int(re.search(r"bench: start-image (\d+)", log)[1]) - stamp(log, "board: boot manager")
    peer = int(found[1]) - int(re.search(r"bench: chain (\d+)", log)[1])
    return entry, post, peer


def visit_every_screen(machine):
    """Each tab, each page under the advanced tab, and the screens behind the function keys."""
    tab_bar = (0, 80, 840, 112)
    for tab in ["My Favorites", "Main", "Tuning", "Advanced", "Monitor", "Boot", "Tool", "Exit"]:
        machine.click_text(tab, tab_bar).settle()
    machine.click_text("Advanced", tab_bar).settle()
    for page in ["CPU Configuration", "SATA Configuration", "USB Configuration",
                 "Onboard Devices", "Power Management", "RAM Disk Configuration",
                 "iSCSI Configuration", "IPv4 Network Configuration"]:
        machine.click_text(page).settle()
        machine.press("escape").settle()
    for key in ["f1", "f3", "f6"]:
        machine.press(key).settle()
        machine.press("escape").settle()
    machine.press("f7").settle()
    machine.press("f7").settle()


def setup_entry(folder, probe, results):
    """One boot into setup, timed to its first frame and no further."""
    machine = Machine(folder, drivers=[PROBE])
    try:
        machine.boot_to_setup()
        log = machine.log
    finally:
        machine.power_off()
    probe.read(log)
    results["setup"].append(next(f for f in frames(log) if f.what == "setup").end)


def setup_session(folder, probe, results):
    """Opens setup, moves the focus, switches tabs, and visits every screen."""
    machine = Machine(folder, drivers=[PROBE])
    keys = Keys(machine)
    try:
        machine.boot_to_setup()
        log = machine.log
        probe.read(log)
        first = next(f for f in frames(log) if f.what == "setup")
        results["setup"].append(first.end)

        for _ in range(FOCUS_MOVES):
            found = keys.press("down")
            if found:
                results["focus"].append(found[0].end)
        for _ in range(KEYS_TO_THE_TAB_BAR):
            keys.press("up", settle=False)
        machine.settle()
        for _ in range(TAB_SWITCHES):
            found = keys.press("right")
            if found:
                results["page"].append(page_opening(found, probe))

        visit_every_screen(machine)
        peaks = [int(n) for n in re.findall(r"bench: pool (\d+) \d+", machine.log)]
        results["pool"].append(max(peaks))
    finally:
        machine.power_off()


def measure_machine(runs, folder):
    probe = Probe()
    results = {"boot": [], "entry": [], "post": [], "peer": [], "setup": [], "focus": [],
               "page": [], "pool": []}
    # The first boot writes the first-boot defaults; it warms up and is not counted.
    boot_to_loader(folder, Probe())
    for _ in range(runs):
        entry, post, peer = boot_to_loader(folder, probe)
        results["entry"].append(entry)
        results["post"].append(post)
        results["boot"].append(entry + post)
        results["peer"].append(peer)
    sessions = max(1, runs // 2)
    for _ in range(sessions):
        setup_session(folder, probe, results)
    # Setup entry is one figure of each session; the boots that only enter setup give it as many
    # samples as the boot has.
    for _ in range(runs - sessions):
        setup_entry(folder, probe, results)
    return probe, results


def floors_row(what, probe, samples, goal_floors, parts=""):
    floor_ms = probe.ms(probe.floor)
    value_ms = probe.ms(statistics.median(samples))
    return Row(what, "virtual machine",
               f"{value_ms:.1f} ms{parts} = {value_ms / floor_ms:.2f} frame floors"
               f" (n={len(samples)})",
               f"frame floor {floor_ms:.2f} ms (Blt {probe.ms(statistics.median(probe.blts)):.2f}"
               f" + blend {probe.ms(statistics.median(probe.blends)):.2f})",
               f"at most {goal_floors} frame floors", value_ms <= goal_floors * floor_ms)


def peer_boot_row(probe, results):
    ours, theirs = statistics.median(results["boot"]), statistics.median(results["peer"])
    return Row(f"boot beside {PEER_NAME}: driver entry plus RunPostAndBoot, over its"
               " start to its loader's entry, time-out 0 both", "virtual machine",
               f"{probe.ms(ours):.1f} ms over {probe.ms(theirs):.1f} ms = {ours / theirs:.2f} x"
               f" (n={len(results['peer'])}, the same boots)",
               f"{PEER_NAME} {probe.ms(theirs):.1f} ms",
               f"at most {PEER_GOAL} x", ours <= PEER_GOAL * theirs)


def download_ticks(log, start):
    """The ticks of the first download after `start` in the log: request to the last byte."""
    begin = re.compile(r"bench: at (\d+) Download_File").search(log, start)
    end = re.compile(r"bench: at (\d+) ReceiveFile fin, Status = (\S+)").search(log, begin.end())
    if end[2] != "EFI_SUCCESS":
        raise RuntimeError(f"the download failed: {end[2]}")
    return int(end[1]) - int(begin[1]), end.end()


def download_session(network, folder, probe, results):
    """One boot: the yardstick driver's fetch, then downloads by the wizard, by DHCP."""
    machine = Machine(folder, drivers=[PROBE, YARDSTICK], tap=TAP, launcher=network.launcher)
    machine.patch_variable("NetworkStackVar", 0, b"\x01", guid=NETWORK_STACK_GUID)
    try:
        open_wizard(machine)
        bare = machine.wait_for_log(re.compile(r"bench: tcp-receive (\d+) (\d+)|"
                                               r"bench: tcp-receive failed .*"))
        if not bare[1]:
            raise RuntimeError(bare[0])
        results["bare"].append(int(bare[2]))
        connect_by_dhcp(machine)
        start = 0
        for turn in range(DOWNLOADS_PER_BOOT):
            if turn:
                machine.click_text("Internet (")  # still connected: straight to the index
            machine.wait_for_text("Latest BIOS file:")
            machine.click_text("OK")
            try:
                machine.wait_for_text("Downloading file from the internet")
                results["box"].append(True)
            except AssertionError:
                results["box"].append(False)
            # A file of noise has no flash driver in it: the flash tool says so.
            machine.wait_for_text("Selected file is not a UEFI BIOS!", timeout=DOWNLOAD_WAIT)
            ticks, start = download_ticks(machine.log, start)
            results["download"].append(ticks)
            machine.press("enter").settle()
        probe.read(machine.log)
    finally:
        machine.power_off()


def download_row(runs, folder):
    probe = Probe()
    results = {"bare": [], "download": [], "box": []}
    network = Network(folder / "network")
    try:
        network.start()
        network.publish(INDEX_MODEL, NEWER_VERSION, os.urandom(DOWNLOAD_SIZE), factory=True,
                        member_name="BENCH.CAP")
        for run in range(max(1, runs // DOWNLOADS_PER_BOOT)):
            download_session(network, folder / f"download{run}", probe, results)
    finally:
        network.stop()
    download = statistics.median(results["download"])
    bare = statistics.median(results["bare"])
    box = "progress box shown" if all(results["box"]) else "progress box NOT shown"
    return Row(f"{DOWNLOAD_SIZE // MIB} MB download over a bare TCP4 receive loop",
               "virtual machine",
               f"{probe.ms(download):.0f} ms = {download / bare:.2f} x, {box}"
               f" (n={len(results['download'])})",
               f"bare loop {probe.ms(bare):.0f} ms (n={len(results['bare'])})", "at most 1.25 x",
               download <= 1.25 * bare and all(results["box"]))


def machine_rows(runs, folder):
    probe, results = measure_machine(runs, folder)
    pool = statistics.median(results["pool"])
    return [
        floors_row("focus move, key to pixels", probe, results["focus"], 2),
        floors_row("opening a page, less a slide's set duration", probe, results["page"], 10),
        floors_row("setup entry to first frame", probe, results["setup"], 50),
        floors_row("driver entry plus RunPostAndBoot to StartImage, time-out 0", probe,
                   results["boot"], 20,
                   parts=f" (entry {probe.ms(statistics.median(results['entry'])):.1f}"
                         f" + flow {probe.ms(statistics.median(results['post'])):.1f})"),
        peer_boot_row(probe, results),
        download_row(runs, folder),
        Row("peak pool memory after visiting every screen", "virtual machine",
            f"{pool / MIB:.1f} MB allocated after the driver's entry (n={len(results['pool'])})",
            "-", "at most 64 MB",
            pool <= 64 * MIB),
    ]


def printed(command, *names):
    """The numbers of each named line that the command prints."""
    output = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    return [[float(n) for n in re.search(rf"^{name} (.*)$", output, re.M)[1].split()]
            for name in names]


def forms_row(runs):
    def median_of(questions):
        return statistics.median(printed([BENCH_BUILD / "bench_forms", str(questions)],
                                         "parse-and-defaults")[0][0] for _ in range(runs))
    small, large = median_of(SMALL_FORMS), median_of(LARGE_FORMS)
    return Row(f"parse and defaults, {LARGE_FORMS:,} questions over {SMALL_FORMS}",
               "Linux, optimised", f"{large / 1000:.2f} ms = {large / small:.1f} x",
               f"{SMALL_FORMS} questions {small / 1000:.2f} ms", "at most 15 x",
               large <= 15 * small)


def make_photo(folder):
    """A 1024x768 picture with the detail of a photograph, as a baseline JPEG."""
    picture, jpeg = folder / "photo.ppm", folder / "photo.jpg"
    width, height = JPEG_SIZE
    convert = "/usr/bin/convert"  # ImageMagick's own, whatever is first on PATH
    subprocess.run([convert, "-seed", "11", "-size", f"{width}x{height}", "plasma:fractal",
                    "-attenuate", "0.4", "+noise", "Gaussian", str(picture)], check=True)
    subprocess.run(["cjpeg", "-quality", str(JPEG_QUALITY), "-outfile", str(jpeg), str(picture)],
                   check=True)
    return jpeg


def jpeg_row(runs):
    """Both decoders in one process, taking turns on the same file, and their pictures compared."""
    with tempfile.TemporaryDirectory() as folder:
        jpeg = make_photo(Path(folder))
        (ours,), (theirs,), difference, idcts = printed(
            [BENCH_BUILD / "bench_jpeg", str(jpeg), str(4 * runs)],
            "decode", "library", "difference", "library-idct-difference")
    largest, mean = difference
    # Our transform and colour weights are our own, so the pictures differ by some units: that
    # figure is shown, and the row judges speed alone, of pictures of the same size.
    same_size = largest >= 0
    pictures = (f"a channel {largest:.0f} apart at most, {mean:.2f} on average (the library's"
                f" islow and float IDCTs: {idcts[0]:.0f}, {idcts[1]:.2f})" if same_size
                else "pictures of DIFFERENT SIZES")
    return Row("1024x768 JPEG to RGB in memory, beside libjpeg-turbo (SIMD off, islow IDCT, chroma"
               " repeated as ours)", "Linux, optimised",
               f"{ours / 1000:.2f} ms = {ours / theirs:.2f} x (n={4 * runs}); {pictures}",
               f"libjpeg-turbo {theirs / 1000:.2f} ms", "at most 1 x", ours <= theirs and same_size)


def size_row():
    # Fonts and art are firmware files of their own, beside the image in the volume.
    size = DRIVER_IMAGE.stat().st_size
    return Row("driver image, without fonts and art", "build",
               f"{size / MIB:.2f} MB ({size:,} bytes)", "-", "at most 1.5 MB", size <= 1.5 * MIB)


def print_table(rows):
    print("| what | where | median | yardstick, this run | goal | holds |")
    print("|---|---|---|---|---|---|")
    for row in rows:
        holds = "-" if row.holds is None else ("yes" if row.holds else "NO")
        print(f"| {row.what} | {row.where} | {row.figure} | {row.yardstick} | {row.goal} | "
              f"{holds} |")


def main():
    parser = argparse.ArgumentParser(description="Times the setup browser; see scripts/bench.")
    parser.add_argument("--runs", type=int, default=5, help="samples of each figure (default 5)")
    parser.add_argument("--no-machine", action="store_true", help="leave out the virtual machine")
    options = parser.parse_args()

    rows = []
    if options.no_machine:
        rows.append(Row("the virtual machine's rows", "virtual machine", "not measured",
                        "-", "-", None))
    else:
        with tempfile.TemporaryDirectory(prefix="bench-", dir=ROOT / "build") as folder:
            rows += machine_rows(options.runs, Path(folder))
    rows += [forms_row(options.runs), jpeg_row(options.runs), size_row()]
    print_table(rows)


if __name__ == "__main__":
    main()
