#pragma once

#include <cstddef>

#include "platform/secret.h"
#include "post/text/screen_buffer.h"
#include "post/widgets/popup_window.h"

namespace post {

// A popup with an edit field. Enter reports ValueChanged; Esc undoes the edit and reports
// Cancelled.
class PopupEditControl : public PopupWindow {
 public:
  struct Cell {
    int column = 0;
    int row = 0;
  };

  ~PopupEditControl() override;

  // To a STRING or PASSWORD question. The screen as it is now comes back when the popup ends.
  Status Bind(const engine::ControlRecord& record) override;
  Status Paint() override;
  Handled OnAction(ActionRecord& action) override;

  // A masked field shows stars and accepts printable ASCII only.
  void SetMasked(bool masked) { masked_ = masked; }
  // Binding cuts the text to the question's maximum length.
  void SetText(StringView text) { text_.Assign(text); }
  StringView text() const { return text_.View(); }

  // Behind the text, as of the last Paint.
  Cell cursor() const { return cursor_; }

 protected:
  void SetMaxLength(size_t length);
  size_t max_length() const { return max_length_; }
  String ShownText() const;

  Cell cursor_;

 private:
  bool IsOutside(const MouseAction& click) const;
  void Accept();
  void Cancel();
  void Type(const KeyRecord& key);
  void BeginEdit();

  SavedScreen saved_screen_;
  SecretText text_;
  SecretText previous_text_;
  size_t max_length_ = 0;
  bool masked_ = false;
};

}  // namespace post
