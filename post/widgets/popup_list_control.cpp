#include "post/widgets/popup_list_control.h"

#include <algorithm>

#include "engine/ifr/accessors.h"
#include "engine/strings/hii_strings.h"
#include "post/text/text_layout.h"

namespace post {
namespace {

// What the screen keeps free of an item, a title and the list.
constexpr int kItemMargin = 6;
constexpr int kTitleMargin = 9;
constexpr int kRowMargin = 10;
constexpr int kTitlePadding = 7;

}  // namespace

PopupListControl::~PopupListControl() { RestoreScreenBuffer(std::move(saved_screen_)); }

Status PopupListControl::Bind(const engine::ControlRecord& record) {
  TRY(PopupWindow::Bind(record));
  record_.help = engine::GetHelpStringId(record.opcode);
  title_ = engine::GetHiiString(record.hii_handle, engine::GetPromptStringId(record.opcode));
  const engine::OptionList list = engine::GetOptionList(record);
  items_.clear();
  for (const engine::Option& option : list.options) {
    items_.push_back({engine::GetHiiString(list.strings, option.text)});
  }
  LayOut();
  return Status::Success;
}

void PopupListControl::Fill(String title, String legend, std::vector<Item> items) {
  title_ = std::move(title);
  legend_ = std::move(legend);
  items_ = std::move(items);
  LayOut();
}

void PopupListControl::LayOut() {
  int width = 0;
  shown_count_ = 0;
  for (const Item& item : items_) {
    if (!item.IsShown()) continue;
    width = std::max(width, TextColumns(item.text));
    ++shown_count_;
  }
  width = std::min(width, ScreenColumns() - kItemMargin);
  title_.resize(CharsThatFit(title_, ScreenColumns() - kTitleMargin));
  if (!title_.empty()) width = std::max(width, TextColumns(title_) + kTitlePadding);
  if (legend_ && !legend_->empty()) width = std::max(width, WidestLineColumns(*legend_) + kPadding);

  area_.height = std::min(shown_count_ + 2, ScreenRows() - kRowMargin);
  area_.width = width + kPadding + (HasScrollBar() ? 1 : 0);
  selected_ = first_visible_ = 0;
  // A list that is filled again may shrink, so what it covered has to come back first.
  if (saved_screen_) {
    Screen().current = *saved_screen_;
    MarkScreenDirty();
  } else {
    saved_screen_ = SaveScreenBuffer();
  }
}

Status PopupListControl::Paint() {
  TRY(PopupWindow::Paint());
  if (HasScrollBar()) {
    FollowSelection();
    DrawScrollBar();
  }
  for (int i = 0; i < VisibleRows(); ++i) DrawItem(first_visible_ + i, area_.row + 1 + i);
  MarkRowsDirty(area_.row, area_.bottom());
  return Status::Success;
}

// A step scrolls by one row; after a jump the selection leads the window.
void PopupListControl::FollowSelection() {
  const int behind_window = first_visible_ + VisibleRows();
  const bool can_lead = selected_ + VisibleRows() <= shown_count_;
  if (selected_ < first_visible_ || (selected_ > behind_window && can_lead)) {
    first_visible_ = selected_;
  } else if (selected_ >= behind_window) {
    first_visible_ = selected_ - VisibleRows() + 1;
  }
}

void PopupListControl::DrawScrollBar() const {
  const int column = area_.right() - 2;
  const int track = area_.row + 2;
  const int thumb_start = track + VisibleRows() * first_visible_ / shown_count_;
  const int thumb_end = track + VisibleRows() * (first_visible_ + VisibleRows() - 1) / shown_count_;
  PutGlyph(glyph::kUp, column, area_.row + 1, attribute());
  for (int row = track; row < area_.bottom() - 2; ++row) {
    const bool on_thumb = row >= thumb_start && row < thumb_end;
    PutGlyph(on_thumb ? glyph::kBlock : glyph::kShade, column, row, attribute());
  }
  PutGlyph(glyph::kDown, column, area_.bottom() - 2, attribute());
}

void PopupListControl::DrawItem(int index, int row) const {
  const Item& item = items_[index];
  if (item.separator) {
    if (!HasScrollBar()) return DrawSeparator(area_.column, row, area_.width);
    return DrawText(area_.column, row,
                    glyph::kLeftJunction + String(area_.width - kPadding, glyph::kHorizontal));
  }
  uint8_t colours = index == selected_ ? kHighlightAttribute : attribute();
  if (item.state == Item::State::PassedOver) colours = kNormalAttribute | background_;
  const int room = area_.width - kPadding - (HasScrollBar() ? 1 : 0);
  DrawText(area_.column + 2, row, CutToColumns(item.text, room), colours);
}

Handled PopupListControl::OnAction(ActionRecord& action) {
  if (!action.IsKey()) return Handled::No;
  switch (action.Meaning()) {
    case KeyAction::Up: Step(-1); break;
    case KeyAction::Down: Step(1); break;
    case KeyAction::PageUp: Page(-1); break;
    case KeyAction::PageDown: Page(1); break;
    case KeyAction::Enter:
      if (selected_ < shown_count_) Report(notify::Answered{static_cast<uint16_t>(selected_)});
      break;
    case KeyAction::Escape: Report(notify::Cancelled{}); break;
    default: SearchHotKey(action);
  }
  return Handled::Yes;
}

void PopupListControl::Step(int direction) {
  for (int distance = 1; distance <= shown_count_; ++distance) {
    const int index = (selected_ + shown_count_ + direction * distance) % shown_count_;
    if (items_[index].IsSelectable()) return Select(index);
  }
}

void PopupListControl::Page(int direction) {
  if (IsMenu() || shown_count_ == 0) return;
  Select(std::clamp(selected_ + direction * (VisibleRows() - 1), 0, shown_count_ - 1));
}

void PopupListControl::SearchHotKey(const ActionRecord& action) {
  for (size_t distance = 0; distance < items_.size(); ++distance) {
    const auto index = static_cast<uint16_t>((selected_ + distance) % items_.size());
    const Item& item = items_[index];
    const bool listens = item.IsSelectable() || item.state == Item::State::Disabled;
    if (!listens || item.key == KeyCombination{} || !action.Is(item.key)) continue;
    if (item.IsShown()) Select(index);
    return Report(notify::Answered{index});
  }
}

}  // namespace post
