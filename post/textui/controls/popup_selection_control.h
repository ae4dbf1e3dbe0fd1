#pragma once

#include <memory>
#include <vector>

#include "engine/ifr/accessors.h"
#include "post/textui/controls/page_control.h"
#include "post/widgets/popup_list_control.h"

namespace post {

// A ONE_OF or CHECKBOX: "[option]", chosen in a popup list or stepped with '+' and '-'.
class PopupSelectionControl : public PageControl {
 public:
  Status Bind(const engine::ControlRecord& record) override;
  Status Paint() override;
  Handled OnAction(ActionRecord& action) override;
  Result<int> MeasureHeight(int frame_width) override;

 protected:
  Handled OnTicks();
  // The option that the stored value names. With `repair`, a value that names none is replaced.
  size_t FindCurrent(bool repair);
  String OptionText(size_t index) const;
  uint8_t ValueColours(bool grey) const;
  uint8_t PromptColours(bool grey) const;
  Status OpenPopup();

  engine::OptionList options_;
  size_t current_ = 0;
  std::unique_ptr<PopupListControl> popup_;
  bool popup_done_ = false;
  bool chosen_ = false;

 private:
  Handled OnPopupAction(ActionRecord& action);
  Status Store(size_t index);
  Status StepOption(bool up);
  Status MoveOrderEntry(bool up);
  Result<uint16_t> StepOrder(size_t position, bool up) const;
  Status RepairTo(size_t index);
};

}  // namespace post
