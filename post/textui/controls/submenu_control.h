#pragma once

#include "post/textui/controls/page_control.h"

namespace post {

// A REF: "► prompt". Enter reports GoToPage with its destination.
class SubmenuControl : public PageControl {
 public:
  Status Paint() override;
  Handled OnAction(ActionRecord& action) override;
  Result<int> MeasureHeight(int frame_width) override;

 private:
  Status Follow();
};

}  // namespace post
