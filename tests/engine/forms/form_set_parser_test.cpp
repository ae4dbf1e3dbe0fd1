#include "engine/forms/parser/form_set_parser.h"

#include <map>

#include "engine/ifr/accessors.h"
#include "platform/protocols/setup_variable.h"
#include "tests/support/forms_model.h"
#include "tests/support/gtest.h"
#include "tests/support/ifr_builder.h"

namespace engine {
namespace {

using ifr::Op;
using test::Control;
using test::FakeHiiHandle;
using test::Ifr;

constexpr Guid kGuid{"11111111-2222-3333-4444-555555555555"};
constexpr Guid kOtherGuid{"99999999-2222-3333-4444-555555555555"};

class FormSetParser : public testing::Test {
 protected:
  FormSetParser() { test::UseBoardSetupData(); }

  // String n reads as the n-th letter.
  Status Parse(const Ifr& source, ParseContext context = {.handle = FakeHiiHandle()}) {
    context.read_string = [](StringId id) { return String(1, u'a' + std::to_underlying(id) - 1); };
    return ParseFormSet(Forms(), TRY(FormSetPackage::From(source.Package())), context);
  }

  static const VariableRecord& VariableOf(ifr::QuestionId id) {
    return Forms().variables.at(Control(id).variable);
  }
};

TEST_F(FormSetParser, RefusesMalformedPackagesAndAddsNothing) {
  const auto form = [] { return Ifr{}.FormSet(kGuid).VarStore(1, kGuid, "V", 1).Form(1); };
  const std::pair<const char*, Ifr> kCases[] = {
      {"length 0", form().Append(ByteVector{0x03, 0x00}).End(2)},
      {"length 1", form().Append(ByteVector{0x03, 0x01}).End(2)},
      {"past the package", form().Append(ByteVector{0x03, 0x7F}).End(2)},
      {"scope left open", form().End()},
      {"END with a scope", form().Open(Op::End).End(3)},
      {"FORM_MAP without a method", form().End().Open(Op::FormMap, uint16_t{2}).End(2)},
      {"no FORM_SET", Ifr{}.Form(1).End()},
      {"empty", Ifr{}},
  };
  const FormsModel before = Forms();
  for (const auto& [name, source] : kCases)
    EXPECT_EQ(Parse(source), Status::InvalidParameter) << name;
  EXPECT_EQ(Parse(Ifr{}.FormSet(kGuid, 0, 0, kOtherGuid).Form(1).End(2)), Status::Aborted);

  ByteVector strings = form().End(2).Package();
  strings[3] = std::to_underlying(efi::HiiPackageType::Strings);
  EXPECT_EQ(FormSetPackage::From(strings).error(), Status::Unsupported);

  EXPECT_EQ(Forms().pages.size(), before.pages.size());
  EXPECT_EQ(Forms().variables.size(), before.variables.size());
  EXPECT_TRUE(Forms().pages[kRootPage].controls.empty());
}

TEST_F(FormSetParser, SurvivesAnyDamagedByte) {
  const ByteVector package = Ifr{}
                                 .FormSet(kGuid)
                                 .NameValueStore(1, kGuid)
                                 .Form(1)
                                 .Ref(2)
                                 .SuppressIf()
                                 .EqIdVal(1, 11)
                                 .Action({.id = 1, .store = 1, .offset = 1})
                                 .End(2)
                                 .OrderedList({.id = 2}, 4)
                                 .Option(1, 1)
                                 .Default(0, 1)
                                 .InconsistentIf()
                                 .Bool(true)
                                 .End(3)
                                 .FormMap(2)
                                 .StringField({.id = 3}, 0, 4)
                                 .Default(0, 1, Ifr::Type::String)
                                 .End(3)
                                 .Package();
  size_t accepted = 0;
  for (size_t at = 0; at < package.size(); ++at) {
    for (const uint8_t byte : {0x00, 0x01, 0x02, 0x29, 0x5D, 0x82, 0xFF}) {
      ByteVector damaged = package;
      damaged[at] = byte;
      const auto checked = FormSetPackage::From(damaged);
      if (!checked) continue;
      FormsModel model{.pages{1}};
      const auto no_strings = [](StringId) { return Result<String>{Status::NotFound}; };
      accepted += Succeeded(ParseFormSet(model, *checked, {FakeHiiHandle(), no_strings}));
      for (const PageRecord& page : model.pages) ASSERT_LT(page.parent, model.pages.size());
    }
  }
  EXPECT_GT(accepted, package.size());
}

TEST_F(FormSetParser, AFormsParentIsThePageOfTheLastRefToIt) {
  using Refs = std::vector<std::vector<ifr::FormId>>;  // of the forms 1, 2, 3...
  const struct {
    const char* name;
    Refs refs;
    std::vector<ifr::FormId> parents;  // of the forms 2, 3...
  } kCases[] = {
      {"chain", {{2}, {3}, {}}, {1, 2}},
      {"no REF", {{}, {}, {}}, {1, 1}},
      {"the last of two", {{2, 3, 4}, {4}, {4}, {}}, {1, 1, 3}},
      {"backwards", {{2, 3}, {}, {2}}, {3, 1}},
      {"to itself, the first form, or none", {{2}, {3}, {3, 1, 0, 9}}, {1, 2}},
      {"a way back makes a circle", {{2}, {3}, {2}}, {1, 2}},
      {"a circle of three", {{}, {3}, {4}, {2}}, {1, 2, 3}},
  };
  for (const auto& [name, refs, parents] : kCases) {
    test::UseBoardSetupData();
    Ifr source = Ifr{}.FormSet(kGuid);
    for (size_t form = 0; form < refs.size(); ++form) {
      source.Form(form + 1);
      for (const ifr::FormId target : refs[form]) source.Ref(target);
      source.End();
    }
    ASSERT_EQ(Parse(source.End()), Status::Success);
    std::vector<ifr::FormId> found;
    for (size_t form = 2; form <= refs.size(); ++form) {
      found.push_back(GetPageRecord(FindPage(kGuid, form)->parent)->form_id);
    }
    EXPECT_EQ(found, parents) << name;
    EXPECT_EQ(FindPage(kGuid, 1)->parent, kRootPage) << name;
  }
}

TEST_F(FormSetParser, PlacesTheTopPageByWhoAsksForIt) {
  constexpr PageIndex kDriverList = 2;
  constexpr auto kNone = PageFlags::None;
  constexpr auto kUnlisted = PageFlags::NotInMenu;
  constexpr Guid kHealth = ifr::kDriverHealthFormSetGuid;
  const struct {
    const char* name;
    Guid guid;
    ParseContext context;
    PageFlags flags;
    PageIndex parent = kRootPage;
    Status status = Status::Success;
  } kCases[] = {
      {"driver", kGuid, {}, kUnlisted | PageFlags::DriverTopPage, kDriverList},
      {"the board's", kGuid, {.is_prebuilt = true}, kNone},
      {"credentials", ifr::kUserCredentialFormSetGuid, {}, kUnlisted},
      {"health", kHealth, {}, kUnlisted, kRootPage, Status::Aborted},
      {"sent", kGuid, {.in_send_form = true}, kNone},
      {"health, sent", kHealth, {.in_send_form = true}, kUnlisted},
      {"health, sent by name", kHealth, {.in_send_form = true, .send_form_guid = kHealth}, kNone},
      {"another is named", kGuid, {.in_send_form = true, .send_form_guid = kHealth}, kUnlisted},
  };
  for (auto [name, guid, context, flags, parent, status] : kCases) {
    SCOPED_TRACE(name);
    test::UseBoardSetupData();
    Forms().driver_pages_parent = kDriverList;
    context.handle = FakeHiiHandle();
    EXPECT_EQ(Parse(Ifr{}.FormSet(guid, 40).Class(3, 4).Form(1, 41).End(2), context), status);
    const PageRecord& page = *FindPage(guid, 1);
    EXPECT_EQ(page.flags, flags);
    EXPECT_EQ(page.parent, parent);
    EXPECT_EQ(page.title, StringId(context.is_prebuilt ? 41 : 40));
    EXPECT_EQ(*GetFormSetRecord(page), (FormSetRecord{guid, 3, 4}));
  }
}

TEST_F(FormSetParser, TheEighthRootLinkHasTwoSpacers) {
  for (int i = 1; i <= 9; ++i) Parse(Ifr{}.FormSet(kGuid).Form(1).End(2), {FakeHiiHandle(i)});
  std::string layout;
  for (const ControlRecord& control : Forms().pages[kRootPage].controls) {
    layout += control.type == ControlType::Link ? 'L' : '.';
  }
  EXPECT_EQ(layout, ".L.L.L.L.L.L.L..L.L");
  EXPECT_EQ(Forms().pages[kRootPage].controls.back().destination, Forms().pages.back().id);
}

TEST_F(FormSetParser, AFormMapTakesTheTitleOfTheStandardMethod) {
  const uint16_t id = 2, first = 5, standard = 6;
  Parse(Ifr{}
            .FormSet(kGuid)
            .Form(1)
            .End()
            .Open(Op::FormMap, id, first, kOtherGuid, standard, ifr::kStandardFormMethodGuid)
            .Numeric({.id = 1})
            .Add(Op::Read)
            .End(2)
            .Open(Op::FormMap, uint16_t{3}, first, kOtherGuid)
            .Numeric({.id = 2})
            .Add(Op::Read)
            .End(3));
  EXPECT_EQ(FindPage(kGuid, 2)->title, StringId{standard});
  EXPECT_TRUE(Control(1).Has(ControlFlags::HasExpressions));
  EXPECT_EQ(FindPage(kGuid, 3)->title, StringId{first});
  EXPECT_FALSE(Control(2).Has(ControlFlags::HasExpressions));
}

TEST_F(FormSetParser, SharesUefiVariablesButNotTheBuffersOfDrivers) {
  for (const uint16_t driver : {1, 2}) {
    const auto question = [driver](uint16_t store) {
      return test::Question{.id = static_cast<uint16_t>(driver * 10 + store), .store = store};
    };
    Parse(Ifr{}
              .FormSet(kGuid)
              .VarStore(1, kGuid, "Buffer", 4)
              .EfiVarStore(2, kGuid, "Efi", 8, 3)
              .VarStore(3, SetupVariable::kGuid, "Setup", 458)
              .Form(1)
              .Numeric(question(0))
              .End()
              .Numeric(question(1))
              .End()
              .Numeric(question(2))
              .End()
              .Numeric(question(3))
              .End()
              .Numeric(question(9))
              .End(3),
          {FakeHiiHandle(driver)});
  }
  EXPECT_NE(Control(11).variable, Control(21).variable);
  EXPECT_EQ(VariableOf(11).hii_handle, FakeHiiHandle(1));
  EXPECT_EQ(Control(12).variable, Control(22).variable);
  EXPECT_EQ(VariableOf(22).attributes, 3);
  EXPECT_EQ(Control(23).variable, variable::kSetup);
  EXPECT_EQ(Control(29).variable, kNoVariable) << "a store that is not declared";
  EXPECT_TRUE(Control(29).Has(ControlFlags::ReadOnly));

  EXPECT_EQ(Control(10).variable, Control(20).variable) << "no store";
  EXPECT_EQ(VariableOf(10).guid, kGuid);
  EXPECT_EQ(VariableOf(10).name, u"Setup");
}

TEST_F(FormSetParser, DeclaringAReadOnlyVariableDoesNotMakeItWritable) {
  Parse(Ifr{}
            .FormSet(kGuid)
            .EfiVarStore(5, kDynamicPageCountGuid, "DynamicPageCount", 2)
            .Form(1)
            .Numeric({.id = 1, .store = 5})
            .End(3));
  EXPECT_EQ(Control(1).variable, variable::kDynamicPageCount);
  EXPECT_EQ(VariableOf(1).kind, VariableKind::Efi | VariableKind::ReadOnly);
  EXPECT_EQ(VariableOf(1).key, 5);
}

TEST_F(FormSetParser, GivesEachNamedValueItsOwnVariableAndLeavesTheBufferAlone) {
  // Its own "Setup" does not share the stores' GUID, so the buffer is the first record of it.
  constexpr Guid kFormSetGuid{"77777777-2222-3333-4444-555555555555"};
  const Ifr source = Ifr{}
                         .FormSet(kFormSetGuid)
                         .VarStore(1, kGuid, "Buffer", 8)
                         .NameValueStore(2, kGuid)
                         .Form(1)
                         .Numeric({.id = 1, .store = 1, .offset = 6})
                         .End()
                         .Numeric({.id = 2, .store = 2, .offset = 2}, Ifr::Type::Uint16)
                         .End()
                         .StringField({.id = 3, .store = 2, .offset = 3}, 0, 10)
                         .End(3);
  Parse(source);
  Parse(Ifr{}
            .FormSet(kOtherGuid)
            .NameValueStore(1, kGuid)
            .Form(1)
            .Numeric({.id = 4, .store = 1, .offset = 2})
            .End(3),
        {FakeHiiHandle(2)});

  const std::map<int, std::tuple<String, int, size_t>> kExpected = {
      {1, {u"Buffer", 8, 6}}, {2, {u"b", 2, 0}}, {3, {u"c", 20, 0}}, {4, {u"b", 1, 0}}};
  for (const auto& [id, expected] : kExpected) {
    const VariableRecord& record = VariableOf(id);
    EXPECT_EQ(std::tuple(record.name, int{record.size}, GetQuestionVarOffset(Control(id))),
              expected);
  }
  EXPECT_EQ(VariableOf(2).hii_handle, FakeHiiHandle(1));

  const size_t variables = Forms().variables.size();
  Parse(source);
  EXPECT_EQ(Forms().variables.size(), variables);
  EXPECT_EQ(Forms().pages.back().controls[2].variable, Control(3).variable);
}

}  // namespace
}  // namespace engine
