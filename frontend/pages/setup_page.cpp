#include "frontend/pages/setup_page.h"

#include <algorithm>

#include "engine/forms/model.h"
#include "frontend/elements/element_template.h"
#include "frontend/pages/board_forms.h"
#include "frontend/pages/navigation.h"
#include "frontend/pages/row_builder.h"
#include "frontend/pages/special_lists.h"
#include "frontend/screens/advanced_frame.h"
#include "frontend/screens/favorites.h"
#include "resources/styles/setup_page.h"

namespace frontend {
namespace {

ElementTemplate BackLinkRow(engine::PageIndex index) {
  return Grid(
      style::page::kBackLinkRow,
      {Image(style::page::kBackArrow),
       Button(style::page::kBackLink, [index] { return BuildPagePathText(index); }, LeavePage)});
}

}  // namespace

SetupPage* SetupPage::Find(engine::PageIndex index) {
  for (const Ref<ElementNode>& node : PageArea().children()) {
    auto& page = static_cast<SetupPage&>(node->data());
    if (page.index_ == index) return &page;
  }
  return nullptr;
}

SetupPage& SetupPage::Get(engine::PageIndex index) {
  if (SetupPage* page = Find(index)) return *page;
  ElementNode& node = PageArea().AppendChildNode(
      MakeNode<SetupPage>(ElementType::Page, style::page::kPage, ValueKind::None, index));
  node.SetHidden(true);
  return static_cast<SetupPage&>(node.data());
}

void SetupPage::PrepareRows() {
  const engine::PageRecord& page = *engine::GetPageRecord(index_);
  if (std::ranges::any_of(page.controls, IsListTemplate)) DropRows();
  if (node().children().empty()) BuildRows(page);
  node().MarkNodeTreeForUpdate();
}

void SetupPage::DropRows() { node().RemoveChildNodes(); }

void SetupPage::BuildRows(const engine::PageRecord& page) {
  list_counts_ = CountListItems();
  const Ref<ElementNode> content = MakeNode(ElementType::VerticalList, style::page::kContent);
  if (ParentPage(page)) AppendElement(*content, BackLinkRow(index_));
  if (BoardFormId(page) == form::kFavorites) {
    BuildFavoriteSetupRows(*content);
  } else {
    AppendPageRows(*content, page);
  }
  node().AppendChildNode(content);
}

std::vector<Ref<ElementNode>> SetupPage::Rows() const {
  std::vector<Ref<ElementNode>> rows;
  for (const Ref<ElementNode>& content : node().children()) {
    std::ranges::copy_if(content->children(), std::back_inserter(rows),
                         [](const Ref<ElementNode>& row) { return QuestionRow::Of(*row); });
  }
  return rows;
}

std::vector<uint16_t> SetupPage::CountListItems() const {
  std::vector<uint16_t> counts;
  const engine::PageRecord* page = engine::GetPageRecord(index_);
  if (!page || BoardFormId(*page) == form::kFavorites) return counts;
  for (const engine::ControlRecord& control : page->controls) {
    if (IsListTemplate(control)) counts.push_back(frontend::CountListItems(control));
  }
  return counts;
}

bool SetupPage::ListsHaveChanged() const {
  return !node().children().empty() && CountListItems() != list_counts_;
}

ElementNode* SetupPage::FindFocusTarget(const std::optional<RowPlace>& place) const {
  const std::vector<Ref<ElementNode>> rows = Rows();
  if (!place) return node().FindFocusableNode();
  for (const Ref<ElementNode>& row : rows) {
    if (QuestionRow::Of(*row)->question().identity() != place->row) continue;
    if (ElementNode* target = row->FindFocusableNode()) return target;
  }
  // The row has gone: the nearest one, the one after it before the one before it.
  const auto position = static_cast<ptrdiff_t>(place->position);
  for (ptrdiff_t distance = 0; distance < std::ssize(rows); ++distance) {
    for (const ptrdiff_t at : {position + distance, position - distance - 1}) {
      if (at < 0 || at >= std::ssize(rows)) continue;
      if (ElementNode* target = rows[at]->FindFocusableNode()) return target;
    }
  }
  return node().FindFocusableNode();
}

}  // namespace frontend
