#pragma once

#include "post/textui/controls/prompt_item_control.h"

namespace post {

// A RESET_BUTTON: Enter puts the defaults of its default id into the page's questions.
class ResetButtonControl : public PromptItemControl {
 public:
  Handled OnAction(ActionRecord& action) override;
};

}  // namespace post
