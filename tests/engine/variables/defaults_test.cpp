#include "engine/variables/defaults.h"

#include <tuple>

#include "engine/forms/page_tables.h"
#include "engine/passwords/setup_password.h"
#include "engine/variables/variable_store.h"
#include "tests/engine/values_fixture.h"
#include "tests/support/nvar_builder.h"

namespace engine {
namespace {

using ifr::Op;
using test::Control;

class DefaultsTest : public test::ValuesTest {
 protected:
  static constexpr uint16_t kManufacturing = 0x20;

  static void PlantStore(StringView name, const ByteVector& image) {
    SetVariable(name, Guid{"4599D26F-1A11-49B8-B91F-858745CFF824"}, kVariableBootOnly, image);
  }
  static ByteVector EngineDefault(const ByteVector& value) {
    return test::nvar::Variable("HLVFBESetup", GetVariableRecord(variable::kEngine)->guid, value);
  }
  static ByteVector EngineValue(uint8_t passwords, uint8_t quiet_boot) {
    ByteVector value(kPasswordFieldsSize, passwords);
    value.push_back(quiet_boot);
    return value;
  }
};

TEST_F(DefaultsTest, StoredValuesThenQuestionsThenDefaultStores) {
  SetVariable(u"Options", kFormSet, kVariableStored, ByteVector{1, 1, 1});
  PlantStore(u"StdDefaults", test::nvar::Variable("Options", kFormSet, {7}));
  PlantStore(u"MfgDefaults", {'N', 'V', 'A', 'R', 0xF0, 0x0F, 0, 0, 0, 0, 0});
  // clang-format off
  Publish(Begin()
      .Numeric({1, kEfi, 0}).Default(0, 2).Default(kManufacturing, 3).End()
      .Numeric({2, kEfi, 1}).Default(0, 4).Default(kManufacturing, 5).End()
      .OneOf({3, kLanguage, 0}).Default(0, 2).End());
  // clang-format on
  ASSERT_EQ(LoadBootOrderDefaults(), Status::Success);

  EXPECT_EQ(StandardDefaults()[Control(1).variable], (ByteVector{7, 4, 1}));
  EXPECT_EQ(ManufacturingDefaults()[Control(1).variable], (ByteVector{3, 5, 1}));
  EXPECT_EQ(StandardDefaults()[variable::kLanguage], Stored(variable::kLanguage));
}

// A set that a question has no default in keeps its stored value there, not a zero.
TEST_F(DefaultsTest, EachSetHasOnlyTheDefaultsThatItsQuestionsDeclare) {
  SetVariable(u"Options", kFormSet, kVariableStored, ByteVector{1, 1, 1});
  // clang-format off
  Publish(Begin()
      .Numeric({1, kEfi, 0}).Default(kManufacturing, 3).End()
      .Numeric({2, kEfi, 1}).Default(0, 4).End()
      .Numeric({3, kEfi, 2}).Default(1, 5).End());
  // clang-format on
  ASSERT_EQ(LoadBootOrderDefaults(), Status::Success);

  EXPECT_EQ(StandardDefaults()[Control(1).variable], (ByteVector{1, 4, 1}));
  EXPECT_EQ(ManufacturingDefaults()[Control(1).variable], (ByteVector{3, 1, 1}));
  for (const auto& [question, standard, manufacturing] :
       {std::tuple{1, false, true}, {2, true, false}, {3, false, false}}) {
    EXPECT_EQ(HasDefaultIn(DefaultSet::Standard, Control(question)), standard) << question;
    EXPECT_EQ(HasDefaultIn(DefaultSet::Manufacturing, Control(question)), manufacturing)
        << question;
  }
}

TEST_F(DefaultsTest, DefaultStoreNeverSuppliesPasswords) {
  Store(variable::kEngine, EngineValue(0xAA, 0));
  PlantStore(u"StdDefaults", EngineDefault(EngineValue(0x55, 1)));
  PlantStore(u"MfgDefaults", EngineDefault(ByteVector(40, 0x55)));
  BuildDefaultArrays();
  EXPECT_EQ(StandardDefaults()[variable::kEngine], EngineValue(0xAA, 1));
  EXPECT_EQ(ManufacturingDefaults()[variable::kEngine], EngineValue(0xAA, 0));
}

TEST_F(DefaultsTest, FirmwareCallsDoNotGrowWithTheQuestions) {
  constexpr uint16_t kQuestions = 5000;
  test::Ifr forms = Begin();
  forms.VarStore(9, kFormSet, "Large", kQuestions);
  for (uint16_t i = 0; i < kQuestions; ++i)
    forms.Numeric({uint16_t(i + 1), 9, i}).Default(0, i % 200).End();
  Publish(forms);

  const auto calls = [&] {
    return firmware.faults.Calls("ExtractConfig") + firmware.faults.Calls("GetVariable");
  };
  const size_t before = calls();
  BuildDefaultArrays();
  ApplyPageDefaults(*GetPageRecord(Control(1).page), 0);
  EXPECT_LT(calls() - before, 3 * Forms().variables.size());
  EXPECT_EQ(StandardDefaults()[Control(1).variable].at(4999), 199);
}

TEST_F(DefaultsTest, AddedPageKeepsWhatItsStoreGave) {
  // clang-format off
  auto& driver = Publish(Begin()
      .Numeric({1, kBuffer, 0}).Default(0, 5).End()
      .Numeric({2, kEfi, 0}).Default(0, 6).End()
      .Numeric({3, kEfi, 1}).Default(0, 7).End());
  // clang-format on
  driver.buffer[0] = 1;
  BuildVariableCache();
  ApplyPageDefaults(*GetPageRecord(Control(1).page), Control(1).variable);
  EXPECT_EQ(std::tuple(Value(1), Value(2), Value(3)), std::tuple(1, 6, 7));
}

TEST_F(DefaultsTest, ResetButtonAppliesOneDefaultStore) {
  // clang-format off
  Publish(Begin()
      .Numeric({1, kBuffer, 0}).Default(0, 5).Default(2, 6).End()
      .Numeric({2, kBuffer, 1}).Default(0, 7).End()
      .Numeric({3, kBuffer, 2}, ifr::ValueType::Uint16)
      .Open(Op::Default, uint16_t{2}, ifr::ValueType::Other).Open(Op::Value)
      .Add(Op::QuestionRef1, uint16_t{1}).Uint64(0x100).Add(Op::Add).End(3));
  // clang-format on
  EXPECT_EQ(ApplyControlDefaults(*GetPageRecord(Control(1).page), 2), Status::Success);
  EXPECT_EQ(std::tuple(Value(1), Value(2), Value(3)), std::tuple(6, 0, 0x106));
}

TEST_F(DefaultsTest, UserDefaultsFollowTheirVariableAndSpareThePasswords) {
  Store(variable::kEngine, EngineValue(0xAA, 1));
  Publish(Begin().Numeric({1, kBuffer, 0}).End());
  Edit(1, 42);
  ASSERT_EQ(SaveUserDefaults(), Status::Success);
  const ByteVector saved = Stored(variable::kUserDefaults);
  EXPECT_EQ(std::ranges::search_n(saved, 8, 0xAA).size(), 0);

  // On the next boot another driver's variables come first.
  test::UseBoardSetupData();
  Store(variable::kEngine, EngineValue(0xBB, 0));
  Publish(Begin(kOtherFormSet).Numeric({2, kBuffer, 0}).End());
  Publish(Begin().Numeric({1, kBuffer, 0}).End());
  LoadUserDefaults();
  EXPECT_EQ(std::tuple(Value(1), Value(2)), std::tuple(42, 0));
  EXPECT_EQ(CopyCachedVariable(variable::kEngine), EngineValue(0xBB, 1));
  EXPECT_TRUE(State().reset_requested);
}

TEST_F(DefaultsTest, DamagedOrUnsavedUserDefaultsChangeNothing) {
  Publish(Begin().Numeric({1, kBuffer, 0}).End());
  firmware.faults.Fail("SetVariable", Status::OutOfResources, 0, 1);
  EXPECT_EQ(SaveUserDefaults(), Status::OutOfResources);
  EXPECT_TRUE(CopyCachedVariable(variable::kUserDefaults).empty());

  SaveUserDefaults();
  Edit(1, 42);
  for (ByteVector& data = VariableCache()[variable::kUserDefaults]; !data.empty();) {
    data.resize(data.size() - std::min<size_t>(data.size(), 37));
    LoadUserDefaults();
  }
  EXPECT_EQ(Value(1), 42);
  EXPECT_FALSE(State().reset_requested);
}

TEST_F(DefaultsTest, FirstBootCreatesTheEngineVariableOnce) {
  PlantStore(u"StdDefaults", EngineDefault(EngineValue(0, 1)));
  ASSERT_EQ(LoadFirstBootDefaults(), Status::Success);
  EXPECT_EQ(Stored(variable::kEngine), EngineValue(0, 1));

  firmware.runtime.write_log.clear();
  ASSERT_EQ(LoadFirstBootDefaults(), Status::Success);
  EXPECT_EQ(std::ranges::count(firmware.runtime.write_log, u"HLVFBESetup"), 0);
}

}  // namespace
}  // namespace engine
