// Breaks a text into lines, draws them with their inline colours and a caret, and finds the
// character at a position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/paint.h"
#include "toolkit/core/view/view.h"

namespace toolkit {

enum class WrapMode : uint8_t {
  OneLineWords,
  AllLinesWords,
  OneLineCharacters,
  AllLinesCharacters
};

// One drawn line; the indices count characters of the block's text.
struct TextLine {
  size_t start = 0;
  size_t end = 0;  // Before the line feed or the space at which the line was broken.
  int baseline = 0;
};

struct TextBlock {
  static constexpr size_t kMaxRecordedLines = 50;

  struct ColorChange {
    size_t index;
    gfx::Color color;
  };

  gfx::Rect rect;
  // A line is text size x multiplier + extra high.
  float spacing_multiplier = 1;
  float spacing_extra = 0;
  WrapMode wrap_mode = WrapMode::AllLinesWords;
  // Each line stands in the middle of the rectangle, rather than all at its left.
  bool center_lines = false;
  Alignment vertical_alignment = Alignment::Start;
  // Shown in the modes that break at words.
  bool caret_shown = false;
  size_t caret_index = 0;

  // Set by SetTextBlockText.
  String text;
  std::vector<ColorChange> colors;
  gfx::Paint paint;

  // Recorded by DrawTextBlock in the modes that break at words.
  std::vector<TextLine> lines;
};

// Takes the text apart into its characters and its colour sequences. The paint needs a typeface.
void SetTextBlockText(TextBlock& block, StringView text, const gfx::Paint& paint);

// In whole pixels, kerned.
int MeasureText(StringView text, const gfx::Paint& paint);
// The length of the first line, broken after the character that reaches `width`.
size_t CountCharsThatFit(StringView text, const gfx::Paint& paint, float width);
// The length of the first line, broken before the word that passes `width` or after a line feed.
size_t CountCharsToWrap(StringView text, const gfx::Paint& paint, float width);

// The width of a recorded line, without the line feed or the space at which it was broken; and
// where it starts, from the block's left.
int LineWidth(const TextBlock& block, const TextLine& line);
int LineLeft(const TextBlock& block, const TextLine& line);

// At the block's width; 0 when it has none.
int CountTextLines(const TextBlock& block);
float GetTextLineHeight(const TextBlock& block);
float GetTextBlockHeight(const TextBlock& block);

// Records the lines as DrawTextBlock does, without drawing them.
void LayOutTextBlock(TextBlock& block);
void DrawTextBlock(TextBlock& block, gfx::Canvas& canvas);
// A caret standing on the baseline at that point.
void DrawCaret(gfx::Canvas& canvas, gfx::Point foot, const gfx::Paint& paint);

// Which index a position inside a character stands for.
enum class CharRounding : uint8_t { After = 3, Before = 4 };

// The index in the block's text that lies `x` pixels into a recorded line; 0 without that line.
size_t CharIndexAtX(const TextBlock& block, CharRounding rounding, size_t line, int x);
size_t NearestCharIndexAtX(const TextBlock& block, size_t line, int x);

}  // namespace toolkit
