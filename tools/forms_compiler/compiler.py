"""Turns the lines of a forms source into IFR."""

import struct
import uuid

from setup_data import Model

from . import ifr
from .ifr import Op, opcode, scope, words
from .source import Line, number
from .stores import Field, Store
from .texts import Texts

LIST_TEMPLATE_KEY = 0xFFFF
SEPARATOR = '":--:"'
NO_TEXT = '""'
ORDERINGS = {">": Op.GREATER_THAN, ">=": Op.GREATER_EQUAL, "<": Op.LESS_THAN, "<=": Op.LESS_EQUAL}


class Compiler:
    """Every statement opens a scope: the setup driver tells rows apart by counting those."""

    def __init__(self, texts: Texts, model: Model):
        self.texts = texts
        self._model = {variable.name: variable for variable in model.variables}
        self.stores: dict[str, Store] = {}
        self.named_questions: dict[str, int] = {}
        self._question_count = 0
        self._field_questions: dict[Field, int] = {}
        self._asked: set[Field] = set()
        self._links: list[tuple[Line, int]] = []
        self._form_id = 0
        self._shared: list[str] = []

    def compile(self, lines: list[Line]) -> bytes:
        form_set, *declarations = lines
        forms: dict[int, tuple[bytes, bytes]] = {}
        for line in declarations:
            self._located(line, lambda: self._declare(line, forms))
        for line, form_id in self._links:
            if form_id not in forms:
                raise line.error(f"there is no form {form_id}")

        (head, content), *others = forms.values()
        body = scope(Op.FORM, head, content + self._probes())
        body += b"".join(scope(Op.FORM, *form) for form in others)
        return self._located(form_set, lambda: self._form_set(form_set, body))

    @staticmethod
    def _located(line: Line, work):
        try:
            return work()
        except KeyError as name:
            raise line.error(f"{name} is unknown or missing") from None
        except (ValueError, IndexError, OverflowError, struct.error) as fault:
            raise line.error(str(fault)) from None

    def _declare(self, line: Line, forms: dict) -> None:
        match line.words:
            case ["store", *_]:
                store = Store(len(self.stores) + 1, line, self._model)
                self.stores[store.alias] = store
            case ["texts", name, count]:
                self.texts.reserve(name, number(count))
            case ["form", form_id, title] if number(form_id) not in forms:
                self._form_id = number(form_id)
                forms[self._form_id] = (words(self._form_id, self.texts.id_of(title)),
                                        self._statements(line.children))
            case _:
                raise ValueError("expected a store, texts or a form with an id of its own")

    def _form_set(self, line: Line, forms: bytes) -> bytes:
        guid, title = line.arguments
        head = uuid.UUID(guid).bytes_le + words(self.texts.id_of(title), self.texts.id_of(NO_TEXT))
        content = b""
        for kind, name in [(ifr.EXTENDED_CLASS, "class"), (ifr.EXTENDED_SUBCLASS, "subclass")]:
            content += opcode(Op.GUID, ifr.EXTENDED_OPCODE.bytes_le + bytes([kind])
                              + words(number(line.options[name])))
        for default_id in ifr.STANDARD_DEFAULT_ID, ifr.MANUFACTURING_DEFAULT_ID:
            content += opcode(Op.DEFAULT_STORE, words(self.texts.id_of(NO_TEXT), default_id))
        for store in self.stores.values():
            content += opcode(Op.VARSTORE_EFI, struct.pack(
                "<H16sIH", store.id, store.guid.bytes_le, store.attributes, store.size)
                + store.name.encode() + b"\0")
        return scope(Op.FORM_SET, head + b"\1" + ifr.PLATFORM_SETUP_CLASS.bytes_le, content + forms)

    def _statements(self, lines: list[Line]) -> bytes:
        return b"".join(self._located(line, lambda: self._statement(line)) for line in lines)

    def _statement(self, line: Line) -> bytes:
        compile_line = getattr(self, "_compile_" + line.keyword.replace("-", "_"), None)
        if not compile_line:
            raise ValueError(f"there is no statement '{line.keyword}'")
        return compile_line(line)

    # Conditions

    def _field(self, name: str) -> Field:
        store, field = name.split(".")
        return self.stores[store].fields[field]

    def _new_question_id(self) -> int:
        self._question_count += 1
        return self._question_count

    def _question_id(self, field: Field) -> int:
        if field not in self._field_questions:
            self._field_questions[field] = self._new_question_id()
        return self._field_questions[field]

    def _expression(self, terms: list[str]) -> bytes:
        for word, code in [("or", Op.OR), ("and", Op.AND)]:
            if word in terms:
                at = terms.index(word)
                return self._expression(terms[:at]) + self._expression(terms[at + 1:]) + opcode(code)
        left, relation, right = terms
        question = self._question_id(self._field(left))
        if relation in ORDERINGS:
            return (opcode(Op.QUESTION_REF1, words(question))
                    + opcode(Op.QUESTION_REF1, words(self._question_id(self._field(right))))
                    + opcode(ORDERINGS[relation]))
        negation = {"==": b"", "!=": opcode(Op.NOT)}[relation]
        return opcode(Op.EQ_ID_VAL, words(question, number(right))) + negation

    def _conditional(self, code: Op, terms: list[str], line: Line) -> bytes:
        return scope(code, b"", self._expression(terms) + self._statements(line.children))

    def _compile_hide_if(self, line: Line) -> bytes:
        return self._conditional(Op.SUPPRESS_IF, line.words[1:], line)

    def _compile_grey_if(self, line: Line) -> bytes:
        return self._conditional(Op.GRAY_OUT_IF, line.words[1:], line)

    def _compile_each(self, line: Line) -> bytes:
        return self._conditional(Op.SUPPRESS_IF, [line.words[1], "==", str(LIST_TEMPLATE_KEY)], line)

    def _compile_no_submit_if(self, line: Line) -> bytes:
        return scope(Op.NO_SUBMIT_IF, words(self.texts.id_of(line.words[1])),
                     self._expression(line.words[2:]))

    def _compile_with(self, line: Line) -> bytes:
        outer, self._shared = self._shared, self._shared + line.words[1:]
        content = self._statements(line.children)
        self._shared = outer
        return content

    def _probes(self) -> bytes:
        """A condition can only test a question, so a field that has none gets a hidden one."""
        unasked = [field for field in self._field_questions if field not in self._asked]
        return b"".join(self._hidden_number(field, Line("", ["hidden"])) for field in unasked)

    # Statements

    def _prompt_and_help(self, line: Line, prompt: str) -> bytes:
        own_help = prompt + "Help" if self.texts.has(prompt + "Help") else None
        shared_help = Line("", ["with", *self._shared]).options.get("help", NO_TEXT)
        help_text = line.options.get("help") or own_help or shared_help
        return words(self.texts.id_of(prompt), self.texts.id_of(help_text))

    def _compile_subtitle(self, line: Line) -> bytes:
        return scope(Op.SUBTITLE, words(self.texts.id_of(line.words[1]), 0) + b"\0")

    def _compile_text(self, line: Line) -> bytes:
        prompt, value = line.arguments
        return scope(Op.TEXT, words(*map(self.texts.id_of, [prompt, NO_TEXT, value])))

    def _compile_separator(self, line: Line) -> bytes:
        return self._compile_text(Line(line.place, ["text", SEPARATOR, NO_TEXT]))

    # Questions

    def _question(self, line: Line, prompt: str, field: Field | None = None) -> bytes:
        first_on_field = field and field not in self._asked
        question_id = self._question_id(field) if first_on_field else self._new_question_id()
        self._asked.add(field)
        flags = ifr.QUESTION_RESET_REQUIRED if field and "reset" in self._shared + line.words else 0
        if "id" in line.options:
            self.named_questions[line.options["id"]] = question_id
            flags |= ifr.QUESTION_INTERACTIVE
        storage = (field.store.id, field.offset) if field else (ifr.NO_STORE, ifr.NO_OFFSET)
        return self._prompt_and_help(line, prompt) + words(question_id, *storage) + bytes([flags])

    def _stored_question(self, line: Line) -> tuple[Field, bytes]:
        field = self._field(line.arguments[0])
        return field, self._question(line, line.arguments[1], field)

    @staticmethod
    def _defaults(line: Line, field: Field, allowed) -> tuple[int, int] | tuple[()]:
        """The standard and the manufacturing default, which also go into the default stores."""
        if "default" not in line.options:
            return ()
        standard = line.options["default"]
        defaults = number(standard), number(line.options.get("manufacturing", standard))
        if any(value not in allowed for value in defaults):
            raise ValueError("a default is not one of the question's values")
        field.set_defaults(*defaults)
        return defaults

    def _compile_link(self, line: Line) -> bytes:
        prompt, *target = line.arguments
        form_id = number(target[0]) if target else self._form_id
        self._links.append((line, form_id))
        return scope(Op.REF, self._question(line, prompt) + words(form_id))

    def _compile_action(self, line: Line) -> bytes:
        return scope(Op.ACTION, self._question(line, line.arguments[0]) + words(0))

    def _compile_date(self, line: Line) -> bytes:
        return scope(Op.DATE, self._question(line, line.words[1]) + bytes([ifr.STORED_IN_CLOCK]))

    def _compile_time(self, line: Line) -> bytes:
        return scope(Op.TIME, self._question(line, line.words[1]) + bytes([ifr.STORED_IN_CLOCK]))

    def _compile_string(self, line: Line) -> bytes:
        field, head = self._stored_question(line)
        return scope(Op.STRING, head + bytes([0, field.width // 2, 0]))

    def _compile_password(self, line: Line) -> bytes:
        field, head = self._stored_question(line)
        return scope(Op.PASSWORD, head + words(number(line.options.get("min", "0")), field.width // 2))

    def _compile_checkbox(self, line: Line) -> bytes:
        field, head = self._stored_question(line)
        standard, manufacturing = self._defaults(line, field, (0, 1))
        flags = standard * ifr.CHECKBOX_DEFAULT | manufacturing * ifr.CHECKBOX_MANUFACTURING_DEFAULT
        return scope(Op.CHECKBOX, head + bytes([flags]))

    def _number(self, line: Line, field: Field, head: bytes) -> bytes:
        minimum = number(line.options.get("min", "0"))
        maximum = number(line.options.get("max", str(256 ** field.width - 1)))
        step = number(line.options.get("step", "1"))
        value_type = ifr.VALUE_TYPE_OF_WIDTH[field.width]
        display = (ifr.DISPLAY_SIGNED if field.signed
                   else ifr.DISPLAY_HEX if "hex" in line.words else ifr.DISPLAY_UNSIGNED)
        defaults = zip([ifr.STANDARD_DEFAULT_ID, ifr.MANUFACTURING_DEFAULT_ID],
                       self._defaults(line, field, range(minimum, maximum + 1)))
        content = b"".join(opcode(Op.DEFAULT, words(kind) + bytes([value_type]) + field.encode(value))
                           for kind, value in defaults)
        limits = b"".join(map(field.encode, [minimum, maximum, step]))
        return scope(Op.NUMERIC, head + bytes([value_type | display]) + limits,
                     content + self._statements(line.children))

    def _compile_numeric(self, line: Line) -> bytes:
        return self._number(line, *self._stored_question(line))

    def _hidden_number(self, field: Field, line: Line) -> bytes:
        # The prompt's id is 0, by which lists of questions such as the tree map pass it over.
        head = words(0, 0) + self._question(line, NO_TEXT, field)[4:]
        return scope(Op.SUPPRESS_IF, b"", opcode(Op.TRUE) + self._number(line, field, head))

    def _compile_hidden(self, line: Line) -> bytes:
        return self._hidden_number(self._field(line.arguments[0]), line)

    def _choices(self, line: Line) -> dict[int, int]:
        """Maps values to string ids."""
        if line.keyword != "range":
            return {number(line.keyword): self.texts.id_of(line.words[1])}
        first, last, step, pattern = line.arguments
        divisor = number(line.options.get("divisor", "1"))
        return {value: self.texts.id_of(pattern % (value / divisor))
                for value in range(number(first), number(last) + 1, number(step))}

    def _compile_oneof(self, line: Line) -> bytes:
        field, head = self._stored_question(line)
        choices = {}
        for child in line.children:
            choices |= self._located(child, lambda: self._choices(child))
        standard, manufacturing = self._defaults(line, field, choices) or (None, None)
        value_type = ifr.VALUE_TYPE_OF_WIDTH[field.width]
        content = b""
        for value, text in choices.items():
            flags = (value_type | (value == standard) * ifr.OPTION_DEFAULT
                     | (value == manufacturing) * ifr.OPTION_MANUFACTURING_DEFAULT)
            content += opcode(Op.ONE_OF_OPTION,
                              words(text) + bytes([flags, value_type]) + field.encode(value))
        limits = b"".join(map(field.encode, [min(choices), max(choices), 0]))
        return scope(Op.ONE_OF, head + bytes([value_type | ifr.DISPLAY_UNSIGNED]) + limits, content)
