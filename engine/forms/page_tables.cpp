#include "engine/forms/page_tables.h"

#include "engine/forms/form_set_items.h"
#include "engine/forms/package_changes.h"
#include "engine/forms/prebuilt_pages.h"
#include "engine/forms/refresh_events.h"
#include "engine/forms/setup_data.h"
#include "engine/state.h"
#include "engine/strings/hii_protocols.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/variable_cache.h"
#include "platform/pool.h"

namespace engine {
namespace {

Result<std::vector<efi::HiiHandle>> ListPackageListHandles() {
  auto* database = TRY(LocateHiiProtocols()).database;
  size_t size = 0;
  // Asked for the size alone, which it answers with Buffer Too Small.
  (void)database->ListPackageLists(database, efi::HiiPackageType::All, nullptr, &size, nullptr);
  if (size == 0) return Status::OutOfResources;
  std::vector<efi::HiiHandle> handles(size / sizeof(efi::HiiHandle));
  TRY(database->ListPackageLists(database, efi::HiiPackageType::All, nullptr, &size,
                                 handles.data()));
  return handles;
}

Result<std::vector<FormSetItem>> CollectFormSets() {
  std::vector<efi::HiiHandle> handles = State().send_form_handles;
  if (handles.empty()) handles = TRY(ListPackageListHandles());
  std::vector<FormSetItem> items;
  for (const efi::HiiHandle handle : handles) {
    // The engine's own package list holds its strings alone, in every language.
    if (handle == EngineHiiHandle()) continue;
    auto package = GetFormSetOfHandle(handle);
    if (package) items.push_back({.handle = handle, .package = CheckFormSet(*std::move(package))});
  }
  return items;
}

}  // namespace

Status BuildPageTables() {
  if (PrebuiltModel().model.pages.empty()) return Status::NotReady;
  if (FormSetItems()) FreePageTables();

  ScopeExit stop_watching{StopWatchingPackageChanges};
  TRY(WatchPackageChanges());
  std::vector<FormSetItem>& items = FormSetItems().emplace(TRY(CollectFormSets()));
  stop_watching.Cancel();

  BindPrebuiltPages(items);
  for (FormSetItem& item : items) {
    if (!item.prebuilt) (void)AddFormSetPages(item);  // A parse that fails leaves it uncounted.
  }
  ResolveForeignLinks();
  PublishDynamicPageCount();
  for (const FormSetItem& item : items) CreateRefreshEvents(item.handle);
  return Status::Success;
}

void FreePageTables() {
  StopWatchingPackageChanges();
  CloseAllRefreshEvents();
  FormSetItems().reset();
  Forms() = FormsModel{PrebuiltModel().model};
}

Result<ByteVector> GetFormSetOfHandle(efi::HiiHandle handle) {
  // A null handle would export every package list.
  if (!handle) return Status::NotFound;
  auto* database = TRY(LocateHiiProtocols()).database;
  size_t size = 0;
  if (database->ExportPackageLists(database, handle, &size, nullptr) != Status::BufferTooSmall) {
    return Status::NotFound;
  }
  const PoolBuffer list = TRY(PoolBuffer::Allocate(size));
  TRY(database->ExportPackageLists(database, handle, &size, list.data()));
  return ToVector(TRY(FindFormSetPackage(list.View())));
}

Result<FormSetTexts> GetFormSetTitleHelp(efi::HiiHandle handle) {
  const FormSetItem* item = FindFormSetItem(handle);
  if (!item || !item->package) return Status::InvalidParameter;
  const auto form_set = item->package->form_set().As<ifr::FormSet>();
  return FormSetTexts{form_set.title, form_set.help};
}

}  // namespace engine
