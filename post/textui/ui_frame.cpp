#include "post/textui/ui_frame.h"

#include <algorithm>

#include "engine/expressions/conditions.h"
#include "engine/forms/model.h"
#include "engine/passwords/drive_security.h"
#include "engine/passwords/setup_password.h"
#include "engine/state.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/variable_cache.h"
#include "platform/byte_writer.h"
#include "platform/debug.h"
#include "post/input/key_map.h"
#include "post/text/screen_buffer.h"
#include "post/text/screen_layout.h"
#include "post/textui/control_factory.h"
#include "post/textui/controls/page_control.h"
#include "post/textui/text_application.h"
#include "resources/string_id.h"

namespace post {
namespace {

using engine::ConditionState;
using engine::ControlRecord;

using enum efi::TextColor;

// The engine's own prompt items of the root page, and the statement that the tab line binds.
struct FixedItem {
  StringId prompt;
  StringId help;
};
constexpr FixedItem kRootItems[] = {
    {StringId::LoadFailSafeDefaults, StringId::LoadFailSafeDefaults},
    {StringId::LoadOptimizedDefaults, StringId::LoadOptimizedDefaults},
    {StringId::SaveAndExitSetup, StringId::SaveDataToNvram},
    {StringId::ExitWithoutSaving, StringId::AbandonAllData},
    {StringId::SaveAndReset, StringId::SaveDataToNvram},
    {StringId::ResetWithoutSaving, StringId::AbandonAllData},
};

ControlRecord FixedStatement(engine::ControlType type, engine::PageIndex page, StringId prompt,
                             StringId help) {
  const ifr::Text text{{{ifr::Op::Text, sizeof(ifr::Text)}, prompt, help}, StringId{}};
  ControlRecord record{.hii_handle = engine::EngineHiiHandle(),
                       .type = type,
                       .flags = engine::ControlFlags::Built,
                       .page = page,
                       .prompt = prompt,
                       .help = help};
  record.ifr = engine::IfrBuffer{ToVector(AsBytes(text))};
  record.opcode = engine::Opcode{record.ifr.bytes()};
  return record;
}

ConditionState ConditionOf(const TextControlBase& control) {
  if (!control.record().condition) return ConditionState::Shown;
  return engine::EvaluateControlCondition(control.record());
}

// Keeps the engine's colours as they were, and lends the controls built meanwhile the frame's.
class FrameColours {
 public:
  explicit FrameColours(const FrameLayout& layout) : saved_(EngineColours()) {
    ColourScheme& colours = EngineColours();
    if (layout.kind == FrameKind::PageTabs) {
      // The current tab stands out in blue on grey from the others, light grey on blue.
      colours.secondary_background = Background(LightGray);
      colours.secondary_foreground = Foreground(Blue);
      colours.popup_foreground = Foreground(LightGray);
      colours.popup_background = Background(Blue);
      return;
    }
    colours.background = colours.secondary_background = colours.selected_background =
        colours.normal_background = colours.label_background = colours.popup_background =
            layout.background;
  }
  FrameColours(const FrameColours&) = delete;
  ~FrameColours() { EngineColours() = saved_; }

