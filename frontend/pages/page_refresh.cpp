#include "frontend/pages/page_refresh.h"

#include "frontend/elements/window.h"
#include "frontend/pages/navigation.h"
#include "frontend/pages/setup_page.h"
#include "frontend/state.h"
#include "toolkit/controls/shared_state.h"

namespace frontend {
namespace {

std::vector<Ref<ElementNode>> CurrentRows() {
  const SetupPage* page = CurrentSetupPage();
  return page ? page->Rows() : std::vector<Ref<ElementNode>>{};
}

void PerformUpdates() {
  if (const SetupPage* page = CurrentSetupPage()) page->node().RefreshNodeTree();
  // The row with the focus may have just become grey or hidden.
  ElementNode* focused = FocusedNode();
  if (focused && focused->view()->IsFocusable() && !focused->CanTakeFocus()) FocusCurrentPage();
}

}  // namespace

void RefreshCurrentPage() {
  for (const Ref<ElementNode>& row : CurrentRows()) QuestionRow::Of(*row)->RefreshRowStates(true);
  PerformUpdates();
}

void CountDownRefresh() {
  if (!State().periodic_refresh_enabled) return;
  const SetupPage* page = CurrentSetupPage();
  if (page && page->ListsHaveChanged() && toolkit::SharedState().row_refresh_enabled)
    return ReopenCurrentPage();
  bool changed = false;
  for (const Ref<ElementNode>& row : CurrentRows()) {
    QuestionRow& question = *QuestionRow::Of(*row);
    changed |= question.CountDownRefresh();
    changed |= question.FollowEngine();
  }
  if (changed) PerformUpdates();
}

}  // namespace frontend
