// What the test drivers look up in the HII database.
#pragma once

#include <algorithm>

#include "platform/efi/hii.h"
#include "platform/protocol.h"

// The package list in which the setup driver ships its strings.
inline constexpr Guid kEngineStringsGuid{"5C1F3A60-8E47-4B9D-A2C4-71D0E6B3F918"};

// The registered package lists whose GUID is `guid`.
inline std::vector<efi::HiiHandle> PackageListsOf(const Guid& guid) {
  auto* database = LocateProtocol<efi::HiiDatabaseProtocol>();
  if (!database) return {};
  size_t size = 0;
  // Asked for the size alone, which it answers with Buffer Too Small.
  (void)database->ListPackageLists(database, efi::HiiPackageType::All, nullptr, &size, nullptr);
  std::vector<efi::HiiHandle> handles(size / sizeof(efi::HiiHandle));
  if (Failed(database->ListPackageLists(database, efi::HiiPackageType::All, nullptr, &size,
                                        handles.data())))
    return {};

  std::erase_if(handles, [&](efi::HiiHandle handle) {
    size_t length = 0;
    (void)database->ExportPackageLists(database, handle, &length, nullptr);  // As above.
    ByteVector list(length);
    return length < sizeof(Guid) ||
           Failed(database->ExportPackageLists(database, handle, &length, list.data())) ||
           !std::ranges::equal(Bytes{list}.first(sizeof(Guid)), AsBytes(guid));
  });
  return handles;
}
