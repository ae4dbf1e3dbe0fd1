"""Drives the reference board in QEMU the way a person would: keys, pointer and a look at the screen.

The driver has no test hook. A test learns what happened from the screen (pixels, and text through
OCR), from the variables in the flash, from the USB stick and from the debug port.
"""

import sys
from pathlib import Path

sys.path.append(str(Path(__file__).resolve().parents[3] / "scripts/lib"))

from virtual_machine import DEBIAN_BOOT_MANAGER, DEFAULT_LOADER_PATH, SAMPLE_LOADER  # noqa: E402

from .machine import Machine, test_driver  # noqa: E402
from .screen import Screen  # noqa: E402
from .variables import (BOARD_GUID, ENGINE_GUID, FRONT_END_GUID, GLOBAL_GUID,  # noqa: E402
                        LUMO_UPDATE_GUID, NETWORK_STACK_GUID, NON_VOLATILE_BOOT, SETUP_GUID,
                        load_option)

__all__ = ["BOARD_GUID", "DEBIAN_BOOT_MANAGER", "DEFAULT_LOADER_PATH", "ENGINE_GUID", "FRONT_END_GUID", "GLOBAL_GUID",
           "LUMO_UPDATE_GUID", "Machine", "NETWORK_STACK_GUID", "NON_VOLATILE_BOOT",
           "SAMPLE_LOADER", "SETUP_GUID", "Screen", "load_option", "test_driver"]
