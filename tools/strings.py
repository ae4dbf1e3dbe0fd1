"""Compiles one text file per language into an HII package list and a header of string ids.

A line of en-US.txt is `<id> <Name> = <text>`; a line of the other languages is `<Name> = <text>`.
A text may be wrapped in double quotes to keep its outer blanks, and knows the escapes
\\n \\r \\t \\e \\\\ and \\uXXXX. Lines that start with # are comments. String 1 names the language.

With --own-names, each language's name as it calls itself is added once more, after the last id,
under one id that holds it in every language: a list of languages then reads the same whatever
the language of the screen, with no strings to add at run time.
"""

import argparse
import re
import struct
import sys
import uuid
from dataclasses import dataclass, field
from pathlib import Path

LANGUAGES = ["en-US", "fr-FR", "de-DE", "es-ES", "ru-RU", "ja-JP", "ko-KR", "zh-Hans", "zh-Hant"]
ENGLISH = LANGUAGES[0]

PACKAGE_STRINGS = 0x04
PACKAGE_END = 0xDF
BLOCK_END = 0x00
BLOCK_UCS2 = 0x14
BLOCK_SKIP = 0x21
LANGUAGE_NAME_ID = 1
OWN_NAME_PREFIX = "OwnName"

LINE = re.compile(r"(?:(\d\w*)\s+)?([A-Za-z]\w*)\s*=[ \t]*(.*)")
SPECIFIER = re.compile(r"%%|%[\d*]*l*[sSacdiuxXgGr]")
ESCAPES = {"n": "\n", "r": "\r", "t": "\t", "e": "\x1b", "\\": "\\"}


class SourceError(Exception):
    """A fault in the text files; the message says where."""


@dataclass
class Text:
    id: int
    name: str
    by_language: dict[str, str] = field(default_factory=dict)


def unescape(text: str) -> str:
    if len(text) >= 2 and text[0] == text[-1] == '"':
        text = text[1:-1]
    return re.sub(
        r"\\(u[0-9A-Fa-f]{4}|[nrte\\])",
        lambda match: ESCAPES.get(match[1]) or chr(int(match[1][1:], 16)),
        text,
    )


def read_lines(path: Path):
    """Yields (place, id or None, name, text) for each definition in a file."""
    for number, line in enumerate(path.read_text(encoding="utf-8").split("\n"), 1):
        if not line.strip() or line.startswith("#"):
            continue
        place = f"{path}:{number}"
        match = LINE.fullmatch(line.rstrip(" "))
        if not match:
            raise SourceError(f"{place}: not a definition")
        yield place, match[1] and int(match[1], 0), match[2], unescape(match[3])


def load(folder: Path) -> list[Text]:
    """The texts of a folder in all languages, checked, in the order of their ids."""
    texts: dict[str, Text] = {}
    ids = set()
    for place, string_id, name, english in read_lines(folder / f"{ENGLISH}.txt"):
        if not string_id or string_id in ids or name in texts:
            raise SourceError(f"{place}: {name} needs an id and a name of its own")
        ids.add(string_id)
        texts[name] = Text(string_id, name, {ENGLISH: english})

    for language in LANGUAGES[1:]:
        path = folder / f"{language}.txt"
        for place, _, name, translation in read_lines(path):
            if name not in texts or language in texts[name].by_language:
                raise SourceError(f"{place}: {name} is unknown or translated twice")
            if SPECIFIER.findall(translation) != SPECIFIER.findall(texts[name].by_language[ENGLISH]):
                raise SourceError(f"{place}: the format specifiers of {name} differ from English")
            texts[name].by_language[language] = translation
        if missing := [text.name for text in texts.values() if language not in text.by_language]:
            raise SourceError(f"{path}: no translation of {', '.join(missing)}")
    return sorted(texts.values(), key=lambda text: text.id)


def with_own_names(texts: list[Text]) -> tuple[list[Text], dict[str, Text]]:
    """The texts and, by language code, the added text of that language's own name."""
    names = next(text for text in texts if text.id == LANGUAGE_NAME_ID).by_language
    own = {}
    for number, language in enumerate(LANGUAGES, texts[-1].id + 1):
        name = OWN_NAME_PREFIX + "".join(part.capitalize() for part in language.split("-"))
        own[language] = Text(number, name, dict.fromkeys(LANGUAGES, names[language]))
    return texts + list(own.values()), own


def package(kind: int, body: bytes) -> bytes:
    return struct.pack("<I", kind << 24 | 4 + len(body)) + body


def string_package(texts: list[Text], language: str) -> bytes:
    tail = bytes(32) + struct.pack("<H", LANGUAGE_NAME_ID) + language.encode() + b"\0"
    header_size = 12 + len(tail)
    body = bytearray(struct.pack("<II", header_size, header_size) + tail)
    next_id = 1
    for text in texts:
        if text.id > next_id:
            body += struct.pack("<BH", BLOCK_SKIP, text.id - next_id)
        body += bytes([BLOCK_UCS2]) + (text.by_language[language] + "\0").encode("utf-16-le")
        next_id = text.id + 1
    return package(PACKAGE_STRINGS, bytes(body) + bytes([BLOCK_END]))


def string_packages(texts: list[Text]) -> bytes:
    return b"".join(string_package(texts, language) for language in LANGUAGES)


def package_list(guid: uuid.UUID, packages: bytes) -> bytes:
    packages += package(PACKAGE_END, b"")
    return guid.bytes_le + struct.pack("<I", 20 + len(packages)) + packages


def header(texts: list[Text], own_names: dict[str, Text]) -> str:
    names = "".join(f"  {text.name} = {text.id},\n" for text in texts)
    text = (
        "// Generated by tools/strings.py.\n#pragma once\n\n#include <cstdint>\n"
        "#include <string_view>\n\n"
        f"enum class StringId : uint16_t {{\n  None = 0,\n{names}}};\n"
    )
    if own_names:
        rows = "".join(f'    {{"{code}", StringId::{own.name}}},\n' for code, own in own_names.items())
        text += (
            "\n// Each language's name as it calls itself, under one id for every language.\n"
            "struct OwnLanguageName {\n  std::string_view code;\n  StringId name;\n};\n"
            f"inline constexpr OwnLanguageName kOwnLanguageNames[] = {{\n{rows}}};\n"
        )
    return text


def write_if_changed(path: Path, data: bytes) -> None:
    """Leaves an unchanged file alone, so that what depends on it is not rebuilt."""
    if not path.exists() or path.read_bytes() != data:
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder", type=Path)
    parser.add_argument("--guid", type=uuid.UUID, required=True)
    parser.add_argument("--list", type=Path, required=True)
    parser.add_argument("--header", type=Path)
    parser.add_argument("--own-names", action="store_true",
                        help="add each language's own name under one id for all languages")
    arguments = parser.parse_args()
    try:
        texts = load(arguments.folder)
    except SourceError as error:
        sys.exit(str(error))
    own_names = {}
    if arguments.own_names:
        texts, own_names = with_own_names(texts)
    write_if_changed(arguments.list, package_list(arguments.guid, string_packages(texts)))
    if arguments.header:
        write_if_changed(arguments.header, header(texts, own_names).encode())


if __name__ == "__main__":
    main()
