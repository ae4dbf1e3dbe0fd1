#include "frontend/elements/element_events.h"

#include "frontend/dialogs/hot_keys.h"
#include "frontend/elements/window.h"
#include "frontend/state.h"
#include "toolkit/controls/shared_state.h"
#include "toolkit/core/loop/application.h"

namespace frontend {
namespace {

using toolkit::ControlEvent;

void OnEscape(ElementNode& origin) {
  for (Ref<ElementNode> node = &origin; node; node = node->parent()) {
    if (node->data().OnEscape()) return;
  }
}

void OnRefresh(ElementNode& node, const ActionEvent& event) {
  if (event.number) {
    State().periodic_refresh_enabled = *event.number != toolkit::kPickerOpened;
  } else if (IsInShownWindow(node)) {
    node.data().OnTick();
  }
}

// A page passes on the keys that none of its controls has used. Only a window's root acts on them,
// and the pages inside it let them go on to the root.
void OnKeyOfPage(ElementNode& node, const ActionEvent& event) {
  if (event.code == ControlEvent::Dismiss) {
    *event.key = true;
    return OnEscape(node);
  }
  if (node.parent()) return;

  *event.key = true;
  const KeyRecord key = toolkit::GetApplication().current_key();
  if (key.scan_code != ScanCode::F12) {
    if (node.data().OnKey(event) || toolkit::SharedState().modal_dialog) return;
  }
  DispatchHotKey(key);
}

void OnKey(ElementNode& node, const ActionEvent& event) {
  if (node.type() == ElementType::EditBox) {
    node.data().OnKey(event);
  } else {
    OnKeyOfPage(node, event);
  }
}

}  // namespace

void OnElementEvent(toolkit::ActionId id, const ActionEvent& event) {
  const Ref<ElementNode> node{static_cast<ElementNode*>(id)};
  if (!node) return;
  if (event.key) return OnKey(*node, event);

  ElementData& data = node->data();
  switch (event.code) {
    case ControlEvent::Activate: return data.OnActivate(event);
    case ControlEvent::Dismiss: return OnEscape(*node);
    case ControlEvent::Refresh: return OnRefresh(*node, event);
    case ControlEvent::GridFocus: return data.OnFocus(event.number != toolkit::kGridFocusLeft);
    case ControlEvent::FocusIn:
    case ControlEvent::FocusOut: return data.OnFocus(event.code == ControlEvent::FocusIn);
    case ControlEvent::PointerIn:
    case ControlEvent::PointerOut: return data.OnHover(event.code == ControlEvent::PointerIn);
    case ControlEvent::FocusedItem:
      Windows().return_focus = static_cast<ElementNode*>(event.item);
      return;
    case ControlEvent::Editing: return data.OnEditing();
    case ControlEvent::LabelClicked: return data.OnLabelClicked();
  }
}

}  // namespace frontend
