#include "post/textui/page_history.h"

#include <optional>
#include <vector>

#include "engine/forms/model.h"

namespace post {
namespace {

// Pages are known by their form, so that the history outlives a new parse of the forms.
struct PageKey {
  efi::HiiHandle handle = nullptr;
  ifr::FormId form = 0;

  bool operator==(const PageKey&) const = default;
};

struct Entry {
  PageKey page;
  std::optional<PageKey> previous;
};

std::vector<Entry>& History() {
  // The pages gone through, made on first use and reached only through this function.
  static std::vector<Entry> history;
  return history;
}

std::optional<PageKey> KeyOf(engine::PageIndex index) {
  const engine::PageRecord* page = engine::GetPageRecord(index);
  if (!page || !page->hii_handle) return std::nullopt;
  return PageKey{page->hii_handle, page->form_id};
}

std::optional<engine::PageIndex> IndexOf(const PageKey& key) {
  for (const engine::PageRecord& page : engine::Forms().pages) {
    if (page.hii_handle == key.handle && page.form_id == key.form) return page.id;
  }
  return std::nullopt;
}

Entry* FindEntry(const PageKey& key) {
  for (Entry& entry : History())
    if (entry.page == key) return &entry;
  return nullptr;
}

}  // namespace

Status PushPageHistory(engine::PageIndex from, engine::PageIndex to) {
  if (from == to) return Status::Success;
  const std::optional<PageKey> target = KeyOf(to);
  if (!target) return Status::Aborted;
  std::vector<Entry>& history = History();
  if (history.empty()) {
    if (const std::optional<PageKey> origin = KeyOf(from)) history.push_back({*origin, {}});
  }
  if (Entry* entry = FindEntry(*target)) {
    history.resize(entry - history.data() + 1);
    return Status::Success;
  }
  std::optional<PageKey> previous;
  if (!history.empty()) previous = history.back().page;
  history.push_back({*target, previous});
  return Status::Success;
}

Result<engine::PageIndex> FindPageHistoryEntry(engine::PageIndex page) {
  const std::optional<PageKey> key = KeyOf(page);
  const Entry* entry = key ? FindEntry(*key) : nullptr;
  if (!entry || !entry->previous) return Status::NotFound;
  const std::optional<engine::PageIndex> previous = IndexOf(*entry->previous);
  if (!previous) return Status::NotFound;
  return *previous;
}

void ClearPageHistory() { History().clear(); }

}  // namespace post
