#pragma once

#include <vector>

#include "post/textui/controls/page_control.h"

namespace post {

// The line of page tabs. Left and Right report JumpToPage with the neighbour tab; below a tab page
// only the tab above is shown and the keys do nothing.
class PageTabStripControl : public PageControl {
 public:
  struct Tab {
    efi::HiiHandle handle = nullptr;
    engine::PageIndex page = engine::kRootPage;
    StringId title{};
  };

  Status Bind(const engine::ControlRecord& record) override;
  Status Paint() override;
  Handled OnAction(ActionRecord& action) override;
  Status Focus(bool focus) override;
  Result<int> MeasureHeight(int) override { return Status::Unsupported; }

  const std::vector<Tab>& tabs() const { return tabs_; }

 private:
  int TitleWidth() const { return area_.width - 2; }
  String TabTitle(const Tab& tab) const;

  std::vector<Tab> tabs_;
  size_t current_ = 0;
  bool sub_page_ = false;
};

}  // namespace post
