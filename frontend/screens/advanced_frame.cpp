#include "frontend/screens/advanced_frame.h"

#include "engine/forms/model.h"
#include "frontend/dialogs/change_log.h"
#include "frontend/dialogs/date_time_dialog.h"
#include "frontend/dialogs/hot_keys.h"
#include "frontend/dialogs/language_popup.h"
#include "frontend/pages/navigation.h"
#include "frontend/pages/page_refresh.h"
#include "frontend/screens/fan_page.h"
#include "frontend/screens/favorites.h"
#include "frontend/screens/hardware_monitor_panel.h"
#include "frontend/screens/lumo_page.h"
#include "resources/string_id.h"
#include "resources/styles/advanced_frame.h"

namespace frontend {
namespace {

namespace frame = style::frame;

// The popup of questions and answers, reached only in this file.
Window faq_popup{Window::Kind::Overlay};
// The help of the focused row, which follows a change of language.
Text help_text{String{}};

ElementTemplate Header() {
  // clang-format off
  return Page(frame::kHeader, {
      Page(frame::kClockBox, {Clock(frame::kHeaderClock, OpenDateTimeDialog)}),
      Image(frame::kHeaderDivider),
      Container(ElementType::HorizontalList, frame::kButtonRow, {
          LanguageButton(AdvancedFrame(), frame::kLanguageButton),
          HintedButton(frame::kFavoriteButton, StringId::MyFavoriteButton,
                       StringId::MyFavoriteHint, OpenMyFavorite),
          HintedButton(frame::kFanButton, StringId::FanControlButton, StringId::FanControlHint,
                       OpenFanPage),
          HintedButton(frame::kHotKeysButton, StringId::HotKeysButton, StringId::HotKeysHint,
                       OnF1Key),
      }),
  });
  // clang-format on
}

// It wants events only so that it reports which row has the focus.
ElementTemplate SetupArea() {
  // clang-format off
  return Container(ElementType::SetupPage, frame::kSetupArea, {
      Container(ElementType::HorizontalList, frame::kTabBar),
      Page(frame::kPageArea),
      Image(frame::kHelpIcon),
      Label(frame::kHelpPane, [] { return help_text.Get(); }),
  }, {.on_escape = LeavePage});
  // clang-format on
}

ElementTemplate BottomBar() {
  // clang-format off
  return Grid(frame::kBottomBar, {
      Button(frame::kLastModifiedButton, StringId::LastModifiedButton, OpenLastModified),
      Image(frame::kBottomDivider),
      Button(frame::kLumoModeButton, StringId::LumoModeButton, SwitchToLumoMode),
      Image(frame::kBottomDivider),
      FaqButton(frame::kFaqButton),
  });
  // clang-format on
}

void BuildAdvancedFrame() {
  const Handlers handlers{
      .on_escape = LeavePage, .on_tick = CountDownRefresh, .place_focus = FocusCurrentPage};
  // clang-format off
  AdvancedFrame().Build(Screen(frame::kRoot, handlers, {
      Image(style::kBackdrop),
      Image(style::kHeaderBackdrop),
      Image(style::kHeaderRule),
      BrandMark(),
      ModeTitle(StringId::AdvancedModeHeader),
      Image(frame::kTabStrip),
      Image(frame::kTabStripRule),
      Image(frame::kHelpRule),
      Image(frame::kFooter),
      Image(frame::kFooterRule),
      Label(frame::kVersionLine, engine::Forms().version_line),
      SetupArea(),
      Header(),
      BottomBar(),
      HardwareMonitorPanel(),
  }));
  // clang-format on
}

void BuildFaqPopup() {
  // clang-format off
  faq_popup.Build(Popup(style::faq::kRoot, {}, {
      Image(style::faq::kCard),
      Image(style::faq::kPicture),
      Label(style::faq::kText, StringId::FaqHint),
  }));
  // clang-format on
}

}  // namespace

Window& AdvancedFrame() {
  // The frame of the setup pages, made on first use and reached only through this function.
  static Window window{Window::Kind::Screen};
  return window;
}

void EnterAdvancedMode() {
  help_text = String{};
  BuildAdvancedFrame();
  BuildFaqPopup();
  StartNavigation();
}

void ShowAdvancedFrame() {
  SetReturnWindow(AdvancedFrame());
  ShowReturnWindow();
  ReopenCurrentPage();
}

void SwitchToLumoMode() { RefreshLumoMode(); }

ElementNode& TabBar() { return *AdvancedFrame().FindNodeByKey(frame::kTabBar); }

ElementNode& PageArea() { return *AdvancedFrame().FindNodeByKey(frame::kPageArea); }

void SetHelpText(Text text) {
  help_text = std::move(text);
  // The pane is a sibling of the page area; this spares a search through every page.
  for (const Ref<ElementNode>& node : PageArea().parent()->children()) {
    if (node->style() == frame::kHelpPane) node->Refresh(UpdateState::Value);
  }
}

ElementTemplate LanguageButton(const Window& window, StyleKey style) {
  return HintedButton(style, StringId::CurrentLanguage, StringId::LanguageHint,
                      [&window, style] { OpenLanguagePopup(*window.FindNodeByKey(style)); });
}

// Leaving the button, by the pointer or by the keyboard, takes the popup away again.
ElementTemplate FaqButton(StyleKey style) {
  ElementTemplate button = Button(style, StringId::FaqButton, [] { PeekWindow(faq_popup, true); });
  button.handlers.on_hover = [](bool entered) { PeekWindow(faq_popup, entered); };
  return button;
}

}  // namespace frontend
