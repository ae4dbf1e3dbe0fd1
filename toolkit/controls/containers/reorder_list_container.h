#pragma once

#include "toolkit/controls/containers/scrolling_container.h"

namespace toolkit {

class COrderedLayout;

// A row or column whose items the user reorders by dragging. Its value is an IdList, and every
// drop reports Activate with a permutation of it in which only the ids of the items have moved.
//
// When there is not one item for every id, give each item its own with SetItemId. Items without
// one take the unclaimed ids in turn.
class CReorderListContainer final : public CScrollingContainer {
 public:
  explicit CReorderListContainer(CView& parent);

  // After the items were rebuilt: lays them out and scrolls to the start.
  void Relayout();

  void ApplyAttributes(AttributeList attributes) override;
  void SetData(Value value) override;

  bool KeyPress(KeyAction action) override;
  void PointerUp(const PointerEvent& event) override;
  void WidthChanged() override;
  void HeightChanged() override;
  void Notify(NotifyCode code) override;

 private:
  Orientation GetOrientation() const { return style().layout.orientation; }
  void FitContentToItems();
  void StepFocus(Direction direction);
  bool HandlesKey(KeyAction action) const;
  void NumberItems();
  IdList OrderAfterDrop() const;

  COrderedLayout& layout_;
};

}  // namespace toolkit
