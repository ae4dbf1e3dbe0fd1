#include "post/text/screen_layout.h"

#include "post/text/console.h"
#include "post/text/screen_buffer.h"

namespace post {
namespace {

constexpr ScreenLayout kLargeLayout{.large = true, .prompt_column_width = 37};

// Chosen once by the screen size, before the text screen is drawn.
ScreenLayout selected_layout;

}  // namespace

const ScreenLayout& Layout() { return selected_layout; }

void SelectScreenLayout() {
  SelectTextMode();
  selected_layout = ScreenColumns() == kLargeScreenColumns ? kLargeLayout : ScreenLayout{};
}

}  // namespace post
