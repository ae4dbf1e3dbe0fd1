#include "engine/state.h"

namespace engine {
namespace {

EngineState state;

}  // namespace

EngineState& State() { return state; }

}  // namespace engine
