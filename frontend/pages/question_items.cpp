#include "frontend/pages/question_items.h"

#include <algorithm>

#include "engine/questions/control_value.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/variable_cache.h"
#include "frontend/dialogs/password_dialog.h"
#include "frontend/pages/write_back.h"
#include "frontend/screens/memory_timings.h"
#include "platform/byte_reader.h"
#include "platform/debug.h"

namespace frontend {
namespace {

using engine::ControlRecord;
using engine::ControlType;
using toolkit::NumberDisplay;

NumberDisplay DisplayOf(const ControlRecord& control) {
  if (control.opcode.code() != ifr::Op::Numeric) return NumberDisplay::Hex;
  const NumberDisplay display{
      static_cast<uint8_t>(control.opcode.As<ifr::Numeric>().flags & ifr::kNumericDisplayMask)};
  return std::min(display, NumberDisplay::Hex);
}

String SecondText(const ControlRecord& control) {
  const StringId id = control.opcode.As<ifr::Text>().second_text;
  return id == StringId{0} ? String{} : engine::GetHiiString(control.hii_handle, id);
}

}  // namespace

ValueKind NumericValueKind(const ControlRecord& control) {
  const bool is_signed = DisplayOf(control) == NumberDisplay::SignedDecimal;
  switch (engine::GetQuestionStorageWidth(control.opcode)) {
    case sizeof(uint8_t): return is_signed ? ValueKind::Signed8 : ValueKind::Unsigned8;
    case sizeof(uint16_t): return is_signed ? ValueKind::Signed16 : ValueKind::Unsigned16;
    case sizeof(uint32_t): return is_signed ? ValueKind::Signed32 : ValueKind::Unsigned32;
    default: return is_signed ? ValueKind::Signed64 : ValueKind::Unsigned64;
  }
}

ControlState RowPart::GetConditionState() {
  return node().parent() ? node().parent()->state() : ControlState::Hidden;
}

bool PromptItem::TakesInput() const {
  return node().type() == ElementType::Button && !IsReadOnly();
}

void PromptItem::OnActivate(const ActionEvent&) {
  switch (control().type) {
    case ControlType::Link: return FollowLink(control());
    case ControlType::Password: return OpenPasswordDialog(control());
    case ControlType::Action: return RunAction(control());
    default: return;
  }
}

void PromptItem::OnLabelClicked() {
  if (!node().parent()) return;
  if (ElementNode* value = node().parent()->FindFocusableNode()) value->Focus();
}

Value ValueItem::GetItemTexts() {
  switch (control().type) {
    case ControlType::Text: return SecondText(control());
    case ControlType::Date:
    case ControlType::Time: return engine::ReadDateTimeControl(control()).value_or(efi::Time{});
    case ControlType::String: return Ucs2Field(ReadQuestionBytes(control()));
    default: return ReadQuestionNumber(control());
  }
}

OptionData ValueItem::BuildOptionTable() {
  const engine::Opcode opcode = control().opcode;
  switch (control().type) {
    case ControlType::Numeric:
      return toolkit::NumberLimits{engine::GetQuestionMinimum(opcode),
                                   engine::GetQuestionMaximum(opcode),
                                   engine::GetQuestionStep(opcode), DisplayOf(control())};
    case ControlType::String:
      return toolkit::TextLimits{static_cast<uint16_t>(engine::GetQuestionMinimum(opcode)),
                                 static_cast<uint16_t>(engine::GetQuestionMaximum(opcode))};
    default: return {};
  }
}

bool ValueItem::TakesInput() const { return control().type != ControlType::Text && !IsReadOnly(); }

void ValueItem::OnActivate(const ActionEvent& event) {
  // Whatever becomes of the edit, the control is to show what the question holds afterwards.
  node().RequestUpdate(UpdateState::Value);
  if (event.time) return CommitDateTime(control(), *event.time);
  if (event.text) return CommitValue(control(), ElementBytes(*event.text));
  if (event.number) return CommitValue(control(), AsBytes(*event.number));
  node().RefreshNodeTree();
}

OptionData OneOfItem::BuildOptionTable() {
  engine::OptionList list = engine::GetOptionList(control());
  options_ = std::move(list.options);
  toolkit::OptionTable table;
  for (const engine::Option& option : options_) {
    table.options.push_back(engine::GetHiiString(list.strings, option.text));
  }
  return table;
}

std::optional<size_t> OneOfItem::FindOption(uint64_t value) const {
  const size_t bits = 8 * engine::GetQuestionStorageWidth(control().opcode);
  const uint64_t mask = bits < 64 ? (uint64_t{1} << bits) - 1 : ~uint64_t{0};
  for (size_t i = 0; i < options_.size(); ++i) {
    if ((options_[i].value & mask) == (value & mask)) return i;
  }
  return std::nullopt;
}

// A stored value that is no option gives way to the default, or else to the smallest option.
size_t OneOfItem::RepairValue() {
  const size_t offset = engine::GetQuestionVarOffset(control());
  const size_t width =
      std::min(engine::GetQuestionStorageWidth(control().opcode), sizeof(uint64_t));

  std::optional<size_t> index;
  uint64_t standard = 0;
  if (control().value_width() != 0 &&
      !Failed(engine::ReadVariableValue(control().variable, offset,
                                        AsMutableBytes(standard).first(width),
                                        engine::ValueSource::Defaults))) {
    index = FindOption(standard);
  }
  if (!index) {
    index = std::ranges::min_element(options_, {}, &engine::Option::value) - options_.begin();
  }
  ReportIfFailed(engine::WriteVariableValue(control().variable, offset,
                                            AsBytes(options_[*index].value).first(width)),
                 "Choice not repaired");
  return *index;
}

Value OneOfItem::GetItemTexts() {
  if (options_.empty() || IsDeleteOptionList(control())) return 0;
  if (const std::optional<size_t> index = FindOption(ReadQuestionNumber(control()))) return *index;
  const bool is_order = control().variable == engine::variable::kBootOrder ||
                        control().variable == engine::variable::kDriverOrder;
  return is_order ? 0 : RepairValue();
}

void OneOfItem::OnActivate(const ActionEvent& event) {
  if (!event.number || *event.number >= options_.size()) return;
  node().RequestUpdate(UpdateState::Value);
  CommitOption(control(), *event.number, options_[*event.number].value);
}

Value LiveValueTile::GetItemTexts() {
  const StringId prompt = engine::GetPromptStringId(control().opcode);
  return FormatMemoryDetailText(prompt, level_).value_or(String{});
}

}  // namespace frontend
