// The post manager's message box, which is the graphical one while setup runs.
#pragma once

#include <cstdint>

#include "platform/base.h"
#include "platform/protocols/post_manager.h"

namespace engine {

// The chosen button. NotFound when there is no post manager.
Result<uint8_t> PostMessageBox(const String& title, const String& message,
                               MessageBoxType type = MessageBoxType::Ok);

}  // namespace engine
