// The base of the page browser's controls: a prompt on the left, a value from the value column on,
// and the frame that they stand in.
#pragma once

#include <cstdint>

#include "engine/expressions/conditions.h"
#include "post/text/colour_scheme.h"
#include "post/textui/frame_layout.h"
#include "post/widgets/text_control_base.h"

namespace post {

class PageControl : public TextControlBase {
 public:
  // Paint's answer for a control drawn grey.
  static constexpr Status kDrawnGrey = Status{3};

  Status Bind(const engine::ControlRecord& record) override;
  // Refuses the focus unless the control is shown.
  Status Focus(bool focus) override;
  // The rows of the prompt wrapped to the frame's width.
  Result<int> MeasureHeight(int frame_width) override;

  void SetFrameKind(FrameKind kind) { frame_kind_ = kind; }
  FrameKind frame_kind() const { return frame_kind_; }

 protected:
  engine::ConditionState Condition() const;
  bool Locked() const { return record_.Has(engine::ControlFlags::ReadOnly); }
  // One blank when the string is missing.
  String Prompt() const;
  int ValueColumn() const { return area_.column + value_column_; }
  // Cut to the prompt's columns on one row, else wrapped over the control's rows.
  void DrawPrompt(StringView prompt, uint8_t attribute) const;
  // At the value column of the first row, with blanks behind it to the control's end, so that
  // nothing of a longer value drawn before stays.
  void DrawValue(StringView text, uint8_t attribute) const;
  // The question's text as its variable holds it, up to the first zero.
  String ReadStoredText() const;
  // The rows of `text` wrapped to `width`, at least 1.
  static int RowsOf(StringView text, int width);

  bool IsInside(const MouseAction& click) const;
  // A click inside the control that the mouse map takes for Enter.
  bool IsSelectClick(const ActionRecord& action) const;
  // Enter, or such a click.
  bool IsSelect(const ActionRecord& action) const;

  // Re-reads the value every refresh interval, unless something on the page is being edited.
  Handled OnTick();
  // Counts a tick down; true when the countdown has just been reloaded.
  bool CountDown();
  // Keeps the old value, reports the new one and lets an interactive question's driver know.
  Status StoreValue(Bytes value);
  Status StoreValue(Bytes value, size_t width);

  ColourScheme colours_ = CallGetColoursHook();
  FrameKind frame_kind_ = FrameKind::Main;
  int value_column_ = 0;
  uint8_t refresh_countdown_ = 0;
};

}  // namespace post
