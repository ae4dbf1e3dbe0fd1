#include "frontend/pages/navigation.h"

#include <algorithm>

#include "engine/forms/model.h"
#include "frontend/dialogs/hot_keys.h"
#include "frontend/pages/board_forms.h"
#include "frontend/pages/setup_page.h"
#include "frontend/screens/advanced_frame.h"
#include "frontend/screens/favorites.h"
#include "frontend/state.h"
#include "resources/styles/advanced_frame.h"
#include "toolkit/controls/containers/page_container.h"
#include "toolkit/core/input/focus_manager.h"
#include "toolkit/core/loop/listener.h"

namespace frontend {
namespace {

using engine::kNoPage;
using engine::PageIndex;
using engine::PageRecord;

struct Tab {
  PageIndex top_page;
  PageIndex last_shown;  // Choosing the tab again returns to this page under it.
  WeakRef<ElementNode> node;
};

// The place of the focus on a page. A page is known by its form, since reading the forms again
// may give it another index.
struct RememberedRow {
  efi::HiiHandle handle;
  ifr::FormId form;
  RowPlace place;
};

struct NavigationState {
  std::vector<Tab> tabs;
  PageIndex current_page = kNoPage;
  WeakRef<ElementNode> current_node;
  WeakRef<ElementNode> previous_node;
  std::vector<RememberedRow> remembered_rows;

