// The HII handles whose form sets the model holds, and the steps shared by the first parse and the
// later ones.
#pragma once

#include <optional>
#include <vector>

#include "engine/forms/parser/form_set_package.h"

namespace engine {

struct FormSetItem {
  efi::HiiHandle handle = nullptr;
  std::optional<FormSetPackage> package;  // none when it is malformed or has been withdrawn
  bool prebuilt = false;                  // prebuilt pages stand or stood for it
  bool counted = false;                   // it is one of the "DynamicPageCount"
};

// None while the page tables are not built.
std::optional<std::vector<FormSetItem>>& FormSetItems();
FormSetItem* FindFormSetItem(efi::HiiHandle handle);

// Checks the package of a handle for its item. A malformed one is reported and left out.
std::optional<FormSetPackage> CheckFormSet(ByteVector package);

// Parses the item's package into the model and gives the value arrays room for its variables.
Status AddFormSetPages(FormSetItem& item);

// Finds the destinations of the links that lead out of their own form set.
void ResolveForeignLinks();

// Writes "DynamicPageCount" and refreshes its cache entry.
void PublishDynamicPageCount();

}  // namespace engine
