#include "post/textui/controls/page_control.h"

#include <algorithm>

#include "engine/ifr/accessors.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/control_value.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/variable_cache.h"
#include "post/text/screen_buffer.h"
#include "post/text/screen_layout.h"
#include "post/text/text_layout.h"
#include "post/textui/page_services.h"

namespace post {

Status PageControl::Bind(const engine::ControlRecord& record) {
  TRY(TextControlBase::Bind(record));
  value_column_ = Layout().prompt_column_width;
  refresh_countdown_ = record.refresh_interval;
  return Status::Success;
}

Status PageControl::Focus(bool focus) {
  if (focus && Condition() != engine::ConditionState::Shown) return Status::Unsupported;
  focused_ = focus;
  return Status::Success;
}

Result<int> PageControl::MeasureHeight(int frame_width) {
  return RowsOf(Prompt(), frame_width - 2);
}

engine::ConditionState PageControl::Condition() const {
  if (!record_.condition) return engine::ConditionState::Shown;
  return engine::EvaluateControlCondition(record_);
}

String PageControl::Prompt() const {
  const StringId id =
      record_.prompt != StringId{} ? record_.prompt : engine::GetPromptStringId(record_.opcode);
  String prompt = engine::GetHiiString(record_.hii_handle, id);
  return prompt.empty() ? String{u" "} : prompt;
}

void PageControl::DrawPrompt(StringView prompt, uint8_t attribute) const {
  const int columns = value_column_;
  if (area_.height <= 1) {
    DrawText(area_.column, area_.row, CutToColumns(prompt, columns), attribute);
  } else {
    DrawMultiLineText({area_.column, area_.row, columns, area_.height}, prompt, attribute);
  }
}

void PageControl::DrawValue(StringView text, uint8_t attribute) const {
  DrawText(ValueColumn(), area_.row, text, attribute);
  const int used = ValueColumn() + TextColumns(text);
  if (used < area_.right())
    DrawText(used, area_.row, String(area_.right() - used, u' '), background_);
}

String PageControl::ReadStoredText() const {
  const engine::ValuePlace place = engine::GetValuePlace(record_);
  String text(place.size / sizeof(char16_t), u'\0');
  const MutableBytes out{reinterpret_cast<uint8_t*>(text.data()), text.size() * sizeof(char16_t)};
  if (Failed(engine::ReadVariableValue(place.variable, place.offset, out))) return {};
  text.resize(text.find(u'\0') == String::npos ? text.size() : text.find(u'\0'));
  return text;
}

int PageControl::RowsOf(StringView text, int width) {
  if (width <= 0) return 1;
  return std::max(static_cast<int>(WrapText(text, width).size()), 1);
}

bool PageControl::IsInside(const MouseAction& click) const {
  const int row = static_cast<int>(click.row);
  const int column = static_cast<int>(click.column);
  return row >= area_.row && row < area_.bottom() && column >= area_.column &&
         column < area_.right();
}

bool PageControl::IsSelectClick(const ActionRecord& action) const {
  return action.kind == ActionRecord::Kind::Mouse && action.Meaning() == KeyAction::Enter &&
         IsInside(action.mouse);
}

bool PageControl::IsSelect(const ActionRecord& action) const {
  return (action.IsKey() && action.Meaning() == KeyAction::Enter) || IsSelectClick(action);
}

bool PageControl::CountDown() {
  if (refresh_countdown_ == 0) return false;
  if (--refresh_countdown_ != 0) return false;
  refresh_countdown_ = record_.refresh_interval;
  return true;
}

Handled PageControl::OnTick() {
  if (editing_ || record_.refresh_interval == 0 || PageHasOpenPopup()) return Handled::No;
  if (!CountDown()) return Handled::No;
  return HandledUnlessFailed(engine::ReadControlValue(record_));
}

Status PageControl::StoreValue(Bytes value) {
  return StoreValue(value, engine::GetQuestionStorageWidth(record_.opcode));
}

Status PageControl::StoreValue(Bytes value, size_t width) {
  engine::SnapshotControlValue(&record_);
  Report(
      notify::ValueChanged{record_.variable, engine::GetQuestionVarOffset(record_), width, value});
  if (!record_.interactive()) return Status::Success;
  return engine::RunControlCallback(record_);
}

}  // namespace post
