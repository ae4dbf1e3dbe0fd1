// The pages visited, each with the page that it was reached from, for Esc to go back along.
#pragma once

#include "engine/forms/records.h"
#include "platform/base.h"

namespace post {

// Going to a page that the history holds cuts the history behind it.
Status PushPageHistory(engine::PageIndex from, engine::PageIndex to);
// The page that `page` was reached from; NotFound when the history has none.
Result<engine::PageIndex> FindPageHistoryEntry(engine::PageIndex page);
void ClearPageHistory();

}  // namespace post
