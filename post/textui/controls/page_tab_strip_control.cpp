#include "post/textui/controls/page_tab_strip_control.h"

#include "engine/forms/model.h"
#include "engine/strings/hii_strings.h"
#include "platform/format.h"
#include "post/text/screen_buffer.h"
#include "post/text/screen_layout.h"
#include "post/text/text_layout.h"
#include "post/textui/page_tree.h"
#include "post/widgets/application_state.h"

namespace post {
namespace {

constexpr char16_t kMoreLeft = u'◄';
constexpr char16_t kMoreRight = u'►';
constexpr int kTabPadding = 2;  // A blank on each side of a title.

}  // namespace

Status PageTabStripControl::Bind(const engine::ControlRecord& record) {
  TRY(TextControlBase::Bind(record));
  SetColors(colours_.popup_foreground, colours_.popup_background);
  focused_ = false;
  tabs_.clear();
  for (const engine::PageRecord& page : engine::Forms().pages) {
    if (IsTabPage(page)) tabs_.push_back({page.hii_handle, page.id, page.title});
  }
  const engine::PageIndex top = TopLevelPage(record.page);
  sub_page_ = top != record.page;
  current_ = 0;
  for (size_t i = 0; i < tabs_.size(); ++i)
    if (tabs_[i].page == top) current_ = i;
  return Status::Success;
}

Status PageTabStripControl::Focus(bool focus) {
  focused_ = focus;
  return Status::Success;
}

String PageTabStripControl::TabTitle(const Tab& tab) const {
  String title = engine::GetHiiString(tab.handle, tab.title);
  if (TextColumns(title) <= TitleWidth() - 4) return title;
  return String{CutToColumns(title, TitleWidth() - 5)} + u"...";
}

Status PageTabStripControl::Paint() {
  DrawText(area_.column, area_.row, String(std::max(TitleWidth(), 0), u' '), attribute());
  // The tabs fall into runs that each fit the line; the run with the current tab is shown.
  size_t run_start = 0;
  size_t run = 0;
  size_t runs = 1;
  size_t shown_start = 0;
  size_t shown_run = 0;
  int sum = 0;
  for (size_t i = 0; i < tabs_.size(); ++i) {
    const int width = TextColumns(TabTitle(tabs_[i])) + kTabPadding;
    if (sum + width >= TitleWidth() - 2 && i > run_start) {
      ++runs;
      ++run;
      run_start = i;
      sum = 0;
    }
    sum += width;
    if (i == current_) {
      shown_start = run_start;
      shown_run = run;
    }
  }
  if (shown_run != 0 && !sub_page_) PutGlyph(kMoreLeft, area_.column, area_.row, attribute());

  const uint8_t current_colours = colours_.secondary_background | colours_.secondary_foreground;
  int column = area_.column + 1;
  for (size_t i = shown_start; i < tabs_.size(); ++i) {
    const String title = TabTitle(tabs_[i]);
    const int width = TextColumns(title) + kTabPadding;
    if (i > shown_start && column + width > area_.column + TitleWidth()) break;
    if (!sub_page_ || i == current_) {
      DrawText(column, area_.row, Format(u" %s ", title),
               i == current_ ? current_colours : attribute());
    }
    column += width;
  }
  if (runs > shown_run + 1 && !sub_page_) {
    PutGlyph(kMoreRight, ScreenColumns() - 1, area_.row, attribute());
  }
  MarkRowsDirty(area_.row, area_.row);
  return Status::Success;
}

Handled PageTabStripControl::OnAction(ActionRecord& action) {
  const std::optional<engine::PageIndex> page = TextApplicationStatus().current_page;
  if (!action.IsKey() || !page || engine::IsModalPage(*page)) return Handled::No;
  const KeyAction meaning = action.Meaning();
  if (meaning != KeyAction::Left && meaning != KeyAction::Right) return Handled::No;
  if (sub_page_ || tabs_.empty()) return Handled::Yes;
  const size_t count = tabs_.size();
  const size_t next =
      meaning == KeyAction::Left ? (current_ + count - 1) % count : (current_ + 1) % count;
  Report(notify::JumpToPage{tabs_[next].page});
  return Handled::Yes;
}

}  // namespace post
