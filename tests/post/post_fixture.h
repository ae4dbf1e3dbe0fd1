// The post layer on the fake firmware, with the engine's strings and the board's forms model.
#pragma once

#include "engine/boot/boot_option_record.h"
#include "platform/byte_writer.h"
#include "platform/device_path.h"
#include "platform/variable.h"
#include "tests/firmware/firmware.h"
#include "tests/support/gtest.h"

namespace post::test {

class PostTest : public testing::Test {
 protected:
  static constexpr uint32_t kActive = engine::BootOptionRecord::kActive;
  static constexpr uint32_t kHidden = engine::BootOptionRecord::kHidden;

  PostTest();

  // The bytes of an EFI_LOAD_OPTION.
  static ByteVector LoadOption(uint32_t attributes, StringView description, const DevicePath& path,
                               Bytes optional_data = {});
  static void StoreOption(StringView name, Bytes value,
                          const Guid& vendor = efi::kGlobalVariableGuid);
  // Boot#### on a path of its own, a PCI node with the number as its device.
  static void StoreBootOption(uint16_t number, uint32_t attributes = kActive,
                              StringView description = u"Disk");
  static DevicePath PathOf(uint16_t number);

  static ByteVector Words(std::initializer_list<uint16_t> words);
  static std::vector<uint16_t> StoredWords(StringView name,
                                           const Guid& vendor = efi::kGlobalVariableGuid);

  fake::Firmware& firmware = fake::Firmware::Get();
};

}  // namespace post::test
