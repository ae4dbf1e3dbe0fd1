#pragma once

#include <deque>
#include <functional>
#include <list>

#include "platform/device_path.h"

namespace fake {

// The handle database, with its notifications.
class Handles {
 public:
  void Install(efi::BootServices& services);

  // A new handle that carries a copy of the path.
  efi::Handle AddDevice(const DevicePath& path);

  // The protocols installed so far, in order, also those that have been uninstalled since.
  std::vector<Guid> install_log;

  // Stands in for the drivers that ConnectController would start.
  std::function<Status(efi::Handle)> on_connect;

 private:
  struct Interface {
    efi::Handle handle;
    Guid guid;
    void* interface;
    uint64_t serial;
    std::vector<efi::OpenProtocolInformationEntry> openers;
  };

  struct Registration {
    Guid guid;
    efi::EventHandle event;
    uint64_t last_serial;
  };

  Status Add(efi::Handle* handle, const Guid& guid, void* interface);
  Status Remove(efi::Handle handle, const Guid& guid, void* interface);
  Status Open(efi::Handle handle, const Guid& guid, void** interface,
              const efi::OpenProtocolInformationEntry& opener);
  Status LocatePath(const Guid& guid, const efi::DevicePathProtocol** path, efi::Handle* device);
  Interface* Find(efi::Handle handle, const Guid& guid);
  Interface* NextNew(void* registration);
  std::vector<efi::Handle> Search(efi::LocateSearchType search, const Guid* guid, void* key);

  std::vector<Interface> interfaces_;  // In the order of installation.
  std::deque<Registration> registrations_;
  std::list<DevicePath> paths_;
  uint64_t serial_ = 0;
};

}  // namespace fake
