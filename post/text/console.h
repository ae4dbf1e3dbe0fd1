// The console behind the text screen. Without one, these functions leave it alone.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/protocols/console_control.h"
#include "post/text/attributes.h"
#include "post/text/screen_buffer.h"

namespace post {

bool HasConsole();

struct TextSize {
  int columns;
  int rows;

  bool operator==(const TextSize&) const = default;
};

// Assumed of a console that cannot be queried.
inline constexpr TextSize kFallbackTextSize{kSmallScreenColumns, kSmallScreenRows};

// Of the console's current mode; none when it cannot be queried.
std::optional<TextSize> QueryConsoleSize();

// Sets the mode that has the screen's size, else mode 0 with a screen of 80 x 24.
void SelectTextMode();
// Gives the screen the size of the console, as far as the image has room.
void AdoptConsoleSize();

// Hides the cursor and clears the console. The screen's image stays as it is.
void ClearConsole(uint8_t attribute = kNormalAttribute);
void ClearScreenAndConsole();

void ShowCursorAt(int column, int row);
void HideCursor();

// Gives the cursor back its visibility when the scope is left.
class [[nodiscard]] CursorScope {
 public:
  CursorScope();
  CursorScope(const CursorScope&) = delete;
  ~CursorScope();

 private:
  bool visible_ = false;
};

// Through the console-control protocol, where the platform has one.
bool IsScreenInGraphicsMode();
void SetScreenMode(ScreenMode mode);

}  // namespace post
