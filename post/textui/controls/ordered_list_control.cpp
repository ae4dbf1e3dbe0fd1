#include "post/textui/controls/ordered_list_control.h"

#include <algorithm>

#include "engine/questions/callbacks.h"
#include "engine/questions/control_value.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/variable_cache.h"
#include "platform/byte_reader.h"
#include "platform/debug.h"
#include "platform/format.h"
#include "post/text/screen_buffer.h"
#include "post/text/screen_layout.h"
#include "post/text/text_layout.h"

namespace post {
namespace {

namespace variable = engine::variable;

constexpr int kPopupPadding = 5;

uint64_t ReadEntry(Bytes stored, size_t position, size_t width) {
  ByteReader in{stored};
  if (Failed(in.Seek(position * width))) return 0;
  return in.ReadUnsigned(width).value_or(0);
}

}  // namespace

Status OrderedListControl::Bind(const engine::ControlRecord& record) {
  TRY(PopupSelectionControl::Bind(record));
  record_.help = engine::GetHelpStringId(record.opcode);
  SortIntoStoredOrder();
  return Status::Success;
}

void OrderedListControl::SortIntoStoredOrder() {
  options_ = engine::GetOptionList(record_);
  const size_t width = engine::GetOrderedListValues(record_).width;
  const engine::ValuePlace place = engine::GetValuePlace(record_);
  ByteVector stored(place.size);
  if (Failed(engine::ReadVariableValue(place.variable, place.offset, stored))) return;
  std::vector<engine::Option>& options = options_.options;
  for (size_t position = 0; position + 1 < options.size(); ++position) {
    const uint64_t wanted = ReadEntry(stored, position, width);
    const auto found =
        std::find_if(options.begin() + position + 1, options.end(),
                     [wanted](const auto& option) { return option.value == wanted; });
    if (found != options.end()) std::iter_swap(options.begin() + position, found);
  }
}

Status OrderedListControl::Paint() {
  if (popup_) return popup_->Paint();
  const engine::ConditionState state = Condition();
  if (state == engine::ConditionState::Hidden) return Status::Unsupported;
  const bool grey = state == engine::ConditionState::Grayed;
  SortIntoStoredOrder();

  DrawPrompt(Prompt(), PromptColours(grey));
  const int room = area_.right() - ValueColumn();
  for (size_t i = 0; i < options_.options.size(); ++i) {
    const String text = OptionText(i);
    const String shown = TextColumns(text) > room - 2
                             ? Format(u"[%s...]", CutToColumns(text, room - 4))
                             : Format(u"[%s]", text);
    DrawText(ValueColumn(), area_.row + static_cast<int>(i), shown, ValueColours(grey));
  }
  MarkRowsDirty(area_.row, area_.row + static_cast<int>(options_.options.size()) - 1);
  return grey ? kDrawnGrey : Status::Success;
}

Handled OrderedListControl::OnAction(ActionRecord& action) {
  if (action.kind == ActionRecord::Kind::Ticks) return OnTicks();
  if (Locked() || !focused_) return Handled::No;
  if (popup_) return OnPopupAction(action);
  if (!IsSelect(action)) return Handled::No;
  return HandledUnlessFailed(OpenOrderPopup());
}

Status OrderedListControl::OpenOrderPopup() {
  auto popup = std::make_unique<PopupListControl>();
  if (Failed(popup->Bind(record_))) return Status::Success;
  editing_ = true;
  popup_ = std::move(popup);
  RefreshPopupItems();
  int widest = 0;
  for (size_t i = 0; i < options_.options.size(); ++i)
    widest = std::max(widest, TextColumns(OptionText(i)));
  popup_->Resize(std::max(popup_->area().width, widest + kPopupPadding), popup_->area().height);
  if (current_ >= options_.options.size()) current_ = 0;
  popup_->Select(static_cast<int>(current_));
  popup_->SetNotify([this](UiObject&, const NotifyRecord& record) {
    popup_done_ = true;
    if (const auto* answer = std::get_if<notify::Answered>(&record)) current_ = answer->index;
  });
  popup_->Paint();
  return Status::Success;
}

Handled OrderedListControl::OnPopupAction(ActionRecord& action) {
  KeyAction meaning = action.Meaning();
  if (action.kind == ActionRecord::Kind::Mouse) {
    const CellRect& box = popup_->area();
    const int row = static_cast<int>(action.mouse.row);
    const int column = static_cast<int>(action.mouse.column);
    const bool over =
        column >= box.column && column < box.right() && row >= box.row - 1 && row <= box.bottom();
    if (over && meaning != KeyAction::Enter) {
      const int selected_row = box.row + 1 + popup_->selected();
      if (meaning != KeyAction::LeftDown) {
        dragging_ = false;
      } else if (row == selected_row) {
        dragging_ = true;
      } else if (dragging_) {
        meaning = row < selected_row ? KeyAction::Increase : KeyAction::Decrease;
      }
    }
  }
  const size_t selected = static_cast<size_t>(popup_->selected());
  if (meaning == KeyAction::Increase || meaning == KeyAction::Decrease) {
    const bool up = meaning == KeyAction::Increase;
    if (up && selected > 0) Swap(selected, selected - 1);
    if (!up && selected + 1 < options_.options.size()) Swap(selected, selected + 1);
    popup_->Paint();
    return Handled::Yes;
  }
  const Handled handled = popup_->OnAction(action);
  current_ = static_cast<size_t>(popup_->selected());
  if (!popup_done_) return handled;
  popup_.reset();
  popup_done_ = editing_ = false;
  ReportIfFailed(StoreOrder(), "Order not stored");
  return Handled::Yes;
}

void OrderedListControl::Swap(size_t a, size_t b) {
  std::swap(options_.options[a], options_.options[b]);
  RefreshPopupItems();
  popup_->Select(static_cast<int>(b));
  current_ = b;
}

void OrderedListControl::RefreshPopupItems() {
  std::vector<PopupListControl::Item>& items = popup_->items();
  items.resize(options_.options.size());
  for (size_t i = 0; i < items.size(); ++i) items[i].text = OptionText(i);
}

Status OrderedListControl::StoreOrder() {
  const std::vector<engine::Option>& options = options_.options;
  const bool option_numbers =
      record_.variable == variable::kBootOrder || record_.variable == variable::kLegacyDevOrder;
  const size_t width =
      option_numbers ? sizeof(uint16_t) : engine::GetOrderedListValues(record_).width;
  const size_t entries =
      option_numbers ? options.size() : record_.opcode.As<ifr::OrderedList>().max_containers;
  ByteVector value(entries * width);
  for (size_t i = 0; i < options.size() && i < entries; ++i) {
    std::copy_n(reinterpret_cast<const uint8_t*>(&options[i].value),
                std::min(width, sizeof(uint64_t)), value.begin() + i * width);
  }
  return StoreValue(value, value.size());
}

Result<int> OrderedListControl::MeasureHeight(int /*frame_width*/) {
  SortIntoStoredOrder();
  const int prompt_rows = RowsOf(Prompt(), value_column_ - Layout().control_indent);
  return std::max(static_cast<int>(options_.options.size()), prompt_rows);
}

}  // namespace post
