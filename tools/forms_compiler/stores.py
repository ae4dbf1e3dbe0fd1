"""The variables behind the forms, and the files that carry their default values."""

import struct
import uuid
from dataclasses import dataclass

from setup_data import Variable

from .source import Line, number

ATTRIBUTES = {"boot-only": 2, "stored-boot-only": 3, "volatile": 6, "stored": 7}
NON_VOLATILE = 1
WIDTHS = {"u8": 1, "u16": 2, "u32": 4, "u64": 8, "i8": 1, "i16": 2, "i32": 4, "i64": 8}
DEFAULT_STORES_GUID = uuid.UUID("4599D26F-1A11-49B8-B91F-858745CFF824")

NVAR_HEADER_SIZE = 10
NVAR_NO_NEXT = b"\xff\xff\xff"
NVAR_ASCII_NAME, NVAR_OWN_GUID, NVAR_VALID = 0x02, 0x04, 0x80


@dataclass(eq=False)
class Field:
    store: "Store"
    offset: int
    width: int
    signed: bool = False

    def encode(self, value: int) -> bytes:
        return value.to_bytes(self.width, "little", signed=self.signed)

    def set_defaults(self, standard: int, manufacturing: int) -> None:
        place = slice(self.offset, self.offset + self.width)
        self.store.standard[place] = self.encode(standard)
        self.store.manufacturing[place] = self.encode(manufacturing)


class Store:
    def __init__(self, store_id: int, line: Line, model: dict[str, Variable]):
        self.id = store_id
        self.name, *details = line.arguments
        self.alias = line.options.get("as", self.name)
        self.foreign = "foreign" in details
        if listed := model.get(self.name):
            self.guid, self.size, self.attributes = listed.guid, listed.size, listed.attributes
            self.foreign |= "cache-only" in listed.kind
        else:
            guid, size, attributes = details[:3]
            self.guid, self.size = uuid.UUID(guid), number(size)
            self.attributes = ATTRIBUTES[attributes]
        self.is_text = "ascii" in line.options
        self.standard = bytearray(self.size)
        self.manufacturing = bytearray(self.size)
        self.fields: dict[str, Field] = {}

        if self.is_text:
            self.standard = bytearray(line.options["ascii"].encode() + b"\0")
        for child in line.children:
            if child.keyword == "bytes":
                offset, *values = map(number, child.arguments)
                self._set_bytes(child, offset, bytes(values))
            else:
                self._add_fields(child)

    def _check_fits(self, line: Line, end: int) -> None:
        if end > self.size:
            raise line.error(f"{self.name} is only {self.size} bytes long")

    def _set_bytes(self, line: Line, offset: int, data: bytes) -> None:
        self._check_fits(line, offset + len(data))
        self.standard[offset:offset + len(data)] = data
        self.manufacturing[offset:offset + len(data)] = data

    def _add_fields(self, line: Line) -> None:
        options = line.options
        offset, *kind = line.arguments
        width = 2 * number(options["text"]) if "text" in options else WIDTHS[kind[0]]
        suffixes = range(number(options["count"])) if "count" in options else [""]
        self._check_fits(line, number(offset) + width * len(suffixes))
        for index, suffix in enumerate(suffixes):
            field = Field(self, number(offset) + index * width, width, "".join(kind)[:1] == "i")
            self.fields[f"{line.keyword}{suffix}"] = field
            if "default" in options:
                field.set_defaults(*[number(options["default"])] * 2)


def nvar_store(values: list[tuple[Store, bytes]]) -> bytes:
    """An NVRAM image with one record for each value."""
    image = b""
    for store, value in values:
        body = store.guid.bytes_le + store.name.encode() + b"\0" + value
        image += b"NVAR" + struct.pack("<H", NVAR_HEADER_SIZE + len(body)) + NVAR_NO_NEXT
        image += bytes([NVAR_VALID | NVAR_OWN_GUID | NVAR_ASCII_NAME]) + body
    return image + b"\xff" * 32  # free space, and the empty GUID table


def factory_table(stores: list[Store]) -> bytes:
    """What the board creates at start: {GUID, name, attributes, size, value} for each variable."""
    own = [store for store in stores if not store.foreign]
    settings = [store for store in own if store.attributes & NON_VOLATILE and not store.is_text]
    variables = [(store.guid, store.name, store.attributes, store.standard) for store in own]
    for name, values in [("StdDefaults", [(store, store.standard) for store in settings]),
                         ("MfgDefaults", [(store, store.manufacturing) for store in settings])]:
        variables.append((DEFAULT_STORES_GUID, name, ATTRIBUTES["boot-only"], nvar_store(values)))
    return b"".join(guid.bytes_le + (name + "\0").encode("utf-16-le")
                    + struct.pack("<II", attributes, len(value)) + value
                    for guid, name, attributes, value in variables)
