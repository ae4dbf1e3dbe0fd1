#include "post/text/drawing.h"

#include <algorithm>

#include "post/text/escapes.h"
#include "post/text/screen_buffer.h"
#include "post/text/text_layout.h"

namespace post {
namespace {

constexpr int kShadowColumns = 2;
constexpr int kShadowRows = 1;
constexpr uint8_t kShadowAttribute = 0x00;

void DrawLine(int column, int row, int width, char16_t left, char16_t right) {
  if (width < 2) return;
  DrawText(column, row, left + String(width - 2, glyph::kHorizontal) + right);
}

}  // namespace

void DrawText(int column, int row, StringView text, uint8_t attribute) {
  if (column < 0 || row < 0 || row >= ScreenRows()) return;
  ScreenBuffer& screen = Screen().current;
  uint8_t colours = attribute;
  int cell = row * ScreenColumns() + column;
  while (!text.empty()) {
    if (const size_t length = ColourSequenceLength(text)) {
      colours = ApplyColourSequence(text.substr(0, length), attribute);
      text.remove_prefix(length);
      continue;
    }
    const char16_t character = text.front();
    text.remove_prefix(1);
    if (IsWidthMark(character)) continue;

    const int end = cell + CharacterColumns(character);
    if (end > ScreenBuffer::kCells) return;
    // The covered cell gets a blank, which shows once the wide character is overwritten.
    std::fill_n(&screen.characters[cell], end - cell, u' ');
    screen.characters[cell] = character;
    if (colours != kKeepAttribute) std::fill_n(&screen.attributes[cell], end - cell, colours);
    cell = end;
  }
}

void DrawAlignedText(int start_column, int end_column, int row, Alignment alignment,
                     StringView text, uint8_t attribute) {
  const int room = end_column - start_column;
  const int spare = std::max(room - TextColumns(text), 0);
  if (alignment == Alignment::Centre) {
    DrawText(start_column + spare / 2, row, CutToColumns(text, room), attribute);
  } else {
    DrawText(start_column + (alignment == Alignment::Right ? spare : 0), row, text, attribute);
  }
}

void DrawMultiLineText(const CellRect& area, StringView text, uint8_t attribute) {
  int row = area.row;
  for (const String& line : WrapText(text, area.width)) {
    if (row >= area.bottom()) return;
    DrawText(area.column, row++, line, attribute);
  }
}

void PutGlyph(char16_t character, int column, int row, uint8_t attribute) {
  DrawText(column, row, {&character, 1}, attribute);
}

void FillRectangle(const CellRect& area, uint8_t attribute) {
  TextScreen& screen = Screen();
  const int left = std::max(area.column, 0);
  const int width = std::min(area.right(), screen.columns - 1) - left;
  if (width <= 0) return;
  for (int row = std::max(area.row, 0); row < std::min(area.bottom(), screen.rows - 1); ++row) {
    const int cell = row * screen.columns + left;
    if (left > 0 && IsDoubleWidth(screen.current.characters[cell - 1])) {
      screen.current.characters[cell - 1] = u' ';
    }
    std::fill_n(&screen.current.characters[cell], width, u' ');
    std::fill_n(&screen.current.attributes[cell], width, attribute);
  }
}

void DrawBoxFrame(const CellRect& box) {
  if (box.height <= 0) return;
  DrawLine(box.column, box.row, box.width, glyph::kTopLeft, glyph::kTopRight);
  for (int row = box.row + 1; row < box.bottom() - 1; ++row) {
    PutGlyph(glyph::kVertical, box.column, row, kKeepAttribute);
    PutGlyph(glyph::kVertical, box.right() - 1, row, kKeepAttribute);
  }
  DrawLine(box.column, box.bottom() - 1, box.width, glyph::kBottomLeft, glyph::kBottomRight);
}

void DrawSeparator(int column, int row, int width) {
  DrawLine(column, row, width, glyph::kLeftJunction, glyph::kRightJunction);
}

void DrawShadowBox(const CellRect& box, uint8_t attribute, bool framed, bool shadowed) {
  if (shadowed) {
    FillRectangle({box.column + kShadowColumns, box.row + kShadowRows, box.width, box.height},
                  kShadowAttribute);
  }
  FillRectangle(box, attribute);
  if (framed && box.width != 0) DrawBoxFrame(box);
}

}  // namespace post
