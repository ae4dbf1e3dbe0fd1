"""Gives every text of the forms its string id."""

import re

from strings import LANGUAGES, Text

LITERAL = re.compile(r'"(.*)"(?:@(\d+))?')
NOT_SET_YET = "N/A"


class Texts:
    def __init__(self, translated: list[Text]):
        self._by_id = {text.id: text for text in translated}
        self._translated = {text.name: text.id for text in translated}
        self._literals: dict[str, int] = {}
        self._unused = set(self._translated) - {translated[0].name}
        self.run_time: dict[str, int] = {}

    def has(self, name: str) -> bool:
        return name in self._translated

    def id_of(self, word: str) -> int:
        """Of a translated text's name, a "literal", a "literal"@id or a $RunTimeText."""
        if literal := LITERAL.fullmatch(word):
            if word not in self._literals:
                self._literals[word] = self._add(literal[1], literal[2] and int(literal[2]))
            return self._literals[word]
        if word.startswith("$"):
            if word[1:] not in self.run_time:
                self.reserve(word[1:], 1)
            return self.run_time[word[1:]]
        if not self.has(word):
            raise ValueError(f"there is no text named {word}")
        self._unused.discard(word)
        return self._translated[word]

    def reserve(self, name: str, count: int) -> None:
        self.run_time[name] = [self._add(NOT_SET_YET) for _ in range(count)][0]

    def unused(self) -> list[str]:
        return sorted(self._unused)

    def all(self) -> list[Text]:
        return [text for _, text in sorted(self._by_id.items())]

    def _add(self, text: str, string_id: int | None = None) -> int:
        if string_id in self._by_id:
            raise ValueError(f"string id {string_id} is taken")
        string_id = string_id or max(self._by_id) + 1
        self._by_id[string_id] = Text(string_id, "", dict.fromkeys(LANGUAGES, text))
        return string_id
