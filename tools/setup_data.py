#!/usr/bin/python3
"""Compiles the prebuilt forms model into SetupData (engine/forms/setup_data_format.h).

Other generators import `load` to learn the model's variables.
"""

import argparse
import struct
import sys
import tomllib
import uuid
from dataclasses import dataclass
from pathlib import Path

HEADER = struct.Struct("<20x16s4x7I")
GLOBAL_RECORD = struct.Struct("<8xHH")
PAGE = struct.Struct("<8xHH2xHHHI4xI")
BLANK_CONTROL = struct.pack("<24xH38x", 0xFFFF)  # it leads to no page
VARIABLE = struct.Struct("<16s80sIII12xH6x")
PACKAGE_LENGTH = struct.Struct("<I4x")
SPECIAL = struct.Struct("<16s80sB3xI")
FORM_SET = struct.Struct("<16sHH")

LONGEST_TEXT = 39
VARIABLE_KINDS = {"read-only": 0x2, "cache-only": 0x4, "efi": 0x1000}
SPECIAL_KINDS = {
    "boot-now": 1,
    "exit-item": 2,
    "dynamic-pages": 3,
    "language": 5,
    "legacy-groups": 7,
    "drive-security": 8,
    "driver-form-sets": 14,
    "health-drivers": 16,
    "health-controllers": 17,
    "driver-options": 18,
}
SPECIAL_FLAGS = {"kind": 0x1, "firmware_file": 0x2, "paths": 0x4, "call_driver": 0x8}


def text_field(text):
    if len(text) > LONGEST_TEXT:
        raise ValueError(f"{text!r} is longer than {LONGEST_TEXT} characters")
    return text.encode("utf-16-le")


@dataclass
class Variable:
    index: int
    name: str
    guid: uuid.UUID
    size: int = 0
    attributes: int = 0
    kind: tuple = ("cache-only", "read-only")
    key: int = 0

    def pack(self):
        kind = sum(VARIABLE_KINDS[flag] for flag in self.kind)
        return VARIABLE.pack(
            self.guid.bytes_le, text_field(self.name), self.attributes, self.key, kind, self.size
        )


@dataclass
class Special:
    guid: uuid.UUID
    kind: str = ""
    firmware_file: bool = False
    paths: tuple = ()
    call_driver: bool = False

    def pack(self):
        flags = sum(bit for field, bit in SPECIAL_FLAGS.items() if getattr(self, field))
        kind = SPECIAL_KINDS[self.kind] if self.kind else 0
        return SPECIAL.pack(self.guid.bytes_le, text_field("|".join(self.paths)), flags, kind)


@dataclass
class Model:
    form_set: uuid.UUID
    form_class: int
    subclass: int
    forms: list
    variables: list
    specials: list


def load(path):
    source = tomllib.loads(Path(path).read_text())

    def guid(name):
        return uuid.UUID(source["guids"].get(name, name))

    def records(record_type, table):
        return [record_type(**{**row, "guid": guid(row["guid"])}) for row in source[table]["list"]]

    spare_guid = guid(source["variables"]["spare_guid"])
    variables = [Variable(i, f"Spare{i}", spare_guid) for i in range(source["variables"]["count"])]
    named = records(Variable, "variables")
    if len({variable.index for variable in named}) != len(named):
        raise ValueError("two variables have the same index")
    for variable in named:
        variables[variable.index] = variable

    form_set = source["form_set"]
    return Model(
        guid(form_set["guid"]),
        form_set["class"],
        form_set["subclass"],
        form_set["forms"],
        variables,
        records(Special, "specials"),
    )


def offset_list(records, base=0):
    """The count, each record's offset from the start of the list plus `base`, and the records."""
    offset = base + 4 * (1 + len(records))
    head = struct.pack("<I", len(records))
    for record in records:
        head += struct.pack("<I", offset)
        offset += len(record)
    return head + b"".join(records)


def pages(model):
    """The root, the first form below it, and the other forms below that."""
    root = PAGE.pack(0, 0, 0, 0, 0, 0, 0)
    return [root] + [
        PAGE.pack(1, form, 0, index, min(index - 1, 1), 0, 0)
        for index, form in enumerate(model.forms, start=1)
    ]


def build(model):
    body = bytearray()

    def position():
        return HEADER.size + len(body)

    def add(part):
        offset = position()
        body.extend(part)
        return offset

    form_sets = [
        FORM_SET.pack(bytes(16), 0, 0),
        FORM_SET.pack(model.form_set.bytes_le, model.form_class, model.subclass),
    ]
    offsets = [
        add(GLOBAL_RECORD.pack(0, 0)),
        add(offset_list(pages(model), base=position())),
        add(BLANK_CONTROL),
        add(offset_list([variable.pack() for variable in model.variables])),
        # No package is this short, so the form set always counts as changed and is parsed.
        add(PACKAGE_LENGTH.pack(0)),
        add(offset_list([special.pack() for special in model.specials])),
        add(offset_list(form_sets)),
    ]
    return HEADER.pack(model.form_set.bytes_le, *offsets) + body


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("source", type=Path)
    parser.add_argument("output", type=Path)
    arguments = parser.parse_args()
    try:
        arguments.output.write_bytes(build(load(arguments.source)))
    except (ValueError, KeyError, IndexError, TypeError) as error:
        sys.exit(f"{arguments.source}: {error!r}")


if __name__ == "__main__":
    main()
