// Whether every text on the graphical screen is shown whole: inside the box that clips it, with
// all its lines, words unbroken, and apart from the other texts by a small gap.
#pragma once

#include <string>
#include <vector>

#include "platform/base.h"
#include "platform/graphics/geometry.h"

struct TextFault {
  String text;
  // What is wrong, in a few words.
  std::string fault;
  // Where the text's lines are drawn, in screen pixels.
  gfx::IntRect drawn;
};

// For the texts that are shown, as ReadScreenTexts finds them.
std::vector<TextFault> FindTextFaults();

std::string Describe(const std::vector<TextFault>& faults);
