#pragma once

#include <cstdint>
#include <vector>

#include "platform/protocols/post_manager.h"
#include "post/text/screen_buffer.h"
#include "post/widgets/popup_window.h"

namespace post {

// A scrolling list in a popup. Enter and hot keys report Answered, Esc reports Cancelled.
// The screen as it was when the list was first filled comes back when the list ends.
class PopupListControl : public PopupWindow {
 public:
  struct Item {
    using State = PopupMenuItem::State;

    bool IsShown() const { return state != State::Disabled && state != State::ExitKey; }
    bool IsSelectable() const { return state == State::Normal && !separator; }

    String text;
    bool separator = false;
    State state = State::Normal;
    KeyCombination key{};
  };

  ~PopupListControl() override;

  // List mode: the options of a question.
  Status Bind(const engine::ControlRecord& record) override;
  // Menu mode. The items that are not shown must stand behind the others.
  void Fill(String title, String legend, std::vector<Item> items);

  Status Paint() override;
  Handled OnAction(ActionRecord& action) override;

  std::vector<Item>& items() { return items_; }
  int selected() const { return selected_; }
  void Select(int index) { selected_ = index; }

 private:
  bool IsMenu() const { return legend_.has_value(); }
  int VisibleRows() const { return area_.height - 2; }
  bool HasScrollBar() const { return shown_count_ > VisibleRows(); }

  void LayOut();
  void FollowSelection();
  void DrawScrollBar() const;
  void DrawItem(int index, int row) const;
  void Step(int direction);
  void Page(int direction);
  void SearchHotKey(const ActionRecord& action);

  SavedScreen saved_screen_;
  std::vector<Item> items_;
  int shown_count_ = 0;
  int selected_ = 0;
  int first_visible_ = 0;
};

}  // namespace post
