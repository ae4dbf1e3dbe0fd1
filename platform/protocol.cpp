#include "platform/protocol.h"

#include "platform/pool.h"

namespace {

template <class T>
std::vector<T> TakePoolArray(Status status, T* array, size_t count) {
  if (Failed(status)) return {};
  const PoolPtr<T> owner{array};
  return std::vector<T>(array, array + count);
}

std::vector<efi::Handle> FindHandles(efi::LocateSearchType search, const Guid* guid) {
  size_t count = 0;
  efi::Handle* handles = nullptr;
  const Status status = BootServices().LocateHandleBuffer(search, guid, nullptr, &count, &handles);
  return TakePoolArray(status, handles, count);
}

}  // namespace

void* LocateProtocol(const Guid& guid) {
  void* interface = nullptr;
  return Failed(BootServices().LocateProtocol(&guid, nullptr, &interface)) ? nullptr : interface;
}

void* HandleProtocol(efi::Handle handle, const Guid& guid) {
  void* interface = nullptr;
  return Failed(BootServices().HandleProtocol(handle, &guid, &interface)) ? nullptr : interface;
}

std::vector<efi::Handle> LocateHandles(const Guid& guid) {
  return FindHandles(efi::LocateSearchType::ByProtocol, &guid);
}

std::vector<efi::Handle> AllHandles() {
  return FindHandles(efi::LocateSearchType::AllHandles, nullptr);
}

bool IsProtocolInstalled(const Guid& guid) {
  void* interface = nullptr;
  return Succeeded(BootServices().LocateProtocol(&guid, nullptr, &interface));
}

bool HasProtocol(efi::Handle handle, const Guid& guid) {
  void* interface = nullptr;
  return Succeeded(BootServices().HandleProtocol(handle, &guid, &interface));
}

std::vector<Guid> ProtocolsOnHandle(efi::Handle handle) {
  size_t count = 0;
  Guid** pointers = nullptr;
  const Status status = BootServices().ProtocolsPerHandle(handle, &pointers, &count);
  std::vector<Guid> guids;
  for (const Guid* guid : TakePoolArray(status, pointers, count)) guids.push_back(*guid);
  return guids;
}

std::vector<efi::OpenProtocolInformationEntry> OpenersOfProtocol(efi::Handle handle,
                                                                 const Guid& guid) {
  size_t count = 0;
  efi::OpenProtocolInformationEntry* entries = nullptr;
  const Status status = BootServices().OpenProtocolInformation(handle, &guid, &entries, &count);
  return TakePoolArray(status, entries, count);
}

Status InstallProtocol(efi::Handle& handle, const Guid& guid, const void* interface) {
  return BootServices().InstallProtocolInterface(&handle, &guid, efi::InterfaceType::Native,
                                                 const_cast<void*>(interface));
}

Status UninstallProtocol(efi::Handle handle, const Guid& guid, const void* interface) {
  return BootServices().UninstallProtocolInterface(handle, &guid, const_cast<void*>(interface));
}