 private:
  ColourScheme saved_;
};

}  // namespace

UiFrame::UiFrame(TextApplication& application, engine::PageIndex page)
    : application_(application), page_(page) {}

void UiFrame::Bind(const FrameLayout& layout) {
  layout_ = layout;
  first_visible_ = 0;
}

Status UiFrame::Build(const engine::PageRecord& page) {
  const FrameColours colours{layout_};
  switch (layout_.kind) {
    case FrameKind::Main:
      if (page.id == engine::kRootPage) {
        AddRootItems();
        return Status::Success;
      }
      // A question with no text control, or one that cannot be bound, is left off the page.
      for (const ControlRecord& record : page.controls) (void)AddFrameControl(record);
      ResetFocus();
      return Status::Success;
    case FrameKind::TitleBar:
    case FrameKind::StatusLine: return AddMemo(/*left_aligned=*/false);
    case FrameKind::Help:
    case FrameKind::KeyLegend: return AddMemo(/*left_aligned=*/true);
    case FrameKind::PageTabs:
      TRY(AddFrameControl(
          FixedStatement(engine::ControlType::PageTabs, page.id, StringId{}, StringId{})));
      // Never refused: the tab line's one control takes the focus in any state.
      (void)FocusFrameControl(0);
      return Status::Success;
    case FrameKind::Empty: return Status::Success;
  }
  return Status::InvalidParameter;
}

void UiFrame::AddRootItems() {
  for (const FixedItem& item : kRootItems) {
    // As for a page: an item that cannot be made is left off.
    (void)AddFrameControl(
        FixedStatement(engine::ControlType::Prompt, engine::kRootPage, item.prompt, item.help));
  }
  ResetFocus();
}

Status UiFrame::AddMemo(bool left_aligned) {
  auto memo = std::make_unique<MemoControl>();
  const int border = layout_.border ? 1 : 0;
  const int narrower = layout_.kind == FrameKind::Help ? 1 : 0;
  memo->MoveTo(layout_.left + border, layout_.top + border);
  memo->Resize(layout_.width - 2 * border - narrower, layout_.height - 2 * border);
  memo->SetColors(layout_.foreground, layout_.background);
  // Refused only for an alignment past Right.
  (void)memo->SetAlignment(left_aligned ? Alignment::Left : Alignment::Centre);
  memo->SetScrollable(layout_.kind == FrameKind::Help);
  if (layout_.kind == FrameKind::StatusLine) {
    memo->SetText(engine::GetHiiString(engine::Forms().version_line));
  }
  memo_ = memo.get();
  controls_.push_back(std::move(memo));
  last_visible_ = 0;
  return Status::Success;
}

void UiFrame::SetText(String text) {
  if (memo_) memo_->SetText(std::move(text));
}

Status UiFrame::AddFrameControl(const ControlRecord& record) {
  std::unique_ptr<TextControlBase> control = MakeFrameControl(record.type);
  if (!control) return Status::Unsupported;
  control->SetNotify([this](UiObject& sender, const NotifyRecord& notice) {
    OnControlNotify(static_cast<TextControlBase&>(sender), notice);
  });
  TRY(control->Bind(record));
  const bool tab_line = layout_.kind == FrameKind::PageTabs;
  const int indent = tab_line ? 0 : Layout().control_indent;
  control->Resize(tab_line ? layout_.width : layout_.width - indent - 2, 1);
  // Every type but SUBTITLE, which shows as a memo, has a control of the page browser's own.
  if (record.type != engine::ControlType::Subtitle) {
    static_cast<PageControl&>(*control).SetFrameKind(kind());
  }
  control->MoveTo(layout_.left + indent, layout_.top + static_cast<int>(controls_.size()));
  controls_.push_back(std::move(control));
  scroll_bar_.Forget();
  last_visible_ = FitLastFrom(0);
  return Status::Success;
}

TextControlBase* UiFrame::focused_control() const {
  return focused_ ? controls_[*focused_].get() : nullptr;
}

bool UiFrame::TakesRoom(size_t index) const {
  const ConditionState state = ConditionOf(*controls_[index]);
  return state == ConditionState::Shown || state == ConditionState::Grayed;
}

bool UiFrame::IsShown(size_t index) const {
  return ConditionOf(*controls_[index]) == ConditionState::Shown;
}

int UiFrame::RowsOf(size_t index) const {
  return TakesRoom(index) ? std::max(controls_[index]->area().height, 1) : 0;
}

int UiFrame::UsableRows() const { return layout_.height - (layout_.border ? 2 : 0); }

size_t UiFrame::FitLastFrom(size_t first) const {
  int rows = 0;
  size_t last = first;
  for (size_t i = first; i < controls_.size(); ++i) {
    rows += RowsOf(i);
    if (rows > UsableRows() - 1 && i > first) break;
    last = i;
  }
  return last;
}

size_t UiFrame::FitFirstFrom(size_t last) const {
  int rows = 0;
  size_t first = last;
  for (size_t i = last + 1; i-- > 0;) {
    rows += RowsOf(i);
    if (rows > UsableRows() - 1 && i < last) break;
    first = i;
  }
  return first;
}

bool UiFrame::FocusFrameControl(size_t index) {
  if (index >= controls_.size()) return false;
  if (Failed(controls_[index]->Focus(true))) return false;
  for (size_t i = 0; i < controls_.size(); ++i)
    if (i != index) (void)controls_[i]->Focus(false);
  focused_ = index;
  return true;
}

// Tries the controls from `from` to `to`, in that order, either way round.
bool UiFrame::TryFocusRange(size_t from, size_t to) {
  const int step = from <= to ? 1 : -1;
  for (size_t i = from;; i += step) {
    if (FocusFrameControl(i)) return true;
    if (i == to) return false;
  }
}

void UiFrame::ResetFocus() {
  first_visible_ = 0;
  last_visible_ = controls_.empty() ? 0 : FitLastFrom(0);
  focused_.reset();
  for (size_t i = 0; i < controls_.size(); ++i)
    if (FocusFrameControl(i)) return;
}

Handled UiFrame::MoveFrameFocus(FocusDirection direction) {
  if (controls_.empty()) return Handled::No;
  const bool up = direction == FocusDirection::Up;
  const size_t start = focused_ ? *focused_ : (up ? first_visible_ : last_visible_);
  if (up && start > first_visible_ && TryFocusRange(start - 1, first_visible_)) {
    return Handled::Yes;
  }
  if (!up && start < last_visible_ && TryFocusRange(start + 1, last_visible_)) {
    return Handled::Yes;
  }

  std::vector<size_t> shown;
  for (size_t i = 0; i < controls_.size(); ++i)
    if (TakesRoom(i)) shown.push_back(i);
  if (shown.empty()) {
    first_visible_ = last_visible_ = 0;
    return Handled::No;
  }
  // Where none in sight takes it, DropFocusOutsideWindow below drops a focus left out of sight.
  if (up) {
    const auto above = std::ranges::find_if(shown.rbegin(), shown.rend(),
                                            [this](size_t i) { return i < first_visible_; });
    if (above != shown.rend()) {
      first_visible_ = *above;
      last_visible_ = FitLastFrom(first_visible_);
      (void)FocusFrameControl(first_visible_);
    } else {
      last_visible_ = shown.back();
      first_visible_ = FitFirstFrom(last_visible_);
      (void)TryFocusRange(last_visible_, first_visible_);
    }
  } else {
    const auto below = std::ranges::find_if(shown, [this](size_t i) { return i > last_visible_; });
    if (below != shown.end()) {
      last_visible_ = *below;
      first_visible_ = FitFirstFrom(last_visible_);
      (void)FocusFrameControl(last_visible_);
    } else {
      first_visible_ = shown.front();
      last_visible_ = FitLastFrom(first_visible_);
      (void)TryFocusRange(first_visible_, last_visible_);
    }
  }
  DropFocusOutsideWindow();
  return Handled::Yes;
}

void UiFrame::DropFocusOutsideWindow() {
  if (focused_ && (*focused_ < first_visible_ || *focused_ > last_visible_)) {
    (void)controls_[*focused_]->Focus(false);
    focused_.reset();
  }
}

void UiFrame::FramePageUp() {
  if (first_visible_ == 0) return;
  last_visible_ = first_visible_ - 1;
  first_visible_ = FitFirstFrom(last_visible_);
  if (first_visible_ == 0) last_visible_ = FitLastFrom(0);
  focused_.reset();
  for (size_t i = first_visible_; i <= last_visible_; ++i)
    if (FocusFrameControl(i)) return;
}

void UiFrame::FramePageDown() {
  if (controls_.empty() || last_visible_ + 1 >= controls_.size()) return;
  first_visible_ = last_visible_ + 1;
  last_visible_ = FitLastFrom(first_visible_);
  if (last_visible_ + 1 >= controls_.size()) first_visible_ = FitFirstFrom(last_visible_);
  focused_.reset();
  for (size_t i = last_visible_ + 1; i-- > first_visible_;)
    if (FocusFrameControl(i)) return;
}

Handled UiFrame::OnAction(ActionRecord& action) {
  if (controls_.empty()) return Handled::No;
  if (action.kind == ActionRecord::Kind::Ticks) {
    // Every control counts the tick.
    Handled handled = Handled::No;
    for (const auto& control : controls_)
      if (control->OnAction(action) == Handled::Yes) handled = Handled::Yes;
    return handled;
  }
  if (!action.IsKey()) return Handled::No;
  if (TextControlBase* control = focused_control();
      control && control->OnAction(action) == Handled::Yes) {
    return Handled::Yes;
  }
  // The help's memo scrolls by keys, though it never has the focus.
  if (kind() != FrameKind::Main) {
    for (const auto& control : controls_)
      if (control.get() != focused_control() && control->OnAction(action) == Handled::Yes)
        return Handled::Yes;
    return Handled::No;
  }

  const KeyAction meaning = action.Meaning();
  const engine::PageRecord* page = engine::GetPageRecord(page_);
  if ((meaning != KeyAction::None || application_.IsHotKey(action)) && page &&
      engine::CheckInconsistentIf(*page)) {
    action.Clear();
    return Handled::No;
  }
  switch (meaning) {
    case KeyAction::Up: return MoveFrameFocus(FocusDirection::Up);
    case KeyAction::Down: return MoveFrameFocus(FocusDirection::Down);
    case KeyAction::PageUp: FramePageUp(); return Handled::Yes;
    case KeyAction::PageDown: FramePageDown(); return Handled::Yes;
    case KeyAction::Home:
      while (first_visible_ != 0) FramePageUp();
      return Handled::Yes;
    case KeyAction::End:
      while (last_visible_ + 1 < controls_.size()) FramePageDown();
      return Handled::Yes;
    default: return Handled::No;
  }
}

Status UiFrame::Paint() {
  if (!layout_.visible || controls_.empty()) return Status::Unsupported;
  if (TextControlBase* control = focused_control(); control && control->editing()) {
    return control->Paint();
  }
  bool needs_focus = false;
  if (TextControlBase* control = focused_control(); control && IsShown(*focused_)) {
    needs_focus = Failed(control->Focus(true)) && kind() != FrameKind::Help;
  }
  const uint8_t attribute = layout_.foreground | layout_.background;
  for (int row = layout_.top; row < layout_.top + layout_.height - 1; ++row) {
    DrawText(layout_.left, row, String(layout_.width, u' '), attribute);
  }
  if (kind() == FrameKind::Main) {
    LayOutWindow();
    if (focused_ && !IsShown(*focused_)) {
      (void)controls_[*focused_]->Focus(false);
      focused_.reset();
      needs_focus = true;
    }
  }
  if (needs_focus || (!focused_ && kind() == FrameKind::Main)) {
    for (size_t i = first_visible_; i <= last_visible_ && i < controls_.size(); ++i)
      if (FocusFrameControl(i)) break;
  }
  for (size_t i = first_visible_; i <= last_visible_ && i < controls_.size(); ++i) {
    (void)controls_[i]->Paint();
  }
  if (kind() == FrameKind::Main) scroll_bar_.Paint(layout_, MeasureScroll());
  MarkRowsDirty(layout_.top, layout_.top + layout_.height);
  return Status::Success;
}

void UiFrame::LayOutWindow() {
  const int width = layout_.width - Layout().control_indent - 2;
  int total = 0;
  for (size_t i = 0; i < controls_.size(); ++i) {
    if (!TakesRoom(i)) continue;
    TextControlBase& control = *controls_[i];
    const Result<int> rows = control.MeasureHeight(layout_.width);
    control.Resize(width, std::max(rows ? *rows : 1, 1));
    total += control.area().height;
  }
  if (scroll_bar_.shown() && total <= UsableRows() - 1) first_visible_ = 0;
  first_visible_ = std::min(first_visible_, controls_.size() - 1);

  int row = layout_.top + (layout_.border ? 1 : 0);
  const int end = layout_.top + layout_.height - 1;
  last_visible_ = first_visible_;
  for (size_t i = first_visible_; i < controls_.size(); ++i) {
    TextControlBase& control = *controls_[i];
    if (TakesRoom(i) && controls_.size() > 1 && row + control.area().height > end &&
        i > first_visible_) {
      break;
    }
    control.MoveTo(control.area().column, row);
    if (TakesRoom(i)) row += control.area().height;
    last_visible_ = i;
  }
  DropFocusOutsideWindow();
}

ScrollExtent UiFrame::MeasureScroll() const {
  ScrollExtent extent{
      .count = controls_.size(), .first_visible = first_visible_, .last_visible = last_visible_};
  for (size_t i = 0; i < controls_.size(); ++i) {
    const int rows = RowsOf(i);
    extent.total += rows;
    if (i < first_visible_) extent.above += rows;
    if (i < last_visible_) extent.before_last += rows;
    if (rows != 0) extent.last_shown = i;
  }
  return extent;
}

void UiFrame::OnControlNotify(TextControlBase& control, const NotifyRecord& record) {
  if (const auto* go_to = std::get_if<notify::GoToPage>(&record)) {
    return application_.GoToPage(go_to->page, control.record().destination_question);
  }
  if (const auto* jump = std::get_if<notify::JumpToPage>(&record)) {
    return application_.JumpToTab(jump->page);
  }
  if (const auto* value = std::get_if<notify::ValueChanged>(&record)) {
    return StoreValue(control, *value);
  }
  if (const auto* password = std::get_if<notify::PasswordChanged>(&record)) {
    return StorePassword(control, password->text);
  }
}

void UiFrame::StoreValue(const TextControlBase& control, const notify::ValueChanged& value) {
  if (value.variable >= engine::Forms().variables.size()) return;
  ByteVector bytes = ToVector(value.value);
  bytes.resize(value.width);
  ReportIfFailed(engine::WriteVariableValue(value.variable, value.offset, bytes),
                 "Value not cached");
  if (value.variable == engine::variable::kLanguage) {
    ReportIfFailed(engine::WriteVariableValueQuiet(value.variable, value.offset, bytes),
                   "Language not cached");
  }
  if (control.record().Has(engine::ControlFlags::ResetRequired)) {
    engine::State().reset_requested = true;
  }
}

void UiFrame::StorePassword(const TextControlBase& control, StringView text) {
  const ControlRecord& record = control.record();
  if (record.variable >= engine::Forms().variables.size()) return;
  if (record.variable == engine::variable::kDriveSecurity) {
    // The drive's answer shows in its security status, which is read again below.
    (void)engine::ApplyHddPasswordChange(record, text);
  } else {
    ReportIfFailed(engine::StorePassword(record, text), "Password not cached");
  }
  engine::RefreshHddSecurityVariable();
  if (record.Has(engine::ControlFlags::ResetRequired)) engine::State().reset_requested = true;
}

}  // namespace post
