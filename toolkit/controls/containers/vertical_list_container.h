#pragma once

#include "toolkit/controls/containers/scrolling_container.h"

namespace toolkit {

class CLinearLayout;

// The scrolling column in which pages, dialogs and menus stack their rows.
class CVerticalListContainer final : public CScrollingContainer {
 public:
  static constexpr ClassId kClassId{"CVerticalListContainer"};
  // No key gives this action. It scrolls to the last row and lets it see the focus come and go.
  static constexpr KeyAction kShowLastRow{25};

  explicit CVerticalListContainer(CView& parent);

  void ApplyAttributes(AttributeList attributes) override;
  bool KeyPress(KeyAction action) override;
  void Notify(NotifyCode code) override;

 private:
  void StepFocus(Direction direction);
  CView* ScrollToEnd(Direction direction);
  void ShowLastRow();
  int PageUpDistance() const;
  int PageDownDistance() const;
  void TurnPage(int distance);
  void ShowFocused();
  const CView& RowOf(const CView& control) const;

  CLinearLayout& layout_;
};

}  // namespace toolkit
