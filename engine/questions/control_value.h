// The value of one control: its place in its variable, a fresh reading, dates and times.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/variables/variable_index.h"
#include "platform/base.h"
#include "platform/efi/system.h"

namespace engine {

struct ControlRecord;

// The width by control type; an ordered list gives its number of containers.
uint16_t GetControlValueWidth(const ControlRecord& control);
// The bytes that the question occupies in its variable, ordered lists included.
size_t GetControlStorageSize(const ControlRecord& control);

// Where a control keeps its value. The size is 0 for a statement and for the clock's date and time.
struct ValuePlace {
  VariableIndex variable = 0;
  size_t offset = 0;
  size_t size = 0;
};
ValuePlace GetValuePlace(const ControlRecord& control);
// The cached bytes of that place; zeros where the variable has none.
ByteVector ReadCachedValue(const ValuePlace& place);

// Reads the value from its store again. A changed value goes into the cache; for an unchanged one
// the driver of an interactive question is asked to retrieve it.
Status ReadControlValue(const ControlRecord& control);

// From the clock, the wake-up alarm or the question's variable, as the question says. A date
// question sets only the clock's date and a time question only its time, so that the other half
// keeps running while the user picks.
Result<efi::Time> ReadDateTimeControl(const ControlRecord& control);
Status WriteDateTimeControl(const ControlRecord& control, const efi::Time& time);

enum class ClockHalf : uint8_t { Date, Time };
// `clock` with one half as in `set`.
efi::Time TakeClockHalf(efi::Time clock, const efi::Time& set, ClockHalf half);

}  // namespace engine
