#include "frontend/pages/question_row.h"

#include <algorithm>

#include "engine/expressions/conditions.h"
#include "engine/forms/model.h"
#include "engine/ifr/accessors.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/control_value.h"
#include "frontend/pages/board_forms.h"
#include "frontend/pages/navigation.h"
#include "frontend/pages/question_items.h"
#include "frontend/pointer_device.h"
#include "frontend/screens/advanced_frame.h"
#include "resources/styles/setup_page.h"
#include "toolkit/controls/shared_state.h"

namespace frontend {
namespace {

using engine::ControlRecord;
using engine::ControlType;

constexpr int kLiveValueSeconds = 3;

// The readings of the monitor page are one-ofs whose driver rewrites their options when called.
bool IsPolledReading(const ControlRecord& control) {
  const engine::PageRecord* page = engine::GetPageRecord(control.page);
  return control.type == ControlType::OneOf && control.interactive() &&
         control.refresh_interval == 0 && page && BoardFormId(*page) == form::kMonitor;
}

int RefreshPeriod(const ControlRecord& control) {
  constexpr int kClockDivisor = 5;
  constexpr int kValueDivisor = 10;
  if (IsPolledReading(control)) return kLiveValueSeconds;
  if (control.refresh_interval == 0) return 0;
  switch (control.type) {
    case ControlType::Action: return control.refresh_interval;
    case ControlType::Date:
    case ControlType::Time: return std::max(1, control.refresh_interval / kClockDivisor);
    default: return std::max(1, control.refresh_interval / kValueDivisor);
  }
}

bool MayRefreshLiveValues() {
  return toolkit::SharedState().row_refresh_enabled && !IsPointerBusy();
}

void UpdateChildren(const ElementNode& row, UpdateState update) {
  for (const Ref<ElementNode>& child : row.children()) child->RequestUpdate(update);
}

}  // namespace

bool QuestionRow::Countdown::Tick() {
  if (period == 0 || ++elapsed < period) return false;
  elapsed = 0;
  return true;
}

QuestionRow::QuestionRow(Ref<Question> question)
    : question_(std::move(question)),
      value_countdown_{RefreshPeriod(question_->control)},
      tile_countdown_{kLiveValueSeconds} {}

QuestionRow* QuestionRow::Of(const ElementNode& node) {
  const bool is_row = node.style() == style::page::kRow || node.style() == style::page::kLinkRow ||
                      node.style() == style::page::kStatementRow;
  return is_row ? static_cast<QuestionRow*>(&node.data()) : nullptr;
}

ControlState QuestionRow::GetConditionState() {
  const ControlRecord& control = question_->control;
  switch (engine::EvaluateControlCondition(control)) {
    case engine::ConditionState::Hidden: return ControlState::Hidden;
    case engine::ConditionState::Grayed: return ControlState::Disabled;
    default:
      return control.Has(engine::ControlFlags::ReadOnly) ? ControlState::Disabled
                                                         : ControlState::Normal;
  }
}

// Among the question rows of its list.
size_t QuestionRow::Position() const {
  if (!node().parent()) return 0;
  const std::span<const Ref<ElementNode>> siblings = node().parent()->children();
  const auto self = std::ranges::find(siblings, &node(), &Ref<ElementNode>::get);
  return std::count_if(siblings.begin(), self,
                       [](const Ref<ElementNode>& row) { return QuestionRow::Of(*row); });
}

void QuestionRow::OnFocus(bool gained) {
  if (gained) RememberRow(question_->identity(), Position());
  SetHelpText(gained ? question_->help : Text{String{}});
}

void QuestionRow::RefreshRowStates(bool with_texts) {
  node().RequestUpdate(UpdateState::Condition);
  for (const Ref<ElementNode>& child : node().children()) {
    switch (child->type()) {
      case ElementType::ComboBox:  // Its options have conditions of their own.
        child->RequestUpdate(UpdateState::Fill);
        break;
      case ElementType::EditBox: {  // What the user is typing stays, unless the value has changed.
        const bool changed = child->data().GetItemTexts() != child->shown_value();
        child->RequestUpdate(changed ? UpdateState::Value : UpdateState::Condition);
        break;
      }
      case ElementType::Button:
      case ElementType::IconTile:
        child->RequestUpdate(with_texts ? UpdateState::Value : UpdateState::Condition);
        break;
      default: child->RequestUpdate(UpdateState::Value);
    }
  }
}

bool QuestionRow::CountDownRefresh() {
  const bool tiles_changed = tile_countdown_.Tick() && RefreshTiles();
  const bool value_changed = value_countdown_.Tick() && RefreshValue();
  return tiles_changed || value_changed;
}

bool QuestionRow::FollowEngine() {
  if (!toolkit::SharedState().row_refresh_enabled) return false;
  const ControlState condition = GetConditionState();
  bool stale = condition != node().state();
  // What a hidden row holds is brought up to date when it is shown.
  if (!stale && condition == ControlState::Hidden) return false;
  for (const Ref<ElementNode>& child : node().children()) {
    if (stale) break;
    auto& part = static_cast<RowPart&>(child->data());
    stale =
        child->control() && part.ShowsCachedValue() && part.GetItemTexts() != child->shown_value();
  }
  if (stale) RefreshRowStates(true);
  return stale;
}

bool QuestionRow::RefreshTiles() {
  bool any = false;
  for (const Ref<ElementNode>& child : node().children()) {
    if (child->type() != ElementType::IconTile || !MayRefreshLiveValues()) continue;
    if (!child->view() || !child->view()->IsOnScreen()) continue;
    child->RequestUpdate(UpdateState::Value);
    any = true;
  }
  return any;
}

bool QuestionRow::RefreshValue() {
  const ControlRecord& control = question_->control;
  if (control.type == ControlType::Action) return RefreshPeriodicAction();
  if (IsPolledReading(control)) return PollDriver();
  if (!toolkit::SharedState().row_refresh_enabled) return false;
  if (Failed(engine::ReadControlValue(control))) return false;
  RefreshRowStates(false);
  return true;
}

// Such an action is the timer of the row above it, whose texts its driver rewrites.
bool QuestionRow::RefreshPeriodicAction() {
  const ControlRecord& control = question_->control;
  if (engine::GetSuppressingQuestionId(control.condition, control.opcode) !=
      engine::kPeriodicActionValue) {
    return false;
  }
  // Asked again at every refresh: a driver that refuses leaves the texts as they were.
  if (control.interactive()) (void)engine::CallDriverCallbackString(control);
  if (!node().parent()) return false;

  const std::span<const Ref<ElementNode>> rows = node().parent()->children();
  const auto self = std::ranges::find(rows, &node(), &Ref<ElementNode>::get);
  if (self != rows.begin()) UpdateChildren(**std::prev(self), UpdateState::Value);
  RefreshRowStates(true);
  return true;
}

bool QuestionRow::PollDriver() {
  if (!MayRefreshLiveValues()) return false;
  engine::SnapshotControlValue(&question_->control);
  // Asked again at every refresh: a driver that refuses leaves the reading as it was.
  (void)engine::RunControlCallback(question_->control);
  RefreshRowStates(true);
  return true;
}

}  // namespace frontend
