// The forms model: the prebuilt tables at first, and from the start of setup every form set too.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "engine/forms/records.h"

namespace engine {

// Records never move. A reference to a page, control or variable stays valid while drivers add,
// update and remove forms, until FreePageTables; what was removed has a null HII handle.
struct FormsModel {
  std::deque<PageRecord> pages;  // the first is the root, which links to the top pages
  std::deque<VariableRecord> variables;
  std::vector<FormSetRecord> form_sets;
  std::vector<SpecialRecord> special_records;

  // The title and the version line, in the engine's own package list.
  StringId setup_title{};
  StringId version_line{};

  // The page that lists the form sets added at run time. The front end sets it.
  PageIndex driver_pages_parent = kRootPage;

  ControlRecord root_spacer;  // stands before each link on the root page
  size_t root_link_count = 0;
  std::vector<std::vector<ControlRecord>> retired_controls;  // of the pages that were removed
};

// The current model; empty before the driver's SetupData is loaded.
FormsModel& Forms();

// Each is null when the index is out of range.
PageRecord* GetPageRecord(size_t page);
VariableRecord* GetVariableRecord(VariableIndex variable);
// The first variable of that name and GUID.
std::optional<VariableIndex> FindVariable(StringView name, const Guid& guid);
const FormSetRecord* GetFormSetRecord(const PageRecord& page);

// The first published page with that form id in the form set; null when there is none.
PageRecord* FindPage(const Guid& form_set, ifr::FormId form_id);

bool IsModalPage(size_t page);

}  // namespace engine
