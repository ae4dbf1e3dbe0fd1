#include "post/textui/controls/submenu_control.h"

#include "engine/questions/callbacks.h"
#include "platform/format.h"
#include "post/boot/special_action.h"
#include "post/text/screen_buffer.h"
#include "post/text/screen_layout.h"
#include "post/text/text_layout.h"
#include "post/textui/page_services.h"

namespace post {
namespace {

constexpr char16_t kMarker = u'►';
// The marker stands in the indent, left of the control's column.
constexpr int kMarkerColumns = 2;

String MarkedPrompt(StringView prompt) { return Format(u"%c %s", kMarker, prompt); }

}  // namespace

Status SubmenuControl::Paint() {
  const engine::ConditionState state = Condition();
  if (state == engine::ConditionState::Hidden) return Status::Unsupported;
  const bool grey = state == engine::ConditionState::Grayed;
  uint8_t colours = focused_ ? colours_.label_selected_foreground | colours_.selected_background
                             : colours_.secondary_foreground | colours_.normal_background;
  if (grey) colours = kGreyedForeground | colours_.normal_background;

  const int column = area_.column - kMarkerColumns;
  const String prompt = Prompt();
  if (area_.height <= 1) {
    DrawText(column, area_.row, Abbreviate(MarkedPrompt(prompt), area_.width + kMarkerColumns),
             colours);
  } else {
    PutGlyph(kMarker, column, area_.row, colours);
    DrawMultiLineText(area_, prompt, colours);
  }
  MarkRowsDirty(area_.row, area_.bottom() - 1);
  return grey ? kDrawnGrey : Status::Success;
}

Handled SubmenuControl::OnAction(ActionRecord& action) {
  if (action.kind == ActionRecord::Kind::Ticks) return HandledIf(CountDown());
  if (!focused_ || !IsSelect(action)) return Handled::No;
  return HandledUnlessFailed(Follow());
}

Status SubmenuControl::Follow() {
  engine::SnapshotControlValue(nullptr);
  if (record_.destination != engine::kNoPage) Report(notify::GoToPage{record_.destination});
  if (record_.interactive()) {
    const Status status = engine::RunControlCallback(record_);
    if (Failed(status) && status != Status::Unsupported) {
      Report(notify::GoToPage{record_.page});
      return Status::Success;
    }
    if (!StillOnPage(*this)) return Status::Success;
  }
  RunSpecialControlAction(record_);
  return Status::Success;
}

Result<int> SubmenuControl::MeasureHeight(int frame_width) {
  return RowsOf(MarkedPrompt(Prompt()), frame_width - Layout().control_indent);
}

}  // namespace post
