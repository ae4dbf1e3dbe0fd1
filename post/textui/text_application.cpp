#include "post/textui/text_application.h"

#include <algorithm>

#include "engine/actions/setup_actions.h"
#include "engine/forms/model.h"
#include "engine/hooks.h"
#include "engine/message_templates.h"
#include "engine/state.h"
#include "engine/variables/variable_cache.h"
#include "platform/debug.h"
#include "post/hooks/setup_hooks.h"
#include "post/input/key_map.h"
#include "post/text/screen_buffer.h"
#include "post/text/screen_layout.h"
#include "post/textui/page_history.h"
#include "post/textui/page_services.h"
#include "post/textui/page_tree.h"
#include "post/widgets/application_state.h"
#include "post/widgets/message_box_control.h"

namespace post {
namespace {

// The browser that runs, for RunningTextApplication().
TextApplication* running = nullptr;

// A main area of this value leaves setup when it is clicked.
constexpr uint32_t kExitOnClick = 1;

// The main area, the help and the key legend, for each screen size.
constexpr HotClickObject::Region kLargeRegions[] = {
    {1, 3, 65, 29, 0}, {67, 3, 99, 14, 1}, {67, 16, 99, 29, 1}};
constexpr HotClickObject::Region kSmallRegions[] = {
    {1, 3, 52, 21, 0}, {54, 3, 78, 11, 1}, {54, 13, 78, 21, 1}};

}  // namespace

TextApplication* RunningTextApplication() { return running; }

TextApplication::TextApplication() {
  TextApplicationState& state = TextApplicationStatus();
  state.repaint = true;
  state.exit_requested = false;
}

TextApplication::~TextApplication() {
  if (running == this) running = nullptr;
  TextApplicationState& state = TextApplicationStatus();
  state.running = false;
  state.current_page.reset();
}

Status TextApplication::Bind(std::span<const TextHotKey> hot_keys) {
  if (engine::Forms().pages.empty()) return Status::OutOfResources;
  running = this;
  SelectScreenLayout();
  TRY(BuildPages());
  OpenFirstTab();
  hot_key_table_.assign(hot_keys.begin(), hot_keys.end());
  for (const TextHotKey& row : hot_key_table_) {
    auto object = std::make_unique<HotKeyObject>(row.key);
    object->SetNotify([handler = row.handler](UiObject&, const NotifyRecord&) { handler(); });
    hot_keys_.push_back(std::move(object));
  }
  BindHotClicks();
  return Status::Success;
}

Status TextApplication::BuildPages() {
  const engine::PageIndex shown = current_page();
  pages_.clear();
  for (const engine::PageRecord& page : engine::Forms().pages) {
    SetCurrentPage(page.id);
    TRY(AddPage(page));
  }
  SetCurrentPage(shown);
  rebuild_ = false;
  // The shown page may have gone with its forms.
  if (!CurrentPage()) ShowFirstPageOf(std::exchange(way_up_, {}));
  return Status::Success;
}

void TextApplication::OpenFirstTab() {
  for (const engine::PageRecord& page : engine::Forms().pages) {
    if (!IsTabPage(page) || !Page(page.id)) continue;
    JumpToTab(page.id);
    return;
  }
}

// A page that cannot be built keeps its slot, so that every later page stays at its index.
Status TextApplication::AddPage(const engine::PageRecord& page) {
  pages_.emplace_back();
  if (!page.hii_handle) return Status::Success;
  auto built = std::make_unique<UiPage>(*this, static_cast<engine::PageIndex>(pages_.size() - 1));
  if (Failed(built->Bind(page))) return Status::Success;
  pages_.back() = std::move(built);
  return Status::Success;
}

void TextApplication::BindHotClicks() {
  for (const auto& table : {std::span{kLargeRegions}, std::span{kSmallRegions}}) {
    // NOLINTNEXTLINE(modernize-loop-convert): the index is the region's number.
    for (size_t i = 0; i < table.size(); ++i) {
      auto object = std::make_unique<HotClickObject>(table[i]);
      object->SetNotify([this, region = Region{i}](UiObject& sender, const NotifyRecord&) {
        OnHotClick(region, static_cast<HotClickObject&>(sender));
      });
      hot_clicks_.push_back(std::move(object));
    }
  }
}

void TextApplication::OnHotClick(Region region, const HotClickObject& clicked) {
  switch (region) {
    case Region::MainArea:
      if (clicked.region().value == kExitOnClick) {
        TextApplicationStatus().exit_requested = engine::DiscardAndExit();
      }
      return;
    case Region::Help: return;
    case Region::KeyLegend: break;
  }
  const KeyAction meaning = CallMapMouseHook(clicked.click());
  if (meaning != KeyAction::LeftClick && meaning != KeyAction::Enter) return;
  OnLegendLine(LegendLine{clicked.click().row - clicked.region().top});
  TextApplicationStatus().repaint = true;
}

void TextApplication::OnLegendLine(LegendLine line) {
  switch (line) {
    case LegendLine::GeneralHelp:
      ShowMessageBoxTemplate(engine::GetMessageTemplate(engine::Message::GeneralHelp),
                             MessageBoxType::OkLeftAligned);
      break;
    case LegendLine::PreviousValues:
      ReportIfFailed(engine::LoadPreviousValues(), "Previous values not loaded");
      break;
    case LegendLine::OptimizedDefaults:
      engine::CallHook(HookLoadDefaultsAction, LoadDefaultsFromHook, engine::DefaultSet::Standard,
                       &engine::GetMessageTemplate(engine::Message::LoadOptimizedDefaults));
      break;
    case LegendLine::SaveAndExit:
      if (engine::SaveAllValuesNoConfirm()) engine::State().reset_requested = true;
      break;
    case LegendLine::Leave:
      // Where there is no way back, the user stays on the page.
      if (UiPage* page = CurrentPage()) (void)page->LegendEscape();
      break;
  }
}

Handled TextApplication::OnAction(ActionRecord& action) {
  for (const auto& hot_key : hot_keys_)
    if (hot_key->OnAction(action) == Handled::Yes) return Handled::Yes;
  const size_t first = Layout().large ? 0 : std::size(kLargeRegions);
  for (size_t i = first; i < first + std::size(kLargeRegions); ++i)
    if (hot_clicks_[i]->OnAction(action) == Handled::Yes) return Handled::Yes;
  return HandledIf(action.IsKey() && ChangesOnlyKeyboardState(action.key));
}

bool TextApplication::IsHotKey(const ActionRecord& action) const {
  for (const TextHotKey& row : hot_key_table_)
    if (action.Is(row.key)) return true;
  return false;
}

UiPage* TextApplication::Page(engine::PageIndex index) const {
  return index < pages_.size() ? pages_[index].get() : nullptr;
}

UiPage* TextApplication::CurrentPage() const { return Page(current_page()); }

engine::PageIndex TextApplication::current_page() const {
  return TextApplicationStatus().current_page.value_or(engine::kRootPage);
}

void TextApplication::SetCurrentPage(engine::PageIndex page) {
  TextApplicationState& state = TextApplicationStatus();
  state.current_page = page;
  state.repaint = true;
}

// A link whose page has gone with its forms leads nowhere: the browser stays where it is.
void TextApplication::GoToPage(engine::PageIndex page, ifr::QuestionId focus) {
  UiPage* target = Page(page);
  if (!target) return;
  SetCurrentPage(page);
  if (focus == 0) return;
  UiFrame& frame = target->main_frame();
  for (size_t i = 0; i < frame.controls().size(); ++i) {
    // A control that cannot take the focus leaves it where the page put it.
    if (frame.controls()[i]->record().question_id == focus) (void)frame.FocusFrameControl(i);
  }
}

void TextApplication::JumpToTab(engine::PageIndex page) {
  SetCurrentPage(page);
  ClearPageHistory();
}

void TextApplication::ShowFirstPageOf(std::span<const engine::PageIndex> pages) {
  const auto kept =
      std::ranges::find_if(pages, [this](engine::PageIndex page) { return Page(page); });
  if (kept == pages.end()) return OpenFirstTab();
  SetCurrentPage(*kept);
}

void TextApplication::RunOnce() {
  TextApplicationState& state = TextApplicationStatus();
  // Never refused: a page that cannot be built keeps an empty slot.
  if (rebuild_) (void)BuildPages();
  if (state.repaint) {
    state.repaint = false;
    ClearScreenBuffer();
    MarkScreenDirty();
    if (UiPage* page = CurrentPage()) page->Paint();
  }
  FlushScreen();
  ActionRecord* action = input_.GetAction();
  if (!action) return;
  if (OnAction(*action) == Handled::No) {
    // What the page does not take either is dropped.
    if (UiPage* page = CurrentPage()) page->OnAction(*action);
  }
  input_.ClearAction();
  if (UiPage* page = CurrentPage(); page && !state.repaint) page->Paint();
  FlushScreen();
}

Status TextApplication::Run() {
  TextApplicationState& state = TextApplicationStatus();
  state.running = true;
  state.repaint = true;
  while (!state.exit_requested && state.running) RunOnce();
  state.running = false;
  return Status::Success;
}

bool PageHasOpenPopup() {
  const TextApplication* application = RunningTextApplication();
  const UiPage* page = application ? application->CurrentPage() : nullptr;
  return page && page->HasOpenPopup();
}

TextControlBase* FindPageControl(efi::HiiHandle handle, engine::ControlType type,
                                 ifr::QuestionId question) {
  const TextApplication* application = RunningTextApplication();
  const UiPage* page = application ? application->CurrentPage() : nullptr;
  if (!page) return nullptr;
  for (const auto& control : page->main_frame().controls()) {
    const engine::ControlRecord& record = control->record();
    if (record.hii_handle == handle && record.type == type && record.question_id == question) {
      return control.get();
    }
  }
  return nullptr;
}

}  // namespace post
