#include "engine/questions/control_value.h"

#include "engine/forms/records.h"
#include "engine/ifr/accessors.h"
#include "engine/questions/callbacks.h"
#include "engine/variables/variable_cache.h"
#include "engine/variables/variable_store.h"
#include "platform/firmware.h"

namespace engine {
namespace {

constexpr uint8_t kLastMonth = 12;
constexpr uint8_t kLastDay = 31;
constexpr uint8_t kLastHour = 23;
constexpr uint8_t kLastMinuteOrSecond = 59;

bool IsDateOrTime(const ControlRecord& control) {
  return control.type == ControlType::Date || control.type == ControlType::Time;
}

ifr::TimeStorage TimeStorageOf(const ControlRecord& control) {
  if (!control.opcode) return ifr::TimeStorage::Clock;
  return ifr::TimeStorage(control.opcode.As<ifr::DateTime>().flags & ifr::kTimeStorageMask);
}

// An impossible field keeps its stored value, or the first one if that is impossible too.
uint8_t Repaired(uint8_t given, uint8_t stored, uint8_t first, uint8_t last) {
  if (given <= last) return given;
  return stored <= last ? stored : first;
}

efi::Time ReadCachedDateTime(const ControlRecord& control) {
  const size_t offset = GetQuestionVarOffset(control);
  if (control.type == ControlType::Date) {
    const auto date = ReadVariableValueAs<ifr::DateValue>(control.variable, offset);
    return {.year = date.year, .month = date.month, .day = date.day};
  }
  const auto time = ReadVariableValueAs<ifr::TimeValue>(control.variable, offset);
  return {.hour = time.hour, .minute = time.minute, .second = time.second};
}

Status WriteCachedDateTime(const ControlRecord& control, const efi::Time& given) {
  const efi::Time stored = ReadCachedDateTime(control);
  const size_t offset = GetQuestionVarOffset(control);
  if (control.type == ControlType::Date) {
    const ifr::DateValue date{given.year, Repaired(given.month, stored.month, 1, kLastMonth),
                              Repaired(given.day, stored.day, 1, kLastDay)};
    return WriteVariableValue(control.variable, offset, AsBytes(date));
  }
  const ifr::TimeValue time{Repaired(given.hour, stored.hour, 0, kLastHour),
                            Repaired(given.minute, stored.minute, 0, kLastMinuteOrSecond),
                            Repaired(given.second, stored.second, 0, kLastMinuteOrSecond)};
  return WriteVariableValue(control.variable, offset, AsBytes(time));
}

}  // namespace

uint16_t GetControlValueWidth(const ControlRecord& control) {
  switch (control.type) {
    case ControlType::Text: return sizeof(StringId);
    case ControlType::Date: return sizeof(ifr::DateValue);
    case ControlType::Time: return sizeof(ifr::TimeValue);
    case ControlType::OrderedList: return control.opcode.As<ifr::OrderedList>().max_containers;
    default: return static_cast<uint16_t>(GetQuestionStorageWidth(control.opcode));
  }
}

size_t GetControlStorageSize(const ControlRecord& control) {
  if (control.opcode.code() != ifr::Op::OrderedList) return GetQuestionStorageWidth(control.opcode);
  return control.opcode.As<ifr::OrderedList>().max_containers * GetOrderedListValues(control).width;
}

ValuePlace GetValuePlace(const ControlRecord& control) {
  if (IsDateOrTime(control) && TimeStorageOf(control) != ifr::TimeStorage::Variable) return {};
  return {control.variable, GetQuestionVarOffset(control), GetControlStorageSize(control)};
}

ByteVector ReadCachedValue(const ValuePlace& place) {
  ByteVector value(place.size);
  // What cannot be read stays zero.
  (void)ReadVariableValue(place.variable, place.offset, value);
  return value;
}

Status ReadControlValue(const ControlRecord& control) {
  const ValuePlace place = GetValuePlace(control);
  // The stored bytes of a converted variable do not compare with the cached ones.
  if (IsConvertedVariable(place.variable)) return Status::Success;
  const ByteVector stored = ReadStoredRange(place.variable, place.offset, place.size);
  if (stored.empty()) return Status::Success;
  if (stored != ReadCachedValue(place))
    return WriteVariableRange(VariableCache(), place.variable, place.offset, stored);
  if (!control.interactive()) return Status::Success;
  const Status status = RunControlCallback(control, CallbackRequest::Retrieve);
  return status == Status::Unsupported ? Status::Success : status;
}

Result<efi::Time> ReadDateTimeControl(const ControlRecord& control) {
  efi::Time time;
  bool enabled = false;
  bool pending = false;
  switch (TimeStorageOf(control)) {
    case ifr::TimeStorage::Variable: return ReadCachedDateTime(control);
    case ifr::TimeStorage::Clock: TRY(RuntimeServices().GetTime(&time, nullptr)); return time;
    case ifr::TimeStorage::WakeUp:
      TRY(RuntimeServices().GetWakeupTime(&enabled, &pending, &time));
      return time;
  }
  return Status::Unsupported;
}

Status WriteDateTimeControl(const ControlRecord& control, const efi::Time& time) {
  switch (TimeStorageOf(control)) {
    case ifr::TimeStorage::Variable: return WriteCachedDateTime(control, time);
    case ifr::TimeStorage::Clock: {
      // A clock that cannot be read takes the whole picked time.
      efi::Time now{};
      const ClockHalf half = control.type == ControlType::Date ? ClockHalf::Date : ClockHalf::Time;
      const efi::Time set = Succeeded(RuntimeServices().GetTime(&now, nullptr))
                                ? TakeClockHalf(now, time, half)
                                : time;
      return RuntimeServices().SetTime(&set);
    }
    case ifr::TimeStorage::WakeUp: return RuntimeServices().SetWakeupTime(true, &time);
  }
  return Status::Unsupported;
}

efi::Time TakeClockHalf(efi::Time clock, const efi::Time& set, ClockHalf half) {
  if (half == ClockHalf::Date) {
    clock.year = set.year;
    clock.month = set.month;
    clock.day = set.day;
  } else {
    clock.hour = set.hour;
    clock.minute = set.minute;
    clock.second = set.second;
  }
  return clock;
}

}  // namespace engine
