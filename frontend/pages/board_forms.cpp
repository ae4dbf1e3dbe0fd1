#include "frontend/pages/board_forms.h"

#include <algorithm>

#include "engine/forms/model.h"
#include "engine/strings/hii_strings.h"
#include "platform/protocols/guids.h"
#include "post/post_state.h"

namespace frontend {
namespace {

using engine::PageRecord;

// The page that a boot flow opens to report an error or to recover.
bool IsBootFlowPage(const PageRecord& page) {
  constexpr Guid kBootFlowFormSetGuid{"80E1202E-2697-4264-9CC9-80762C3E5863"};
  const engine::FormSetRecord* form_set = engine::GetFormSetRecord(page);
  return page.form_id == 1 && form_set && form_set->guid == kBootFlowFormSetGuid;
}

bool HasTopLevelParent(const PageRecord& page) {
  const PageRecord* parent = engine::GetPageRecord(page.parent);
  return page.parent == engine::kRootPage || (parent && BoardFormId(*parent) == form::kTopLevel);
}

}  // namespace

const PageRecord* FindPageRecordById(ifr::FormId form_id) {
  for (const PageRecord& page : engine::Forms().pages) {
    if (page.hii_handle && BoardFormId(page) == form_id) return &page;
  }
  return nullptr;
}

ifr::FormId BoardFormId(const PageRecord& page) {
  const engine::FormSetRecord* form_set = engine::GetFormSetRecord(page);
  return !form_set || form_set->guid == kLinkedFormSetGuid ? page.form_id : 0;
}

bool CanShowPage(const PageRecord& page) {
  if (!page.hii_handle || page.id == engine::kRootPage) return false;
  if (IsBootFlowPage(page)) return post::Flow().start_page_index != 0;
  return BoardFormId(page) != form::kTopLevel && BoardFormId(page) != form::kNeverShown;
}

const PageRecord* ParentPage(const PageRecord& page) {
  const PageRecord* parent = engine::GetPageRecord(page.parent);
  return parent && parent != &page && CanShowPage(*parent) ? parent : nullptr;
}

std::vector<const PageRecord*> PagePath(const PageRecord& page) {
  std::vector<const PageRecord*> path;
  // Forms may name one another as their parents.
  for (const PageRecord* step = &page; step && std::ranges::find(path, step) == path.end();
       step = ParentPage(*step)) {
    path.insert(path.begin(), step);
  }
  return path;
}

bool IsMenuEntry(const PageRecord& page) {
  return CanShowPage(page) && HasTopLevelParent(page) && !page.Has(engine::PageFlags::NotInMenu);
}

String PageTitle(const PageRecord& page) {
  return engine::GetHiiString(page.hii_handle, page.title);
}

}  // namespace frontend
