#include "post/textui/controls/popup_selection_control.h"

#include <algorithm>

#include "engine/boot/boot_option_record.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/control_value.h"
#include "engine/strings/hii_strings.h"
#include "engine/upcalls.h"
#include "engine/variables/variable_cache.h"
#include "platform/byte_reader.h"
#include "platform/debug.h"
#include "platform/format.h"
#include "post/boot/legacy_groups.h"
#include "post/text/screen_buffer.h"
#include "post/text/screen_layout.h"
#include "post/text/text_layout.h"
#include "post/textui/page_services.h"

namespace post {
namespace {

namespace variable = engine::variable;

// Room for the brackets and the blank behind them.
constexpr int kBracketColumns = 4;
constexpr int kPopupMargin = 5;

bool IsOrderVariable(engine::VariableIndex index) {
  return index == variable::kBootOrder || index == variable::kDriverOrder;
}

std::vector<uint16_t> ReadOrder(Bytes bytes) {
  std::vector<uint16_t> order;
  ByteReader in{bytes};
  while (const auto entry = in.Read<uint16_t>()) order.push_back(*entry);
  return order;
}

}  // namespace

Status PopupSelectionControl::Bind(const engine::ControlRecord& record) {
  TRY(PageControl::Bind(record));
  SetColors(colours_.foreground, colours_.background);
  options_ = engine::GetOptionList(record_);
  popup_.reset();
  popup_done_ = chosen_ = false;
  return Status::Success;
}

Status PopupSelectionControl::Paint() {
  if (popup_) return popup_->Paint();
  const engine::ConditionState state = Condition();
  if (state == engine::ConditionState::Hidden) return Status::Unsupported;
  const bool grey = state == engine::ConditionState::Grayed;
  options_ = engine::GetOptionList(record_);
  current_ = FindCurrent(/*repair=*/true);

  DrawPrompt(Prompt(), PromptColours(grey));
  const String text = Format(u"[%s]", OptionText(current_));
  const int room = area_.right() - ValueColumn();
  if (area_.height <= 1) {
    const String shown = TextColumns(text) > room - kBracketColumns
                             ? Format(u"[%s...]", CutToColumns(OptionText(current_), room - 7))
                             : text;
    DrawValue(shown, ValueColours(grey));
  } else {
    DrawMultiLineText({ValueColumn(), area_.row, room, area_.height}, text, ValueColours(grey));
  }
  MarkRowsDirty(area_.row, area_.bottom() - 1);
  return grey ? kDrawnGrey : Status::Success;
}

size_t PopupSelectionControl::FindCurrent(bool repair) {
  const std::vector<engine::Option>& options = options_.options;
  const engine::ValuePlace place = engine::GetValuePlace(record_);
  uint64_t value = 0;
  const MutableBytes out = AsMutableBytes(value).first(std::min(place.size, sizeof value));
  if (Failed(engine::ReadVariableValue(place.variable, place.offset, out))) return 0;
  const auto named = std::ranges::find(options, value, &engine::Option::value);
  if (named != options.end()) return named - options.begin();
  if (IsOrderVariable(record_.variable) || options.empty()) return 0;

  if (record_.value_width() != 0) {
    uint16_t standard = 0;
    const MutableBytes low = AsMutableBytes(standard).first(std::min<size_t>(place.size, 2));
    const Status read =
        engine::ReadVariableValue(place.variable, place.offset, low, engine::ValueSource::Defaults);
    const auto by_default = std::ranges::find(options, uint64_t{standard}, &engine::Option::value);
    if (Succeeded(read) && by_default != options.end()) {
      const size_t index = by_default - options.begin();
      if (!repair || Succeeded(RepairTo(index))) return index;
    }
  }
  const auto smallest = std::ranges::min_element(options, {}, &engine::Option::value);
  const size_t index = smallest - options.begin();
  if (repair) ReportIfFailed(RepairTo(index), "Choice not repaired");
  return index;
}

// The whole stored width is written, so that no byte of the old value stays behind.
Status PopupSelectionControl::RepairTo(size_t index) {
  const engine::ValuePlace place = engine::GetValuePlace(record_);
  const uint64_t value = options_.options[index].value;
  return engine::WriteVariableValue(place.variable, place.offset,
                                    AsBytes(value).first(std::min(place.size, sizeof value)));
}

String PopupSelectionControl::OptionText(size_t index) const {
  if (index >= options_.options.size()) return {};
  return engine::GetHiiString(options_.strings, options_.options[index].text);
}

uint8_t PopupSelectionControl::ValueColours(bool grey) const {
  if (grey) return kGreyedForeground | background_;
  return focused_ ? colours_.selected_foreground | colours_.selected_background
                  : colours_.normal_foreground | background_;
}

uint8_t PopupSelectionControl::PromptColours(bool grey) const {
  if (grey) return kGreyedForeground | background_;
  return (focused_ ? colours_.label_selected_foreground : colours_.label_normal_foreground) |
         background_;
}

Handled PopupSelectionControl::OnAction(ActionRecord& action) {
  if (action.kind == ActionRecord::Kind::Ticks) return OnTicks();
  if (Locked() || !focused_) return Handled::No;
  if (popup_) return OnPopupAction(action);
  if (IsSelect(action)) return HandledUnlessFailed(OpenPopup());
  if (!action.IsKey()) return Handled::No;
  const KeyAction meaning = action.Meaning();
  if (meaning != KeyAction::Increase && meaning != KeyAction::Decrease) return Handled::No;
  const bool up = meaning == KeyAction::Increase;
  if (IsOrderVariable(record_.variable) || record_.variable == variable::kLegacyDevOrder) {
    // A move past either end or onto a disabled entry is refused, and the order stays.
    (void)MoveOrderEntry(up);
    return Handled::Yes;
  }
  return HandledUnlessFailed(StepOption(up));
}

Status PopupSelectionControl::OpenPopup() {
  auto popup = std::make_unique<PopupListControl>();
  if (Failed(popup->Bind(record_))) return Status::Success;
  editing_ = true;
  if (popup->area().width > ScreenColumns() - kPopupMargin) {
    popup->Resize(ScreenColumns() - kPopupMargin, popup->area().height);
  }
  popup->Select(static_cast<int>(current_));
  popup->SetNotify([this](UiObject&, const NotifyRecord& record) {
    popup_done_ = true;
    chosen_ = std::holds_alternative<notify::Answered>(record);
  });
  popup_ = std::move(popup);
  popup_->Paint();
  return Status::Success;
}

Handled PopupSelectionControl::OnPopupAction(ActionRecord& action) {
  const Handled handled = popup_->OnAction(action);
  if (!popup_done_) return handled;
  const auto selected = static_cast<size_t>(popup_->selected());
  const bool change = chosen_ && selected != current_;
  chosen_ = popup_done_ = editing_ = false;
  popup_.reset();
  if (change) ReportIfFailed(Store(selected), "Choice not stored");
  return handled;
}

Status PopupSelectionControl::StepOption(bool up) {
  const size_t count = options_.options.size();
  if (count == 0) return Status::Success;
  ReportIfFailed(Store(up ? (current_ + 1) % count : (current_ + count - 1) % count),
                 "Choice not stored");
  return Status::Success;
}

Status PopupSelectionControl::Store(size_t index) {
  if (index >= options_.options.size()) return Status::InvalidParameter;
  current_ = index;
  const uint64_t value = options_.options[index].value;
  return StoreValue(AsBytes(value));
}

// Trades places with the neighbour entry of the order, which keeps the order a permutation.
Status PopupSelectionControl::MoveOrderEntry(bool up) {
  const size_t offset = engine::GetQuestionVarOffset(record_);
  const Result<uint16_t> neighbour = record_.variable == variable::kLegacyDevOrder
                                         ? StepLegacyPriority(offset, up)
                                         : StepOrder(offset / sizeof(uint16_t), up);
  if (!neighbour) return neighbour.error();
  Report(notify::ValueChanged{record_.variable, offset, sizeof(uint16_t), AsBytes(*neighbour)});
  return Status::Success;
}

// The entry of the boot or driver order that the one at `position` trades places with. A disabled
// entry stays, and none moves behind the last option or onto a disabled one.
Result<uint16_t> PopupSelectionControl::StepOrder(size_t position, bool up) const {
  const std::vector<uint16_t> order = ReadOrder(engine::CopyCachedVariable(record_.variable));
  if (position >= order.size()) return Status::NotFound;
  const engine::DisabledMarkers markers = engine::OrderDisabledMarkers();
  const uint16_t marker =
      record_.variable == variable::kBootOrder ? markers.boot_order : markers.driver_order;
  if (order[position] == marker) return Status::Aborted;
  if (up) return order[position == 0 ? 0 : position - 1];
  const size_t options = record_.variable == variable::kBootOrder
                             ? engine::upcall::BootOptions().size()
                             : engine::upcall::DriverOptions().size();
  const size_t next = position + 1;
  if (next >= options || next >= order.size() || order[next] == marker) return Status::Aborted;
  return order[next];
}

Handled PopupSelectionControl::OnTicks() {
  if (popup_) return Handled::No;
  return OnTick();
}

Result<int> PopupSelectionControl::MeasureHeight(int frame_width) {
  options_ = engine::GetOptionList(record_);
  const size_t current = FindCurrent(/*repair=*/false);
  const int indent = Layout().control_indent;
  const int value_rows =
      RowsOf(Format(u"[%s]", OptionText(current)), frame_width - value_column_ - indent - 2);
  return std::max(value_rows, RowsOf(Prompt(), value_column_ - indent));
}

}  // namespace post
