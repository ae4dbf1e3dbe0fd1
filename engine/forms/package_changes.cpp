#include "engine/forms/package_changes.h"

#include <algorithm>
#include <vector>

#include "engine/forms/form_set_items.h"
#include "engine/forms/model.h"
#include "engine/forms/page_tables.h"
#include "engine/forms/refresh_events.h"
#include "engine/questions/driver_call.h"
#include "engine/strings/hii_protocols.h"
#include "engine/upcalls.h"
#include "engine/variables/defaults.h"
#include "engine/variables/variable_cache.h"
#include "engine/variables/variable_store.h"
#include "platform/debug.h"
#include "platform/firmware.h"

namespace engine {
namespace {

// However often a handle was notified, what counts is what the database holds for it in the end.
struct PackageChange {
  efi::HiiHandle handle;
  bool is_new;  // it came with a new package list
};

// The form that the front end showed when it was removed.
struct ShownForm {
  efi::HiiHandle handle;
  ifr::FormId form_id;
};

struct PackageChanges {
  std::vector<efi::Handle> registrations;
  std::vector<PackageChange> queue;
  uint64_t generation = 0;  // of the changes reported so far
  bool applying = false;
  std::optional<ShownForm> return_to;
};

PackageChanges& Changes() {
  // The queue of package changes, made on first use and reached only through this function.
  static PackageChanges changes;
  return changes;
}

// Runs inside the database call of some driver, and therefore leaves the model alone.
Status PackageListNotify(efi::HiiPackageType, const Guid*, const efi::HiiPackageHeader*,
                         efi::HiiHandle handle, efi::HiiNotifyType type) {
  const TplScope exclusive{efi::Tpl::Notify};
  ++Changes().generation;
  auto& queue = Changes().queue;
  auto change = std::ranges::find(queue, handle, &PackageChange::handle);
  if (change == queue.end()) change = queue.insert(change, {handle, false});
  change->is_new |= type == efi::HiiNotifyType::NewPack;
  return Status::Success;
}

std::vector<PackageChange> DrainPackageNotifications() {
  const TplScope exclusive{efi::Tpl::Notify};
  return std::exchange(Changes().queue, {});
}

// Turns the handle's pages into placeholders.
void RemoveFormSetPages(FormSetItem& item) {
  CloseRefreshEvents(item.handle);
  for (PageRecord& page : Forms().pages) {
    if (page.hii_handle != item.handle) continue;
    if (page.id == upcall::ShownSetupPage()) Changes().return_to = {item.handle, page.form_id};
    page.hii_handle = nullptr;
    page.placeholder = true;
  }
  item.package.reset();
  item.counted = false;
}

// The front end may still refer to the controls, so they are blanked and set aside, not freed.
void EmptyPlaceholders() {
  for (PageRecord& page : Forms().pages) {
    if (!std::exchange(page.placeholder, false)) continue;
    std::ranges::fill(page.controls, ControlRecord{.page = page.id});
    Forms().retired_controls.push_back(std::exchange(page.controls, {}));
  }
}

void SetValueEverywhere(VariableIndex index, const ByteVector& value) {
  for (VariableArray* array : {&VariableCache(), &StandardDefaults(), &ManufacturingDefaults()}) {
    if (index < array->size()) (*array)[index] = value;
  }
}

bool IsDriverStore(VariableIndex index, const VariableRecord& record) {
  return !IsPlainEfiVariable(index, record) && !record.Is(VariableKind::CacheOnly);
}

// A driver that has gone cannot be written to: its values must not make the next save fail.
void ReleaseVariables(efi::HiiHandle handle) {
  auto& variables = Forms().variables;
  for (VariableIndex index = 0; index < variables.size(); ++index) {
    if (variables[index].hii_handle != handle) continue;
    variables[index].hii_handle = nullptr;
    if (IsDriverStore(index, variables[index])) SetValueEverywhere(index, {});
  }
}

// Reads the handle's variables that have no value yet, and enters the defaults of its pages.
void ReloadAddedVariables(efi::HiiHandle handle, VariableIndex first_added) {
  const VariableArray& cache = VariableCache();
  for (VariableIndex index = 0; index < cache.size(); ++index) {
    const VariableRecord* record = GetVariableRecord(index);
    if (record && record->hii_handle == handle && cache[index].empty()) {
      SetValueEverywhere(index, ReadCachedVariable(index));
    }
  }
  for (const PageRecord& page : Forms().pages) {
    if (page.hii_handle == handle) ApplyPageDefaults(page, first_added);
  }
}

void ReturnToShownPage() {
  const auto shown = std::exchange(Changes().return_to, std::nullopt);
  if (!shown) return;
  const auto& pages = Forms().pages;
  const auto page = std::ranges::find_if(pages, [&shown](const PageRecord& candidate) {
    return candidate.hii_handle == shown->handle && candidate.form_id == shown->form_id;
  });
  upcall::GoToSetupPage(page != pages.end() ? page->id : Forms().driver_pages_parent);
}

// Replaces what the model holds of the handle by what the database holds now. False when the
// handle is none of the model's business.
bool ReparseFormSet(const PackageChange& change) {
  auto package = GetFormSetOfHandle(change.handle);
  FormSetItem* item = FindFormSetItem(change.handle);
  if (!item) {
    if (!change.is_new || !package) return false;
    item = &FormSetItems()->emplace_back(FormSetItem{.handle = change.handle});
  }

  const auto first_added = static_cast<VariableIndex>(Forms().variables.size());
  RemoveFormSetPages(*item);
  if (package) {
    item->package = CheckFormSet(*std::move(package));
    (void)AddFormSetPages(*item);  // A parse that fails leaves the item uncounted.
  } else {
    item->prebuilt = false;
    ReleaseVariables(change.handle);
  }
  EmptyPlaceholders();
  ResolveForeignLinks();
  PublishDynamicPageCount();
  ReloadAddedVariables(change.handle, first_added);
  CreateRefreshEvents(change.handle);
  return true;
}

}  // namespace

Status WatchPackageChanges() {
  using enum efi::HiiNotifyType;
  auto* database = TRY(LocateHiiProtocols()).database;
  for (const efi::HiiNotifyType type : {NewPack, RemovePack, AddPack}) {
    efi::Handle registration = nullptr;
    TRY(database->RegisterPackageNotify(database, efi::HiiPackageType::Forms, nullptr,
                                        PackageListNotify, type, &registration));
    Changes().registrations.push_back(registration);
  }
  return Status::Success;
}

void StopWatchingPackageChanges() {
  for (const efi::Handle registration : std::exchange(Changes().registrations, {})) {
    auto* database = LocateHiiProtocols()->database;
    ReportIfFailed(database->UnregisterPackageNotify(database, registration),
                   "Package notification not withdrawn");
  }
  DropPackageChanges();
}

bool IsPackageChangeQueued() { return !Changes().queue.empty(); }

std::optional<uint64_t> PackageChangeGeneration() {
  const PackageChanges& changes = Changes();
  if (changes.registrations.empty()) return std::nullopt;
  return changes.generation;
}

// What drivers change while they are being read here waits for the next turn.
void ApplyPackageChanges() {
  if (!IsPackageChangeQueued() || !FormSetItems() || DriverCallActive() || Changes().applying) {
    return;
  }
  const ScopedValue applying{Changes().applying, true};
  bool changed = false;
  for (const PackageChange& change : DrainPackageNotifications()) changed |= ReparseFormSet(change);
  if (!changed) return;
  upcall::RebindSetupPages();
  ReturnToShownPage();
}

void DropPackageChanges() { DrainPackageNotifications(); }

}  // namespace engine
