#pragma once

#include "post/textui/controls/page_control.h"

namespace post {

// A row with only a prompt. Enter reports Activated.
class PromptItemControl : public PageControl {
 public:
  Status Paint() override;
  Handled OnAction(ActionRecord& action) override;

 protected:
  // The prompt, cut or wrapped to the whole control, in the colours of its state.
  Status PaintPromptRow();
};

}  // namespace post
