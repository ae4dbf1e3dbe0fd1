#pragma once

#include "platform/efi/system.h"

namespace fake {

struct Variable {
  String name;
  Guid vendor;
  uint32_t attributes;
  ByteVector data;

  bool operator==(const Variable&) const = default;
};

// The runtime services: variables, the real-time clock, reset. Tests plant and read variables with
// "platform/variable.h".
class Runtime {
 public:
  void Install(efi::RuntimeServices& services);

  // What would be there after a reset.
  std::vector<Variable> NonVolatile() const;

  std::vector<Variable> variables;

  // The names of the variables that were written or deleted, in order.
  std::vector<String> write_log;

  // A reset stops the clock's task for good; outside a task, ResetSystem returns.
  std::optional<efi::ResetType> reset;

 private:
  Status Set(const Variable& variable);
  Status NextName(size_t* size, char16_t* name, Guid* vendor);
  std::vector<Variable>::iterator Find(StringView name, const Guid& vendor);

  int64_t seconds_at_power_on_ = 1'773'567'000;  // 15 March 2026, 09:30:00.
  efi::Time wakeup_time_{2026, 1, 1};
  bool wakeup_enabled_ = false;
};

}  // namespace fake
