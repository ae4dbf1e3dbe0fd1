#include "engine/variables/variable_cache.h"

#include "engine/variables/variable_store.h"
#include "platform/byte_reader.h"
#include "tests/engine/values_fixture.h"

namespace engine {
namespace {

using test::Control;
using VariableCacheTest = test::ValuesTest;

TEST_F(VariableCacheTest, ReadsAndWritesEveryKindOfStore) {
  EXPECT_EQ(SetVariable(u"Options", kFormSet, kVariableStoredBootOnly, ByteVector{0, 11}),
            Status::Success);
  // clang-format off
  auto& driver = Publish(Begin()
      .Numeric({1, kBuffer, 3}).End()
      .Numeric({2, kEfi, 1}).End()
      .Numeric({3, kNameValue, 2}, ifr::ValueType::Uint16).End(), {u"Speed"});
  // clang-format on
  driver.buffer[3] = 10;
  driver.name_values[u"Speed"] = u"10c";
  EXPECT_EQ(BuildVariableCache(), Status::Success);
  EXPECT_EQ(std::tuple(Value(1), Value(2), Value(3)), std::tuple(10, 11, 0x10C));

  for (ifr::QuestionId id : {1, 2, 3}) Edit(id, 0xA0 + id);
  EXPECT_TRUE(State().values_changed);
  EXPECT_TRUE(driver.routed.empty());
  EXPECT_EQ(Stored(Control(2).variable), (ByteVector{0, 11}));

  for (ifr::QuestionId id : {1, 2, 3})
    EXPECT_EQ(SaveVariable(Control(id).variable), Status::Success);
  EXPECT_EQ(driver.buffer[3], 0xA1);
  uint32_t attributes = 0;
  EXPECT_EQ(*GetVariable(u"Options", kFormSet, &attributes), (ByteVector{0, 0xA2}));
  EXPECT_EQ(attributes, kVariableStoredBootOnly);
  EXPECT_TRUE(driver.routed.back().ends_with(u"&Speed=00A3&"));
}

TEST_F(VariableCacheTest, DamagedReplyLeavesOnlyThatVariableEmpty) {
  auto& broken = Publish(Begin().Numeric({1, kBuffer, 0}).End());
  auto& sound = Publish(Begin(kOtherFormSet).Numeric({2, kBuffer, 0}).End());
  broken.forced_reply = u"GUID=00&NAME=00&OFFSET=0&WIDTH=10&VALUE=01";
  sound.buffer[0] = 5;
  ASSERT_EQ(BuildVariableCache(), Status::Success);
  EXPECT_TRUE(CopyCachedVariable(Control(1).variable).empty());
  EXPECT_EQ(Value(2), 5);
}

TEST_F(VariableCacheTest, RangesPadAndGrow) {
  Store(variable::kSetup, {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(BuildVariableCache(), Status::Success);
  EXPECT_EQ(ReadVariableValueAs<uint32_t>(variable::kSetup, 4), 0x0605);
  ByteVector out{9, 9};
  EXPECT_EQ(ReadVariableValue(variable::kSetup, 8, out), Status::Success);
  EXPECT_EQ(out, (ByteVector{0, 0}));

  EXPECT_EQ(WriteVariableValueQuiet(variable::kSetup, 8, ByteVector{7}), Status::Success);
  EXPECT_EQ(CopyCachedVariable(variable::kSetup), (ByteVector{1, 2, 3, 4, 5, 6, 0, 0, 7}));
  EXPECT_EQ(WriteVariableValue(variable::kBootOptionCount, 0, Words({3})), Status::Success);
  EXPECT_EQ(CopyCachedVariable(variable::kBootOptionCount), Words({3}));
  EXPECT_FALSE(State().values_changed);

  out = {9, 9};
  EXPECT_EQ(ReadVariableValue(variable::kBootTimeout, 0, out), Status::InvalidParameter);
  EXPECT_EQ(out, (ByteVector{0, 0}));
  EXPECT_EQ(WriteVariableValue(1000, 0, out), Status::InvalidParameter);
}

// Indices 4, 9-15, 17-20, 22 and 24-30 are the engine's own notes: a write to one is no edit.
TEST_F(VariableCacheTest, OnlyWritesOutsideTheBookkeepingCountAsEdits) {
  EXPECT_EQ(BuildVariableCache(), Status::Success);
  const auto bookkeeping = [](VariableIndex index) {
    return index == 4 || (index >= 9 && index <= 15) || (index >= 17 && index <= 20) ||
           index == 22 || (index >= 24 && index <= 30);
  };
  for (VariableIndex index = 0; index < 55; ++index) {
    if (index == variable::kLanguage) continue;  // A position in the list, stored at once.
    State().values_changed = false;
    (void)WriteVariableValue(index, 0, ByteVector{1});  // Counted also when the write fails.
    EXPECT_EQ(State().values_changed, !bookkeeping(index)) << index;
  }
}

TEST_F(VariableCacheTest, LanguageIsAPositionAndStoredAtOnce) {
  EXPECT_EQ(BuildVariableCache(), Status::Success);
  const auto stored = [] { return std::string{AsciiField(Stored(variable::kLanguage))}; };
  EXPECT_EQ(WriteVariableValue(variable::kLanguage, 0, Words({3})), Status::InvalidParameter);
  EXPECT_EQ(stored(), "en-US");

  EXPECT_EQ(WriteVariableValue(variable::kLanguage, 0, Words({1})), Status::Success);
  EXPECT_EQ(stored(), "zh-Hans");
  EXPECT_EQ(WriteVariableValueQuiet(variable::kLanguage, 0, ByteVector{2}), Status::Success);
  EXPECT_EQ(stored(), "zh-Hans");
  EXPECT_EQ(ReadVariableValueAs<uint16_t>(variable::kLanguage), 2);
  EXPECT_EQ(CopyCachedVariable(variable::kLanguage).size(), sizeof "fr-FR");
}

TEST_F(VariableCacheTest, SomeStoresAreNeverWritten) {
  constexpr Guid kUndi{"A31ABB16-C627-475B-988E-7EE0776740F3"};
  // clang-format off
  auto& driver = Publish(Begin()
      .VarStore(8, kUndi, "UndiNVData", 4)
      .VarStore(9, kFormSet, "UndiNVData", 4)
      .Numeric({1, 8, 0}).End()
      .Numeric({2, 9, 0}).End());
  // clang-format on
  EXPECT_EQ(WriteVariable(Control(1).variable, Words({1})), Status::Success);
  EXPECT_TRUE(driver.routed.empty());
  EXPECT_EQ(WriteVariable(Control(2).variable, Words({1})), Status::Success);
  EXPECT_EQ(driver.routed.size(), 1);

  EXPECT_EQ(WriteVariable(variable::kDynamicPageCount, Words({1})), Status::Success);
  EXPECT_TRUE(Stored(variable::kDynamicPageCount).empty());
}

TEST_F(VariableCacheTest, SnapshotStandsOnlyWhileSetupRuns) {
  Store(variable::kBootTimeout, Words({1}));
  EXPECT_EQ(BuildVariableCache(), Status::Success);
  Store(variable::kBootTimeout, Words({2}));
  State().post_state = PostState::InSetup;
  EXPECT_EQ(CopyVariableSnapshot()[variable::kBootTimeout], Words({1}));

  ReleaseVariableCache();
  EXPECT_EQ(BuildVariableCache(), Status::Success);
  EXPECT_EQ(CopyCachedVariable(variable::kBootTimeout), Words({2}));
}

}  // namespace
}  // namespace engine
