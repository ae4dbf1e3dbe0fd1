// The column metrics of the text-mode controls, which follow the screen's width.
#pragma once

namespace post {

struct ScreenLayout {
  bool large = false;  // 100 columns rather than 80.
  int control_indent = 2;
  int prompt_column_width = 24;
  int prompt_gap = 2;
};

const ScreenLayout& Layout();

// Selects the text mode and the metrics that suit it.
void SelectScreenLayout();

}  // namespace post
