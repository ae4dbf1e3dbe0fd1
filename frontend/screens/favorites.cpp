#include "frontend/screens/favorites.h"

#include <algorithm>

#include "engine/forms/model.h"
#include "engine/questions/special_item.h"
#include "engine/strings/hii_strings.h"
#include "frontend/elements/window.h"
#include "frontend/pages/board_forms.h"
#include "frontend/pages/navigation.h"
#include "frontend/pages/row_builder.h"
#include "frontend/screens/advanced_frame.h"
#include "platform/byte_reader.h"
#include "platform/debug.h"
#include "platform/protocols/guids.h"
#include "platform/variable.h"
#include "resources/string_id.h"
#include "resources/styles/tree_map.h"
#include "toolkit/controls/containers/vertical_list_container.h"
#include "toolkit/core/loop/application.h"

namespace frontend {
namespace {

namespace tree = style::tree_map;
using engine::ControlRecord;
using engine::ControlType;
using engine::PageRecord;

constexpr StringView kFavoritesName = u"MyFav";
constexpr StringView kDeletedAllName = u"CheckFavDelAll";
constexpr uint8_t kDeletedAll = 1;

// How "MyFav" names a question: by its place among its page's opcodes and its page's form.
struct [[gnu::packed]] FavoriteEntry {
  uint16_t ordinal = 0;
  uint16_t second_key = 0;
  uint16_t form_id = 0;

