#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/forms/records.h"
#include "post/textui/frame_layout.h"
#include "post/textui/scroll_bar.h"
#include "post/widgets/memo_control.h"
#include "post/widgets/text_control_base.h"

namespace post {

class TextApplication;

// Which way the focus moves through a frame's controls.
enum class FocusDirection : bool { Up, Down };

// One area of a text-mode setup page: a list of controls with a focus, a window of the controls
// in view and, in the main frame, a scroll bar. It carries what its controls report into the
// engine and to the application.
class UiFrame : public UiObject {
 public:
  UiFrame(TextApplication& application, engine::PageIndex page);

  void Bind(const FrameLayout& layout);
  // Fills the frame for its kind.
  Status Build(const engine::PageRecord& page);
  // Unsupported for a type that shows nothing; a failure adds nothing.
  Status AddFrameControl(const engine::ControlRecord& record);

  Status Paint() override;
  Handled OnAction(ActionRecord& action) override;

  bool FocusFrameControl(size_t index);
  // To the next control that takes the focus, scrolling the window where none in it does. Not
  // handled when no control takes room.
  Handled MoveFrameFocus(FocusDirection direction);
  void FramePageUp();
  void FramePageDown();
  // The focus on the first control that takes it, and the window at the top.
  void ResetFocus();

  // The text of a memo frame.
  void SetText(String text);

  FrameKind kind() const { return layout_.kind; }
  const FrameLayout& layout() const { return layout_; }
  std::vector<std::unique_ptr<TextControlBase>>& controls() { return controls_; }
  TextControlBase* focused_control() const;
  size_t first_visible() const { return first_visible_; }
  size_t last_visible() const { return last_visible_; }
  bool scroll_bar_shown() const { return scroll_bar_.shown(); }

 private:
  // Shown or grey: it takes room.
  bool TakesRoom(size_t index) const;
  bool IsShown(size_t index) const;
  int RowsOf(size_t index) const;
  int UsableRows() const;
  size_t FitLastFrom(size_t first) const;
  size_t FitFirstFrom(size_t last) const;
  bool TryFocusRange(size_t from, size_t to);
  void DropFocusOutsideWindow();
  void LayOutWindow();
  ScrollExtent MeasureScroll() const;
  Status AddMemo(bool left_aligned);
  void AddRootItems();
  void OnControlNotify(TextControlBase& control, const NotifyRecord& record);
  void StoreValue(const TextControlBase& control, const notify::ValueChanged& value);
  void StorePassword(const TextControlBase& control, StringView text);

  TextApplication& application_;
  engine::PageIndex page_;
  FrameLayout layout_;
  std::vector<std::unique_ptr<TextControlBase>> controls_;
  std::optional<size_t> focused_;
  size_t first_visible_ = 0;
  size_t last_visible_ = 0;
  ScrollBar scroll_bar_;
  MemoControl* memo_ = nullptr;  // Of a text frame.
};

}  // namespace post
