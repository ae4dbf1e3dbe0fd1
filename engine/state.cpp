#include "engine/state.h"

namespace engine {
namespace {

// Reached only through State().
EngineState state;

}  // namespace

EngineState& State() { return state; }

}  // namespace engine
