// "LegacyDevOrder": parsed and marked as the engine caches it, then read as the power-on flow
// reads it, against legacy boot options of three groups on a Legacy BIOS.
#include "engine/boot/legacy_dev_order.h"
#include "engine/forms/setup_data.h"
#include "engine/state.h"
#include "engine/strings/hii_strings.h"
#include "engine/strings/languages.h"
#include "engine/variables/variable_cache.h"
#include "platform/byte_writer.h"
#include "platform/protocol.h"
#include "platform/protocols/guids.h"
#include "platform/variable.h"
#include "post/boot/boot_options.h"
#include "tests/firmware/legacy_bios.h"
#include "tests/fuzz/fake_firmware_records.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/support/paths.h"

namespace {

using efi::BbsDeviceType;

// Runs arbitrary bytes as the value of "LegacyDevOrder" through the engine's parser and marker,
// then through the code that builds the boot lists. The initializer starts the engine once and
// fills a fake BIOS, and both serve the inputs that follow. For each input the target stores the
// boot options and their order again, so the input is what varies. A broken size rule or a failed
// setup step traps.
ByteVector LegacyOption(BbsDeviceType type) {
  const DevicePath path = DevicePath{}.Append(efi::BbsNode{std::to_underlying(type), 0});
  return ByteWriter{}
      .Write(engine::BootOptionRecord::kActive)
      .Write(static_cast<uint16_t>(path.View().size()))
      .WriteUcs2String(u"Legacy")
      .WriteBytes(path.View())
      .Take();
}

void Store(StringView name, const Guid& vendor, Bytes value) {
  if (SetVariable(name, vendor, kVariableStored, value) != Status::Success) __builtin_trap();
}

// Each step that can report failure traps, so no input meets a half-started engine. The setup data
// is indexed before the variable cache is built.
void StartTheEngine() {
  fake::Firmware& firmware = fake::Firmware::Get();
  firmware.AttachDriverStrings();
  auto* database = LocateProtocol<efi::HiiDatabaseProtocol>();
  if (Failed(database->NewPackageList(database,
                                      HandleProtocol<efi::HiiPackageListHeader>(firmware.image),
                                      nullptr, &engine::EngineHiiHandle())))
    __builtin_trap();
  engine::LanguageList() = {{.code = "en-US"}};
  auto setup_data = engine::ParseSetupData(test::ReadFile(test::GeneratedPath("setup_data.bin")));
  if (!setup_data) __builtin_trap();
  engine::IndexSetupData(*std::move(setup_data));
  if (Failed(engine::BuildVariableCache())) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartTheEngine();
  // Static, because the inputs run after this function has returned.
  static fake::LegacyBios bios;
  for (const auto type : {BbsDeviceType::HardDisk, BbsDeviceType::HardDisk, BbsDeviceType::CdRom,
                          BbsDeviceType::Usb, BbsDeviceType::Usb})
    bios.AddDevice(type, fake::Firmware::Get().handles.AddDevice(DevicePath{}));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ForgetFirmwareRecords();
  const Bytes value = fuzz::AsInput(data, size);
  for (const engine::LegacyGroup& group : engine::ParseLegacyGroups(value)) {
    ByteVector again;
    engine::AppendLegacyGroup(again, group);
    // A group written back must fit between its own offset and the end of the input; a count
    // larger than the bytes present would break this.
    if (group.offset + again.size() > value.size()) __builtin_trap();
  }
  // Marking edits in place, so it gets a copy, and it may change bytes but not the length.
  ByteVector cached = ToVector(value);
  engine::MarkDisabledLegacyDevices(cached);
  if (cached.size() != value.size()) __builtin_trap();

  Store(u"Boot0001", efi::kGlobalVariableGuid, LegacyOption(BbsDeviceType::HardDisk));
  Store(u"Boot0002", efi::kGlobalVariableGuid, LegacyOption(BbsDeviceType::CdRom));
  Store(u"Boot0003", efi::kGlobalVariableGuid, LegacyOption(BbsDeviceType::Usb));
  // Little-endian 16-bit numbers: 1, 2 and 3, for Boot0001 to Boot0003.
  Store(u"BootOrder", efi::kGlobalVariableGuid, ByteVector{1, 0, 2, 0, 3, 0});
  // An empty value deletes the variable, which may be missing already.
  (void)SetVariable(u"LegacyDevOrder", kLegacyDevOrderGuid, kVariableStored, value);
  post::BuildBootOptionLists();
  return 0;
}
