// What a message box's buttons carry out, by the action code that the box was shown with.
#pragma once

#include "frontend/dialogs/message_box.h"

namespace frontend {

enum class MessageButton : bool { Cancel, Ok };

// Nothing for the modal boxes' answer, which the box keeps itself.
void CarryOutMessageAction(MessageAction action, MessageButton pressed);

}  // namespace frontend
