#include "post/boot/boot_options.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "engine/boot/legacy_dev_order.h"
#include "engine/variables/variable_cache.h"
#include "platform/firmware.h"
#include "platform/format.h"
#include "platform/protocols/guids.h"
#include "post/boot/hot_keys.h"
#include "tests/post/post_fixture.h"

namespace post {
namespace {

class BootOptionsTest : public test::PostTest {
 protected:
  static std::vector<uint16_t> Numbers() {
    std::vector<uint16_t> numbers;
    for (const BootOptionRecord& option : BootOptionList()) numbers.push_back(option.option_number);
    return numbers;
  }

  static uint32_t Crc(Bytes data) {
    uint32_t crc = 0;
    EXPECT_EQ(BootServices().CalculateCrc32(data.data(), data.size(), &crc), Status::Success);
    return crc;
  }

  // Key#### for that option, with `keys` in its array and `claimed` in its key data.
  static ByteVector KeyOption(uint16_t option, const std::vector<efi::InputKey>& keys,
                              uint32_t claimed, uint32_t modifiers = 0) {
    const ByteVector boot =
        GetVariable(Format(u"Boot%04X", option), efi::kGlobalVariableGuid).value_or({});
    ByteWriter out;
    out.Write(claimed << 30 | modifiers).Write(Crc(boot)).Write(option);
    for (const efi::InputKey& key : keys) out.Write(key);
    return out.Take();
  }
};

TEST_F(BootOptionsTest, MalformedLoadOptionsAreSkipped) {
  const DevicePath path = PathOf(1);
  const ByteVector good = LoadOption(kActive, u"Disk", path);
  const size_t path_start = good.size() - path.View().size();
  auto with = [&](size_t offset, std::initializer_list<uint8_t> bytes) {
    ByteVector value = good;
    std::copy(bytes.begin(), bytes.end(), value.begin() + offset);
    return value;
  };
  const struct {
    const char* name;
    ByteVector value;
  } cases[] = {
      {"cut inside the head", ToVector(Bytes{good}.first(5))},
      {"description without its end", ToVector(Bytes{good}.first(path_start - 2))},
      {"path list longer than the variable", with(4, {0xFF, 0x00})},
      {"node shorter than its header", with(path_start + 2, {0x02, 0x00})},
      {"node longer than the list", with(path_start + 2, {0x40, 0x00})},
      {"no end node in the list", with(4, {6, 0})},
  };
  uint16_t number = 0x10;
  for (const auto& c : cases) StoreOption(Format(u"Boot%04X", number++), c.value);
  StoreOption(u"Boot0001", good);
  StoreOption(u"boot0002", LoadOption(kActive, u"Lower case", PathOf(2)));
  StoreOption(u"Boot00G3", good);   // Not a number.
  StoreOption(u"Boot00013", good);  // One digit too many.

  BuildBootOptionLists();
  EXPECT_EQ(Numbers(), (std::vector<uint16_t>{1, 2}));
  EXPECT_EQ(StoredWords(u"BootOrder"), (std::vector<uint16_t>{1, 2}));
  EXPECT_EQ(FindBootOption(1)->device_path, path);
}

TEST_F(BootOptionsTest, ANamesakeUnderAnotherVendorMakesNoSecondRecord) {
  constexpr Guid kOtherVendor{"4E7C2A18-93B5-4F0D-A6E1-7D52C08B39F4"};
  StoreBootOption(1);
  StoreOption(u"Boot0001", LoadOption(kActive, u"Namesake", PathOf(9)), kOtherVendor);
  StoreOption(u"Boot0002", LoadOption(kActive, u"Elsewhere only", PathOf(2)), kOtherVendor);
  BuildBootOptionLists();
  EXPECT_EQ(Numbers(), (std::vector<uint16_t>{1}));
  EXPECT_EQ(FindBootOption(1)->name, u"Disk");
}

TEST_F(BootOptionsTest, OrderListsEachOptionOnceWithHiddenOnesLast) {
  StoreBootOption(1, kActive);
  StoreBootOption(2, 0);
  StoreBootOption(3, kActive | kHidden);
  StoreBootOption(4, kActive);
  ASSERT_EQ(
      SetVariable(u"BootOrder", efi::kGlobalVariableGuid, kVariableStored, Words({4, 2, 9, 4})),
      Status::Success);
  BuildBootOptionLists();
  EXPECT_EQ(StoredWords(u"BootOrder"), (std::vector<uint16_t>{4, 1, 2, 3}));
  EXPECT_EQ(StoredWords(u"BootManager", kBootManagerGuid), (std::vector<uint16_t>{4}));
}

TEST_F(BootOptionsTest, NoOptionsDeleteTheOrder) {
  ASSERT_EQ(SetVariable(u"BootOrder", efi::kGlobalVariableGuid, kVariableStored, Words({1})),
            Status::Success);
  BuildBootOptionLists();
  EXPECT_EQ(GetVariable(u"BootOrder", efi::kGlobalVariableGuid).error(), Status::NotFound);
  EXPECT_EQ(StoredWords(u"BootManager", kBootManagerGuid), (std::vector<uint16_t>{0}));
}

// The pages count the options from the cache, which must not keep an old count when the store
// refuses the new one.
TEST_F(BootOptionsTest, ARefusedCountStillReachesThePages) {
  StoreBootOption(1, kActive);
  StoreBootOption(2, kActive);
  ASSERT_EQ(SetVariable(u"BootManager", kBootManagerGuid, kVariableBootOnly, Words({7})),
            Status::Success);
  engine::RefreshCachedVariable(engine::variable::kBootOptionCount);
  firmware.faults.Fail("SetVariable", Status::DeviceError);
  BuildBootOptionLists();
  firmware.faults.Mend("SetVariable");
  EXPECT_EQ(engine::CopyCachedVariable(engine::variable::kBootOptionCount), Words({2}));
  EXPECT_EQ(StoredWords(u"BootManager", kBootManagerGuid), (std::vector<uint16_t>{7}));
  EXPECT_THAT(firmware.debug_log, testing::HasSubstr("count not stored"));
}

TEST_F(BootOptionsTest, MarkerIsTheHighestUnusedNumber) {
  StoreBootOption(0xFFFF);
  StoreBootOption(0xFFFE);
  BuildBootOptionLists();
  EXPECT_EQ(engine::OrderDisabledMarkers().boot_order, 0xFFFD);
}

TEST_F(BootOptionsTest, KeyOptionsThatDoNotHoldTheirKeysAreDropped) {
  using efi::ScanCode;
  StoreBootOption(1);
  StoreBootOption(2);
  StoreBootOption(3);
  StoreOption(u"Key0001", KeyOption(1, {{ScanCode::F5, 0}}, 1));
  StoreOption(u"Key0002", KeyOption(2, {{ScanCode::F6, 0}}, 2));  // Claims two keys.
  ByteVector cut = KeyOption(3, {{ScanCode::F7, 0}}, 1);
  cut.pop_back();
  StoreOption(u"Key0003", cut);
  StoreOption(u"Key0004", ToVector(Bytes{KeyOption(3, {}, 0)}.first(9)));  // A cut head.
  ByteVector stale = KeyOption(3, {{ScanCode::F9, 0}}, 1);
  StoreBootOption(3, kActive, u"Rewritten");
  StoreOption(u"Key0005", stale);
  StoreOption(u"key0006", KeyOption(2, {{ScanCode::None, u'b'}}, 1, 1 << 9));  // Control+B.

  BuildBootOptionLists();
  const auto chosen_by = [](ScanCode scan, char16_t character = 0, uint32_t shift = 0) {
    return FindHotKeyOption({.scan_code = scan, .character = character, .shift_state = shift});
  };
  EXPECT_EQ(chosen_by(ScanCode::F5), 1);
  EXPECT_EQ(chosen_by(ScanCode::F6), std::nullopt);
  EXPECT_EQ(chosen_by(ScanCode::F7), std::nullopt);
  EXPECT_EQ(chosen_by(ScanCode::F9), std::nullopt);
  EXPECT_EQ(chosen_by(ScanCode::None, u'b', efi::kShiftStateValid | efi::kLeftControlPressed), 2);
  EXPECT_EQ(chosen_by(ScanCode::None, u'b'), std::nullopt);
}

TEST_F(BootOptionsTest, TheFastFlowReadsOnlyTheFirstOptionAndWritesNothing) {
  StoreBootOption(1);
  StoreBootOption(3);
  StoreBootOption(2, 0);
  StoreOption(u"BootOrder", Words({3, 1}));
  ASSERT_EQ(
      SetVariable(u"BootFlow", kBootFlowVariableGuid, kVariableBootOnly, AsBytes(uint32_t{7})),
      Status::Success);
  BuildBootOptionLists();
  EXPECT_EQ(Numbers(), std::vector<uint16_t>{3});
  EXPECT_EQ(StoredWords(u"BootOrder"), (std::vector<uint16_t>{3, 1})) << "the inactive 2 stays out";
  EXPECT_FALSE(GetVariable(u"BootManager", kBootManagerGuid));
  EXPECT_FALSE(GetVariable(u"BootNowCount", kBootNowCountGuid));
}

TEST_F(BootOptionsTest, OptionNamesMatchWithoutRegardToCaseAndByTheirLength) {
  StoreBootOption(1);
  StoreOption(u"boot00a2", LoadOption(kActive, u"Lower", PathOf(2)));
  StoreOption(u"Boot00011", LoadOption(kActive, u"Long", PathOf(3)));
  StoreOption(u"Boot001", LoadOption(kActive, u"Short", PathOf(4)));
  StoreOption(u"BootXYZW", LoadOption(kActive, u"Letters", PathOf(5)));
  BuildBootOptionLists();
  std::vector<uint16_t> numbers = Numbers();
  std::ranges::sort(numbers);
  EXPECT_EQ(numbers, (std::vector<uint16_t>{1, 0xA2}));
}

}  // namespace
}  // namespace post
