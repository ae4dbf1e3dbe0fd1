#include "engine/services/board_hooks.h"
#include "engine/services/engine_service.h"
#include "engine/services/setup_status.h"
#include "engine/state.h"
#include "platform/byte_reader.h"
#include "platform/hardware.h"
#include "platform/pool.h"
#include "platform/protocol.h"
#include "platform/protocols/ata_command.h"
#include "platform/protocols/engine_service.h"
#include "platform/protocols/guids.h"
#include "platform/protocols/reset_request.h"
#include "platform/protocols/setup_status.h"
#include "tests/doubles/engine_upcalls.h"
#include "tests/engine/values_fixture.h"

namespace engine {
namespace {

using ServicesTest = test::ValuesTest;

TEST_F(ServicesTest, SetupStatusReportsWhatWasAskedFor) {
  InstallSetupStatusProtocol();
  const auto* status = LocateProtocol<SetupStatusProtocol>();
  ASSERT_TRUE(status);
  uint8_t enter_setup = 9;
  uint32_t flow = 9;
  EXPECT_EQ(status->GetSetupStatus(&enter_setup, &flow), Status::NotReady);
  State().boot_flow = BootFlow::BootMenu;
  EXPECT_EQ(status->GetSetupStatus(&enter_setup, &flow), Status::Success);
  EXPECT_EQ(std::tuple(enter_setup, flow), std::tuple(0, 6));
}

TEST_F(ServicesTest, EngineServiceHandsOutTheCacheItself) {
  Store(variable::kSetup, {1, 2, 3});
  EXPECT_EQ(BuildVariableCache(), Status::Success);
  InstallEngineServiceProtocol();
  InstallEngineServiceProtocol();
  EXPECT_EQ(TimesSignalled(EngineServiceProtocol::kReadyGuid), 2);
  const auto* service = HandleProtocol<EngineServiceProtocol>(firmware.image);
  ASSERT_TRUE(service);

  void* buffer = nullptr;
  size_t size = 0;
  EXPECT_EQ(service->FindCachedVariable(u"Setup", &kFormSet, &buffer, &size), Status::NotFound);
  ASSERT_EQ(service->FindCachedVariable(u"Setup", &kSetupVariableGuid, &buffer, &size),
            Status::Success);
  static_cast<uint8_t*>(buffer)[size - 1] = 7;
  const PoolPtr<uint8_t> stored{static_cast<uint8_t*>(service->ReadCachedVariable(0, &size))};
  EXPECT_EQ(ToVector({stored.get(), size}), (ByteVector{1, 2, 3}));
  EXPECT_EQ(SaveVariable(variable::kSetup), Status::Success);
  EXPECT_EQ(Stored(variable::kSetup), (ByteVector{1, 2, 7}));

  EngineServiceProtocol::VariableTables tables;
  ASSERT_EQ(service->GetVariableTables(&tables), Status::Success);
  EXPECT_EQ(tables.cache[variable::kSetup].buffer, buffer) << "a save does not move it";
  const auto* list = reinterpret_cast<const uint32_t*>(tables.variable_list);
  EXPECT_EQ(list[0], Forms().variables.size());
  const Bytes record{tables.variable_list + list[1 + variable::kBootOrder], 128};
  EXPECT_EQ(Ucs2Field(record.subspan(sizeof(Guid))), u"BootOrder");
}

TEST_F(ServicesTest, MessageByIdAnswersWithTheButton) {
  const efi::HiiHandle strings = firmware.hii.Add(nullptr, {}, {u"Title", u"Text"});
  InstallEngineServiceProtocol();
  const auto show = LocateProtocol<EngineServiceProtocol>()->ShowMessageById;
  const EngineServiceProtocol::MessageRequest request{0, StringId{2}, strings, StringId{3}};
  EXPECT_EQ(show(&request, 3), 255);
  RecordMessageBoxes();
  EXPECT_EQ(show(&request, 3), 1);
  EXPECT_EQ(boxes, (std::vector<Box>{{u"Title", u"Text"}}));
}

TEST_F(ServicesTest, TheSetupScreensOfTheServiceWaitForSetup) {
  InstallEngineServiceProtocol();
  const auto* service = LocateProtocol<EngineServiceProtocol>();
  char16_t buffer[8] = u"old";
  ::test::EngineUpcalls().edit_box_text = u"new";
  const OcProfileCallback callback = [](OcProfileMode, uint64_t*, uint8_t**) { return 0; };

  EXPECT_EQ(service->ShowTextInputDialog(nullptr, {}, {}, buffer, 7), Status::NotReady);
  EXPECT_EQ(String{buffer}, u"old");
  EXPECT_EQ(service->OpenOcProfilePage(callback), Status::NotReady);

  const ScopedValue running{State().setup_active, true};
  EXPECT_EQ(service->ShowTextInputDialog(nullptr, {}, {}, buffer, 7), Status::Success);
  EXPECT_EQ(String{buffer}, u"new");
  EXPECT_EQ(service->OpenOcProfilePage(callback), Status::LoadError) << "the page's own answer";
}

TEST_F(ServicesTest, PendingResetIsPerformed) {
  ResetRequestProtocol request{0, 1};
  EXPECT_EQ(InstallProtocol(&request), Status::Success);
  HandlePendingReset();
  EXPECT_FALSE(firmware.runtime.reset);

  request.pending = 1;
  firmware.clock.Start(HandlePendingReset);
  EXPECT_FALSE(firmware.clock.RunToEnd());
  EXPECT_EQ(firmware.runtime.reset, efi::ResetType::Warm);
  EXPECT_FALSE(request.pending);
}

TEST_F(ServicesTest, BeforeAResetOnlyUnlockedSecureDrivesStopPreserving) {
  const auto drive = [](uint16_t capabilities, uint16_t features, uint16_t security) {
    AtaCommandProtocol::Device device{.present = true};
    device.identify[76] = capabilities;
    device.identify[78] = features;
    device.identify[128] = security;
    return device;
  };
  AtaCommandProtocol::Device devices[] = {drive(0xFFFF, 0x40, 3), drive(6, 0, 3), drive(6, 0x40, 1),
                                          drive(6, 0x40, 7), drive(6, 0x40, 3)};
  static std::vector<AtaCommandProtocol::Device*> commanded;
  AtaCommandProtocol controller{
      devices, std::size(devices), [](auto* device, const auto* command) {
        EXPECT_EQ(std::tuple(command->command, command->features, command->sector_count),
                  std::tuple(0xEF, 0x90, 6));
        commanded.push_back(device);
        return Status::Success;
      }};
  EXPECT_EQ(InstallProtocol(&controller), Status::Success);
  DisableSataSoftwareSettingsPreservation();
  EXPECT_EQ(commanded, std::vector{&devices[4]});

  firmware.hardware.ports[0x73] = 0xFF;
  ClearCmosFlag84();
  EXPECT_EQ(firmware.hardware.ports[0x72], 0x84);
  EXPECT_EQ(firmware.hardware.ports[0x73], 0xFD);
}

TEST_F(ServicesTest, ProcessorVariableIsCopiedForItsModelOnly) {
  constexpr Guid kGuid{"3A997502-647A-4C82-998E-52EF9486A247"};
  EXPECT_EQ(SetVariable(u"Cpu", kGuid, kVariableStored, ByteVector{4}), Status::Success);
  Publish(Begin().EfiVarStore(9, kGuid, "Cpu", 1));
  firmware.hardware.cpuid[hardware::kCpuidExtendedSignature] = {0x00810F12, 0x40000000};
  ReadCpuSetupVariableModel1();
  EXPECT_TRUE(CpuSetupVariables().model1.empty()) << "another package";

  firmware.hardware.cpuid[hardware::kCpuidExtendedSignature].ebx = 0x20000000;
  ReadCpuSetupVariableModel0();
  ReadCpuSetupVariableModel1();
  EXPECT_TRUE(CpuSetupVariables().model0.empty());
  EXPECT_EQ(CpuSetupVariables().model1, ByteVector{4});
}

}  // namespace
}  // namespace engine
