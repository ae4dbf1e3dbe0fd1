#include "engine/forms/page_tables.h"

#include <algorithm>

#include "engine/forms/form_set_items.h"
#include "engine/forms/package_changes.h"
#include "engine/forms/prebuilt_pages.h"
#include "engine/forms/refresh_events.h"
#include "engine/forms/setup_data.h"
#include "engine/state.h"
#include "engine/strings/hii_protocols.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/variable_cache.h"
#include "platform/byte_reader.h"
#include "platform/debug.h"

namespace engine {
namespace {

// Empty when the database holds no package list of the type.
Result<std::vector<efi::HiiHandle>> ListPackageListHandles(efi::HiiPackageType type) {
  auto* database = TRY(LocateHiiProtocols()).database;
  size_t size = 0;
  // Asked for the size alone, which it answers with Buffer Too Small.
  (void)database->ListPackageLists(database, type, nullptr, &size, nullptr);
  std::vector<efi::HiiHandle> handles(size / sizeof(efi::HiiHandle));
  if (handles.empty()) return handles;
  TRY(database->ListPackageLists(database, type, nullptr, &size, handles.data()));
  return handles;
}

// Only a list with a forms package can hold a form set, and the others are not exported.
Result<std::vector<efi::HiiHandle>> ListFormSetHandles() {
  auto handles = TRY(ListPackageListHandles(efi::HiiPackageType::Forms));
  // A database without any package list is a failure; one without forms is not.
  if (handles.empty() && TRY(ListPackageListHandles(efi::HiiPackageType::All)).empty()) {
    return Status::OutOfResources;
  }
  return handles;
}

// Exports package lists into one buffer that grows to the largest of them, so that a list
// usually takes one call and no allocation of its own.
class PackageListExporter {
 public:
  Result<ByteVector> FormSetOf(efi::HiiHandle handle) {
    // A null handle would export every package list.
    if (!handle) return Status::NotFound;
    auto* database = TRY(LocateHiiProtocols()).database;
    size_t size = buffer_.size();
    Status status = database->ExportPackageLists(database, handle, &size, buffer_.data());
    if (status == Status::BufferTooSmall) {
      buffer_.resize(size);
      TRY(database->ExportPackageLists(database, handle, &size, buffer_.data()));
    } else if (Failed(status)) {
      return Status::NotFound;
    }
    Bytes list = Bytes{buffer_}.first(std::min(size, buffer_.size()));
    // What lies behind the list is left from a larger one.
    const auto header = TRY(ReadAt<efi::HiiPackageListHeader>(list));
    list = list.first(std::min<size_t>(header.length, list.size()));
    return ToVector(TRY(FindFormSetPackage(list)));
  }

 private:
  ByteVector buffer_;
};

Result<std::vector<FormSetItem>> CollectFormSets() {
  std::vector<efi::HiiHandle> handles = State().send_form_handles;
  if (handles.empty()) handles = TRY(ListFormSetHandles());
  std::vector<FormSetItem> items;
  PackageListExporter exporter;
  for (const efi::HiiHandle handle : handles) {
    // The engine's own package list holds its strings alone, in every language.
    if (handle == EngineHiiHandle()) continue;
    auto package = exporter.FormSetOf(handle);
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
  size_t parsed = 0;
  size_t left_out = 0;
  for (FormSetItem& item : items) {
    if (item.prebuilt) {
      ++parsed;
      continue;
    }
    // A parse that fails leaves it uncounted, and says so.
    const Status status = AddFormSetPages(item);
    if (Succeeded(status)) ++parsed;
    if (status == Status::Aborted) ++left_out;
  }
  DebugPrint("Form sets: %d parsed, %d left out, %d failed", parsed, left_out,
             items.size() - parsed - left_out);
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
  return PackageListExporter{}.FormSetOf(handle);
}

Result<FormSetTexts> GetFormSetTitleHelp(efi::HiiHandle handle) {
  const FormSetItem* item = FindFormSetItem(handle);
  if (!item || !item->package) return Status::InvalidParameter;
  const auto form_set = item->package->form_set().As<ifr::FormSet>();
  return FormSetTexts{form_set.title, form_set.help};
}

}  // namespace engine
