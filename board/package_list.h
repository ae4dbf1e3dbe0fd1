#pragma once

#include "platform/base.h"
#include "platform/byte_writer.h"
#include "platform/efi/hii.h"

namespace board {

// An HII package list around some packages.
class PackageList {
 public:
  PackageList(const Guid& guid, Bytes packages) {
    using Header = efi::HiiPackageHeader;
    const size_t length = sizeof(efi::HiiPackageListHeader) + packages.size() + sizeof(Header);
    bytes_.Write(efi::HiiPackageListHeader{guid, static_cast<uint32_t>(length)})
        .WriteBytes(packages)
        .Write(Header::Make(efi::HiiPackageType::End, sizeof(Header)));
  }

  const efi::HiiPackageListHeader* Raw() const {
    return reinterpret_cast<const efi::HiiPackageListHeader*>(bytes_.View().data());
  }

 private:
  ByteWriter bytes_;
};

}  // namespace board
