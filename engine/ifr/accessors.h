// The properties of statements and questions, read straight out of their opcodes.
// Each accessor answers 0 for an opcode that lacks the property, and for no opcode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/ifr/opcode.h"

namespace engine {

struct ControlRecord;

// Whether the opcode begins with an ifr::Question.
bool IsQuestion(ifr::Op code);
// SUPPRESS_IF, GRAY_OUT_IF, DISABLE_IF, INCONSISTENT_IF or NO_SUBMIT_IF.
bool IsCondition(ifr::Op code);

// Of questions and reset buttons; the help also of TEXT.
StringId GetPromptStringId(Opcode opcode);
StringId GetHelpStringId(Opcode opcode);
// Of FORM, FORM_SET and SUBTITLE.
StringId GetTitleStringId(Opcode opcode);

// The limits of a NUMERIC, or the length in characters of a STRING or PASSWORD.
uint64_t GetQuestionMinimum(Opcode opcode);
uint64_t GetQuestionMaximum(Opcode opcode);
uint64_t GetQuestionStep(Opcode opcode);

// The bytes that the question takes in its variable; 0 for an ORDERED_LIST.
size_t GetQuestionStorageWidth(Opcode opcode);
// Where they begin: 0 in a name/value store, whose every question is a variable of its own.
size_t GetQuestionVarOffset(const ControlRecord& control);

// The size of an unsigned number of that type; 1 for every other type.
size_t GetNumberWidth(ifr::ValueType type);

struct Option {
  StringId text;
  uint64_t value;
};

struct OptionList {
  efi::HiiHandle strings;  // the package list that holds the options' texts
  std::vector<Option> options;
};

// The options of a ONE_OF or ORDERED_LIST that are not suppressed now; for a CHECKBOX the
// engine's own "Disabled" and "Enabled".
OptionList GetOptionList(const ControlRecord& control);

struct OrderedListElement {
  ifr::ValueType type = ifr::ValueType::Uint8;
  size_t width = 1;
};

// The element of an ORDERED_LIST, as its first option that is not suppressed declares it.
OrderedListElement GetOrderedListValues(const ControlRecord& control);

inline constexpr uint16_t kNoSuppressingValue = 0xFFFF;
// An ACTION whose SUPPRESS_IF compares with this value is refreshed on every tick.
inline constexpr uint16_t kPeriodicActionValue = 11;

// The value (not the question) that the first EQ_ID_VAL of the last SUPPRESS_IF between `scope`
// and `opcode` compares with; kNoSuppressingValue when there is none.
uint16_t GetSuppressingQuestionId(Opcode scope, Opcode opcode);

}  // namespace engine
