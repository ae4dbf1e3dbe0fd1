#pragma once

#include "post/textui/controls/page_control.h"

namespace post {

// A TEXT statement: its prompt and its second text, in grey. It never takes the focus.
class TextControl : public PageControl {
 public:
  Status Paint() override;
  Handled OnAction(ActionRecord& action) override;
  Status Focus(bool) override { return Status::Unsupported; }
  Result<int> MeasureHeight(int frame_width) override;

 private:
  String SecondText() const;
};

}  // namespace post
