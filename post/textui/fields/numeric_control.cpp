#include "post/textui/fields/numeric_control.h"

#include <algorithm>
#include <limits>

#include "engine/ifr/accessors.h"
#include "engine/message_templates.h"
#include "engine/state.h"
#include "engine/variables/variable_cache.h"
#include "platform/debug.h"
#include "platform/format.h"
#include "platform/text.h"
#include "post/text/screen_layout.h"
#include "post/widgets/application_state.h"
#include "post/widgets/message_box_control.h"

namespace post {
namespace {

constexpr size_t kBitsPerByte = 8;

uint64_t Mask(size_t width) {
  return width >= sizeof(uint64_t) ? ~uint64_t{0} : (uint64_t{1} << (width * kBitsPerByte)) - 1;
}

// The digits from the start of the text, up to the first that is not one. None when the number
// has no room in 64 bits: it must reach the range test whole.
std::optional<uint64_t> ParseDigits(StringView text, unsigned radix) {
  const auto is_digit = [radix](char16_t character) {
    const std::optional<uint8_t> digit = HexDigitValue(character);
    return digit && *digit < radix;
  };
  const size_t digits = std::ranges::find_if_not(text, is_digit) - text.begin();
  return digits == 0 ? 0 : ParseUnsigned(text.substr(0, digits), radix);
}

// A decimal number with an optional sign; none when it has no room in 64 bits.
std::optional<int64_t> ParseSignedNumber(StringView text) {
  const bool negative = text.starts_with(u'-');
  if (negative) text.remove_prefix(1);
  const std::optional<uint64_t> magnitude = ParseDigits(text, 10);
  if (!magnitude) return std::nullopt;
  const auto most = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  if (*magnitude > (negative ? most + 1 : most)) return std::nullopt;
  return negative ? static_cast<int64_t>(~*magnitude + 1) : static_cast<int64_t>(*magnitude);
}

KeyRecord EnterKey() { return {.character = u'\r'}; }

}  // namespace

Status NumericControl::Bind(const engine::ControlRecord& record) {
  width_ = engine::GetQuestionStorageWidth(record.opcode);
  SetMaxCharacters(0);
  TRY(EditFieldControl::Bind(record));
  mask_ = 0;
  minimum_ = engine::GetQuestionMinimum(record.opcode);
  maximum_ = engine::GetQuestionMaximum(record.opcode);
  step_ = engine::GetQuestionStep(record.opcode);
  base_ = Base::Hexadecimal;
  if (record.opcode.code() == ifr::Op::Numeric) {
    const uint8_t display = record.opcode.As<ifr::Numeric>().flags & ifr::kNumericDisplayMask;
    if (display == 0) base_ = Base::Signed;
    if (display == std::to_underlying(ifr::NumericDisplay::Unsigned) ||
        display == ifr::kNumericDisplayMask) {
      base_ = Base::Unsigned;
    }
  }
  LoadValue();
  text_ = FormatValue(value_);
  return Status::Success;
}

Status NumericControl::Paint() {
  if (TextApplicationStatus().date_time_refresh) return Status::Unsupported;
  if (!editing_) {
    if (Condition() == engine::ConditionState::Hidden) return Status::Unsupported;
    LoadValue();
    text_ = FormatValue(value_);
  }
  return EditFieldControl::Paint();
}

Handled NumericControl::OnAction(ActionRecord& action) {
  if (action.kind == ActionRecord::Kind::Ticks) return OnTick();
  if (TextApplicationStatus().date_time_refresh) return Handled::No;
  if (Locked()) return Handled::No;
  if (action.kind == ActionRecord::Kind::Mouse) {
    if (IsSelectClick(action)) return HandledUnlessFailed(Commit());
    return Handled::No;
  }
  if (!action.IsKey()) return Handled::No;
  return OnKey(action);
}

Handled NumericControl::OnKey(ActionRecord& action) {
  switch (const KeyAction meaning = action.Meaning()) {
    case KeyAction::Left:
    case KeyAction::Right:
    case KeyAction::Up:
    case KeyAction::Down:
      if (editing_) CommitTyped();
      return Handled::No;
    case KeyAction::Enter: return ToField(action);
    case KeyAction::Increase:
    case KeyAction::Decrease:
      if (!editing_ && step_ != 0) return HandledUnlessFailed(Step(meaning == KeyAction::Increase));
      if (editing_ && base_ == Base::Signed) {
        if (text_.size() >= max_characters_) return Handled::No;
        text_.push_back(action.key.character);
        return HandledUnlessFailed(Paint());
      }
      return Handled::No;
    // Esc drops what was typed rather than committing it.
    case KeyAction::Backspace:
    case KeyAction::Escape: return ToField(action);
    case KeyAction::Letter:
    case KeyAction::Digit:
      if (!IsDigitOfBase(action.key.character)) return Handled::No;
      return ToField(action);
    default:
      if (editing_) CommitTyped();
      if (action.key.scan_code != ScanCode::None) return ToField(action);
      return Handled::No;
  }
}

// A step that would pass the minimum or maximum leaves the value as it is. The sums are checked,
// so that none wraps round into the range.
Status NumericControl::Step(bool up) {
  const uint64_t old_value = value_;
  uint64_t value = old_value;
  if (base_ == Base::Signed) {
    const int64_t current = Signed(old_value);
    int64_t step = 0;
    int64_t next = 0;
    const bool fits = !__builtin_add_overflow(step_, 0, &step) &&
                      !(up ? __builtin_add_overflow(current, step, &next)
                           : __builtin_sub_overflow(current, step, &next));
    if (fits && (up ? next <= Signed(maximum_) : next >= Signed(minimum_))) {
      value = static_cast<uint64_t>(next) & StorageMask();
    }
  } else {
    uint64_t next = 0;
    const bool fits = !(up ? __builtin_add_overflow(old_value, step_, &next)
                           : __builtin_sub_overflow(old_value, step_, &next));
    if (fits && next >= minimum_ && next <= maximum_) value = next;
  }
  text_ = FormatValue(value);
  if (value != old_value && InRange(value)) CommitTyped();
  return Paint();
}

Status NumericControl::Commit() {
  const bool malformed = base_ == Base::Signed && text_.starts_with(u'-') &&
                         StringView{text_}.substr(1).contains(u'-');
  if (text_.empty() || malformed) text_ = FormatValue(minimum_);
  if (const std::optional<uint64_t> value = ParseInRange(text_)) {
    editing_ = false;
    value_ = *value;
    engine::State().values_changed = true;
    ReportIfFailed(StoreValue(AsBytes(*value).first(width_)), "Number not stored");
    return Status::Success;
  }
  ShowMessageBoxTemplate(engine::GetMessageTemplate(engine::Message::InvalidInputRange),
                         MessageBoxType::Ok);
  CancelEdit();
  return Status::Success;
}

void NumericControl::CommitTyped() {
  ActionRecord enter{.kind = ActionRecord::Kind::Key, .key = EnterKey()};
  OnAction(enter);
}

void NumericControl::LoadValue() {
  uint64_t value = 0;
  const size_t offset = engine::GetQuestionVarOffset(record_);
  const MutableBytes out = AsMutableBytes(value).first(std::min(width_, sizeof value));
  // What cannot be read stays zero.
  (void)engine::ReadVariableValue(record_.variable, offset, out);
  if (!InRange(value) && width_ != 0) {
    value = 0;
    // As above: a default that cannot be read stays zero.
    (void)engine::ReadVariableValue(record_.variable, offset, out, engine::ValueSource::Defaults);
    // Not std::clamp: a form set may give a minimum above its maximum.
    if (base_ == Base::Signed) {
      const int64_t clamped = std::max(Signed(minimum_), std::min(Signed(value), Signed(maximum_)));
      value = static_cast<uint64_t>(clamped) & StorageMask();
    } else {
      value = std::max(minimum_, std::min(value, maximum_));
    }
  }
  value_ = value;
}

bool NumericControl::InRange(uint64_t value) const {
  if (base_ != Base::Signed) return value >= minimum_ && value <= maximum_;
  if (!HasSignedWidth()) return true;
  const int64_t number = Signed(value);
  return number >= Signed(minimum_) && number <= Signed(maximum_);
}

// A width of 0 stores nothing, and cuts nothing off either.
uint64_t NumericControl::StorageMask() const {
  return width_ == 0 ? Mask(sizeof(uint64_t)) : Mask(width_);
}

// Signed values are compared at the storage width; any other width counts as in range.
bool NumericControl::HasSignedWidth() const {
  return width_ == 1 || width_ == 2 || width_ == 4 || width_ == 8;
}

int64_t NumericControl::Signed(uint64_t value) const {
  if (width_ == 0 || width_ >= sizeof(uint64_t)) return static_cast<int64_t>(value);
  const size_t shift = (sizeof(uint64_t) - width_) * kBitsPerByte;
  return static_cast<int64_t>(value << shift) >> shift;
}

String NumericControl::FormatValue(uint64_t value) const {
  switch (base_) {
    case Base::Hexadecimal: return Format(u"%lx", value);
    case Base::Unsigned: return Format(u"%ld", value);
    case Base::Signed: return Format(u"%d", Signed(value));
  }
  return {};
}

// The range test sees the number as it was typed; only a number that passes it is cut to the
// storage width, which then loses nothing of it.
std::optional<uint64_t> NumericControl::ParseInRange(StringView text) const {
  if (base_ != Base::Signed) {
    const std::optional<uint64_t> value = ParseDigits(text, base_ == Base::Hexadecimal ? 16 : 10);
    if (!value || !InRange(*value) || *value > StorageMask()) return std::nullopt;
    return *value;
  }
  const std::optional<int64_t> number = ParseSignedNumber(text);
  if (!number) return std::nullopt;
  if (HasSignedWidth() && (*number < Signed(minimum_) || *number > Signed(maximum_))) {
    return std::nullopt;
  }
  return static_cast<uint64_t>(*number) & StorageMask();
}

bool NumericControl::IsDigitOfBase(char16_t character) const {
  if (base_ == Base::Hexadecimal) return HexDigitValue(character).has_value();
  return IsDigit(character);
}

Result<int> NumericControl::MeasureHeight(int /*frame_width*/) {
  return RowsOf(Prompt(), value_column_ - Layout().prompt_gap);
}

}  // namespace post
