// The handlers that run just before a boot: the legacy region's copies of the firmware tables.
#include "post/hooks/boot_hooks.h"

#include "platform/efi/acpi.h"
#include "platform/firmware.h"
#include "platform/protocol.h"
#include "platform/protocols/post_services.h"
#include "platform/protocols/setup_variable.h"
#include "tests/post/post_fixture.h"

namespace post {
namespace {

constexpr uint64_t kLegacyRegion = 0xF0000;
constexpr uint32_t kSystemConfiguration = 0xC0010010;

struct TableCopier {
  static inline std::vector<ByteVector> copies;
  static inline LegacyTableCopyProtocol protocol{
      .CopyTable = [](const void* data, size_t alignment, size_t length,
                      LegacyTableCopyProtocol::Copy* copy) {
        if (alignment != 16) return Status::InvalidParameter;
        *copy = {kLegacyRegion + copies.size() * 0x40, length};
        copies.push_back(ToVector(Bytes{static_cast<const uint8_t*>(data), length}));
        return Status::Success;
      }};
};

class BootHooksTest : public test::PostTest {
 protected:
  BootHooksTest() {
    EXPECT_EQ(InstallProtocol(&TableCopier::protocol), Status::Success);
    EXPECT_EQ(BootServices().InstallConfigurationTable(&efi::kAcpi20TableGuid, rsdp.data()),
              Status::Success);
    EXPECT_EQ(BootServices().InstallConfigurationTable(&efi::kSmbiosEntryPointGuid, smbios.data()),
              Status::Success);
  }

  std::array<uint8_t, 36> rsdp{'R', 'S', 'D', ' ', 'P', 'T', 'R', ' '};
  std::array<uint8_t, 31> smbios{'_', 'S', 'M', '_'};
};

TEST_F(BootHooksTest, TheTablesAreCopiedIntoTheLegacyRegionUnlessAskedNotTo) {
  ASSERT_EQ(SetVariable(u"Exitflag", LegacyTableCopyProtocol::kGuid, kVariableBootOnly,
                        AsBytes(uint8_t{1})),
            Status::Success);
  EXPECT_EQ(CopyLegacyTablesOnBoot(), Status::Success);
  EXPECT_TRUE(TableCopier::copies.empty());

  EXPECT_EQ(DeleteVariable(u"Exitflag", LegacyTableCopyProtocol::kGuid), Status::Success);
  EXPECT_EQ(CopyLegacyTablesOnBoot(), Status::Success);
  EXPECT_EQ(TableCopier::copies,
            (std::vector{ToVector(rsdp), ByteVector{'I', 'F', 'E', '$', 0}, ToVector(smbios)}));
}

TEST_F(BootHooksTest, TheRsdpCopyIsClearedThroughDramBeforeALegacyBoot) {
  SetupVariable setup{};
  setup.csm_support = SetupVariable::kCsmEnabled;
  ASSERT_EQ(
      SetVariable(SetupVariable::kName, SetupVariable::kGuid, kVariableStored, AsBytes(setup)),
      Status::Success);
  auto& hardware = firmware.hardware;
  hardware.msrs[kSystemConfiguration] = 0x40;
  for (const uint32_t msr : {0x26E, 0x26F, 0x26C, 0x26D}) hardware.msrs[msr] = 0x0505050505050505;
  const auto before = hardware.msrs;
  for (uint64_t i = 0; i < rsdp.size(); ++i) hardware.memory[kLegacyRegion + i] = 0xAA;
  ASSERT_EQ(CopyLegacyTablesOnBoot(), Status::Success);

  hardware.on_memory_write = [&](uint64_t, uint32_t) {
    EXPECT_EQ(hardware.msrs[0x26E], 0x1818181818181818);  // Writes go to DRAM meanwhile.
  };
  SetLegacyRegionDram();
  for (uint64_t i = 0; i < rsdp.size(); ++i) EXPECT_EQ(hardware.memory[kLegacyRegion + i], 0);
  EXPECT_EQ(hardware.memory_writes.size(), rsdp.size());
  EXPECT_EQ(hardware.msrs, before);
  EXPECT_EQ(hardware.msr_writes.front(), (fake::Hardware::Write{kSystemConfiguration, 0xC0040}));
}

}  // namespace
}  // namespace post
