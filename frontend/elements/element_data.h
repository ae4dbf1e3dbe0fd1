// What an element stands for: where its value comes from, and what its control's events mean.
#pragma once

#include "toolkit/controls/action.h"
#include "toolkit/controls/control_base.h"
#include "toolkit/controls/option_table.h"
#include "toolkit/controls/value.h"

namespace frontend {

class ElementNode;

using toolkit::ActionEvent;
using toolkit::ControlState;
using toolkit::OptionData;
using toolkit::Value;

// As it is, it stands for a decoration. Screens use ScreenItem, setup pages the classes in pages/.
class ElementData {
 public:
  ElementData() = default;
  ElementData(const ElementData&) = delete;
  ElementData& operator=(const ElementData&) = delete;
  virtual ~ElementData() = default;

  ElementNode& node() const { return *node_; }

  // The text or value to show, and the options or limits that go with it.
  virtual Value GetItemTexts() { return {}; }
  virtual OptionData BuildOptionTable() { return {}; }
  virtual ControlState GetConditionState() { return ControlState::Normal; }

  // Whether the control takes the focus, and whether it reports events at all.
  virtual bool TakesInput() const { return false; }
  virtual bool WantsEvents() const { return false; }
  // Of a password box: whether Enter brings the text to OnActivate.
  virtual bool WantsWholePassword() const { return false; }

  // Activated, or given a new value.
  virtual void OnActivate(const ActionEvent&) {}
  virtual void OnFocus(bool /*gained*/) {}
  virtual void OnHover(bool /*entered*/) {}
  virtual void OnEditing() {}
  virtual void OnLabelClicked() {}
  // Only while the element's window is the one shown.
  virtual void OnTick() {}
  // False leaves Esc to the enclosing elements.
  virtual bool OnEscape() { return false; }
  // A key that no control has used. False leaves it to the hot keys.
  virtual bool OnKey(const ActionEvent&) { return false; }
  // Of a window's root: the window was shown with no element to focus.
  virtual void PlaceFocus() {}
  // Of a window's root: whether it keeps in mind itself where its focus belongs.
  virtual bool PlacesFocus() const { return false; }

 private:
  friend class ElementNode;

  ElementNode* node_ = nullptr;
};

}  // namespace frontend
