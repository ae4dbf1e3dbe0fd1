#pragma once

#include "post/textui/controls/popup_selection_control.h"

namespace post {

// An ORDERED_LIST: its options in the stored order, one a row, reordered in a popup list with '+'
// and '-'. Closing the popup, by Enter or Esc, stores the order reached.
class OrderedListControl : public PopupSelectionControl {
 public:
  Status Bind(const engine::ControlRecord& record) override;
  Status Paint() override;
  Handled OnAction(ActionRecord& action) override;
  Result<int> MeasureHeight(int frame_width) override;

 private:
  void SortIntoStoredOrder();
  Status OpenOrderPopup();
  Handled OnPopupAction(ActionRecord& action);
  void Swap(size_t a, size_t b);
  void RefreshPopupItems();
  Status StoreOrder();

  bool dragging_ = false;
};

}  // namespace post
