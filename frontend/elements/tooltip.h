// The hint that appears under the pointer.
#pragma once

#include "platform/base.h"

namespace frontend {

void ShowTooltip(StringView text);
void HideTooltip();

}  // namespace frontend
