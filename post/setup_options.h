#pragma once

#include "platform/protocols/setup_variable.h"
#include "platform/variable.h"

namespace post {

// The board's options as they are stored, without the edits in the variable cache.
inline Result<SetupVariable> ReadSetupOptions() {
  return GetVariableAs<SetupVariable>(SetupVariable::kName, SetupVariable::kGuid);
}

}  // namespace post
