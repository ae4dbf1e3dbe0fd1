#include "post/boot/legacy_groups.h"

#include "engine/boot/legacy_dev_order.h"
#include "engine/variables/variable_cache.h"
#include "platform/protocols/guids.h"
#include "post/boot/boot_now.h"
#include "post/boot/boot_options.h"
#include "tests/firmware/legacy_bios.h"
#include "tests/post/post_fixture.h"

namespace post {
namespace {

using efi::BbsDeviceType;
using engine::LegacyGroup;

constexpr uint16_t kOff = LegacyGroup::kDisabled;

class LegacyGroupsTest : public test::PostTest {
 protected:
  static void StoreLegacyOption(uint16_t number, BbsDeviceType type) {
    StoreOption(Format(u"Boot%04X", number),
                LoadOption(kActive, u"Legacy",
                           DevicePath{}.Append(efi::BbsNode{std::to_underlying(type), 0})));
  }
  static ByteVector Group(BbsDeviceType type, std::vector<uint16_t> words) {
    ByteVector value;
    engine::AppendLegacyGroup(value, {0, std::to_underlying(type), std::move(words)});
    return value;
  }
  static ByteVector Join(std::initializer_list<ByteVector> parts) {
    ByteVector value;
    for (const ByteVector& part : parts) value.insert(value.end(), part.begin(), part.end());
    return value;
  }
  static void Store(StringView name, const Guid& vendor, Bytes value) {
    ASSERT_EQ(SetVariable(name, vendor, kVariableStored, value), Status::Success);
  }
  static ByteVector StoredGroups() {
    return GetVariable(u"LegacyDevOrder", kLegacyDevOrderGuid).value_or({});
  }
  efi::Handle Device(uint8_t number) { return firmware.handles.AddDevice(PathOf(number)); }
  static std::vector<uint16_t> IndicesOf(uint16_t option) {
    std::vector<uint16_t> indices;
    for (const auto& device : FindBootOption(option)->bbs_devices) {
      indices.push_back(device.bbs_index);
    }
    return indices;
  }

