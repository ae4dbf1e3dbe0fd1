// The text screen. Everything is drawn into an image in memory; FlushScreen sends what has changed
// to the console.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace post {

inline constexpr int kLargeScreenColumns = 100;
inline constexpr int kLargeScreenRows = 31;
inline constexpr int kSmallScreenColumns = 80;
inline constexpr int kSmallScreenRows = 24;

// Rows lie ScreenColumns() cells apart. A double-width character covers the cell behind it.
struct ScreenBuffer {
  static constexpr int kCells = kLargeScreenColumns * kLargeScreenRows;

  void Blank(uint8_t attribute);

  std::array<uint8_t, kCells> attributes{};
  std::array<char16_t, kCells> characters{};
};

struct RowRange {
  int first;
  int last;
};

struct TextScreen {
  ScreenBuffer current;
  ScreenBuffer flushed;  // What the console shows; zero where that is not known.
  int columns = kLargeScreenColumns;
  int rows = kLargeScreenRows;
  std::optional<RowRange> dirty;
};

TextScreen& Screen();
inline int ScreenColumns() { return Screen().columns; }
inline int ScreenRows() { return Screen().rows; }
void SetScreenSize(int columns, int rows);

// Starts with a blank image and a console whose contents are not known.
void AllocateScreenBuffers();
void ClearScreenBuffer();

using SavedScreen = std::unique_ptr<ScreenBuffer>;
SavedScreen SaveScreenBuffer();
// Rewrites the whole console from the copy. Null is ignored.
void RestoreScreenBuffer(SavedScreen saved);

// Whoever draws marks the rows for the next flush.
void MarkRowsDirty(int first, int last);
void MarkScreenDirty();
// For when something else has drawn over the console: the next flush rewrites every row.
void InvalidateConsole();

void FlushScreen();

}  // namespace post
