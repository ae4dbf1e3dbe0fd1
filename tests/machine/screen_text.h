// Reads the graphical screen's texts out of the view tree.
#pragma once

#include "platform/base.h"
#include "platform/graphics/geometry.h"

struct ScreenText {
  // Without colour sequences and outer blanks.
  String text;
  gfx::IntPoint middle;

  bool IsLevelWith(gfx::IntPoint point) const;
};

// The texts that are visible and not behind another window, in the order of the tree. None while
// the graphical setup is closed.
std::vector<ScreenText> ReadScreenTexts();
// Those that are level with the view that has the focus.
std::vector<ScreenText> ReadFocusedRow();

// For failure messages.
std::string Describe(const std::vector<ScreenText>& texts);
