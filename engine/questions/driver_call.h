// What the engine remembers while it is inside a driver, which may call back into the browser.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/variables/variable_index.h"
#include "platform/efi/hii.h"

namespace engine {

// The form set and the variable that a driver is being called about.
struct CallContext {
  efi::HiiHandle handle = nullptr;
  VariableIndex variable = 0;
};

// Spans one call into a driver. Scopes nest; one without a context keeps the enclosing context.
class DriverCallScope {
 public:
  explicit DriverCallScope(std::optional<CallContext> context = std::nullopt);
  ~DriverCallScope();
  DriverCallScope(const DriverCallScope&) = delete;
  DriverCallScope& operator=(const DriverCallScope&) = delete;

 private:
  std::optional<CallContext> outer_context_;
  bool outer_active_;
};

// While true, BrowserCallback is served and HII package changes stay queued.
bool DriverCallActive();
std::optional<CallContext> CurrentCallContext();

}  // namespace engine
