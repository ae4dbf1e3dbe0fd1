#include "post/textui/page_tree.h"

namespace post {

std::optional<engine::PageIndex> ParentPage(const engine::PageRecord& page) {
  if (page.parent == engine::kRootPage || !engine::GetPageRecord(page.parent)) return std::nullopt;
  return page.parent;
}

bool IsTabPage(const engine::PageRecord& page) {
  return page.hii_handle && page.id != engine::kRootPage && !ParentPage(page) &&
         !page.Has(engine::PageFlags::NotInMenu);
}

std::vector<engine::PageIndex> PagesUpFrom(engine::PageIndex index) {
  std::vector<engine::PageIndex> pages{index};
  // Forms may name one another as parents, so the walk is bounded.
  for (size_t step = 0; step < engine::Forms().pages.size(); ++step) {
    const engine::PageRecord* page = engine::GetPageRecord(index);
    if (!page) break;
    const std::optional<engine::PageIndex> parent = ParentPage(*page);
    if (!parent || *parent == index) break;
    pages.push_back(index = *parent);
  }
  return pages;
}

engine::PageIndex TopLevelPage(engine::PageIndex index) { return PagesUpFrom(index).back(); }

}  // namespace post
