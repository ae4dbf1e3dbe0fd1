#pragma once

#include <memory>

#include "engine/forms/records.h"
#include "post/widgets/text_control_base.h"

namespace post {

// The text-mode control that shows a control of that type; null for a type without one.
std::unique_ptr<TextControlBase> MakeFrameControl(engine::ControlType type);

}  // namespace post
