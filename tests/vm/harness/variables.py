"""Reads and seeds the non-volatile variables in the machine's flash image."""

import struct
import uuid
from collections import namedtuple

from virtual_machine import BUILD

GLOBAL_GUID = "8BE4DF61-93CA-11D2-AA0D-00E098032B8C"
SETUP_GUID = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
ENGINE_GUID = "C811FA38-42C8-4579-A9BB-60E94EDDFB34"
BOARD_GUID = "6D2F9B14-7A3C-4E85-9C60-B1E84F5A27D3"
# "EnterLumoUpdate", "FTMActiveFlag" and "NetworkStackVar".
LUMO_UPDATE_GUID = "96569704-FCF8-4D11-9972-95C0E1FF65B7"
FRONT_END_GUID = "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"
NETWORK_STACK_GUID = "D1405D16-7AFC-4695-BB12-41459D3695A2"

NON_VOLATILE_ANYTIME = 7
NON_VOLATILE_BOOT = 3
RECORD_START = 0x55AA
STATE_ADDED = 0x3F
STATE_BEING_REPLACED = 0x3E
STATE_DELETED = 0x3D
RECORD = struct.Struct("<HBxI28xII16s")
STORE = struct.Struct("<16xI8x")
VOLUME_HEADER_LENGTH = struct.Struct("<48xH")

Record = namedtuple("Record", "offset end state name guid attributes data")


def _first_offset(flash):
    return VOLUME_HEADER_LENGTH.unpack_from(flash)[0] + STORE.size


def _records(flash):
    offset = _first_offset(flash)
    while True:
        start, state, attributes, name_size, size, guid = RECORD.unpack_from(flash, offset)
        data = offset + RECORD.size + name_size
        if start != RECORD_START or data + size > len(flash):
            return
        name = flash[offset + RECORD.size:data - 2].decode("utf-16-le", "replace")
        end = (data + size + 3) & ~3
        yield Record(offset, end, state, name, str(uuid.UUID(bytes_le=guid)).upper(), attributes,
                     bytes(flash[data:data + size]))
        offset = end


def read_all(path):
    """Maps (name, GUID) to the variable's current record."""
    return {(record.name, record.guid): record for record in _records(path.read_bytes())
            if record.state in (STATE_ADDED, STATE_BEING_REPLACED)}


def write(path, name, guid, data, attributes=NON_VOLATILE_ANYTIME):
    """Replaces a variable, or deletes it when `data` is empty. The machine must be off."""
    flash = bytearray(path.read_bytes())
    free = _first_offset(flash)
    for record in list(_records(flash)):
        if (record.name, record.guid) == (name, guid.upper()):
            flash[record.offset + 2] &= STATE_DELETED
        free = record.end
    if data:
        name_bytes = (name + "\0").encode("utf-16-le")
        header = RECORD.pack(RECORD_START, STATE_ADDED, attributes, len(name_bytes), len(data),
                             uuid.UUID(guid).bytes_le)
        record = header + name_bytes + data
        flash[free:free + len(record)] = record
    path.write_bytes(flash)


def factory_default(name, guid):
    """The variable as the board creates it at its first start."""
    table = (BUILD / "generated/board/variables.bin").read_bytes()
    key = uuid.UUID(guid).bytes_le + (name + "\0").encode("utf-16-le")
    start = table.index(key) + len(key)
    attributes, size = struct.unpack_from("<II", table, start)
    return Record(0, 0, STATE_ADDED, name, guid, attributes, table[start + 8:start + 8 + size])


def load_option(description, device_path, attributes=1, optional_data=b""):
    """The value of a Boot#### variable."""
    return (struct.pack("<IH", attributes, len(device_path))
            + (description + "\0").encode("utf-16-le") + device_path + optional_data)


def parse_load_option(value):
    """Returns (attributes, description, device path)."""
    attributes, path_size = struct.unpack_from("<IH", value)
    end = next(i for i in range(6, len(value), 2) if value[i:i + 2] == b"\0\0")
    return attributes, value[6:end].decode("utf-16-le"), value[end + 2:end + 2 + path_size]
