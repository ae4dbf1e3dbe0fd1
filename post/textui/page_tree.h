// How the pages of the text-mode browser hang together.
#pragma once

#include <vector>

#include "engine/forms/model.h"

namespace post {

// The page that leads to `page`; none for a page at the top, whose parent is the root.
std::optional<engine::PageIndex> ParentPage(const engine::PageRecord& page);

// A page that stands on the tab line: one at the top that is listed.
bool IsTabPage(const engine::PageRecord& page);

// `page` and the pages above it, the nearest first.
std::vector<engine::PageIndex> PagesUpFrom(engine::PageIndex page);

// The page on the tab line that `page` lies below.
engine::PageIndex TopLevelPage(engine::PageIndex page);

}  // namespace post
