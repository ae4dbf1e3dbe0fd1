#include "post/textui/page_tree.h"

namespace post {
namespace {

bool LinksTopPages(const engine::PageRecord& page) {
  return page.id != engine::kRootPage && page.parent == engine::kRootPage &&
         page.Has(engine::PageFlags::NotInMenu);
}

}  // namespace

std::optional<engine::PageIndex> ParentPage(const engine::PageRecord& page) {
  const engine::PageRecord* parent = engine::GetPageRecord(page.parent);
  if (page.parent == engine::kRootPage || !parent || LinksTopPages(*parent)) return std::nullopt;
  return page.parent;
}

bool IsTabPage(const engine::PageRecord& page) {
  return page.hii_handle && page.id != engine::kRootPage && !ParentPage(page) &&
         !page.Has(engine::PageFlags::NotInMenu);
}

engine::PageIndex TopLevelPage(engine::PageIndex index) {
  // Forms may name one another as parents, so the walk is bounded.
  for (size_t step = 0; step < engine::Forms().pages.size(); ++step) {
    const engine::PageRecord* page = engine::GetPageRecord(index);
    if (!page) break;
    const std::optional<engine::PageIndex> parent = ParentPage(*page);
    if (!parent || *parent == index) break;
    index = *parent;
  }
  return index;
}

}  // namespace post
