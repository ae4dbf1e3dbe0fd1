#pragma once

#include <optional>

#include "post/widgets/text_control_base.h"

namespace post {

// A block of wrapped text: that of a SUBTITLE, FORM or FORM_SET statement, or one set directly.
class MemoControl : public TextControlBase {
 public:
  Status Bind(const engine::ControlRecord& record) override;
  Status Paint() override;
  Handled OnAction(ActionRecord& action) override;
  // Also takes the width that the frame leaves it.
  Result<int> MeasureHeight(int frame_width) override;

  // The lines of the text at the present width.
  Result<int> CountLines() const;

  void SetText(String text) { text_ = std::move(text); }
  Status SetAlignment(Alignment alignment);
  // In the help frame, a text that does not fit scrolls with the "k" and "m" keys.
  void SetScrollable(bool scrollable) { scrollable_ = scrollable; }

 private:
  std::vector<String> Lines() const;
  Handled OnTick();

  std::optional<String> text_;
  Alignment alignment_ = Alignment::Left;
  bool scrollable_ = false;
  int scroll_offset_ = 0;
  uint8_t refresh_countdown_ = 0;
};

}  // namespace post
