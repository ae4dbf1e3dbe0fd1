#include <ctime>

#include "tests/firmware/service.h"

namespace fake {
namespace {

constexpr int kTmBaseYear = 1900;

efi::Time FromSeconds(time_t seconds) {
  std::tm t;
  gmtime_r(&seconds, &t);
  const auto byte = [](int value) { return static_cast<uint8_t>(value); };
  return {static_cast<uint16_t>(t.tm_year + kTmBaseYear),
          byte(t.tm_mon + 1),
          byte(t.tm_mday),
          byte(t.tm_hour),
          byte(t.tm_min),
          byte(t.tm_sec)};
}

// Fails for a date or time that does not exist.
Result<int64_t> ToSeconds(const efi::Time& time) {
  std::tm t{time.second, time.minute, time.hour, time.day, time.month - 1, time.year - kTmBaseYear};
  const time_t seconds = timegm(&t);
  const efi::Time exact{time.year, time.month, time.day, time.hour, time.minute, time.second};
  if (FromSeconds(seconds) != exact) return Status::InvalidParameter;
  return seconds;
}

int64_t Uptime() { return static_cast<int64_t>(The().clock.Now() / Seconds(1)); }

}  // namespace

void Runtime::Install(efi::RuntimeServices& services) {
  services.GetVariable = [](const char16_t* name, const Guid* vendor, uint32_t* attributes,
                            size_t* size, void* data) {
    TRY(Called("GetVariable"));
    const auto variable = The().runtime.Find(name, *vendor);
    if (variable == The().runtime.variables.end()) return Status::NotFound;
    if (attributes) *attributes = variable->attributes;
    return CopyOut(variable->data, size, data);
  };
  services.SetVariable = [](const char16_t* name, const Guid* vendor, uint32_t attributes,
                            size_t size, const void* data) {
    TRY(Called("SetVariable"));
    const Bytes bytes{static_cast<const uint8_t*>(data), size};
    return The().runtime.Set({name, *vendor, attributes, ToVector(bytes)});
  };
  services.GetNextVariableName = [](size_t* size, char16_t* name, Guid* vendor) {
    TRY(Called("GetNextVariableName"));
    return The().runtime.NextName(size, name, vendor);
  };
  services.GetTime = [](efi::Time* time, void*) {
    TRY(Called("GetTime"));
    *time = FromSeconds(The().runtime.seconds_at_power_on_ + Uptime());
    return Status::Success;
  };
  services.SetTime = [](const efi::Time* time) {
    TRY(Called("SetTime"));
    The().runtime.seconds_at_power_on_ = TRY(ToSeconds(*time)) - Uptime();
    return Status::Success;
  };
  services.GetWakeupTime = [](bool* enabled, bool* pending, efi::Time* time) {
    TRY(Called("GetWakeupTime"));
    *enabled = The().runtime.wakeup_enabled_;
    *pending = false;
    *time = The().runtime.wakeup_time_;
    return Status::Success;
  };
  services.SetWakeupTime = [](bool enable, const efi::Time* time) {
    TRY(Called("SetWakeupTime"));
    The().runtime.wakeup_enabled_ = enable;
    if (time) The().runtime.wakeup_time_ = *time;
    return Status::Success;
  };
  services.ResetSystem = [](efi::ResetType type, Status, size_t, const void*) {
    The().runtime.reset = type;
    The().clock.StopTask();
  };
}

std::vector<Variable> Runtime::NonVolatile() const {
  std::vector<Variable> kept = variables;
  std::erase_if(kept,
                [](const Variable& v) { return !(v.attributes & efi::kVariableNonVolatile); });
  return kept;
}

std::vector<Variable>::iterator Runtime::Find(StringView name, const Guid& vendor) {
  return std::ranges::find_if(
      variables, [&](const Variable& v) { return v.name == name && v.vendor == vendor; });
}

Status Runtime::Set(const Variable& variable) {
  const auto old = Find(variable.name, variable.vendor);
  const bool exists = old != variables.end();
  if (variable.name.empty()) return Status::InvalidParameter;
  if (variable.attributes != 0) {
    if (!(variable.attributes & efi::kVariableBootServiceAccess)) return Status::InvalidParameter;
    if (exists && old->attributes != variable.attributes) return Status::InvalidParameter;
  }

  if (variable.attributes == 0 || variable.data.empty()) {
    if (!exists) return Status::NotFound;
    variables.erase(old);
  } else if (exists) {
    *old = variable;
  } else {
    variables.push_back(variable);
  }
  write_log.push_back(variable.name);
  return Status::Success;
}

Status Runtime::NextName(size_t* size, char16_t* name, Guid* vendor) {
  auto next = variables.begin();
  if (name[0]) {
    next = Find(name, *vendor);
    if (next == variables.end()) return Status::InvalidParameter;
    ++next;
  }
  if (next == variables.end()) return Status::NotFound;
  TRY(CopyOut(TerminatedBytes(next->name), size, name));
  *vendor = next->vendor;
  return Status::Success;
}

}  // namespace fake
