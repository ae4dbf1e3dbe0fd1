"""Reads a forms source into a tree of lines, with includes and macros expanded."""

import re
from dataclasses import dataclass, field
from pathlib import Path

from strings import SourceError

WORD = re.compile(r'#.*|(?:"[^"]*"|[^\s"])+')
OPTION = re.compile(r"([a-z]+)=(.+)")


@dataclass
class Line:
    place: str
    words: list[str]
    children: list["Line"] = field(default_factory=list)

    @property
    def keyword(self) -> str:
        return self.words[0]

    @property
    def arguments(self) -> list[str]:
        return [word for word in self.words[1:] if not OPTION.fullmatch(word)]

    @property
    def options(self) -> dict[str, str]:
        return dict(match.groups() for match in map(OPTION.fullmatch, self.words[1:]) if match)

    def error(self, message: str) -> SourceError:
        return SourceError(f"{self.place}: {message}")


def number(text: str) -> int:
    """A number in C notation, or a sum of such."""
    return sum(int(term, 0) for term in text.split("+"))


def read_tree(path: Path) -> list[Line]:
    """Each line is a child of the last line that is indented less."""
    root = Line("", [])
    open_lines = [(-1, root)]
    for line_number, text in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        words = [word for word in WORD.findall(text) if not word.startswith("#")]
        if not words:
            continue
        indent = len(text) - len(text.lstrip())
        while open_lines[-1][0] >= indent:
            open_lines.pop()
        line = Line(f"{path}:{line_number}", words)
        open_lines[-1][1].children.append(line)
        open_lines.append((indent, line))
    return root.children


def expand(lines: list[Line], folder: Path, macros: dict, values: dict) -> list[Line]:
    expanded = []
    for line in lines:
        try:
            words = [word.format(**values) for word in line.words]
        except KeyError as name:
            raise line.error(f"no parameter {name}") from None
        match words:
            case ["include", name]:
                expanded += expand(read_tree(folder / name), folder, macros, {})
            case ["define", name, *parameters]:
                macros[name] = (parameters, line.children)
            case ["use", name, *arguments]:
                if name not in macros or len(macros[name][0]) != len(arguments):
                    raise line.error(f"no macro {name} with {len(arguments)} parameters")
                parameters, body = macros[name]
                expanded += expand(body, folder, macros, dict(zip(parameters, arguments)))
            case _:
                children = expand(line.children, folder, macros, values)
                expanded.append(Line(line.place, words, children))
    return expanded


def load(path: Path) -> list[Line]:
    return expand(read_tree(path), path.parent, {}, {})
