// How the pages of the text-mode browser hang together.
#pragma once

#include "engine/forms/model.h"

namespace post {

// The page that leads to `page`; none for a page at the top, whose parent is the root or a page
// that is never shown and only links the top pages.
std::optional<engine::PageIndex> ParentPage(const engine::PageRecord& page);

// A page that stands on the tab line.
bool IsTabPage(const engine::PageRecord& page);

// The page on the tab line that `page` lies below.
engine::PageIndex TopLevelPage(engine::PageIndex page);

}  // namespace post
