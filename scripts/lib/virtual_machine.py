#!/usr/bin/python3
"""The reference board as a QEMU machine: its disks, its flash and its command line.

scripts/run and the virtual-machine tests both start the board through this module.
"""

import argparse
import fcntl
import os
import shutil
import socket
import struct
import subprocess
import sys
import time
from dataclasses import dataclass, field
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
BUILD = ROOT / "build/firmware"
BOARD_IMAGE = BUILD / "board/board.efi"
SAMPLE_LOADER = BUILD / "board/sample_loader.efi"
SAMPLE_UPDATE = BUILD / "generated/board/sample_update.cap"
# A boot manager that Debian ships as an EFI application (scripts/packages.txt installs it).
DEBIAN_BOOT_MANAGER = Path("/usr/lib/systemd/boot/efi/systemd-bootx64.efi")
STOCK_CODE = Path("/usr/share/OVMF/OVMF_CODE_4M.fd")
STOCK_VARIABLES = Path("/usr/share/OVMF/OVMF_VARS_4M.fd")

DEFAULT_LOADER_PATH = "EFI/BOOT/BOOTX64.EFI"
MIB = 1 << 20
SECTOR = 512
FIRST_VNC_PORT = 5900
# Emulated boards are heavy: however many test runs share this machine, only so many run at once.
MACHINE_SLOTS = int(os.environ.get("BOARD_MACHINE_SLOTS", "3"))
SLOT_FOLDER = Path("/tmp/reference-board-slots")


def mtools(program, image, *arguments, check=True):
    """Runs one of the mtools on a FAT image and returns its output."""
    return subprocess.run([program, "-i", str(image), *map(str, arguments)], check=check,
                          stdout=subprocess.PIPE, stdin=subprocess.DEVNULL).stdout


