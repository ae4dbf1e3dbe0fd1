// Two forms in which a board's option texts carry more than their words. Numbers in them are
// upper-case hexadecimal; any other character counts as the digit 0.
#pragma once

#include <optional>

#include "platform/base.h"
#include "platform/graphics/color.h"
#include "toolkit/controls/option_table.h"

namespace toolkit {

// "[:C 05 FFFF0000 FF000000 Hello": length, text colour, background colour, text.
struct ColoredOption {
  StringView text;
  gfx::Color color;
  gfx::Color background;
};

std::optional<ColoredOption> ParseColoredOption(StringView option);

// "[:X 03 R    ]Off" as the last of exactly three options. A list hides this entry. A combo box
// shows its text whatever is chosen, unless "N" stands in place of the "X".
struct MarkerOption {
  bool fixed;
  StringView text;
  gfx::Color color;
};

std::optional<MarkerOption> FindMarkerOption(const OptionTable& table);

}  // namespace toolkit
