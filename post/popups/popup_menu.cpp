#include "post/popups/popup_menu.h"

#include <algorithm>

#include "engine/strings/hii_strings.h"
#include "post/post_state.h"
#include "post/widgets/popup_backdrop.h"
#include "post/widgets/popup_list_control.h"

namespace post {
namespace {

using State = PopupMenuItem::State;

class PopupMenu {
 public:
  PopupMenu(efi::HiiHandle strings, StringId title, StringId legend, std::span<PopupMenuItem> items,
            uint16_t& index)
      : strings_(strings), title_(title), legend_(legend), items_(items), index_(index) {
    list_.SetNotify([this](UiObject&, const NotifyRecord& record) {
      if (const auto* answer = std::get_if<notify::Answered>(&record)) {
        OnPopupMenuItem(sources_[answer->index]);
      } else {
        OnEscape();
      }
    });
  }

  Status Run() {
    BuildPopupMenuList();
    InputActionSource input;
    while (!result_) {
      index_ = sources_[list_.selected()];
      (void)list_.Paint();  // A popup list always draws.
      FlushScreen();
      ActionRecord& action = input.NextAction();
      if (IsExitKey(action)) return Status::Aborted;
      (void)list_.OnAction(action);  // A key that the list does not take is dropped.
    }
    return *result_;
  }

 private:
  String Text(StringId id) const {
    return id == StringId{} ? String{} : engine::GetHiiString(strings_, id);
  }

  // Lists the shown items first, and selects the one at the index or else the first that can be.
  void BuildPopupMenuList() {
    std::vector<PopupListControl::Item> listed;
    sources_.clear();
    for (const bool shown : {true, false}) {
      for (size_t i = 0; i < items_.size(); ++i) {
        PopupMenuItem& item = items_[i];
        if (item.text == PopupMenuItem::kDisabledMark && item.state != State::ExitKey) {
          item.state = State::Disabled;
        }
        PopupListControl::Item entry{
            {}, item.text == PopupMenuItem::kSeparator, item.state, item.key};
        if (entry.IsShown() != shown) continue;
        if (shown) entry.text = Text(item.text);
        listed.push_back(std::move(entry));
        sources_.push_back(static_cast<uint16_t>(i));
      }
    }
    std::optional<int> selection;
    for (size_t i = 0; i < listed.size(); ++i) {
      if (listed[i].IsSelectable() && (!selection || sources_[i] == index_)) selection = i;
    }
    list_.Fill(Text(title_), Text(legend_), std::move(listed));
    list_.Select(selection.value_or(0));
    if (!selection) result_ = Status::Unsupported;
  }

  void OnPopupMenuItem(uint16_t chosen) {
    index_ = chosen;
    const PopupMenuItem item = items_[chosen];
    if (!item.callback) {
      result_ = Status::Success;
      return;
    }
    const uint16_t selected = sources_[list_.selected()];
    item.callback(item.user_data, this, &index_, nullptr);
    if (index_ == chosen) index_ = selected;
    BuildPopupMenuList();  // The callback may have changed the items and their texts.
    if (items_[index_].state == State::PassedOver) MoveOnFrom(index_);
  }

  // From an item that may no longer be chosen, to the next one that may, as Down would go.
  void MoveOnFrom(uint16_t item) {
    const auto listed = std::find(sources_.begin(), sources_.end(), item);
    if (listed == sources_.end()) return;
    list_.Select(static_cast<int>(listed - sources_.begin()));
    ActionRecord down{.kind = ActionRecord::Kind::Key, .key = {.scan_code = ScanCode::Down}};
    (void)list_.OnAction(down);  // At the last entry there is nothing below.
  }

  // An exit key takes the place of Esc.
  void OnEscape() {
    const auto is_exit = [](const PopupMenuItem& item) { return item.state == State::ExitKey; };
    if (std::none_of(items_.begin(), items_.end(), is_exit)) result_ = Status::Aborted;
  }

  bool IsExitKey(const ActionRecord& action) const {
    return std::any_of(items_.begin(), items_.end(), [&](const PopupMenuItem& item) {
      return item.state == State::ExitKey && action.Is(item.key);
    });
  }

  efi::HiiHandle strings_;
  StringId title_;
  StringId legend_;
  std::span<PopupMenuItem> items_;
  uint16_t& index_;
  std::vector<uint16_t> sources_;  // For each listed item, its position among the caller's.
  std::optional<Status> result_;
  PopupBackdrop backdrop_{PopupBackdrop::Restore::Always};
  PopupListControl list_;
};

}  // namespace

Status RunPopupMenu(efi::HiiHandle strings, StringId title, StringId legend,
                    std::span<PopupMenuItem> items, uint16_t& index) {
  return PopupMenu{strings ? strings : engine::EngineHiiHandle(), title, legend, items, index}
      .Run();
}

}  // namespace post
