#pragma once

#include "post/textui/controls/prompt_item_control.h"

namespace post {

// An ACTION: Enter runs its configuration string and its driver's callback.
class ActionControl : public PromptItemControl {
 public:
  Handled OnAction(ActionRecord& action) override;

 private:
  Handled OnTick();
};

}  // namespace post
