// A BIOS image as the flash tool gets it from a file or a capsule: the capsule headers, then the
// firmware volumes in which the flash driver is looked for, with their nested volumes and sections.
#include "frontend/tools/firmware_volume_reader.h"
#include "frontend/tools/flash_update.h"
#include "frontend/tools/update_capsule.h"
#include "platform/protocols/flash.h"
#include "tests/firmware/firmware.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

// The size of a GUID-defined section's header when its size is not extended: the section header,
// the definition, the data offset and the attributes.
constexpr size_t kGuidDefinedHeaderSize = 24;

Result<PoolBuffer> CopyOf(Bytes data) {
  PoolBuffer copy = TRY(PoolBuffer::Allocate(data.size()));
  std::ranges::copy(data, copy.data());
  return copy;
}

// Stand-ins for the firmware's decoders that hand back what they were given, so that nesting
// through both kinds of encapsulation is reached.
frontend::FirmwareVolumeReader::Decoders PassThroughDecoders() {
  return {
      .guid_defined = [](const Guid&, Bytes section) -> Result<PoolBuffer> {
        if (section.size() <= kGuidDefinedHeaderSize) return Status::NotFound;
        return CopyOf(section.subspan(kGuidDefinedHeaderSize));
      },
      .standard = [](Bytes compressed) -> Result<PoolBuffer> {
        if (compressed.empty()) return Status::NotFound;
        return CopyOf(compressed);
      },
  };
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fake::Firmware::Get();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Bytes input = fuzz::AsInput(data, size);
  const Bytes capsules[] = {input};
  const Bytes capsule =
      frontend::FindUpdateCapsule(capsules, frontend::kDefaultUpdateCapsuleGuid).value_or(input);
  const auto image = frontend::SkipCapsuleHeader(capsule);
  if (!image) return 0;
  {
    frontend::FirmwareVolumeReader plain;
    (void)plain.FindFfsFileSection(*image, kFlashDriverFileGuid, efi::SectionType::Pe32);
  }
  frontend::FirmwareVolumeReader decoding{PassThroughDecoders()};
  const auto found =
      decoding.FindFfsFileSection(*image, kFlashDriverFileGuid, efi::SectionType::Pe32);
  // The flash tool loads what it found: every byte of it must lie in the image or a decoder's
  // output.
  if (found && found->header_size > found->whole.size()) __builtin_trap();
  if (found) {
    volatile uint8_t sink = 0;
    for (const uint8_t byte : found->Data()) sink = sink ^ byte;
  }
  (void)decoding.FindSection(*image, efi::SectionType::VolumeImage);
  return 0;
}
