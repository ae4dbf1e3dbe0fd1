#pragma once

#include <optional>

#include "platform/secret.h"
#include "post/widgets/popup_edit_control.h"

namespace post {

// Feeds the popup with input, its cursor shown behind the text, until it answers. The typed text
// on Enter; nothing on Esc.
std::optional<SecretText> RunEditPopup(PopupEditControl& popup);

}  // namespace post
