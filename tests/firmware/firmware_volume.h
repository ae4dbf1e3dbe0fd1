#pragma once

#include "platform/efi/firmware_volume.h"

namespace fake {

// Firmware Volume 2 over a list of sections.
class FirmwareVolume {
 public:
  struct Section {
    Guid file;
    efi::SectionType type;
    ByteVector data;
  };

  void Install();
  efi::Handle Handle() const { return handle_; }

  void Add(const Guid& file, efi::SectionType type, Bytes data);

  // Adds the sections of every file of a volume image, such as the one that the build makes.
  Status AddImage(Bytes image);

  std::vector<Section> sections;

 private:
  efi::Handle handle_ = nullptr;
  efi::FirmwareVolume2Protocol protocol_{};
};

}  // namespace fake
