// The value of one control: its place in its variable, a fresh reading, dates and times.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base.h"
#include "platform/efi/system.h"

namespace engine {

struct ControlRecord;

// The width by control type; an ordered list gives its number of containers.
uint16_t GetControlValueWidth(const ControlRecord& control);
// The bytes that the question occupies in its variable, ordered lists included.
size_t GetControlStorageSize(const ControlRecord& control);

// Reads the value from its store again. A changed value goes into the cache; for an unchanged one
// the driver of an interactive question is asked to retrieve it.
Status ReadControlValue(const ControlRecord& control);

// From the clock, the wake-up alarm or the question's variable, as the question says.
Result<efi::Time> ReadDateTimeControl(const ControlRecord& control);
Status WriteDateTimeControl(const ControlRecord& control, const efi::Time& time);

}  // namespace engine
