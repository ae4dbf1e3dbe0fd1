#include "engine/ifr/accessors.h"
#include "engine/questions/control_value.h"
#include "engine/questions/ref_target.h"
#include "engine/questions/special_item.h"
#include "platform/firmware.h"
#include "platform/protocols/guids.h"
#include "tests/engine/values_fixture.h"

namespace engine {
namespace {

using ifr::Op;
using test::Control;
using test::Ifr;
using ControlTest = test::ValuesTest;

TEST_F(ControlTest, DatesAndTimesGoWhereTheQuestionSays) {
  // clang-format off
  Publish(Begin()
      .Date({1, kBuffer, 0}).End()
      .Time({2, kBuffer, 4}).End()
      .Date({3}, ifr::TimeStorage::Clock).End()
      .Time({4}, ifr::TimeStorage::WakeUp).End());
  // clang-format on
  WriteDateTimeControl(Control(1), {2023, 5, 6});
  WriteDateTimeControl(Control(1), {2024, 13, 40});
  EXPECT_EQ(*ReadDateTimeControl(Control(1)), (efi::Time{2024, 5, 6}));
  Edit(2, 0x1E6363);
  WriteDateTimeControl(Control(2), {.hour = 24, .minute = 59, .second = 60});
  EXPECT_EQ(Value(2), 0x1E3B00);

  const efi::Time moment{2030, 1, 2, 3, 4, 5};
  ASSERT_EQ(WriteDateTimeControl(Control(4), moment), Status::Success);
  bool enabled = false, pending = false;
  efi::Time alarm;
  RuntimeServices().GetWakeupTime(&enabled, &pending, &alarm);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(alarm, moment);
  EXPECT_NE(ReadDateTimeControl(Control(3))->year, 2030);
  WriteDateTimeControl(Control(3), moment);
  EXPECT_EQ(ReadDateTimeControl(Control(3))->year, 2030);
}

TEST_F(ControlTest, SpecialItemIsKnownByTheVariableThatItsConditionTests) {
  // clang-format off
  Publish(Begin()
      .EfiVarStore(9, kBootNowCountGuid, "BootNowCount", 2)
      .Numeric({1, kBuffer, 0}).End()
      .SuppressIf().EqIdVal(1, 3)
      .Action({10}).End()
      .GrayOutIf().EqIdVal(2, 7)
      .Action({11}).End(2)
      .Action({12}).End(2)
      .SuppressIf().Add(Op::EqIdValList, Words({2, 2, 8, 9}))
      .Action({13}).End(2).End()
      .Form(2)
      .Numeric({2, 9, 0}).End());
  // clang-format on
  const SpecialRecord* record = nullptr;
  EXPECT_EQ(GetSpecialItemKey(Control(11), &record), 7);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->kind, SpecialKind::BootNow);
  EXPECT_EQ(GetSpecialItemKey(Control(13)), 8);
  EXPECT_EQ(FindConditionQuestion(Control(13)), variable::kBootNowCount);
  // The board's "Setup" is variable 0: a control without a tested question must not name it.
  EXPECT_EQ(FindConditionQuestion(Control(1)), std::nullopt);
  for (ifr::QuestionId id : {1, 10, 12}) EXPECT_EQ(GetSpecialItemKey(Control(id)), kNoSpecialItem);
}

TEST_F(ControlTest, AQuestionsOffsetFollowsItsOwnStore) {
  // The name/value question's page is not the last one parsed.
  Publish(Begin().Numeric({1, kNameValue, 2}).End().Numeric({2, kBuffer, 5}).End(), {u"Speed"});
  Publish(Begin(kOtherFormSet).Numeric({3, kBuffer, 7}).End());
  EXPECT_EQ(GetQuestionVarOffset(Control(1)), 0);
  EXPECT_EQ(GetQuestionVarOffset(Control(2)), 5);
  EXPECT_EQ(GetQuestionVarOffset(Control(3)), 7);
}

TEST_F(ControlTest, LinksFindOtherFormSetsAndDevices) {
  NameDevicesBySlot();
  constexpr Guid kUnknown{"00000000-0000-0000-0000-000000000001"};
  const auto head = [](ifr::QuestionId id) { return Ifr::Head({id}); };
  // clang-format off
  Publish(Begin()
      .Add(Op::Ref, head(1), Words({2, 21}), kOtherFormSet)
      .Add(Op::Ref, head(2), Words({2, 0}), kUnknown)
      .Add(Op::Ref, head(3), Words({0, 0}), Guid{}, uint16_t{2})
      .Add(Op::Ref, head(4), Words({2, 0}), Guid{}, uint16_t{3})
      .Open(Op::Ref, head(5))
      .Add(Op::Default, uint16_t{0}, ifr::ValueType::Ref, ifr::RefValue{21, 2, kOtherFormSet})
      .End(2)
      .Form(2)
      .Action({10}).End(), {u"Device2", u"Device9"});
  // clang-format on
  // clang-format off
  Publish(Begin(kOtherFormSet)
      .Action({20}).End(2)
      .Form(2)
      .Action({21}).End()
      .Add(Op::Ref, head(22), Words({1, 0}), kFormSet));
  // clang-format on

  const struct {
    ifr::QuestionId link, question_on_target;
  } cases[] = {{1, 21}, {2, 10}, {3, 20}, {4, 1}, {5, 21}, {22, 1}};
  for (const auto& c : cases) {
    ControlRecord& link = Control(c.link);
    ASSERT_EQ(MatchDevicePathPage(*GetPageRecord(link.page), link), Status::Success);
    EXPECT_EQ(link.destination, Control(c.question_on_target).page) << c.link;
  }
  EXPECT_EQ(Control(5).destination_question, 21);
  EXPECT_EQ(GetPageRecord(Control(21).page)->parent, Control(1).page);
  EXPECT_EQ(GetPageRecord(Control(1).page)->parent, kRootPage) << "a link back makes no cycle";
}

}  // namespace
}  // namespace engine
