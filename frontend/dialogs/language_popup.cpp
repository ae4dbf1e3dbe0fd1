#include "frontend/dialogs/language_popup.h"

#include <algorithm>

#include "engine/strings/languages.h"
#include "engine/variables/variable_cache.h"
#include "frontend/elements/window.h"
#include "frontend/state.h"
#include "platform/debug.h"
#include "resources/styles/language_popup.h"
#include "toolkit/core/loop/application.h"
#include "toolkit/core/view/frame_buffer.h"

namespace frontend {
namespace {

namespace language_popup = style::language_popup;

Window& LanguageWindow() {
  // The popup's window, made on first use and reached only through this function.
  static Window window{Window::Kind::Overlay};
  return window;
}

std::vector<String> LanguageNames() {
  std::vector<String> names;
  for (const engine::Language& language : engine::LanguageList()) names.push_back(language.name);
  return names;
}

// The current one, by the code that the language variable holds; else the first.
size_t CurrentLanguage() {
  const ByteVector cached = engine::CopyCachedVariable(engine::variable::kLanguage);
  const std::string code{cached.begin(), std::ranges::find(cached, 0)};
  const auto& languages = engine::LanguageList();
  const auto found = std::ranges::find(languages, code, &engine::Language::code);
  return found != languages.end() ? static_cast<size_t>(found - languages.begin()) : 0;
}

// Also the language that is current already: it is written again, and every text refreshed.
void ChooseLanguage(size_t index) {
  const auto value = static_cast<uint16_t>(index);
  ReportIfFailed(engine::WriteVariableValue(engine::variable::kLanguage, 0, AsBytes(value)),
                 "Language not cached");
  AdoptLanguage(value);
  ShowReturnWindow();
  RefreshStandingWindows();
  if (Windows().return_window) Windows().return_window->Refresh(UpdateState::Value);
}

// Just below the button, and on the screen.
void PlaceBelow(ElementNode& root, const ElementNode& button) {
  const toolkit::CView* view = button.view();
  if (!view) return;
  const int x = static_cast<int>(view->GetScreenX() / toolkit::GuiScaleX());
  const int y = static_cast<int>((view->GetScreenY() + view->GetHeight()) / toolkit::GuiScaleY());
  root.SetAttribute(
      {style::Attr::X, std::clamp(x, 0, toolkit::kDesignWidth - language_popup::kWidth)});
  root.SetAttribute({style::Attr::Y, std::clamp(y + language_popup::kGapBelowButton, 0,
                                                toolkit::kDesignHeight - language_popup::kHeight)});
}

}  // namespace

void OpenLanguagePopup(const ElementNode& button) {
  Window& window = LanguageWindow();
  if (window.root()) {
    // The old popup's controls go with it: no handler may keep one as focused or hovered.
    toolkit::GetApplication().BroadcastClearFocus();
    toolkit::GetApplication().BroadcastPointerReset();
  }
  ElementNode& root =
      window.Build(Popup(language_popup::kRoot, {.on_escape = ShowReturnWindow},
                         {
                             OptionList(language_popup::kList, {.entries = LanguageNames,
                                                                .selected = CurrentLanguage,
                                                                .on_choose = ChooseLanguage}),
                         }));
  PlaceBelow(root, button);
  ShowWindow(window, window.FindNodeByKey(language_popup::kList));
}

}  // namespace frontend
