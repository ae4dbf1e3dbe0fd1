#include "engine/questions/driver_call.h"

namespace engine {
namespace {

struct {
  bool active = false;
  std::optional<CallContext> context;
} call;

}  // namespace

DriverCallScope::DriverCallScope(std::optional<CallContext> context)
    : outer_context_(call.context), outer_active_(call.active) {
  call.active = true;
  if (context) call.context = context;
}

DriverCallScope::~DriverCallScope() { call = {outer_active_, outer_context_}; }

bool DriverCallActive() { return call.active; }

std::optional<CallContext> CurrentCallContext() { return call.context; }

}  // namespace engine
