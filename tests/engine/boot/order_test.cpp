/*
 * Checks how boot orders and legacy device orders change between their stored form and the one
 * that setup shows. BuildVariableCache turns disabled entries into the marker M,
 * WriteVariableValue edits the cached list, and saving turns markers back into real numbers. The
 * tests preset the option records and the stored variables, then compare cache, store and
 * attributes after each step.
 */
#include "engine/actions/setup_actions.h"
#include "engine/boot/legacy_dev_order.h"
#include "engine/boot/option_order.h"
#include "tests/engine/values_fixture.h"

namespace engine {
namespace {

constexpr uint16_t M = 0xFFFF;  // The marker of a disabled entry.
constexpr uint32_t kActive = BootOptionRecord::kActive;
constexpr uint32_t kHidden = BootOptionRecord::kHidden;

class OrderTest : public test::ValuesTest {
 protected:
  static uint32_t AttributesOf(StringView name) {
    return *GetVariableAs<uint32_t>(name, efi::kGlobalVariableGuid);
  }
  static ByteVector Groups(std::initializer_list<std::pair<uint32_t, std::vector<uint16_t>>> list) {
    ByteVector value;
    for (const auto& [type, devices] : list) AppendLegacyGroup(value, {0, type, devices});
    return value;
  }
  // The record appended by AddBootOption is the one completed here, through back(). The offset is
  // where the option's group starts in the legacy order: a group has 6 bytes of head and 2 per
  // device, so after a group of two devices the next starts at 10.
  void AddLegacyOption(uint16_t number, size_t offset, std::vector<BbsDeviceEntry> devices) {
    AddBootOption(number, kActive);
    BootOptionRecord& option = upcalls.boot_options.back();
    option.device_path.Append(efi::BbsNode{});
    option.group_offset = offset;
    option.bbs_devices = std::move(devices);
  }
  efi::Handle Device(const auto& node) {
    return firmware.handles.AddDevice(DevicePath{}.Append(node));
  }
};

// Writing one position must neither lose nor double an option. An option chosen twice swaps
// places, or moves if the target is free; disabling closes the gap and puts the marker after the
// enabled ones. Hidden option 9 keeps its place: 1, 9, 2 becomes 2, 9, M.
TEST_F(OrderTest, ChoosingAPriorityKeepsTheListWhole) {
  AddBootOption(9, kHidden);
  const struct {
    const char* name;
    ByteVector before;
    size_t position;
    uint16_t value;
    ByteVector after;
  } cases[] = {
      {"swap", Words({1, 2, 3}), 0, 3, Words({3, 2, 1})},
      {"same", Words({1, 2, M}), 1, 2, Words({1, 2, M})},
      {"disable", Words({1, 2, 3, M, M}), 0, M, Words({2, 3, M, M, M})},
      {"disable before a hidden one", Words({1, 2, 9}), 0, M, Words({2, M, 9})},
      {"hidden one in between", Words({1, 9, 2}), 0, M, Words({2, 9, M})},
      {"enable", Words({1, M, M}), 2, 3, Words({1, 3, M})},
      {"enabled one to a free place", Words({1, 2, 3, M}), 3, 1, Words({2, 3, 1, M})},
      {"replace by a disabled one", Words({1, 2, M}), 0, 3, Words({3, 2, M})},
      {"past the end", Words({1, 2}), 2, M, Words({1, 2})},
  };
  EXPECT_EQ(BuildVariableCache(), Status::Success);
  for (const auto& c : cases) {
    // Each case sets the cached list directly, so none depends on the result of the one before.
    VariableCache()[variable::kBootOrder] = c.before;
    // The offset is in bytes and an entry has two. Position 2 of a list of two is offset 4, past
    // its end, which succeeds and changes nothing.
    EXPECT_EQ(WriteVariableValue(variable::kBootOrder, 2 * c.position, AsBytes(c.value)),
              Status::Success);
    EXPECT_EQ(CopyCachedVariable(variable::kBootOrder), c.after) << c.name;
  }
}

TEST_F(OrderTest, MarkersBecomeInactiveOptionsAndBack) {
  AddBootOption(0xA, kActive);
  AddBootOption(0xB, kActive);
  AddBootOption(0xC, 0);
  AddBootOption(0xD, kHidden);
  Store(variable::kBootOrder, Words({0xA, 0xB, 0xC, 0xD}));
  EXPECT_EQ(BuildVariableCache(), Status::Success);
  // 0xC is not active and becomes the marker; 0xD is not active either, but it is hidden and keeps
  // its number.
  EXPECT_EQ(CopyCachedVariable(variable::kBootOrder), Words({0xA, 0xB, M, 0xD}));
  ASSERT_TRUE(SaveAllValuesNoConfirm());
  EXPECT_EQ(TimesSignalled(kLegacyDevOrderChangedGuid), 0);

  VariableCache()[variable::kBootOrder] = Words({0xC, M, M, 0xD});
  ASSERT_TRUE(SaveAllValuesNoConfirm());
  // The two markers are filled with the options that the list no longer names, 0xA and 0xB, which
  // lose their active flag, while 0xC gains it.
  EXPECT_EQ(Stored(variable::kBootOrder), Words({0xC, 0xA, 0xB, 0xD}));
  EXPECT_EQ(std::tuple(AttributesOf(u"Boot000A"), AttributesOf(u"Boot000B"),
                       AttributesOf(u"Boot000C"), AttributesOf(u"Boot000D")),
            std::tuple(0, 0, kActive, kHidden));
  EXPECT_EQ(TimesSignalled(kLegacyDevOrderChangedGuid), 1);
}

TEST_F(OrderTest, OnlyRealOptionsAreStored) {
  for (uint16_t number : {1, 2, 3}) AddBootOption(number, kActive);
  EXPECT_EQ(SaveOptionOrder(OptionKind::Boot, Words({2})), Status::Success);
  // Without a marker there is no place to fill, so options 1 and 3 are not added.
  EXPECT_EQ(Stored(variable::kBootOrder), Words({2}));
  EXPECT_EQ(SaveOptionOrder(OptionKind::Boot, Words({3, 77, M, M, M})), Status::Success);
  // 77 names no option and is dropped. Two markers take options 1 and 2, and the third has none
  // left to stand for.
  EXPECT_EQ(Stored(variable::kBootOrder), Words({3, 1, 2}));

  // A driver may show its forms before the option list has been built.
  upcalls.boot_options.clear();
  EXPECT_EQ(BuildVariableCache(), Status::Success);
  ASSERT_TRUE(SaveAllValuesNoConfirm());
  // With no option known, every number would look unreal; the stored order has to survive that.
  EXPECT_EQ(Stored(variable::kBootOrder), Words({3, 1, 2}));
}

TEST_F(OrderTest, LegacyGroupThatDoesNotFitEndsTheWalk) {
  ByteVector value = Groups({{2, {0xFF03, 1}}, {3, {0xFF02, 4}}});
  // Cuts the second group short by one byte, so its disabled device 0xFF02 must not be turned into
  // a marker.
  value.pop_back();
  Store(variable::kLegacyDevOrder, value);
  EXPECT_EQ(BuildVariableCache(), Status::Success);
  // Low byte first, 0xFF03 is 03 FF, so setting this one byte gives the marker 0xFFFF.
  value[LegacyGroup::kHeadSize] = 0xFF;
  EXPECT_EQ(CopyCachedVariable(variable::kLegacyDevOrder), value);
}

TEST_F(OrderTest, DisabledLegacyDeviceIsStoredWithItsPath) {
  upcalls.bbs_handles = {nullptr, Device(efi::PciNode{0, 7}), nullptr, nullptr};
  AddLegacyOption(1, 0, {{1}, {2}});
  AddLegacyOption(2, 10, {{3}});
  Store(variable::kBootOrder, Words({1, 2}));
  Store(variable::kLegacyDevOrder, Groups({{2, {1, 2}}, {3, {3}}}));
  EXPECT_EQ(BuildVariableCache(), Status::Success);

  // Selects the group that the next write addresses; the offset kHeadSize is that of its first
  // device.
  SetCurrentLegacyGroup(FindBootOption(1));
  EXPECT_EQ(WriteVariableValue(variable::kLegacyDevOrder, LegacyGroup::kHeadSize, Words({M})),
            Status::Success);
  EXPECT_EQ(WriteVariableValue(variable::kBootOrder, 0, Words({2})), Status::Success);
  ASSERT_TRUE(SaveAllValuesNoConfirm());

  // Disabled device 1 is stored as 0xFF01, its number in the low byte. The groups follow the new
  // boot order, so the group of option 1 now starts after 6 + 2 = 8 bytes.
  EXPECT_EQ(Stored(variable::kLegacyDevOrder), Groups({{3, {3}}, {2, {2, 0xFF01}}}));
  EXPECT_EQ(CopyCachedVariable(variable::kLegacyDevOrder), Groups({{3, {3}}, {2, {2, M}}}));
  EXPECT_EQ(FindBootOption(1)->group_offset, 8);
  EXPECT_EQ(*GetVariable(u"DisabledDevs", kBootManagerGuid),
            ToVector(DevicePath{}.Append(efi::PciNode{0, 7}).View()));
}

TEST_F(OrderTest, LegacyDefaultsFollowTheCurrentGroups) {
  const ByteVector current = Groups({{3, {4, 5}}, {2, {0, 1}}});
  Store(variable::kLegacyDevOrder, current);
  EXPECT_TRUE(FilterLegacyDevOrderDefaults(current).empty()) << "without a legacy BIOS";

  upcalls.bbs_handles = {Device(efi::PciNode{}), nullptr, Device(efi::UsbNode{})};
  // The order of the groups comes from the current value, 3 before 2, and the order of devices
  // within them from the defaults.
  EXPECT_EQ(FilterLegacyDevOrderDefaults(Groups({{2, {1, 0}}, {3, {5, 4}}})),
            Groups({{3, {5, 4}}, {2, {1, 0}}}));
  // Device 2 is not in the current group, so the defaults are not used at all: even group 3 keeps
  // 4, 5.
  EXPECT_EQ(FilterLegacyDevOrderDefaults(Groups({{2, {2, 0}}, {3, {5, 4}}})), current)
      << "USB disks are another group";
  // Defaults that lack one of the current groups give nothing.
  EXPECT_TRUE(FilterLegacyDevOrderDefaults(Groups({{2, {1, 0}}})).empty());
  EXPECT_TRUE(FilterLegacyDevOrderDefaults(ByteVector(current.size())).empty());
}

}  // namespace
}  // namespace engine
