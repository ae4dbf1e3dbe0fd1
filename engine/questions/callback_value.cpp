#include "engine/questions/callback_value.h"

#include <algorithm>

#include "engine/passwords/setup_password.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/variable_cache.h"
#include "platform/byte_reader.h"

namespace engine {
namespace {

SecretText TakeSecret(String text) {
  const ScopeExit wipe{[&] { Wipe(text); }};
  return SecretText{text};
}

ByteVector DateOrTimeBytes(const ControlRecord& control) {
  const efi::Time now = ReadDateTimeControl(control).value_or({});
  if (control.opcode.code() == ifr::Op::Date)
    return ToVector(AsBytes(ifr::DateValue{now.year, now.month, now.day}));
  return ToVector(AsBytes(ifr::TimeValue{now.hour, now.minute, now.second}));
}

}  // namespace

std::optional<ifr::ValueType> CallbackValue::TypeOf(const ControlRecord& control) {
  using ifr::Op, ifr::ValueType;
  switch (control.opcode.code()) {
    case Op::OneOf:
    case Op::Numeric:
      return ValueType(control.opcode.As<ifr::Numeric>().flags & ifr::kNumericSizeMask);
    case Op::Checkbox: return ValueType::Boolean;
    case Op::Password:
    case Op::String: return ValueType::String;
    case Op::Action: return ValueType::Other;
    case Op::Date: return ValueType::Date;
    case Op::Time: return ValueType::Time;
    case Op::OrderedList: return ValueType::Buffer;
    case Op::Ref: return ValueType::Ref;
    default: return std::nullopt;
  }
}

CallbackValue::CallbackValue(const ControlRecord& control, const std::optional<SecretText>& typed)
    : control_(control),
      place_(GetValuePlace(control)),
      cached_(ReadCachedValue(place_)),
      newly_typed_(typed && IsPassword()) {
  if (IsText()) text_ = newly_typed_ ? *typed : TakeSecret(Ucs2Field(cached_));
  offered_ = Offer();
  offered_.resize(std::max(offered_.size(), kIfrValueSize));
  Reset();
}

CallbackValue::~CallbackValue() {
  if (IsPassword() && text_id_ != kNoString && text_id_ != kNewString)
    SetStringAllLanguages(control_.hii_handle, text_id_, u"");
  Wipe(cached_);
}

ByteVector CallbackValue::Offer() {
  if (IsText()) {
    text_id_ = AddStringInAllLanguages(control_.hii_handle, text_.View());
    return ToVector(AsBytes(text_id_));
  }
  switch (control_.opcode.code()) {
    case ifr::Op::Action: return ToVector(control_.opcode.BytesFrom(offsetof(ifr::Action, config)));
    case ifr::Op::Date:
    case ifr::Op::Time: return DateOrTimeBytes(control_);
    default: return cached_;
  }
}

Status CallbackValue::Store() const {
  if (place_.size == 0) return Status::Success;
  if (IsText()) return StoreText();
  return WriteVariableValue(place_.variable, place_.offset, Bytes{record_}.first(place_.size));
}

Status CallbackValue::StoreText() const {
  auto answer = ReadHiiString(control_.hii_handle, TRY(ReadAt<StringId>(record_)));
  const SecretText text = answer ? TakeSecret(*std::move(answer)) : text_;
  // Untouched, the field goes back as it was: it may hold an encoded password, which is no text.
  if (text == text_ && !newly_typed_)
    return WriteVariableValue(place_.variable, place_.offset, cached_);

  const StringView fitting = text.View().substr(0, place_.size / sizeof(char16_t));
  if (IsPassword()) return StorePassword(control_, fitting);
  ByteVector field = ToVector(ElementBytes(fitting));
  field.resize(place_.size);
  return WriteVariableValue(place_.variable, place_.offset, field);
}

}  // namespace engine
