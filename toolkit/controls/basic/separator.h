#pragma once

#include "toolkit/controls/control_base.h"

namespace toolkit {

// A horizontal rule in the normal text colour.
class CSeparator final : public CControlBase {
 public:
  explicit CSeparator(CView& parent);

  void ApplyAttributes(AttributeList attributes) override;
  CView* GetContentView() override { return &rule_; }

  void WidthChanged() override;
  void HeightChanged() override;

 private:
  CView& rule_;
};

}  // namespace toolkit
