#include "frontend/screens/blank_window.h"

#include "frontend/elements/window.h"
#include "resources/styles/widgets.h"

namespace frontend {

void ShowBlankWindow() {
  // The blank screen's window; its tree is built again in each run that needs it.
  static Window window{Window::Kind::Screen};
  if (!window.root()) window.Build(Screen(style::kBlankScreen, {}, {}));
  SetReturnWindow(window);
  ShowReturnWindow();
}

}  // namespace frontend
