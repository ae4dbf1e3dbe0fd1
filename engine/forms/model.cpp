#include "engine/forms/model.h"

#include <algorithm>

namespace engine {

FormsModel& Forms() {
  // The forms model, made on first use and reached only through this function.
  static FormsModel model;
  return model;
}

PageRecord* GetPageRecord(size_t page) {
  auto& pages = Forms().pages;
  return page < pages.size() ? &pages[page] : nullptr;
}

VariableRecord* GetVariableRecord(VariableIndex variable) {
  auto& variables = Forms().variables;
  return variable < variables.size() ? &variables[variable] : nullptr;
}

std::optional<VariableIndex> FindVariable(StringView name, const Guid& guid) {
  const auto& variables = Forms().variables;
  const auto found = std::ranges::find_if(variables, [&](const VariableRecord& record) {
    return record.name == name && record.guid == guid;
  });
  if (found == variables.end()) return std::nullopt;
  return static_cast<VariableIndex>(found - variables.begin());
}

const FormSetRecord* GetFormSetRecord(const PageRecord& page) {
  const auto& form_sets = Forms().form_sets;
  return page.form_set < form_sets.size() ? &form_sets[page.form_set] : nullptr;
}

PageRecord* FindPage(const Guid& form_set, ifr::FormId form_id) {
  for (PageRecord& page : Forms().pages) {
    if (!page.hii_handle || page.form_id != form_id) continue;
    const FormSetRecord* record = GetFormSetRecord(page);
    if (record && record->guid == form_set) return &page;
  }
  return nullptr;
}

bool IsModalPage(size_t page) {
  const PageRecord* record = GetPageRecord(page);
  return record && record->Has(PageFlags::Modal);
}

}  // namespace engine
