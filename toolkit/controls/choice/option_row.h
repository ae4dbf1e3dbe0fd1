#pragma once

#include <functional>

#include "toolkit/controls/basic/label.h"

namespace toolkit {

// A row of an option list. The list keeps the keyboard focus, and highlights a row by telling it
// that it has gained it.
class COptionRow : public CLabel {
 public:
  using RowAction = std::function<void(size_t index)>;

  COptionRow(CView& parent, int width);

  void SetRowAction(RowAction action, size_t index);

  void ApplyAttributes(AttributeList attributes) override;
  CView* GetContentView() override { return nullptr; }
  void Activate() override;

  void Click(const PointerEvent& /*event*/) override { Activate(); }
  void FocusGained() override;
  void FocusLost() override;

 private:
  RowAction action_;
  size_t index_ = 0;
};

}  // namespace toolkit
