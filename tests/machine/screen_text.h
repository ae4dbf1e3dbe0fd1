// Reads the graphical screen's texts out of the view tree.
#pragma once

#include "platform/base.h"
#include "platform/graphics/geometry.h"

namespace toolkit {
class CTextView;
class CView;
}  // namespace toolkit

struct ScreenText {
  // Without colour sequences and outer blanks.
  String text;
  gfx::IntPoint middle;

  bool IsLevelWith(gfx::IntPoint point) const;
};

// The texts that are visible and not behind another window, in the order of the tree. None while
// the graphical setup is closed.
std::vector<ScreenText> ReadScreenTexts();
// A text view that ReadScreenTexts reads, with the rectangle that its ancestors clip it to.
struct ShownTextView {
  toolkit::CTextView* label;
  gfx::IntRect clip;
  // The window it belongs to: a popup rightly lies over the texts of the windows below.
  const toolkit::CView* window;
};
std::vector<ShownTextView> FindShownTextViews();

// Those that are level with the view that has the focus.
std::vector<ScreenText> ReadFocusedRow();

// For failure messages.
std::string Describe(const std::vector<ScreenText>& texts);
