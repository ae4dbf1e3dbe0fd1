#include "frontend/elements/screen_item.h"

#include "frontend/elements/element_node.h"
#include "frontend/elements/window.h"

namespace frontend {
namespace {

// False when there is no handler.
template <typename Handler, typename... Args>
bool Call(const Handler& handler, const Args&... args) {
  if (!handler) return false;
  handler(args...);
  return true;
}

}  // namespace

Value ScreenItem::GetItemTexts() { return handlers_.value ? handlers_.value() : Value{}; }

OptionData ScreenItem::BuildOptionTable() {
  return handlers_.options ? handlers_.options() : OptionData{};
}

ControlState ScreenItem::GetConditionState() {
  return handlers_.state ? handlers_.state() : ControlState::Normal;
}

bool ScreenItem::TakesInput() const {
  switch (node().type()) {
    case ElementType::Button:
    case ElementType::ToggleSwitch:
    case ElementType::OptionList:
    case ElementType::EditBox:
    case ElementType::ComboBox:
    case ElementType::OptionItem:
    case ElementType::Clock:
    case ElementType::ImageButton:
    case ElementType::ItemButton:
    case ElementType::TreeNode: return !handlers_.inert;
    default: return false;
  }
}

bool ScreenItem::WantsEvents() const {
  return TakesInput() || handlers_.on_activate || handlers_.on_escape || handlers_.on_key ||
         handlers_.on_tick || handlers_.on_focus || handlers_.on_hover;
}

void ScreenItem::OnActivate(const ActionEvent& event) { Call(handlers_.on_activate, event); }
void ScreenItem::OnFocus(bool gained) { Call(handlers_.on_focus, gained); }
// A window that a dialog covers shows no tips: the pointer may still rest on one of its buttons.
void ScreenItem::OnHover(bool entered) {
  if (entered && !IsInShownWindow(node())) return;
  Call(handlers_.on_hover, entered);
}
void ScreenItem::OnEditing() { Call(handlers_.on_editing); }
void ScreenItem::OnTick() { Call(handlers_.on_tick); }
bool ScreenItem::OnEscape() { return Call(handlers_.on_escape); }
bool ScreenItem::OnKey(const ActionEvent& event) { return Call(handlers_.on_key, event); }
void ScreenItem::PlaceFocus() { Call(handlers_.place_focus); }

}  // namespace frontend
