#include "post/textui/ui_page.h"

#include "engine/actions/setup_actions.h"
#include "engine/expressions/conditions.h"
#include "engine/forms/model.h"
#include "engine/forms/package_changes.h"
#include "engine/strings/hii_strings.h"
#include "post/textui/frame_layout.h"
#include "post/textui/page_history.h"
#include "post/textui/page_tree.h"
#include "post/textui/text_application.h"
#include "post/widgets/application_state.h"
#include "resources/string_id.h"

namespace post {
namespace {

constexpr FrameKind kActionOrder[] = {FrameKind::Main,     FrameKind::TitleBar,
                                      FrameKind::Help,     FrameKind::KeyLegend,
                                      FrameKind::PageTabs, FrameKind::StatusLine};

}  // namespace

UiPage::UiPage(TextApplication& application, engine::PageIndex index)
    : application_(application), index_(index) {}

const engine::PageRecord* UiPage::Record() const { return engine::GetPageRecord(index_); }

Status UiPage::Bind(const engine::PageRecord& page) {
  Status status = Status::Success;
  const FrameLayoutTable& layouts = CurrentFrameLayouts();
  for (size_t i = 0; i < kFramesPerPage; ++i) {
    frames_[i] = std::make_unique<UiFrame>(application_, index_);
    frames_[i]->Bind(layouts[i]);
    status = frames_[i]->Build(page);
  }
  return status;
}

UiFrame* UiPage::Frame(FrameKind kind) const {
  for (const auto& frame : frames_)
    if (frame && frame->kind() == kind) return frame.get();
  return nullptr;
}

bool UiPage::HasOpenPopup() const {
  for (const auto& frame : frames_) {
    const TextControlBase* control = frame ? frame->focused_control() : nullptr;
    if (control && control->editing()) return true;
  }
  return false;
}

void UiPage::SetFrameText(FrameKind kind, efi::HiiHandle handle, StringId id) {
  UiFrame* frame = Frame(kind);
  if (id == StringId{} || !frame || frame->controls().empty()) return;
  frame->SetText(engine::GetHiiString(handle, id));
}

void UiPage::UpdatePageHelp() {
  SetFrameText(FrameKind::Help, engine::EngineHiiHandle(), StringId::NoItemHelp);
  const TextControlBase* control = main_frame().focused_control();
  if (!control || !control->focused()) return;
  const StringId help = control->record().help;
  if (help != StringId{}) SetFrameText(FrameKind::Help, control->record().hii_handle, help);
}

Status UiPage::Paint() {
  UpdatePageHelp();
  const engine::PageRecord* page = Record();
  const efi::HiiHandle engine_strings = engine::EngineHiiHandle();
  SetFrameText(FrameKind::TitleBar, engine_strings, engine::Forms().setup_title);
  if (page) SetFrameText(FrameKind::PageTabs, page->hii_handle, page->title);
  SetFrameText(FrameKind::KeyLegend, engine_strings, StringId::TextModeKeyLegend);

  const TextControlBase* focused = main_frame().focused_control();
  if (focused && focused->editing()) return main_frame().Paint();
  // Painting the main frame may move its focus, and the help follows it.
  for (int round = 0; round < 2; ++round) {
    bool focus_moved = false;
    for (const auto& frame : frames_) {
      const TextControlBase* before = frame->focused_control();
      // Refused only by a frame that is hidden or empty, which has nothing to show.
      (void)frame->Paint();
      if (frame->kind() == FrameKind::Main && frame->focused_control() != before)
        focus_moved = true;
    }
    if (!focus_moved) break;
    UpdatePageHelp();
  }
  return Status::Success;
}

Handled UiPage::OnAction(ActionRecord& action) {
  Handled handled = Handled::No;
  for (const FrameKind kind : kActionOrder) {
    UiFrame* frame = Frame(kind);
    if (!frame) continue;
    handled = frame->OnAction(action);
    if (handled == Handled::Yes) break;
  }
  if (handled == Handled::No) {
    if (engine::IsModalPage(index_)) {
      if (action.IsKey()) action.kind = ActionRecord::Kind::None;
      return Handled::No;
    }
    const bool escape = (action.IsKey() || action.kind == ActionRecord::Kind::Mouse) &&
                        action.Meaning() == KeyAction::Escape;
    if (escape) handled = HandledUnlessFailed(GoBackFromPage());
  }
  if (engine::IsPackageChangeQueued() && !HasOpenPopup()) {
    handled = HandledUnlessFailed(ApplyPackageChanges());
  }
  // A page whose form set is gone has no place in the history.
  if (handled == Handled::Yes) (void)PushPageHistory(index_, application_.current_page());
  return handled;
}

// What the graphical loop does between two turns, done here between two actions.
Status UiPage::ApplyPackageChanges() {
  // Taken before the forms change: the shown page's own may go, and with them its parent link.
  std::vector<engine::PageIndex> way_up = PagesUpFrom(application_.current_page());
  engine::ApplyPackageChanges();
  application_.RequestRebuild(std::move(way_up));
  return Status::Success;
}

Status UiPage::GoBackFromPage() {
  const engine::PageRecord* page = Record();
  if (!page) return Status::Aborted;
  const std::optional<engine::PageIndex> parent = ParentPage(*page);
  if (!parent) {
    const Result<engine::PageIndex> back = FindPageHistoryEntry(index_);
    if (!back) return back.error();
    application_.ShowFirstPageOf(PagesUpFrom(*back));
    return Status::Success;
  }
  if (*parent == index_) return Status::Unsupported;
  if (engine::CheckInconsistentIf(*page)) return Status::Success;
  main_frame().ResetFocus();
  const Result<engine::PageIndex> back = FindPageHistoryEntry(index_);
  application_.ShowFirstPageOf(PagesUpFrom(back ? *back : *parent));
  return Status::Success;
}

Status UiPage::LegendEscape() {
  const engine::PageRecord* page = Record();
  if (!page) return Status::Aborted;
  if (!ParentPage(*page)) {
    TextApplicationStatus().exit_requested = engine::DiscardAndExit();
    return Status::Success;
  }
  TRY(GoBackFromPage());
  return PushPageHistory(index_, application_.current_page());
}

}  // namespace post