def format_volume(image, size, label):
    mtools("mformat", image, "-T", size // SECTOR, "-h", 64, "-s", 32, "-v", label, "::")


def copy_folder(folder, image):
    entries = sorted(folder.iterdir())
    if entries:
        mtools("mcopy", image, "-s", "-o", *entries, "::/")


def make_usb_stick(image, size=64 * MIB, files=()):
    """A FAT volume without a partition table, with these files in its root."""
    with open(image, "wb") as file:
        file.truncate(size)
    format_volume(image, size, "USB STICK")
    for path in files:
        mtools("mcopy", image, path, f"::/{path.name.upper()}")


def make_disk(image, folder=None):
    """A disk with one EFI system partition that holds `folder`'s files, or the sample loader."""
    content = sum(path.stat().st_size for path in folder.rglob("*")) if folder else 0
    size = (63 + 2 * content // MIB) * MIB
    system_partition = struct.pack("<B3xB3xII", 0x80, 0xEF, MIB // SECTOR, size // SECTOR)
    with open(image, "wb") as file:
        file.write(struct.pack("<440x4s2x16s48xH", b"DISK", system_partition, 0xAA55))
        file.truncate(MIB + size)

    volume = f"{image}@@{MIB}"
    format_volume(volume, size, "SYSTEM")
    if folder:
        copy_folder(folder, volume)
    else:
        mtools("mmd", volume, "::/EFI", "::/EFI/BOOT")
        mtools("mcopy", volume, SAMPLE_LOADER, f"::/{DEFAULT_LOADER_PATH}")


def quoted(value):
    """A value inside one of QEMU's comma-separated options."""
    return str(value).replace(",", ",,")


@dataclass
class Hardware:
    """One machine. `state` is the folder that keeps what outlives a run."""

    state: Path
    disk: Path | None = None  # the SATA disk's files
    drivers: list = field(default_factory=list)
    tap: str | None = None
    qmp: Path | None = None
    usb_stick: bool = True
    usb_read_only: bool = False
    # Files that a new stick starts with.
    usb_files: list = field(default_factory=list)
    board_image: Path = BOARD_IMAGE

    def __post_init__(self):
        self.flash = self.state / "vars.fd"
        self.usb_image = self.state / "usb.img"
        self.disk_image = self.state / "disk.img"
        self.debug_log = self.state / "debug.log"

    def prepare(self):
        self.state.mkdir(parents=True, exist_ok=True)
        if not self.flash.exists():
            shutil.copyfile(STOCK_VARIABLES, self.flash)
        if not self.usb_image.exists():
            make_usb_stick(self.usb_image, files=self.usb_files)
        make_disk(self.disk_image, self.disk)

    def command(self):
        """QEMU's command line, without a display."""
        # KVM only when asked for: under nested virtualisation it can fail in the firmware's first
        # instructions, and emulation always works.
        accelerator = "kvm" if os.environ.get("BOARD_ACCEL") == "kvm" else "tcg"
        network = (f"tap,ifname={quoted(self.tap)},script=no,downscript=no" if self.tap
                   else "user,restrict=on")
        options = [
            ("-name", "Reference board"),
            ("-machine", f"q35,vmport=off,accel={accelerator}"),
            ("-cpu", "EPYC,check=off"),
            ("-m", 512),
            ("-drive", f"if=pflash,format=raw,readonly=on,file={STOCK_CODE}"),
            ("-drive", f"if=pflash,format=raw,file={quoted(self.flash)}"),
            ("-kernel", self.board_image),
            ("-device", "ramfb"),
            ("-drive", f"if=none,id=disk,format=raw,file={quoted(self.disk_image)}"),
            ("-device", "ide-hd,drive=disk,bus=ide.0,model=Sample SSD"),
            ("-device", "qemu-xhci"),
            ("-device", "usb-tablet"),
            ("-netdev", f"{network},id=net"),
            ("-device", "virtio-net-pci,netdev=net,romfile="),
            ("-chardev", f"file,id=debug,path={quoted(self.debug_log)}"),
            ("-device", "isa-debugcon,iobase=0x402,chardev=debug"),
        ]
        if self.usb_stick:
            read_only = "on" if self.usb_read_only else "off"
            options += [("-drive", f"if=none,id=stick,format=raw,readonly={read_only},"
                                   f"file={quoted(self.usb_image)}"),
                        ("-device", "usb-storage,drive=stick,removable=on")]
        for number, driver in enumerate(self.drivers):
            options.append(("-fw_cfg", f"name=opt/board/driver{number},file={quoted(driver)}"))
        if self.qmp:
            options.append(("-qmp", f"unix:{quoted(self.qmp)},server=on,wait=off"))
        return ["qemu-system-x86_64", "-nodefaults", *(str(w) for pair in options for w in pair)]


class MachineSlot:
    """One of MACHINE_SLOTS places for a running board, held by a lock on a file until closed."""

    def __init__(self):
        SLOT_FOLDER.mkdir(exist_ok=True)
        self._file = None
        while self._file is None:
            for number in range(MACHINE_SLOTS):
                candidate = open(SLOT_FOLDER / f"slot{number}", "w")
                try:
                    fcntl.flock(candidate, fcntl.LOCK_EX | fcntl.LOCK_NB)
                except BlockingIOError:
                    candidate.close()
                    continue
                self._file = candidate
                break
            else:
                time.sleep(0.5)

    def close(self):
        if self._file:
            self._file.close()
            self._file = None


def free_vnc_port():
    for port in range(FIRST_VNC_PORT, FIRST_VNC_PORT + 100):
        with socket.socket() as probe:
            try:
                probe.bind(("127.0.0.1", port))
            except OSError:
                continue
            return port
    sys.exit("run: no VNC port is free")


def display_options(display):
    if display == "window":
        return ["-display", "gtk,zoom-to-fit=off"]
    if display == "none":
        return ["-display", "none"]
    port = free_vnc_port()
    print(f"No display: connect a VNC viewer to 127.0.0.1:{port}", flush=True)
    return ["-display", "none", "-vnc", f"127.0.0.1:{port - FIRST_VNC_PORT}"]


def main():
    parser = argparse.ArgumentParser(description="Starts the built board; see scripts/run.")
    parser.add_argument("--display", choices=["window", "vnc", "none"], required=True)
    parser.add_argument("--state", type=Path, required=True)
    parser.add_argument("--disk", type=Path)
    parser.add_argument("--driver", dest="drivers", type=Path, action="append", default=[])
    parser.add_argument("--tap")
    parser.add_argument("--qmp", type=Path)
    options = vars(parser.parse_args())
    display = options.pop("display")

    # A BIOS update to try the flash tool with.
    hardware = Hardware(**options, usb_files=[SAMPLE_UPDATE] if SAMPLE_UPDATE.exists() else [])
    try:
        hardware.prepare()
        command = hardware.command() + display_options(display)
        os.execvp(command[0], command)
    except (OSError, subprocess.CalledProcessError) as error:
        sys.exit(f"run: {error}")


if __name__ == "__main__":
    main()
