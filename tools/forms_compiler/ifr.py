"""The opcodes and flags of the Internal Forms Representation that the compiler writes."""

import enum
import struct
import uuid

PACKAGE_FORMS = 0x02
PLATFORM_SETUP_CLASS = uuid.UUID("93039971-8545-4B04-B45E-32EB8326040E")
EXTENDED_OPCODE = uuid.UUID("0F0B1735-87A0-4193-B266-538C38AF48CE")
EXTENDED_CLASS, EXTENDED_SUBCLASS = 3, 4

SCOPE = 0x80
QUESTION_INTERACTIVE, QUESTION_RESET_REQUIRED = 0x04, 0x10
DISPLAY_SIGNED, DISPLAY_UNSIGNED, DISPLAY_HEX = 0x00, 0x10, 0x20
OPTION_DEFAULT, OPTION_MANUFACTURING_DEFAULT = 0x10, 0x20
CHECKBOX_DEFAULT, CHECKBOX_MANUFACTURING_DEFAULT = 0x01, 0x02
STORED_IN_CLOCK = 0x10
# The setup driver takes the DEFAULT with id 0x20, not 1, as the manufacturing one.
STANDARD_DEFAULT_ID, MANUFACTURING_DEFAULT_ID = 0, 0x20
VALUE_TYPE_OF_WIDTH = {1: 0, 2: 1, 4: 2, 8: 3}
NO_STORE, NO_OFFSET = 0, 0xFFFF


class Op(enum.IntEnum):
    FORM = 0x01
    SUBTITLE = 0x02
    TEXT = 0x03
    ONE_OF = 0x05
    CHECKBOX = 0x06
    NUMERIC = 0x07
    PASSWORD = 0x08
    ONE_OF_OPTION = 0x09
    SUPPRESS_IF = 0x0A
    ACTION = 0x0C
    FORM_SET = 0x0E
    REF = 0x0F
    NO_SUBMIT_IF = 0x10
    EQ_ID_VAL = 0x12
    AND = 0x15
    OR = 0x16
    NOT = 0x17
    GRAY_OUT_IF = 0x19
    DATE = 0x1A
    TIME = 0x1B
    STRING = 0x1C
    VARSTORE_EFI = 0x26
    END = 0x29
    GREATER_THAN = 0x31
    GREATER_EQUAL = 0x32
    LESS_THAN = 0x33
    LESS_EQUAL = 0x34
    QUESTION_REF1 = 0x40
    TRUE = 0x46
    DEFAULT = 0x5B
    DEFAULT_STORE = 0x5C
    GUID = 0x5F


def opcode(code: Op, data: bytes = b"") -> bytes:
    return bytes([code, 2 + len(data)]) + data


def scope(code: Op, data: bytes = b"", content: bytes = b"") -> bytes:
    return bytes([code, 2 + len(data) | SCOPE]) + data + content + opcode(Op.END)


def words(*values: int) -> bytes:
    return struct.pack(f"<{len(values)}H", *values)
