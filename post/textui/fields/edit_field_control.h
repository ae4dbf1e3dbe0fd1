#pragma once

#include <cstddef>

#include "post/textui/controls/page_control.h"

namespace post {

// A value typed in place, at the value column. Typing replaces the value; Esc and the arrows put
// the old one back, Enter reports it.
class EditFieldControl : public PageControl {
 public:
  Status Bind(const engine::ControlRecord& record) override;
  // Also flushes the screen.
  Status Paint() override;
  Handled OnAction(ActionRecord& action) override;
  // Losing the focus also ends an edit.
  Status Focus(bool focus) override;

 protected:
  // Sets how many characters the field holds; the subclass does this before binding.
  void SetMaxCharacters(size_t count) { max_characters_ = count; }
  // What the subclass does with Enter; the field reports ValueChanged with the text.
  virtual Status Commit();
  void BeginEdit();
  void CancelEdit();

  String text_;
  String saved_text_;
  size_t max_characters_ = 0;
  char16_t mask_ = 0;
};

}  // namespace post