  fake::LegacyBios bios;
};

TEST_F(LegacyGroupsTest, WordsPastTheTableAreNeverUsed) {
  bios.AddDevice(BbsDeviceType::HardDisk, Device(1));
  bios.AddDevice(BbsDeviceType::HardDisk, Device(2));
  StoreLegacyOption(1, BbsDeviceType::HardDisk);
  Store(u"BootOrder", efi::kGlobalVariableGuid, Words({1}));
  Store(u"LegacyDevOrder", kLegacyDevOrderGuid, Group(BbsDeviceType::HardDisk, {0x40, 1, 0}));

  BuildBootOptionLists();
  EXPECT_EQ(StoredGroups(), Group(BbsDeviceType::HardDisk, {1, 0}));
  EXPECT_EQ(IndicesOf(1), (std::vector<uint16_t>{1, 0}));
  EXPECT_EQ(StoredWords(u"LegacyDev", kLegacyDevOrderGuid), (std::vector<uint16_t>{1}));
}

TEST_F(LegacyGroupsTest, AGroupThatDoesNotFitLeavesTheVariablesAlone) {
  bios.AddDevice(BbsDeviceType::HardDisk);
  bios.AddDevice(BbsDeviceType::CdRom);
  StoreLegacyOption(1, BbsDeviceType::HardDisk);
  StoreLegacyOption(2, BbsDeviceType::CdRom);
  Store(u"BootOrder", efi::kGlobalVariableGuid, Words({1, 2}));
  ByteVector damaged = Group(BbsDeviceType::CdRom, {1, 1, 1});
  damaged.resize(damaged.size() - 2);  // Its length claims one word more than there is.
  const ByteVector stored = Join({Group(BbsDeviceType::HardDisk, {0}), damaged});
  Store(u"LegacyDevOrder", kLegacyDevOrderGuid, stored);

  BuildBootOptionLists();
  EXPECT_EQ(StoredGroups(), stored);
  EXPECT_EQ(StoredWords(u"BootOrder"), (std::vector<uint16_t>{1, 2}));
  EXPECT_EQ(GetVariable(u"LegacyDev", kLegacyDevOrderGuid).error(), Status::NotFound);
}

TEST_F(LegacyGroupsTest, OnlyDevicesInDisabledDevsStayDisabled) {
  const struct {
    const char* name;
    BbsDeviceType type;
    bool listed;
    std::vector<uint16_t> after;
  } cases[] = {
      {"listed", BbsDeviceType::HardDisk, true, {3, 2, kOff | 1}},
      {"not listed", BbsDeviceType::HardDisk, false, {3, 1, 2}},
      {"network, listed", BbsDeviceType::Network, true, {3, 1, 2}},
  };
  for (const auto& c : cases) {
    bios.table.clear();
    for (uint8_t i = 0; i < 4; ++i) bios.AddDevice(c.type, Device(i));
    StoreLegacyOption(1, c.type);
    Store(u"BootOrder", efi::kGlobalVariableGuid, Words({1}));
    Store(u"LegacyDevOrder", kLegacyDevOrderGuid, Group(c.type, {3, kOff | 1, 2}));
    EXPECT_EQ(SetVariable(u"DisabledDevs", kBootManagerGuid, kVariableStored,
                          c.listed ? PathOf(1).View() : Bytes{}),
              Status::Success);
    BuildBootOptionLists();
    EXPECT_EQ(StoredGroups(), Group(c.type, c.after)) << c.name;
  }
}

TEST_F(LegacyGroupsTest, TheOffsetsChangeOnlyWithTheTarget) {
  bios.AddDevice(BbsDeviceType::HardDisk);
  bios.AddDevice(BbsDeviceType::CdRom);
  StoreLegacyOption(1, BbsDeviceType::HardDisk);
  StoreLegacyOption(2, BbsDeviceType::CdRom);
  Store(u"BootOrder", efi::kGlobalVariableGuid, Words({1, 2}));
  const ByteVector groups =
      Join({Group(BbsDeviceType::HardDisk, {0}), Group(BbsDeviceType::CdRom, {1})});
  Store(u"LegacyDevOrder", kLegacyDevOrderGuid, groups);
  BuildBootOptionLists();
  ASSERT_EQ(FindBootOption(2)->group_offset, 8);

  // An entry without an option stops the rearrangement.
  Store(u"BootOrder", efi::kGlobalVariableGuid, Words({2, 1, 9}));
  ByteVector target = groups;
  RebuildLegacyDevOrder(target, groups);
  EXPECT_EQ(target, groups);
  EXPECT_EQ(FindBootOption(2)->group_offset, 8);

  Store(u"BootOrder", efi::kGlobalVariableGuid, Words({2, 1}));
  RebuildLegacyDevOrder(target, groups);
  EXPECT_EQ(target, Join({Group(BbsDeviceType::CdRom, {1}), Group(BbsDeviceType::HardDisk, {0})}));
  EXPECT_EQ(FindBootOption(2)->group_offset, 0);
  EXPECT_EQ(FindBootOption(1)->group_offset, 8);
}

TEST_F(LegacyGroupsTest, DisablingASlotShiftsOnlyTheGroupsOwnWords) {
  bios.AddDevice(BbsDeviceType::HardDisk);
  StoreLegacyOption(1, BbsDeviceType::HardDisk);
  BuildBootOptionLists();
  const uint16_t m = engine::OrderDisabledMarkers().boot_order;
  const ByteVector cached =
      Join({Group(BbsDeviceType::HardDisk, {3, 2, m}), Group(BbsDeviceType::CdRom, {7})});
  FindBootOption(1)->group_offset = 0;
  engine::SetCurrentLegacyGroup(FindBootOption(1));

  const struct {
    const char* name;
    size_t slot;
    uint16_t device;
    std::vector<uint16_t> after;
  } cases[] = {
      {"disable the first", 0, m, {2, m, m}},
      {"disable the middle", 1, m, {3, m, m}},
      {"choose where it shows Disabled", 2, 3, {2, 3, m}},
      {"swap", 0, 2, {2, 3, m}},
  };
  for (const auto& c : cases) {
    const Result<ByteVector> edited =
        engine::EditLegacyPriority(cached, LegacyGroup::kHeadSize + 2 * c.slot, c.device);
    ASSERT_TRUE(edited) << c.name;
    EXPECT_EQ(*edited,
              Join({Group(BbsDeviceType::HardDisk, c.after), Group(BbsDeviceType::CdRom, {7})}))
        << c.name;
  }
}

TEST_F(LegacyGroupsTest, ABootNowEntryOfAGroupBootsThatDeviceFirst) {
  for (uint8_t i = 0; i < 3; ++i) bios.AddDevice(BbsDeviceType::HardDisk, Device(i));
  StoreBootOption(1);
  StoreLegacyOption(2, BbsDeviceType::HardDisk);
  Store(u"BootOrder", efi::kGlobalVariableGuid, Words({1, 2}));
  Store(u"LegacyDevOrder", kLegacyDevOrderGuid, Group(BbsDeviceType::HardDisk, {2, 0, 1}));
  BuildBootOptionLists();
  ASSERT_EQ(CountBootNowEntries(), 4);

  EXPECT_EQ(BootBootNowEntry(4), Status::OutOfResources);
  EXPECT_TRUE(bios.boots.empty());
  EXPECT_EQ(BootBootNowEntry(2), Status::Success);  // The group's second device: BBS entry 0.
  ASSERT_FALSE(bios.boots.empty());
  EXPECT_EQ(bios.boots.front(), FindBootOption(2)->device_path);
  EXPECT_EQ(bios.priorities.front(), (std::vector<uint16_t>{0, 2, 1}));
}

}  // namespace
}  // namespace post
