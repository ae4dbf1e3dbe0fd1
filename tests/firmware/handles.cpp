#include "platform/format.h"
#include "tests/firmware/service.h"

namespace fake {

using efi::Handle;
using efi::LocateSearchType;

void Handles::Install(efi::BootServices& services) {
  services.InstallProtocolInterface = [](Handle* handle, const Guid* guid, efi::InterfaceType,
                                         void* interface) {
    TRY(Called("InstallProtocolInterface"));
    TRY(Called(Format("InstallProtocolInterface %G", *guid).c_str()));
    return The().handles.Add(handle, *guid, interface);
  };
  services.ReinstallProtocolInterface = [](Handle handle, const Guid* guid, void* old, void* next) {
    TRY(Called("ReinstallProtocolInterface"));
    TRY(The().handles.Remove(handle, *guid, old));
    return The().handles.Add(&handle, *guid, next);
  };
  services.UninstallProtocolInterface = [](Handle handle, const Guid* guid, void* interface) {
    TRY(Called("UninstallProtocolInterface"));
    return The().handles.Remove(handle, *guid, interface);
  };
  services.HandleProtocol = [](Handle handle, const Guid* guid, void** interface) {
    TRY(Called("HandleProtocol"));
    return The().handles.Open(handle, *guid, interface, {});
  };
  services.OpenProtocol = [](Handle handle, const Guid* guid, void** interface, Handle agent,
                             Handle controller, efi::OpenAttributes attributes) {
    TRY(Called("OpenProtocol"));
    return The().handles.Open(handle, *guid, interface, {agent, controller, attributes, 1});
  };
  services.CloseProtocol = [](Handle handle, const Guid* guid, Handle agent, Handle controller) {
    Interface* entry = The().handles.Find(handle, *guid);
    const auto matches = [&](const auto& opener) {
      return opener.agent_handle == agent && opener.controller_handle == controller;
    };
    return entry && std::erase_if(entry->openers, matches) ? Status::Success : Status::NotFound;
  };
  services.OpenProtocolInformation = [](Handle handle, const Guid* guid,
                                        efi::OpenProtocolInformationEntry** out, size_t* count) {
    const Interface* entry = The().handles.Find(handle, *guid);
    if (!entry) return Status::NotFound;
    *count = entry->openers.size();
    return PoolOut(ElementBytes(entry->openers), out);
  };
  services.ProtocolsPerHandle = [](Handle handle, Guid*** out, size_t* count) {
    std::vector<Guid*> guids;
    for (Interface& entry : The().handles.interfaces_) {
      if (entry.handle == handle) guids.push_back(&entry.guid);
    }
    *count = guids.size();
    return guids.empty() ? Status::InvalidParameter : PoolOut(ElementBytes(guids), out);
  };
  services.RegisterProtocolNotify = [](const Guid* guid, efi::EventHandle event, void** key) {
    TRY(Called("RegisterProtocolNotify"));
    *key = &The().handles.registrations_.emplace_back(*guid, event, 0);
    return Status::Success;
  };
  services.LocateHandle = [](LocateSearchType search, const Guid* guid, void* key, size_t* size,
                             Handle* buffer) {
    TRY(Called("LocateHandle"));
    const auto found = The().handles.Search(search, guid, key);
    return found.empty() ? Status::NotFound : CopyOut(ElementBytes(found), size, buffer);
  };
  services.LocateHandleBuffer = [](LocateSearchType search, const Guid* guid, void* key,
                                   size_t* count, Handle** buffer) {
    TRY(Called("LocateHandleBuffer"));
    const auto found = The().handles.Search(search, guid, key);
    *count = found.size();
    return found.empty() ? Status::NotFound : PoolOut(ElementBytes(found), buffer);
  };
  services.LocateProtocol = [](const Guid* guid, void* key, void** interface) {
    TRY(Called("LocateProtocol"));
    Handles& self = The().handles;
    const auto first = std::ranges::find(self.interfaces_, *guid, &Interface::guid);
    const Interface* entry = key                               ? self.NextNew(key)
                             : first != self.interfaces_.end() ? &*first
                                                               : nullptr;
    *interface = entry ? entry->interface : nullptr;
    return entry ? Status::Success : Status::NotFound;
  };
  services.LocateDevicePath = [](const Guid* guid, const efi::DevicePathProtocol** path,
                                 Handle* device) {
    TRY(Called("LocateDevicePath"));
    return The().handles.LocatePath(*guid, path, device);
  };
  services.ConnectController = [](Handle handle, Handle*, const efi::DevicePathProtocol*, bool) {
    TRY(Called("ConnectController"));
    return The().handles.on_connect ? The().handles.on_connect(handle) : Status::NotFound;
  };
  services.DisconnectController = [](Handle, Handle, Handle) {
    return Called("DisconnectController");
  };
}

Handle Handles::AddDevice(const DevicePath& path) {
  Handle handle = nullptr;
  Must(InstallProtocol(handle, paths_.emplace_back(path).Raw()), "install");
  return handle;
}

Handles::Interface* Handles::Find(Handle handle, const Guid& guid) {
  for (Interface& entry : interfaces_) {
    if (entry.handle == handle && entry.guid == guid) return &entry;
  }
  return nullptr;
}

Status Handles::Add(Handle* handle, const Guid& guid, void* interface) {
  constexpr uintptr_t kFirstHandle = 0x10000;
  if (Find(*handle, guid)) return Status::InvalidParameter;
  ++serial_;
  if (!*handle) *handle = reinterpret_cast<Handle>(kFirstHandle + serial_);
  interfaces_.push_back({*handle, guid, interface, serial_});
  install_log.push_back(guid);

  const TplScope locked{efi::Tpl::Notify};
  for (const Registration& registration : registrations_) {
    // Closing an event ends its registrations; the fake keeps them, and refuses a closed one here.
    if (registration.guid == guid) (void)BootServices().SignalEvent(registration.event);
  }
  return Status::Success;
}

Status Handles::Remove(Handle handle, const Guid& guid, void* interface) {
  const auto matches = [&](const Interface& entry) {
    return entry.handle == handle && entry.guid == guid && entry.interface == interface;
  };
  return std::erase_if(interfaces_, matches) ? Status::Success : Status::NotFound;
}

Status Handles::Open(Handle handle, const Guid& guid, void** interface,
                     const efi::OpenProtocolInformationEntry& opener) {
  using enum efi::OpenAttributes;
  Interface* entry = Find(handle, guid);
  if (interface) *interface = entry ? entry->interface : nullptr;
  if (!entry) return handle ? Status::Unsupported : Status::InvalidParameter;
  if (HasFlag(opener.attributes, ByDriver | ByChildController | Exclusive))
    entry->openers.push_back(opener);
  return Status::Success;
}

Handles::Interface* Handles::NextNew(void* key) {
  auto& registration = *static_cast<Registration*>(key);
  for (Interface& entry : interfaces_) {
    if (entry.guid != registration.guid || entry.serial <= registration.last_serial) continue;
    registration.last_serial = entry.serial;
    return &entry;
  }
  return nullptr;
}

std::vector<Handle> Handles::Search(LocateSearchType search, const Guid* guid, void* key) {
  std::vector<Handle> found;
  if (search == LocateSearchType::ByRegisterNotify) {
    if (const Interface* entry = NextNew(key)) found.push_back(entry->handle);
    return found;
  }
  for (const Interface& entry : interfaces_) {
    if ((search == LocateSearchType::AllHandles || entry.guid == *guid) &&
        std::ranges::find(found, entry.handle) == found.end())
      found.push_back(entry.handle);
  }
  return found;
}

Status Handles::LocatePath(const Guid& guid, const efi::DevicePathProtocol** path, Handle* device) {
  const DevicePath wanted = DevicePath::FromRaw(*path);
  size_t best = 0;
  for (const Handle handle : Search(LocateSearchType::ByProtocol, &guid, nullptr)) {
    const auto own = DevicePath::OfHandle(handle);
    if (!own || !wanted.StartsWith(*own) || own->View().size() <= best) continue;
    best = own->View().size();
    *device = handle;
  }
  if (best == 0) return Status::NotFound;
  *path = reinterpret_cast<const efi::DevicePathProtocol*>(reinterpret_cast<const uint8_t*>(*path) +
                                                           best - sizeof(**path));
  return Status::Success;
}

}  // namespace fake
