// A question's value in the typed form that a driver's callback receives and may change.
#pragma once

#include <optional>

#include "engine/forms/records.h"
#include "engine/questions/control_value.h"
#include "platform/secret.h"

namespace engine {

// The size of the IFR value union: a driver may touch this much, whatever the type.
inline constexpr size_t kIfrValueSize = sizeof(ifr::RefValue);

class CallbackValue {
 public:
  // Nothing for a control that is no question.
  static std::optional<ifr::ValueType> TypeOf(const ControlRecord& control);

  // Takes the cached value, or for a password the text just `typed`, if any.
  CallbackValue(const ControlRecord& control, const std::optional<SecretText>& typed);
  CallbackValue(const CallbackValue&) = delete;
  CallbackValue& operator=(const CallbackValue&) = delete;
  // Blanks the HII string that carried a password.
  ~CallbackValue();

  MutableBytes record() { return record_; }
  // Undoes whatever the driver did to the record.
  void Reset() { record_ = offered_; }
  // Writes what the record holds now into the cache.
  Status Store() const;

 private:
  bool IsPassword() const { return control_.opcode.code() == ifr::Op::Password; }
  bool IsText() const { return IsPassword() || control_.opcode.code() == ifr::Op::String; }
  ByteVector Offer();
  Status StoreText() const;

  const ControlRecord& control_;
  ValuePlace place_;
  ByteVector cached_;
  bool newly_typed_;
  SecretText text_;
  StringId text_id_{};
  ByteVector offered_;
  ByteVector record_;
};

}  // namespace engine
