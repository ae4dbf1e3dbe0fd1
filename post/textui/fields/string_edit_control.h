#pragma once

#include "post/textui/controls/page_control.h"

namespace post {

// A STRING: its text at the value column, edited in a popup.
class StringEditControl : public PageControl {
 public:
  Status Bind(const engine::ControlRecord& record) override;
  Status Paint() override;
  Handled OnAction(ActionRecord& action) override;
  Result<int> MeasureHeight(int frame_width) override;

 private:
  Status Edit();

  String text_;
};

}  // namespace post
