// The handle database. A protocol is a struct with a `kGuid` member.
#pragma once

#include "platform/firmware.h"

// The lookups give null, or no handles, when the protocol is not there.
void* LocateProtocol(const Guid& guid);
void* HandleProtocol(efi::Handle handle, const Guid& guid);
std::vector<efi::Handle> LocateHandles(const Guid& guid);
std::vector<efi::Handle> AllHandles();

// These also find a protocol that was installed with no interface.
bool IsProtocolInstalled(const Guid& guid);
bool HasProtocol(efi::Handle handle, const Guid& guid);

template <class Protocol>
Protocol* LocateProtocol() {
  return static_cast<Protocol*>(LocateProtocol(Protocol::kGuid));
}

template <class Protocol>
Protocol* HandleProtocol(efi::Handle handle) {
  return static_cast<Protocol*>(HandleProtocol(handle, Protocol::kGuid));
}

template <class Protocol>
std::vector<efi::Handle> LocateHandles() {
  return LocateHandles(Protocol::kGuid);
}

std::vector<Guid> ProtocolsOnHandle(efi::Handle handle);
std::vector<efi::OpenProtocolInformationEntry> OpenersOfProtocol(efi::Handle handle,
                                                                 const Guid& guid);

// A null `handle` becomes a new one.
Status InstallProtocol(efi::Handle& handle, const Guid& guid, const void* interface);
Status UninstallProtocol(efi::Handle handle, const Guid& guid, const void* interface);

template <class Protocol>
Status InstallProtocol(efi::Handle& handle, Protocol* interface) {
  return InstallProtocol(handle, Protocol::kGuid, interface);
}

template <class Protocol>
Status UninstallProtocol(efi::Handle handle, Protocol* interface) {
  return UninstallProtocol(handle, Protocol::kGuid, interface);
}

// Installs on a handle of its own.
template <class Protocol>
Status InstallProtocol(Protocol* interface) {
  efi::Handle handle = nullptr;
  return InstallProtocol(handle, interface);
}