  // Pages reached from My Favorites stay under that tab, and the way back from them leads there.
  bool tree_mode = false;
  size_t visit_depth = 0;
};

// The setup pages' navigation, reached only in this file.
NavigationState state;

const PageRecord* ShowablePage(PageIndex index) {
  const PageRecord* page = engine::GetPageRecord(index);
  return page && CanShowPage(*page) ? page : nullptr;
}

PageIndex FavoritesPage() {
  const PageRecord* page = FindPageRecordById(form::kFavorites);
  return page ? page->id : kNoPage;
}

Tab* FindTab(PageIndex top_page) {
  const auto tab = std::ranges::find(state.tabs, top_page, &Tab::top_page);
  return tab == state.tabs.end() ? nullptr : &*tab;
}

Tab* TabOf(const PageRecord& page) {
  return FindTab(state.tree_mode ? FavoritesPage() : PagePath(page).front()->id);
}

// The tab bar highlights the tab that its focus link points at.
void SelectPageTab(const PageRecord& page) {
  Tab* tab = TabOf(page);
  if (!tab) return;
  tab->last_shown = page.id;
  toolkit::CView* bar = TabBar().view();
  if (!bar || !tab->node->view()) return;
  bar->SetFocusLink(tab->node->view());
  bar->UpdateLinkMark();
}

toolkit::CPageContainer* ContainerOf(const ElementNode* page) {
  return page ? page->control_as<toolkit::CPageContainer>() : nullptr;
}

void StopPageSlide() {
  for (const ElementNode* page : {state.previous_node.get(), state.current_node.get()}) {
    if (auto* container = ContainerOf(page)) container->FinishSlide();
  }
}

void StartPageSlide() {
  if (auto* leaving = ContainerOf(state.previous_node)) {
    leaving->SetFadeOut(true);
    leaving->StartSlide();
  }
  if (auto* arriving = ContainerOf(state.current_node)) arriving->StartSlide();
}

void ShowPage(PageIndex index) {
  const PageRecord* page = ShowablePage(index);
  if (!page) return;
  StopPageSlide();
  // An edit box confirms its text on losing the focus. That must happen on the page it is on.
  if (AdvancedFrame().IsShown()) {
    toolkit::CFocusManager& focus = toolkit::GetFocusManager();
    focus.KillFocus(focus.Query(toolkit::FocusQuery::Focused));
  }

  const Ref<ElementNode> node = &SetupPage::Get(index).node();
  if (state.current_node && state.current_node != node.get()) {
    state.current_node->SetHidden(true);
    state.previous_node = state.current_node;
  }
  state.current_page = index;
  state.current_node = node.get();
  if (index == FavoritesPage() && TakeFavoritesChanged()) CurrentSetupPage()->DropRows();

  CurrentSetupPage()->PrepareRows();
  node->SetHidden(false);
  PageArea().RefreshNodeTree();
  if (node->view()) node->view()->BringToFront();
  SelectPageTab(*page);
  FocusCurrentPage();
}

void OpenTab(Tab& tab) {
  state.tree_mode = tab.top_page == FavoritesPage();
  if (!ShowablePage(tab.last_shown)) tab.last_shown = tab.top_page;
  if (state.tree_mode && tab.last_shown == tab.top_page) state.visit_depth = 0;
  ShowPage(tab.last_shown);
}

// A tab is chosen by getting the focus, which it keeps only while its page has no use for it.
void OnTabChosen(PageIndex top_page) {
  Tab* tab = FindTab(top_page);
  if (!tab) return;
  const PageRecord* current = ShowablePage(state.current_page);
  if (current && TabOf(*current) == tab) {
    if (CurrentSetupPage()->FindFocusTarget({})) FocusCurrentPage();
    return;
  }
  OpenTab(*tab);
  if (CachedSetup().page_navigation == 0) StartPageSlide();
}

void BuildPageMenu() {
  state.tabs.clear();
  TabBar().RemoveChildNodes();
  for (const PageRecord& page : engine::Forms().pages) {
    if (!IsMenuEntry(page)) continue;
    const ElementTemplate tab = Button(style::frame::kTab, {page.hii_handle, page.title},
                                       [index = page.id] { OnTabChosen(index); });
    state.tabs.push_back({page.id, page.id, &AppendElement(TabBar(), tab)});
  }
}

PageIndex FirstPage() {
  if (const PageRecord* page = FindPageRecordById(form::kFirstShown)) return page->id;
  if (!state.tabs.empty()) return state.tabs.front().top_page;
  const auto& pages = engine::Forms().pages;
  const auto any = std::ranges::find_if(pages, CanShowPage);
  return any == pages.end() ? kNoPage : any->id;
}

bool OpenParentPage() {
  const PageRecord* page = engine::GetPageRecord(state.current_page);
  const PageRecord* parent = page ? ParentPage(*page) : nullptr;
  if (state.tree_mode && state.visit_depth > 0) {
    const bool leads_to_favorites = --state.visit_depth == 0 || !parent;
    if (leads_to_favorites) state.visit_depth = 0;
    ShowPage(leads_to_favorites ? FavoritesPage() : parent->id);
    return true;
  }
  if (parent) ShowPage(parent->id);
  return parent != nullptr;
}

RememberedRow* FindRememberedRow(PageIndex index) {
  const PageRecord* page = engine::GetPageRecord(index);
  if (!page) return nullptr;
  const auto found = std::ranges::find_if(state.remembered_rows, [page](const RememberedRow& row) {
    return row.handle == page->hii_handle && row.form == page->form_id;
  });
  return found == state.remembered_rows.end() ? nullptr : &*found;
}

void ScrollIntoSight(toolkit::CView& view) {
  toolkit::GetListenerList().RunPending();
  toolkit::LastFocusedView() = &view;
  view.NotifyAncestor(toolkit::NotifyCode::ShowFocused);
}

}  // namespace

void StartNavigation() {
  state = {};
  BuildPageMenu();
}

PageIndex CurrentPage() { return state.current_node ? state.current_page : kNoPage; }

SetupPage* CurrentSetupPage() {
  return state.current_node ? static_cast<SetupPage*>(&state.current_node->data()) : nullptr;
}

void SelectFirstPage() {
  const PageIndex index = FirstPage();
  if (state.current_node || !ShowablePage(index)) return;
  state.tree_mode = false;
  state.current_page = index;
  state.current_node = &SetupPage::Get(index).node();
}

void OpenFirstPage() {
  state.tree_mode = false;
  ShowPage(FirstPage());
}

void GoToSetupPage(PageIndex index) {
  if (!ShowablePage(index)) return;
  if (state.tree_mode && index != state.current_page) ++state.visit_depth;
  ShowPage(index);
}

void GoToQuestion(const engine::ControlRecord& control) {
  state.tree_mode = false;
  const RowIdentity row{control.question_id, control.prompt};
  ShowPage(control.page);
  RememberRow(row);
  FocusCurrentPage();
}

void ReopenCurrentPage() { ShowPage(state.current_page); }

void LeavePage() {
  if (!OpenParentPage()) AskExitWithoutSaving();
}

void GoBack() {
  if (!OpenParentPage()) AskExitToFrontPage();
}

void RebindSetupPages() {
  if (!AdvancedFrame().root()) return;
  CaptureSetupStartValues();
  PageArea().RemoveChildNodes();
  state.current_node = nullptr;
  BuildPageMenu();
  TabBar().RefreshNodeTree();

  for (const PageIndex index :
       {state.current_page, engine::Forms().driver_pages_parent, FirstPage()}) {
    if (ShowablePage(index)) return ShowPage(index);
  }
}

void RememberRow(const RowIdentity& row, size_t position) {
  const RowPlace place{row, position};
  if (RememberedRow* remembered = FindRememberedRow(state.current_page)) {
    remembered->place = place;
  } else if (const PageRecord* page = engine::GetPageRecord(state.current_page)) {
    state.remembered_rows.push_back({page->hii_handle, page->form_id, place});
  }
}

void FocusCurrentPage() {
  const SetupPage* page = CurrentSetupPage();
  if (!page) return;
  const RememberedRow* remembered = FindRememberedRow(state.current_page);
  Ref<ElementNode> target =
      page->FindFocusTarget(remembered ? std::optional{remembered->place} : std::nullopt);
  if (!target) {
    const Tab* tab = TabOf(*engine::GetPageRecord(state.current_page));
    if (!tab) return;
    target = tab->node.get();
  }

  if (Windows().return_window == &AdvancedFrame()) Windows().return_focus = target.get();
  if (!AdvancedFrame().IsShown()) return;
  target->Focus();
  if (target->view()) ScrollIntoSight(*target->view());
}

String BuildPagePathText(PageIndex index) {
  std::vector<const PageRecord*> path = PagePath(*engine::GetPageRecord(index));
  if (state.tree_mode) {
    path.erase(path.begin(), path.end() - std::min(state.visit_depth, path.size()));
    path.insert(path.begin(), FindPageRecordById(form::kFavorites));
  }

  String text;
  for (const PageRecord* page : path) {
    if (!page) continue;
    if (!text.empty()) text += u'\\';
    text += PageTitle(*page);
  }
  return text;
}

}  // namespace frontend
