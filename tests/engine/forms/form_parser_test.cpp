#include "engine/forms/control_ifr.h"
#include "engine/forms/parser/form_set_parser.h"
#include "engine/ifr/accessors.h"
#include "engine/strings/hii_strings.h"
#include "resources/string_id.h"
#include "tests/firmware/firmware.h"
#include "tests/support/forms_model.h"
#include "tests/support/gtest.h"
#include "tests/support/ifr_builder.h"

namespace engine {
namespace {

using ifr::Op;
using test::Ifr;
using Type = ifr::ValueType;

constexpr Guid kGuid{"11111111-2222-3333-4444-555555555555"};
constexpr Guid kToggleGuid{"7FDE1BF0-D936-4E50-AEF6-56A16D461CB6"};
constexpr uint16_t kHello = 2;

// The page that one form with these opcodes becomes.
PageRecord& ParseForm(const Ifr& body) {
  const efi::HiiHandle handle = fake::Firmware::Get().hii.Add(nullptr, {}, {u"Hello"});
  const ByteVector package = Ifr{}.FormSet(kGuid).Form(1).Append(body.Opcodes()).End(2).Package();
  EXPECT_EQ(test::AddFormSet(package, handle), Status::Success);
  return Forms().pages.back();
}

ControlRecord& ParseControl(const Ifr& body) { return ParseForm(body).controls.at(0); }

template <class Field>
std::vector<Field> Each(const PageRecord& page, Field ControlRecord::* field) {
  std::vector<Field> fields;
  for (const ControlRecord& control : page.controls) fields.push_back(control.*field);
  return fields;
}

TEST(FormParser, MakesAControlOfEachStatementQuestionAndCheck) {
  const uint16_t zero = 0;
  const PageRecord& page = ParseForm(Ifr{}
                                         .Open(Op::Subtitle, uint16_t{5}, zero, uint8_t{0})
                                         .Text(6, 7)
                                         .Checkbox({})
                                         .End(2)
                                         .Checkbox({})
                                         .Add(Op::Guid, kToggleGuid)
                                         .End()
                                         .Numeric({})
                                         .InconsistentIf()
                                         .Bool(true)
                                         .End()
                                         .NoSubmitIf()
                                         .Bool(true)
                                         .End(2)
                                         .OneOf({})
                                         .Option(1, 1)
                                         .End()
                                         .Password({}, 0, 1)
                                         .End()
                                         .StringField({}, 0, 1)
                                         .End()
                                         .OrderedList({}, 1)
                                         .End()
                                         .Date({})
                                         .End()
                                         .Time({})
                                         .End()
                                         .Action({})
                                         .End()
                                         .Ref(1)
                                         .Add(Op::ResetButton, zero, zero, uint16_t{9})
                                         .Open(Op::Rule, uint8_t{3})
                                         .Bool(true)
                                         .End());
  using enum ControlType;
  ASSERT_EQ(Each(page, &ControlRecord::type),
            (std::vector{Subtitle, Text, Checkbox, CheckboxToggle, Numeric, InconsistentIf,
                         NoSubmitIf, OneOf, Password, String, OrderedList, Date, Time, Action, Link,
                         ResetButton, Rule}));
  const auto& controls = page.controls;
  EXPECT_EQ(controls[0].prompt, StringId{5});
  EXPECT_EQ(controls[1].help, StringId{7});
  EXPECT_FALSE(controls[5].opcode);
  EXPECT_EQ(controls[5].condition.code(), Op::InconsistentIf);
  EXPECT_EQ(controls[15].question_id, 9);
  EXPECT_EQ(controls[16].question_id, 3);
  EXPECT_EQ(controls[16].condition.code(), Op::True);
}

TEST(FormParser, CountsTheOpcodesInTheScopesOfEarlierQuestions) {
  const PageRecord& page =
      ParseForm(Ifr{}.OneOf({}).Option(1, 0).Option(2, 1).End().Text(1).Checkbox({}).End().Text(2));
  EXPECT_EQ(Each(page, &ControlRecord::ordinal), (std::vector<uint16_t>{0, 3, 3, 4}));
}

TEST(FormParser, AControlsConditionIsTheOutermostOneAroundIt) {
  EXPECT_EQ(test::AddFormSet(Ifr{}
                                 .FormSet(kGuid)
                                 .Form(1)
                                 .GrayOutIf()
                                 .Bool(true)
                                 .SuppressIf()
                                 .Bool(true)
                                 .Action({.id = 1})
                                 .End(2)
                                 .Action({.id = 2})
                                 .End(2)
                                 .Action({.id = 3})
                                 .End(2)
                                 .Open(Op::DisableIf)
                                 .Bool(true)
                                 .Form(2)
                                 .SuppressIf()
                                 .Bool(true)
                                 .Action({.id = 4})
                                 .End(4)
                                 .Form(3)
                                 .Action({.id = 5})
                                 .End(3)
                                 .Package()),
            Status::Success);
  std::vector<Op> conditions;
  for (int id = 1; id <= 5; ++id) conditions.push_back(test::Control(id).condition.code());
  EXPECT_EQ(conditions,
            (std::vector{Op::GrayOutIf, Op::GrayOutIf, Op::None, Op::DisableIf, Op::None}));
}

TEST(FormParser, LinksLeadToThePageOfTheirFormOrToTheRoot) {
  EXPECT_EQ(test::AddFormSet(Ifr{}
                                 .FormSet(kGuid)
                                 .Form(1)
                                 .Ref(2, {.id = 1})
                                 .Ref(9, {.id = 2})
                                 .Add(Op::Ref, Ifr::Head({.id = 3}), uint16_t{2}, uint16_t{77})
                                 .Action({.id = 4})
                                 .End(2)
                                 .Form(2)
                                 .End(2)
                                 .Package()),
            Status::Success);
  const PageRecord& page = *FindPage(kGuid, 1);
  const PageIndex second = FindPage(kGuid, 2)->id;
  EXPECT_EQ(Each(page, &ControlRecord::destination),
            (std::vector{second, kRootPage, second, kNoPage}));
  EXPECT_EQ(Each(page, &ControlRecord::destination_question), (std::vector<uint16_t>{0, 0, 77, 0}));
}

TEST(FormParser, TakesFlagsFromTheQuestionAndFromLocks) {
  using enum ControlFlags;
  const auto reset = ifr::QuestionFlags::ResetRequired | ifr::QuestionFlags::Interactive;
  const PageRecord& page = ParseForm(Ifr{}
                                         .Checkbox({.flags = reset})
                                         .End()
                                         .Checkbox({.flags = ifr::QuestionFlags::ReadOnly})
                                         .End()
                                         .Checkbox({})
                                         .Add(Op::Locked)
                                         .End()
                                         .Checkbox({})
                                         .Add(Op::RefreshId, kGuid)
                                         .End()
                                         .Add(Op::ModalTag)
                                         .Add(Op::Locked)
                                         .Checkbox({})
                                         .End());
  EXPECT_EQ(Each(page, &ControlRecord::flags),
            (std::vector{Built | ResetRequired | Interactive, Built | ReadOnly, Built | ReadOnly,
                         Built | RefreshByEvent, Built, Built | ReadOnly, Built | ReadOnly}));
  EXPECT_TRUE(IsModalPage(page.id));
}

TEST(FormParser, SetsRefreshIntervalsInFifthsOfASecond) {
  const PageRecord& page = ParseForm(Ifr{}
                                         .Numeric({})
                                         .Add(Op::Refresh, uint8_t{2})
                                         .End()
                                         .Numeric({})
                                         .Add(Op::Refresh, uint8_t{60})
                                         .End()
                                         .Time({}, ifr::TimeStorage::Clock)
                                         .End()
                                         .Date({}, ifr::TimeStorage::WakeUp)
                                         .End()
                                         .SuppressIf()
                                         .EqIdVal(7, 11)
                                         .Action({})
                                         .End(2)
                                         .SuppressIf()
                                         .EqIdVal(11, 7)
                                         .Action({})
                                         .End(2)
                                         .SuppressIf()
                                         .Bool(false)
                                         .Action({})
                                         .End(2)
                                         .SuppressIf()
                                         .EqIdVal(7, 11)
                                         .End());
  EXPECT_EQ(Each(page, &ControlRecord::refresh_interval),
            (std::vector<uint8_t>{10, 255, 5, 0, 1, 0, 0}));
}

TEST(FormParser, CollectsDefaultsAtTheQuestionsWidth) {
  const uint16_t id = 0;
  const auto value = [&](const Ifr& expression) {
    return Ifr{}
        .Numeric({}, Type::Uint16)
        .Open(Op::Default, id, Type::Other)
        .Open(Op::Value)
        .Append(expression.Opcodes())
        .End(2);
  };
  const struct {
    const char* name;
    Ifr question;
    ByteVector standard, manufacturing;
    std::vector<DefaultEntry> entries;
    bool by_expression = false;
  } kCases[] = {
      {"none", Ifr{}.OneOf({}).Option(1, 5), {}, {}},
      {"checkbox off", Ifr{}.Checkbox({}), {}, {}},
      {"checkbox flags", Ifr{}.Checkbox({}, 0x3), {1}, {1}},
      {"option flag and DEFAULT",
       Ifr{}.OneOf({}, Type::Uint16).Option(1, 5, 0x10, Type::Uint16).Default(0x20, 7),
       {5, 0},
       {7, 0},
       {{0x20, {7, 0}}}},
      {"store 1 is only an entry", Ifr{}.Numeric({}).Default(1, 9), {0}, {0}, {{1, {9}}}},
      {"wider than the question",
       Ifr{}.Numeric({}).Default(0, 0x1234, Type::Uint64),
       {0x34},
       {0},
       {{0, {0x34}}}},
      {"time",
       Ifr{}.Time({}).Default(0, 0x030201, Type::Time),
       {1, 2, 3},
       {0, 0, 0},
       {{0, {1, 2, 3}}}},
      {"text",
       Ifr{}.StringField({}, 0, 2).Default(0, kHello, Type::String),
       {'H', 0, 'e', 0},
       {0, 0, 0, 0},
       {{0, {'H', 0, 'e', 0}}}},
      {"list of words",
       Ifr{}
           .OrderedList({}, 2)
           .Option(1, 1, 0, Type::Uint16)
           .Add(Op::Default, id, Type::Buffer, ByteVector{2, 0, 1, 1}),
       {2, 0, 1, 1},
       {0, 0, 0, 0},
       {{0, {2, 0, 1, 1}}}},
      {"constant VALUE", value(Ifr{}.Uint64(300)), {44, 1}, {0, 0}, {{0, {44, 1}}}},
      {"expression", value(Ifr{}.Uint64(3).Uint64(4).Add(Op::Add)), {}, {}, {{0, {}}}, true},
  };
  for (auto [name, question, standard, manufacturing, entries, by_expression] : kCases) {
    SCOPED_TRACE(name);
    const ControlRecord& control = ParseControl(question.End());
    EXPECT_EQ(control.standard_default, standard);
    EXPECT_EQ(control.manufacturing_default, manufacturing);
    EXPECT_EQ(control.defaults, entries);
    EXPECT_EQ(control.Has(ControlFlags::DefaultByExpression), by_expression);
  }
}

TEST(Accessors, ReadLimitsAndWidthsOfEverySize) {
  const struct {
    Ifr question;
    uint64_t minimum, maximum, step, width;
  } kCases[] = {
      {Ifr{}.Numeric({}, Type::Uint8, 1, 200, 3), 1, 200, 3, 1},
      {Ifr{}.Numeric({}, Type::Uint16, 300, 400, 5), 300, 400, 5, 2},
      {Ifr{}.Numeric({}, Type::Uint32, 70000, 80000, 7), 70000, 80000, 7, 4},
      {Ifr{}.Numeric({}, Type::Uint64, 1ULL << 40, 1ULL << 50, 9), 1ULL << 40, 1ULL << 50, 9, 8},
      {Ifr{}.StringField({}, 2, 20), 2, 20, 0, 40},
      {Ifr{}.Password({}, 3, 300), 3, 300, 0, 600},
      {Ifr{}.OneOf({}, Type::Uint32), 0, 0, 0, 4},
      {Ifr{}.OrderedList({}, 4), 0, 0, 0, 0},
      {Ifr{}.Add(Op::Numeric, Ifr::Head({}), Type::Uint64, uint8_t{6}).Text(0xFFFF), 6, 0, 0, 8},
      {Ifr{}, 0, 0, 0, 0},
  };
  for (const auto& [question, minimum, maximum, step, width] : kCases) {
    const ByteVector bytes = question.Opcodes();
    const Opcode opcode{bytes};
    EXPECT_EQ((std::vector<uint64_t>{GetQuestionMinimum(opcode), GetQuestionMaximum(opcode),
                                     GetQuestionStep(opcode), GetQuestionStorageWidth(opcode)}),
              (std::vector{minimum, maximum, step, width}));
  }
}

TEST(Accessors, ListOnlyTheOptionsThatAreNotSuppressed) {
  const PageRecord& page = ParseForm(Ifr{}
                                         .OrderedList({}, 4)
                                         .SuppressIf()
                                         .Bool(true)
                                         .Option(1, 1)
                                         .End()
                                         .SuppressIf()
                                         .Bool(false)
                                         .Option(2, 0x12345, 0, Type::Uint32)
                                         .SuppressIf()
                                         .Bool(true)
                                         .Option(3, 3)
                                         .End(2)
                                         .Option(4, 4, 0, Type::Uint32)
                                         .End()
                                         .Checkbox({})
                                         .End());
  const OptionList list = GetOptionList(page.controls[0]);
  ASSERT_EQ(list.options.size(), 2);
  EXPECT_EQ(list.strings, page.hii_handle);
  EXPECT_EQ(list.options[0].value, 0x12345);
  EXPECT_EQ(list.options[1].text, StringId{4});
  EXPECT_EQ(GetOrderedListValues(page.controls[0]).width, 4);

  EngineHiiHandle() = test::FakeHiiHandle();
  const OptionList checkbox = GetOptionList(page.controls[1]);
  EXPECT_EQ(checkbox.strings, EngineHiiHandle());
  EXPECT_EQ(checkbox.options.at(1).text, StringId::Enabled);
}

TEST(Accessors, TheSuppressingValueIsTheComparisonBeforeTheQuestion) {
  const auto question = [] { return Ifr{}.OneOf({}).Option(1, 1); };
  const struct {
    const char* name;
    Ifr body;
    uint16_t value;
  } kCases[] = {
      {"compared value", Ifr{}.SuppressIf().EqIdVal(7, 3).Append(question().End(2).Opcodes()), 3},
      {"comparison only behind the question",
       Ifr{}.SuppressIf().Bool(true).Append(
           question().InconsistentIf().EqIdVal(7, 3).End(3).Opcodes()),
       0xFFFF},
      {"comparison in a later statement",
       Ifr{}
           .SuppressIf()
           .Bool(true)
           .Append(question().End().Opcodes())
           .Add(Op::EqIdVal, uint16_t{7}, uint16_t{3})
           .End(),
       0xFFFF},
      {"not a suppression", Ifr{}.GrayOutIf().EqIdVal(7, 3).Append(question().End(2).Opcodes()),
       0xFFFF},
  };
  for (const auto& c : kCases) {
    const ControlRecord& control = ParseControl(c.body);
    EXPECT_EQ(GetSuppressingQuestionId(control.condition, control.opcode), c.value) << c.name;
  }
}

TEST(ControlIfr, APatchedCloneLeavesTheOriginalAloneAndOutlivesIt) {
  const ControlRecord& original =
      ParseControl(Ifr{}.SuppressIf().EqIdVal(7, 0xFFFF).OneOf({.prompt = 5}).Option(1, 1).End(2));
  ControlRecord clone = CloneControl(original);
  PatchOpcode(clone, clone.condition.Next(), offsetof(ifr::EqIdVal, value), AsBytes(uint64_t{3}));
  EXPECT_EQ(GetSuppressingQuestionId(original.condition, original.opcode), 0xFFFF);

  test::UseBoardSetupData();
  EXPECT_EQ(GetSuppressingQuestionId(clone.condition, clone.opcode), 3);
  EXPECT_EQ(GetPromptStringId(clone.opcode), StringId{5});

  ReplaceControlOpcode(clone, Ifr{}.OneOf({}).Option(1, 1).Option(2, 2).End().Opcodes());
  EXPECT_EQ(GetOptionList(clone).options.size(), 2);
  EXPECT_EQ(GetSuppressingQuestionId(clone.condition, clone.opcode), 3);
}

}  // namespace
}  // namespace engine
