// Drawing into the text screen's image. The caller marks the rows dirty and flushes.
#pragma once

#include <cstdint>

#include "platform/base.h"
#include "post/text/attributes.h"

namespace post {

namespace glyph {
inline constexpr char16_t kHorizontal = u'─';
inline constexpr char16_t kVertical = u'│';
inline constexpr char16_t kTopLeft = u'┌';
inline constexpr char16_t kTopRight = u'┐';
inline constexpr char16_t kBottomLeft = u'└';
inline constexpr char16_t kBottomRight = u'┘';
inline constexpr char16_t kLeftJunction = u'├';
inline constexpr char16_t kRightJunction = u'┤';
inline constexpr char16_t kBlock = u'█';
inline constexpr char16_t kShade = u'░';
inline constexpr char16_t kUp = u'▲';
inline constexpr char16_t kDown = u'▼';
}  // namespace glyph

struct CellRect {
  int column = 0;
  int row = 0;
  int width = 0;
  int height = 0;

  // Both exclusive.
  int right() const { return column + width; }
  int bottom() const { return row + height; }
};

enum class Alignment : uint8_t { Centre, Left, Right };

// A text longer than the rest of its row goes on in the next one.
void DrawText(int column, int row, StringView text, uint8_t attribute = kKeepAttribute);
void DrawAlignedText(int start_column, int end_column, int row, Alignment alignment,
                     StringView text, uint8_t attribute = kKeepAttribute);
// Wrapped to the area's width; what exceeds its height is left out.
void DrawMultiLineText(const CellRect& area, StringView text, uint8_t attribute = kKeepAttribute);
void PutGlyph(char16_t character, int column, int row, uint8_t attribute = kHighlightAttribute);

// Blanks the area, but never the screen's bottom row or last column.
void FillRectangle(const CellRect& area, uint8_t attribute);

// Lines take the colours of the cells that they cover.
void DrawBoxFrame(const CellRect& box);
void DrawSeparator(int column, int row, int width);

void DrawShadowBox(const CellRect& box, uint8_t attribute, bool framed, bool shadowed);

}  // namespace post
