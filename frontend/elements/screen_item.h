// An element of a screen template, made of the functions that the screen gives it.
#pragma once

#include <functional>

#include "frontend/elements/element_data.h"

namespace frontend {

// All optional. Whatever a handler needs to know about its element, its lambda captures.
struct Handlers {
  std::function<Value()> value;
  std::function<OptionData()> options;
  std::function<ControlState()> state;

  // The event carries the chosen index, the new state, number, text or time, or the new order.
  std::function<void(const ActionEvent&)> on_activate;
  // Also for Esc in the elements inside this one.
  std::function<void()> on_escape;
  // Of a root: the keys that no control used, in place of the hot keys (but F12 always works).
  // Of a password box: each character, which the handler may change or refuse.
  std::function<void(const ActionEvent&)> on_key;
  // Of a root: every second. Of a page with Attr::RefreshPeriod: at that period.
  std::function<void()> on_tick;
  std::function<void(bool gained)> on_focus;
  // Needs Attr::ReportHover on a button.
  std::function<void(bool entered)> on_hover;
  // Of an edit box: the user has begun to type.
  std::function<void()> on_editing;
  // Of a root: chooses the focus when ShowWindow was given none. By default the first control.
  std::function<void()> place_focus;

  // Keeps the focus away from a kind of control that would otherwise take it.
  bool inert = false;
};

class ScreenItem final : public ElementData {
 public:
  explicit ScreenItem(Handlers handlers) : handlers_(std::move(handlers)) {}

  Value GetItemTexts() override;
  OptionData BuildOptionTable() override;
  ControlState GetConditionState() override;
  bool TakesInput() const override;
  bool WantsEvents() const override;
  bool WantsWholePassword() const override { return static_cast<bool>(handlers_.on_activate); }

  void OnActivate(const ActionEvent& event) override;
  void OnFocus(bool gained) override;
  void OnHover(bool entered) override;
  void OnEditing() override;
  void OnTick() override;
  bool OnEscape() override;
  bool OnKey(const ActionEvent& event) override;
  void PlaceFocus() override;
  bool PlacesFocus() const override { return static_cast<bool>(handlers_.place_focus); }

 private:
  Handlers handlers_;
};

}  // namespace frontend
