#include "frontend/pages/question.h"

#include "engine/ifr/accessors.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/variable_cache.h"
#include "platform/byte_reader.h"

namespace frontend {
namespace {

Text StringOf(const engine::ControlRecord& control, StringId id) {
  if (id == engine::kNoString || id == StringId{0}) return String{};
  return {control.hii_handle, id};
}

}  // namespace

// Every statement and question begins with its prompt.
Question::Question(engine::ControlRecord record, uint16_t item)
    : control(std::move(record)),
      item(item),
      prompt(StringOf(control, control.opcode.As<ifr::Statement>().prompt)),
      help(StringOf(control, control.help)) {}

ByteVector ReadQuestionBytes(const engine::ControlRecord& control) {
  ByteVector bytes(engine::GetQuestionStorageWidth(control.opcode));
  // What cannot be read stays zero.
  (void)engine::ReadVariableValue(control.variable, engine::GetQuestionVarOffset(control), bytes);
  return bytes;
}

uint64_t ReadQuestionNumber(const engine::ControlRecord& control) {
  return LoadUnsigned(ReadQuestionBytes(control));
}

bool IsDeleteOptionList(const engine::ControlRecord& control) {
  return control.variable == engine::variable::kDeleteBootOption ||
         control.variable == engine::variable::kDeleteDriverOption;
}

}  // namespace frontend
