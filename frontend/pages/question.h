// The question or statement behind a row, shared by the elements of that row.
#pragma once

#include <optional>

#include "engine/forms/records.h"
#include "frontend/elements/text.h"
#include "toolkit/core/ref.h"

namespace frontend {

// Finds a row again after its page was built anew.
struct RowIdentity {
  ifr::QuestionId question_id = 0;
  StringId prompt{};
  uint16_t item = 0;

  bool operator==(const RowIdentity&) const = default;
};

// Where the focus was on a page: the row, and how many rows came before it, which leads to the
// nearest row once that one is gone.
struct RowPlace {
  RowIdentity row;
  size_t position = 0;
};

// It has its own copy of the engine's record, so a driver may withdraw its forms at any time.
struct Question final : toolkit::RefCounted {
  explicit Question(engine::ControlRecord record, uint16_t item = 0);

  RowIdentity identity() const { return {control.question_id, control.prompt, item}; }

  engine::ControlRecord control;
  uint16_t item;  // Among the rows that one template control stands for.
  Text prompt;
  Text help;
};

// The question's bytes in the variable cache, at its storage width.
ByteVector ReadQuestionBytes(const engine::ControlRecord& control);
uint64_t ReadQuestionNumber(const engine::ControlRecord& control);

// The deleting lists, whose first option means "none".
bool IsDeleteOptionList(const engine::ControlRecord& control);

}  // namespace frontend