  bool operator==(const FavoriteEntry&) const = default;
};
static_assert(sizeof(FavoriteEntry) == 6);

// The board's own choice, by the prompt of the question and the form of its page.
struct DefaultFavorite {
  uint16_t prompt;
  ifr::FormId form_id;
};
constexpr DefaultFavorite kDefaultFavorites[] = {
    {1946, 10009}, {1991, 10009}, {1810, 10009}, {1814, 10009}, {1813, 10009}, {1817, 10009},
    {1820, 10009}, {1909, 10009}, {195, 10038},  {502, 10010},  {2840, 10010}, {39, 10015},
    {2286, 10015}, {37, 10082},   {1745, 10082}, {1191, 10015}};

// Links to these forms stay leaves in the tree.
constexpr ifr::FormId kClosedForms[] = {10025, 10022, 10023, 10024, 10039,
                                        10074, 10252, 10027, 10028};

struct FavoritesState {
  std::vector<FavoriteEntry> entries;
  bool changed = false;
  bool expanded = false;
  // The tree row that has the focus, for F4.
  std::optional<FavoriteEntry> focused_question;
  String help;
};

// The screen's own state and its tree-map popup, reached only in this file.
FavoritesState state;
Window tree_map{Window::Kind::Overlay};

// ---- Entries and questions

const ControlRecord* FindQuestion(const FavoriteEntry& entry) {
  const PageRecord* page = FindPageRecordById(entry.form_id);
  if (!page || !page->hii_handle) return nullptr;
  const auto found = std::ranges::find_if(page->controls, [&](const ControlRecord& control) {
    return control.ordinal == entry.ordinal && control.second_key == entry.second_key;
  });
  if (found == page->controls.end() || engine::FindSpecialCondition(*found)) return nullptr;
  return &*found;
}

FavoriteEntry EntryOf(const ControlRecord& control, const PageRecord& page) {
  return {control.ordinal, control.second_key, page.form_id};
}

bool IsFavorite(const FavoriteEntry& entry) {
  return std::ranges::find(state.entries, entry) != state.entries.end();
}

void WriteDeletedAll(uint8_t value) {
  ReportIfFailed(
      SetVariable(kDeletedAllName, kFrontEndVariableGuid, kVariableStoredBootOnly, AsBytes(value)),
      "Favorites' deleted-all mark not stored");
}

bool UserDeletedAll() {
  const Result<ByteVector> flag = GetVariable(kDeletedAllName, kFrontEndVariableGuid);
  return flag && !flag->empty() && (*flag)[0] == kDeletedAll;
}

// A stored list whose size is no multiple of an entry keeps the entries that are whole.
std::optional<std::vector<FavoriteEntry>> ReadStoredFavorites() {
  const Result<ByteVector> stored = GetVariable(kFavoritesName, kFrontEndVariableGuid);
  if (!stored) return std::nullopt;
  return ReadArray<FavoriteEntry>(
      Bytes{*stored}.first(stored->size() / sizeof(FavoriteEntry) * sizeof(FavoriteEntry)));
}

void AddDefaultFavorites() {
  for (const PageRecord& page : engine::Forms().pages) {
    const ifr::FormId form = BoardFormId(page);
    if (!CanShowPage(page) || form == 0) continue;
    for (const ControlRecord& control : page.controls) {
      const auto names_control = [&](const DefaultFavorite& row) {
        return row.form_id == form && StringId{row.prompt} == control.prompt;
      };
      // The cheap comparison first: looking for a special condition walks the opcodes.
      if (std::ranges::none_of(kDefaultFavorites, names_control) ||
          engine::FindSpecialCondition(control)) {
        continue;
      }
      if (!IsFavorite(EntryOf(control, page))) state.entries.push_back(EntryOf(control, page));
    }
  }
}

// ---- The tree map's rows

Text PromptOf(const ControlRecord& control) { return Text{control.hii_handle, control.prompt}; }

ElementNode* FavoritesList() { return tree_map.FindNodeByKey(tree::kFavorites); }

void RefreshFavoritesList();

void RemoveFavorite(const FavoriteEntry& entry) {
  if (std::erase(state.entries, entry) == 0) return;
  state.changed = true;
  RefreshFavoritesList();
}

void AddFavorite(const FavoriteEntry& entry) {
  if (IsFavorite(entry)) return;
  state.entries.push_back(entry);
  state.changed = true;
  WriteDeletedAll(0);
  RefreshFavoritesList();
}

void GoToFavoriteItem(const FavoriteEntry& entry) {
  const ControlRecord* control = FindQuestion(entry);
  if (!control) return;
  ShowAdvancedFrame();
  GoToQuestion(*control);
}

// F4 or a double click goes to the question, Delete or the icon at the right removes it.
ElementTemplate FavoriteRow(const FavoriteEntry& entry, const ControlRecord& control) {
  const Text prompt = PromptOf(control);
  return {ElementType::ItemButton,
          tree::kFavoriteRow,
          ValueKind::Text,
          {.value = [prompt] { return Value{prompt.Get()}; },
           .on_activate =
               [entry](const ActionEvent& event) {
                 if (event.number == toolkit::kMainAction) return GoToFavoriteItem(entry);
                 RemoveFavorite(entry);
               }}};
}

void RefreshFavoritesList() {
  ElementNode* list = FavoritesList();
  if (!list) return;
  list->RemoveChildNodes();
  for (const FavoriteEntry& entry : state.entries) {
    if (const ControlRecord* control = FindQuestion(entry)) {
      AppendElement(*list, FavoriteRow(entry, *control));
    }
  }
  list->Refresh(UpdateState::Rebuild);
}

void ShowQuestionHelp(const ControlRecord& control) {
  state.help = control.help == StringId{} ? String{} : Text{control.hii_handle, control.help}.Get();
  if (ElementNode* help = tree_map.FindNodeByKey(tree::kHelp)) help->Refresh(UpdateState::Value);
}

bool IsLeafLink(const ControlRecord& link, const std::vector<const PageRecord*>& path) {
  const PageRecord* target = engine::GetPageRecord(link.destination);
  if (!target || !target->hii_handle || target->form_id == 0) return true;
  if (target->form_id == form::kNeverShown) return true;
  if (std::ranges::find(kClosedForms, BoardFormId(*target)) != std::end(kClosedForms)) return true;
  // A link back to a page on the way here would unfold for ever.
  return std::ranges::find(path, target) != path.end();
}

bool HasTreeRow(const ControlRecord& control) {
  if (engine::FindSpecialCondition(control)) return false;
  if (control.type == ControlType::Prompt || control.type == ControlType::Text ||
      control.type == ControlType::Subtitle || control.type == ControlType::None) {
    return false;
  }
  return control.prompt != StringId{} && control.opcode;
}

// The rows of the page at the end of the path; the page of a link unfolds under the link's row.
ScreenTemplate TreeRows(std::vector<const PageRecord*>& path) {
  const PageRecord& page = *path.back();
  ScreenTemplate rows;
  for (const ControlRecord& control : page.controls) {
    if (!HasTreeRow(control)) continue;
    const bool link = control.type == ControlType::Link;
    ScreenTemplate below;
    if (link && !IsLeafLink(control, path)) {
      path.push_back(engine::GetPageRecord(control.destination));
      below = TreeRows(path);
      path.pop_back();
    }
    const StyleKey style = !link           ? tree::kTreeRow
                           : below.empty() ? tree::kLinkRow
                                           : tree::kUnfoldingLinkRow;
    const FavoriteEntry entry = EntryOf(control, page);
    ElementTemplate row =
        TreeNode(style, PromptOf(control), [entry] { AddFavorite(entry); }, std::move(below));
    row.handlers.on_focus = [entry, control](bool gained) {
      if (!gained) return;
      state.focused_question = entry;
      ShowQuestionHelp(control);
    };
    rows.push_back(std::move(row));
  }
  return rows;
}

// One tree page for each top page, made when it is first opened.
std::vector<std::pair<ifr::FormId, WeakRef<ElementNode>>>& TreePages() {
  // Weak, since the pages go with the tree map's tree; made on first use.
  static std::vector<std::pair<ifr::FormId, WeakRef<ElementNode>>> pages;
  return pages;
}

ElementNode* FindVisibleTreePage() {
  for (const auto& [form, node] : TreePages()) {
    if (node && node->view() && node->view()->IsVisible()) return node.get();
  }
  return nullptr;
}

void OpenTreeMapPage(ifr::FormId form_id) {
  const PageRecord* page = FindPageRecordById(form_id);
  ElementNode* area = tree_map.FindNodeByKey(tree::kTreeArea);
  if (!page || !area) return;
  ElementNode* shown = nullptr;
  for (const auto& [form, node] : TreePages()) {
    if (!node) continue;
    node->SetHidden(form != form_id);
    if (form == form_id) shown = node.get();
  }
  if (!shown) {
    std::vector<const PageRecord*> path{page};
    shown = &AppendElement(*area,
                           Container(ElementType::VerticalList, tree::kTreePage, TreeRows(path)));
    TreePages().emplace_back(form_id, shown);
  }
  area->Refresh(UpdateState::Rebuild);
  if (!shown->view()) return;
  shown->view()->BringToFront();
  // Its rows were made anew, closed: they follow the toggle.
  if (state.expanded) shown->view()->NotifySubtree(toolkit::NotifyCode::Expand);
  if (ElementNode* first = shown->FindFocusableNode()) first->Focus();
}

// Opens or closes every row of the page in sight, which then shows its top again.
void ToggleExpandAll() {
  ElementNode* page = FindVisibleTreePage();
  if (!page) return;
  state.expanded = !state.expanded;
  page->view()->NotifySubtree(state.expanded ? toolkit::NotifyCode::Expand
                                             : toolkit::NotifyCode::Collapse);
  if (auto* list = page->control_as<toolkit::CVerticalListContainer>())
    list->SetScrollPosition(0, 0);
  if (ElementNode* bar = tree_map.FindNodeByKey(tree::kTreeBar)) bar->Refresh(UpdateState::Value);
}

void StepTreePage(KeyAction action) {
  ElementNode* page = FindVisibleTreePage();
  // The button stands for the key; whether the page moved shows on the page.
  if (page && page->control()) (void)page->control()->KeyPress(action);
}

// F4 goes to the question of the tree row that has the focus, as it does from a favourite.
void OnTreeMapKey(const ActionEvent&) {
  if (toolkit::GetApplication().current_key().scan_code != ScanCode::F4) return;
  if (state.focused_question) GoToFavoriteItem(*state.focused_question);
}

void DeleteAllFavorites() {
  WriteDeletedAll(kDeletedAll);
  state.entries.clear();
  state.changed = true;
  RefreshFavoritesList();
}

void RecoverDefaultFavorites() {
  state.entries.clear();
  AddDefaultFavorites();
  state.changed = true;
  WriteDeletedAll(0);
  RefreshFavoritesList();
}

ElementTemplate PageList() {
  ScreenTemplate buttons;
  for (const PageRecord& page : engine::Forms().pages) {
    if (!IsMenuEntry(page) || BoardFormId(page) == 0 || BoardFormId(page) == form::kFavorites) {
      continue;
    }
    const ifr::FormId form = page.form_id;
    buttons.push_back(Button(tree::kPageButton, Text{page.hii_handle, page.title},
                             [form] { OpenTreeMapPage(form); }));
  }
  return Container(ElementType::VerticalList, tree::kPageList, std::move(buttons));
}

// The My Favorites page, when it is the one under the tree map, then lists what was chosen.
void CloseTreeMap() {
  const bool changed = state.changed;
  ShowReturnWindow();
  if (changed && AdvancedFrame().IsShown()) ReopenCurrentPage();
}

void BuildTreeMap() {
  TreePages().clear();
  const Handlers handlers{.on_escape = CloseTreeMap, .on_key = OnTreeMapKey};
  const Text expand_label = [] {
    return engine::GetHiiString(state.expanded ? StringId::CollapseAll : StringId::ExpandAll);
  };
  // clang-format off
  tree_map.Build(Popup(tree::kRoot, handlers, {
      Image(style::kVeil),
      Image(tree::kPanel),
      Image(tree::kPanelRule),
      Label(tree::kTitle, StringId::TreeMapTitle),
      Label(tree::kFavoritesTitle, StringId::FavoritesTitle),
      PageList(),
      Page(tree::kTreeArea),
      Page(tree::kTreeBar, {
          Button(tree::kPageUp, String{}, [] { StepTreePage(KeyAction::PageUp); }),
          Button(tree::kPageDown, String{}, [] { StepTreePage(KeyAction::PageDown); }),
          Button(tree::kExpandAll, expand_label, ToggleExpandAll),
      }),
      Container(ElementType::VerticalList, tree::kFavorites),
      Image(tree::kHelpIcon),
      Label(tree::kHelp, [] { return state.help.empty() ? engine::GetHiiString(StringId::TreeMapHelp)
                                                          : state.help; }),
      Page(tree::kButtonBar, {
          Button(tree::kRecoverDefault, StringId::RecoverDefault, RecoverDefaultFavorites),
          Button(tree::kDeleteAll, StringId::DeleteAll, DeleteAllFavorites),
          Button(tree::kExit, StringId::ExitEsc, CloseTreeMap),
      }),
  }));
  // clang-format on
  RefreshFavoritesList();
}

}  // namespace

void StartFavorites() {
  state = {};
  if (std::optional<std::vector<FavoriteEntry>> stored = ReadStoredFavorites()) {
    state.entries = std::move(*stored);
  } else if (!UserDeletedAll()) {
    AddDefaultFavorites();
  }
  // No page lists them yet: the My Favorites page builds its rows when it is first shown.
  tree_map.FreeElementTree();
}

void OpenMyFavorite() {
  if (!AdvancedFrame().IsShown()) return;
  if (!tree_map.root()) BuildTreeMap();
  state.help.clear();
  // Showing the window fills its rows again, which closes them.
  state.expanded = false;
  ShowWindow(tree_map);
  OpenTreeMapPage(form::kFirstShown);
}

bool TakeFavoritesChanged() { return std::exchange(state.changed, false); }

void BuildFavoriteSetupRows(ElementNode& content) {
  for (const FavoriteEntry& entry : state.entries) {
    if (const ControlRecord* control = FindQuestion(entry)) AppendQuestionRow(content, *control);
  }
}

void SaveFavorites() {
  if (state.entries.empty()) {
    // Deleting a list that is not stored fails too, and that is the aim.
    (void)DeleteVariable(kFavoritesName, kFrontEndVariableGuid);
    return;
  }
  ReportIfFailed(SetVariable(kFavoritesName, kFrontEndVariableGuid, kVariableStored,
                             ElementBytes(state.entries)),
                 "Favorites not stored");
}

}  // namespace frontend
