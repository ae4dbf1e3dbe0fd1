#include "frontend/dialogs/list_popup.h"

#include <algorithm>

#include "engine/strings/hii_strings.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/elements/window.h"
#include "resources/string_id.h"
#include "resources/styles/list_popup.h"
#include "toolkit/controls/shared_state.h"
#include "toolkit/core/loop/application.h"

namespace frontend {
namespace {

namespace popup = style::list_popup;

constexpr StringId kNoText{0xFFFF};

struct ListPopup {
  Window window{Window::Kind::Overlay, Window::InputPanel::Yes};
  efi::HiiHandle strings = nullptr;
  std::vector<StringId> choices;   // The texts of the items that can be chosen, in order.
  std::optional<uint16_t> chosen;  // The index among the choices of the entry activated.
  bool closed = false;             // By Ok, Cancel or Esc.
};

ListPopup& PopupState() {
  // The popup's own state, made on first use and reached only through this function.
  static ListPopup popup;
  return popup;
}

bool IsSelectable(PopupMenuItem& item) {
  using enum PopupMenuItem::State;
  if (item.state == Disabled || item.state == ExitKey) return false;
  if (item.text != PopupMenuItem::kDisabledMark) return true;
  item.state = Disabled;
  return false;
}

Text TextOf(efi::HiiHandle strings, StringId id) {
  if (id == kNoText) return String{};
  return Text{strings, id};
}

// Ok closes the popup as Cancel does: only activating an entry chooses it.
void ClosePopup() {
  PopupState().chosen.reset();
  PopupState().closed = true;
  toolkit::GetApplication().QuitModal();
}

void Choose(size_t index) {
  PopupState().chosen = static_cast<uint16_t>(index);
  toolkit::GetApplication().QuitModal();
}

void BuildListPopup(StringId title, StringId legend) {
  ListPopup& state = PopupState();
  const auto entries = [] {
    std::vector<String> names;
    for (const StringId id : PopupState().choices)
      names.push_back(engine::GetHiiString(PopupState().strings, id));
    return names;
  };
  // clang-format off
  state.window.Build(Popup(style::kFullScreen, {.on_escape = ClosePopup}, {
      Image(style::kVeil),
      Image(popup::kBand),
      Image(popup::kBandRule),
      Label(popup::kTitle, TextOf(state.strings, title)),
      Label(popup::kLegend, TextOf(state.strings, legend)),
      Image(popup::kRule),
      OptionList(popup::kList, {.entries = entries, .on_choose = Choose}),
      Button(popup::kOk, StringId::Ok, ClosePopup),
      Button(popup::kCancel, StringId::Cancel, ClosePopup),
  }));
  // clang-format on
}

// The index among the choices, or nothing when the popup was closed without one.
std::optional<uint16_t> RunListPopup(StringId title, StringId legend) {
  ListPopup& state = PopupState();
  Window* const before = Windows().shown;
  const WeakRef<ElementNode> focus{FocusedNode()};

  state.chosen.reset();
  state.closed = false;
  {
    const ScopedValue running{toolkit::SharedState().modal_dialog, true};
    BuildListPopup(title, legend);
    ShowWindow(state.window, state.window.FindNodeByKey(popup::kList));
    toolkit::CApplication& application = toolkit::GetApplication();
    application.ClearLeftHeld();
    // A box that opens over the popup ends its own loop, and this one goes on.
    while (!state.chosen && !state.closed && !application.IsQuitting()) {
      application.RunModal();
    }
  }
  state.window.FreeElementTree();
  if (before && before != &state.window && before->root()) {
    ShowWindow(*before, focus);
  } else {
    ShowReturnWindow();
  }
  return std::exchange(state.chosen, std::nullopt);
}

}  // namespace

Status ShowListPopup(efi::HiiHandle strings, StringId title, StringId legend, PopupMenuItem* items,
                     uint16_t count, uint16_t* index) {
  if (!items || !index) return Status::InvalidParameter;
  const std::span<PopupMenuItem> all{items, count};

  ListPopup& state = PopupState();
  state.strings = strings ? strings : engine::EngineHiiHandle();
  state.choices.clear();
  for (PopupMenuItem& item : all) {
    if (IsSelectable(item)) state.choices.push_back(item.text);
  }
  *index = 0;
  if (state.choices.empty()) {
    TellInMessageBox({StringId::Error, StringId::NoValidFile});
    return Status::Unsupported;
  }

  const std::optional<uint16_t> chosen = RunListPopup(title, legend);
  if (!chosen || *chosen >= state.choices.size()) return Status::Unsupported;
  // Items that share a text cannot be told apart: the first of them is the answer.
  const StringId text = state.choices[*chosen];
  *index = static_cast<uint16_t>(std::ranges::find(all, text, &PopupMenuItem::text) - all.begin());
  return Status::Success;
}

}  // namespace frontend
