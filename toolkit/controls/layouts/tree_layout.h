#pragma once

#include "toolkit/controls/layouts/order_keeping_layout.h"

namespace toolkit {

// Stacks a tree node's title and its visible child nodes, all indented.
class CTreeLayout final : public COrderKeepingLayout {
 public:
  static constexpr int kIndent = 20;

  void SetLeft(int left) { left_ = left; }
  void SetTop(int top) { top_ = top; }
  void SetSpacing(int spacing) { spacing_ = spacing; }
  // The height that the children need, with the top offset above and below them.
  int extent() const { return extent_; }

  void Layout(CView& view) override;

 private:
  int left_ = 0;
  int top_ = 0;
  int spacing_ = 0;
  int extent_ = 0;
};

}  // namespace toolkit
