#pragma once

#include <functional>
#include <list>

#include "platform/device_path.h"
#include "platform/efi/loaded_image.h"

namespace fake {

// LoadImage and StartImage, with functions standing in for the images' code.
class Images {
 public:
  using Entry = std::function<Status(efi::Handle image)>;

  void Install(efi::BootServices& services);

  // An image that LoadImage finds at exactly this path, or takes from a buffer with these bytes.
  // `load_status` may be Status::SecurityViolation, which loads the image but forbids its start.
  void Add(const DevicePath& path, Entry entry, Status load_status = Status::Success);
  void Add(Bytes contents, Entry entry, Status load_status = Status::Success);

  size_t LoadedCount() const { return loaded_.size(); }

  // The paths of all attempts to load, and of the images that were started.
  std::vector<DevicePath> attempts;
  std::vector<DevicePath> started;

 private:
  struct Program {
    ByteVector key;
    Entry entry;
    Status load_status;
  };

  struct Loaded {
    efi::Handle handle;
    Program program;
    DevicePath path;
    DevicePath file_path;
    efi::LoadedImageProtocol protocol;
  };

  Status Load(efi::Handle parent, const DevicePath& path, Bytes key, efi::Handle* image);
  Status Start(efi::Handle image);
  Status Unload(efi::Handle image);

  std::vector<Program> programs_;
  std::list<Loaded> loaded_;
};

}  // namespace fake
