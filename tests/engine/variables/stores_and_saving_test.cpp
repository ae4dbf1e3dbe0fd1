// What a driver finds in its stores and in NVRAM after a setup session: values read from each
// kind of store, values past a store's end, defaults, and what a save or a discard leaves.
#include "engine/actions/setup_actions.h"
#include "engine/expressions/conditions.h"
#include "engine/questions/control_value.h"
#include "engine/variables/defaults.h"
#include "tests/engine/values_fixture.h"

namespace engine {
namespace {

using enum ConditionState;
using ifr::Op;
using Type = ifr::ValueType;
using test::Control;
using StoresTest = test::ValuesTest;

TEST_F(StoresTest, AStoreNotInNvramYetIsWrittenAtItsDeclaredSize) {
  Publish(Begin().Numeric({1, kEfi, 2}).End());
  ASSERT_TRUE(Stored(Control(1).variable).empty());
  EXPECT_EQ(Value(1), 0);
  Edit(1, 7);
  ASSERT_TRUE(SaveAllValuesNoConfirm());
  ByteVector expected(kStoreSize);
  expected[2] = 7;
  EXPECT_EQ(Stored(Control(1).variable), expected);
}

TEST_F(StoresTest, AQuestionOfAnUndeclaredStoreIsNoFailureAndWritesNothing) {
  Publish(Begin().Numeric({1, 9, 0}).End().Numeric({2, kEfi, 0}).End());
  const ByteVector setup = Stored(variable::kSetup);
  firmware.runtime.write_log.clear();
  const ValuePlace place = GetValuePlace(Control(1));
  EXPECT_NE(WriteVariableValue(place.variable, place.offset, ByteVector{5}), Status::Success);
  Edit(2, 3);
  EXPECT_EQ(WriteAllValues(), Status::Success);
  EXPECT_EQ(Stored(Control(2).variable).at(0), 3);
  // The platform's own variable is no stand-in for a store that the form set does not declare.
  EXPECT_EQ(
      std::ranges::count(firmware.runtime.write_log, GetVariableRecord(variable::kSetup)->name), 0);
  EXPECT_EQ(Stored(variable::kSetup), setup);
}

TEST_F(StoresTest, BufferStoresAreReadAndWrittenThroughTheirDriver) {
  auto& driver = Publish(Begin().Numeric({1, kBuffer, 3}).End().Numeric({2, kBuffer, 15}).End());
  driver.buffer[3] = 0x5A;
  driver.buffer[15] = 0x0F;
  RefreshCachedVariable(Control(1).variable);
  EXPECT_EQ(std::tuple(Value(1), Value(2)), std::tuple(0x5A, 0x0F));
  Edit(1, 0x77);
  EXPECT_EQ(driver.buffer[3], 0x5A) << "nothing is sent before a save";
  ASSERT_TRUE(SaveAllValuesNoConfirm());
  EXPECT_EQ(driver.buffer[3], 0x77);
  EXPECT_EQ(driver.buffer[15], 0x0F);
}

TEST_F(StoresTest, NameValueStoresAreReadByNameAndWrittenAsHexadecimal) {
  auto& driver = Publish(Begin().Numeric({1, kNameValue, 2}).End(), {u"Speed"});
  driver.name_values[u"Speed"] = u"2A";
  RefreshCachedVariable(Control(1).variable);
  EXPECT_EQ(Value(1), 0x2A);
  Edit(1, 5);
  ASSERT_TRUE(SaveAllValuesNoConfirm());
  EXPECT_EQ(driver.name_values[u"Speed"], u"05");
}

// A value of more than eight bytes in a name/value store is text: four digits per character.
TEST_F(StoresTest, LongNameValuesAreText) {
  auto& driver = Publish(Begin().StringField({1, kNameValue, 2}, 0, 6).End(), {u"Label"});
  driver.name_values[u"Label"] = u"004100420043";
  RefreshCachedVariable(Control(1).variable);
  const ValuePlace place = GetValuePlace(Control(1));
  ByteVector abc(place.size);
  for (const char16_t c : {u'A', u'B', u'C'}) abc[2 * (c - u'A')] = static_cast<uint8_t>(c);
  EXPECT_EQ(ReadCachedValue(place), abc);

  ByteVector xy(place.size);
  xy[0] = 'X';
  xy[2] = 'Y';
  ASSERT_EQ(WriteVariableValue(place.variable, place.offset, xy), Status::Success);
  ASSERT_TRUE(SaveAllValuesNoConfirm());
  EXPECT_EQ(driver.name_values[u"Label"], u"00580059");
}

TEST_F(StoresTest, BufferStoresKeepTheLowByteFirst) {
  auto& driver = Publish(Begin().Numeric({1, kBuffer, 4}, Type::Uint16).End());
  driver.buffer[4] = 0x01;
  driver.buffer[5] = 0x02;
  RefreshCachedVariable(Control(1).variable);
  EXPECT_EQ(Value(1), 0x0201);
  Edit(1, 0xA1B2);
  ASSERT_TRUE(SaveAllValuesNoConfirm());
  EXPECT_EQ(std::tuple(driver.buffer[4], driver.buffer[5]), std::tuple(0xB2, 0xA1));
}

// An error in a condition's expression makes the condition false: the row stays as it is and a
// check does not refuse the save.
TEST_F(StoresTest, AFailingConditionCountsAsFalse) {
  RecordMessageBoxes();
  // clang-format off
  Publish(Begin()
      .GrayOutIf().Add(Op::True).Add(Op::One).Add(Op::And).Numeric({1, kEfi, 0}).End().End()
      .Open(Op::DisableIf).Add(Op::One).Uint64(uint64_t{1} << 32).Add(Op::Divide)
        .Numeric({2, kEfi, 1}).End().End()
      .Numeric({3, kEfi, 2}).NoSubmitIf(2).Add(Op::Undefined).Add(Op::Not).End().End()
      .StringField({4, kEfi, 4}, 0, 4).InconsistentIf(3).Add(Op::This).Add(Op::Length)
        .Add(Op::Zero).Add(Op::Equal).End().End(), {u"Refused", u"Empty"});
  // clang-format on
  EXPECT_EQ(std::tuple(EvaluateControlCondition(Control(1)), EvaluateControlCondition(Control(2))),
            std::tuple(Shown, Shown));
  EXPECT_FALSE(CheckInconsistentIf(*GetPageRecord(Control(4).page))) << "an empty text";
  Edit(3, 1);
  EXPECT_EQ(WriteAllValues(), Status::Success);
  EXPECT_EQ(Stored(Control(3).variable).at(2), 1);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(StoresTest, DefaultsByStoreAndPreviousValues) {
  // clang-format off
  Publish(Begin()
      .Numeric({1, kEfi, 0}).Default(0, 50).Default(0x20, 60).End()
      .Numeric({2, kEfi, 1}).End()
      .Numeric({3, kEfi, 2}, Type::Uint16).Default(0, 0x1234, Type::Uint16).End());
  // clang-format on
  ByteVector stored(kStoreSize);
  stored[1] = 4;
  Store(Control(1).variable, stored);
  ASSERT_EQ(BuildVariableCache(), Status::Success);
  ASSERT_EQ(LoadBootOrderDefaults(), Status::Success);
  Edit(1, 3);
  LoadDefaultValues(DefaultSet::Standard);
  EXPECT_EQ(std::tuple(Value(1), Value(2), Value(3)), std::tuple(50, 4, 0x1234))
      << "a question without a default keeps the stored value";
  LoadDefaultValues(DefaultSet::Manufacturing);
  EXPECT_EQ(Value(1), 60);
  ASSERT_EQ(LoadPreviousValues(), Status::Success);
  EXPECT_EQ(std::tuple(Value(1), Value(2), Value(3)), std::tuple(0, 4, 0));
  EXPECT_EQ(Stored(Control(1).variable), stored) << "loading values saves nothing";
}

TEST_F(StoresTest, AnEscapeLeavesNvramAsItWas) {
  Publish(Begin().Numeric({1, kEfi, 0}).End());
  ByteVector stored(kStoreSize, 1);
  Store(Control(1).variable, stored);
  ASSERT_EQ(BuildVariableCache(), Status::Success);
  firmware.runtime.write_log.clear();
  Edit(1, 9);
  ASSERT_TRUE(DiscardAndExit());
  EXPECT_EQ(Stored(Control(1).variable), stored);
  EXPECT_TRUE(firmware.runtime.write_log.empty());
  EXPECT_EQ(Value(1), 1);
}

// Conditions over a 64-bit question: the sign of the difference decides a comparison, so 2^63
// stands below 0.
TEST_F(StoresTest, ConditionsFollowTheEditedValue) {
  RecordMessageBoxes();
  constexpr uint64_t kTop = uint64_t{1} << 63;
  // clang-format off
  Publish(Begin()
      .Numeric({1, kEfi, 0}, Type::Uint64).End()
      .SuppressIf().Add(Op::QuestionRef1, uint16_t{1}).Add(Op::Zero).Add(Op::GreaterThan)
        .Numeric({2, kEfi, 8}).End().End()
      .GrayOutIf().Add(Op::EqIdValList, uint16_t{1}, uint16_t{2}, uint16_t{5}, uint16_t{7})
        .Numeric({3, kEfi, 9}).End().End()
      .Open(Op::DisableIf).Add(Op::QuestionRef1, uint16_t{1}).Add(Op::Ones).Add(Op::Equal)
        .Numeric({4, kEfi, 10}).End().End()
      .Numeric({5, kEfi, 11}).NoSubmitIf(2).Add(Op::This).Uint64(3).Add(Op::Equal).End().End()
      .Numeric({6, kEfi, 12}).InconsistentIf(3).Add(Op::This).Uint64(3).Add(Op::Equal).End()
      .End(), {u"Refused", u"Inconsistent"});
  // clang-format on
  const struct {
    uint64_t value;
    ConditionState second, third, fourth;
  } cases[] = {
      {0, Shown, Shown, Shown},           {5, Hidden, Grayed, Shown}, {kTop, Shown, Shown, Shown},
      {kTop + 5, Shown, Grayed, Shown},  // the list sees the low 16 bits
      {UINT64_MAX, Shown, Shown, Hidden},
  };
  for (const auto& c : cases) {
    Edit(1, c.value);
    EXPECT_EQ(std::tuple(EvaluateControlCondition(Control(2)), EvaluateControlCondition(Control(3)),
                         EvaluateControlCondition(Control(4))),
              std::tuple(c.second, c.third, c.fourth))
        << c.value;
  }

  firmware.runtime.write_log.clear();
  Edit(5, 3);
  EXPECT_EQ(WriteAllValues(), Status::Aborted) << "F10 refused";
  EXPECT_TRUE(firmware.runtime.write_log.empty());
  Edit(5, 4);
  Edit(6, 3);
  EXPECT_TRUE(CheckInconsistentIf(*GetPageRecord(Control(6).page)));
  Edit(6, 4);
  EXPECT_FALSE(CheckInconsistentIf(*GetPageRecord(Control(6).page)));
  EXPECT_EQ(WriteAllValues(), Status::Success) << "F10 accepted";
  EXPECT_EQ(Stored(Control(5).variable).at(11), 4);
}

}  // namespace
}  // namespace engine
