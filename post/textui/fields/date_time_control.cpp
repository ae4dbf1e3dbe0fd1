#include "post/textui/fields/date_time_control.h"

#include "engine/ifr/accessors.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/control_value.h"
#include "platform/debug.h"
#include "platform/format.h"
#include "platform/text.h"
#include "post/text/screen_buffer.h"
#include "post/text/screen_layout.h"

namespace post {
namespace {

bool IsStoredInVariable(const engine::ControlRecord& record) {
  return (record.opcode.As<ifr::DateTime>().flags & ifr::kTimeStorageMask) == 0;
}

}  // namespace

Status DateTimeControl::Bind(const engine::ControlRecord& record) {
  TRY(PageControl::Bind(record));
  SetColors(colours_.secondary_foreground, colours_.normal_background);
  record_.help = engine::GetHelpStringId(record.opcode);
  selected_ = 0;
  focused_ = editing_ = false;
  return Status::Success;
}

Status DateTimeControl::Focus(bool focus) {
  if (focus && Condition() != engine::ConditionState::Shown) return Status::Unsupported;
  if (focus && focused_) return Status::Success;
  focused_ = focus;
  selected_ = 0;
  return Status::Success;
}

Handled DateTimeControl::OnAction(ActionRecord& action) {
  if (action.kind == ActionRecord::Kind::Ticks) return OnTick();
  if (!focused_ || Locked()) return Handled::No;
  if (action.kind == ActionRecord::Kind::Mouse) {
    const bool on_row = static_cast<int>(action.mouse.row) == area_.row;
    const bool counts = ClickOnRowCounts() ? on_row : IsInside(action.mouse);
    if (counts && action.Meaning() == KeyAction::Enter) return OnKey(KeyAction::Enter, {});
    CommitField();
    return Handled::No;
  }
  if (!action.IsKey()) return Handled::No;
  return OnKey(action.Meaning(), action.key);
}

Handled DateTimeControl::OnKey(KeyAction meaning, const KeyRecord& key) {
  switch (meaning) {
    case KeyAction::ShiftTab:
      CommitField();
      Move(-1);
      break;
    case KeyAction::Enter:
    case KeyAction::Tab:
      CommitField();
      Move(1);
      break;
    case KeyAction::Increase:
    case KeyAction::Decrease:
      CommitField();
      StepField(meaning == KeyAction::Increase);
      editing_ = true;
      break;
    case KeyAction::Escape:
      if (!editing_) return Handled::No;
      editing_ = false;
      return Handled::Yes;
    case KeyAction::Digit: Type(key.character); break;
    default: CommitField(); return Handled::No;
  }
  // Refused by a hidden control, and by a date control that only refreshes: neither draws.
  (void)Paint();
  return Handled::Yes;
}

void DateTimeControl::CommitField() {
  if (!editing_) return;
  editing_ = false;
  if (!StoresTypedDigits()) return;
  auto time = engine::ReadDateTimeControl(record_);
  if (!time) return;
  SetField(*time, selected_, static_cast<uint16_t>(ParseUnsigned(EditBuffer()).value_or(0)));
  ReportIfFailed(Write(*time), "Typed date or time not set");
}

String DateTimeControl::TwoDigits(int value) { return Format(value > 9 ? u"%d" : u"0%d", value); }

Status DateTimeControl::Write(const efi::Time& time) {
  engine::SnapshotControlValue(&record_);
  TRY(engine::WriteDateTimeControl(record_, time));
  if (record_.interactive() && IsStoredInVariable(record_)) {
    ReportIfFailed(engine::RunControlCallback(record_), "Date or time refused by its driver");
  }
  return Status::Success;
}

void DateTimeControl::Move(int step) { selected_ = (selected_ + kFields + step) % kFields; }

void DateTimeControl::Type(char16_t digit) {
  String& buffer = EditBuffer();
  if (!editing_) {
    editing_ = true;
    auto time = engine::ReadDateTimeControl(record_);
    buffer = FormatForEdit(selected_, time ? GetField(*time, selected_) : 0);
  }
  buffer.push_back(digit);
  while (buffer.size() > FieldCharacters(selected_)) buffer.erase(buffer.begin());
}

// The step may have been corrected, or refused, on its way to the clock: the field shows what the
// clock now holds.
void DateTimeControl::StepField(bool up) {
  auto time = engine::ReadDateTimeControl(record_);
  if (!time) return;
  up ? Increment(*time) : Decrement(*time);
  const auto stored = engine::ReadDateTimeControl(record_);
  EditBuffer() = FormatForEdit(selected_, GetField(stored.value_or(*time), selected_));
}

void DateTimeControl::DrawField(int field, int column, StringView value) const {
  const bool edited = field == selected_ && editing_;
  const uint8_t colours = focused_ && field == selected_
                              ? colours_.selected_foreground | colours_.selected_background
                              : colours_.normal_foreground | background_;
  DrawText(column, area_.row, edited ? StringView{EditBuffer()} : value, colours);
}

uint8_t DateTimeControl::PromptColours() const {
  return (focused_ ? colours_.label_selected_foreground : colours_.label_normal_foreground) |
         background_;
}

Result<int> DateTimeControl::MeasureHeight(int /*frame_width*/) {
  return RowsOf(Prompt(), value_column_ - Layout().prompt_gap);
}

}  // namespace post
