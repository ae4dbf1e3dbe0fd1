#include "engine/forms/setup_data.h"

#include "engine/forms/page_tables.h"
#include "engine/variables/variable_cache.h"
#include "platform/byte_reader.h"
#include "platform/protocols/setup_variable.h"
#include "resources/string_id.h"
#include "tests/firmware/firmware.h"
#include "tests/support/forms_model.h"
#include "tests/support/gtest.h"
#include "tests/support/setup_data_builder.h"

namespace engine {
namespace {

using Builder = test::SetupDataBuilder;

constexpr Guid kGuid{"11111111-2222-3333-4444-555555555555"};

Builder TwoPages() {
  Builder builder;
  builder.form_sets.push_back({{kGuid, 1, 2}, 300});
  builder.variables.push_back({.guid = kGuid, .name = u"Config", .key = 0xF017, .size = 9});
  builder.specials.push_back({kGuid, u"\\a.efi|\\b.efi", SpecialFlags::BootFilePaths});
  const Builder::Control time{{.variable = 1,
                               .default_count = 1,
                               .type = ControlType::Time,
                               .destination = kNoPage,
                               .flags = 0x0525,
                               .value_width = 3,
                               .stored_width = 3},
                              {1, 2, 3, 4, 5, 6, 0x20, 0, 7, 8, 9}};
  const Builder::Control link{{.type = ControlType::Link, .destination = 1, .opcode = 50}};
  builder.pages.push_back({.form_set = 1, .form_id = 7, .controls = {time, link}});
  return builder;
}

TEST(SetupData, DecodesEveryKindOfRecord) {
  const auto data = ParseSetupData(TwoPages().Build());
  ASSERT_TRUE(data);
  const FormsModel& model = data->model;
  EXPECT_EQ(model.form_sets.at(1), (FormSetRecord{kGuid, 1, 2}));
  EXPECT_EQ(data->package_lengths, std::vector<uint32_t>{300});
  EXPECT_EQ(model.variables.at(1).name, u"Config");
  EXPECT_EQ(model.special_records.at(0).file_paths, u"\\a.efi|\\b.efi");

  const ControlRecord& time = model.pages.at(1).controls.at(0);
  EXPECT_EQ(time.flags, ControlFlags::Built | ControlFlags::Interactive);
  EXPECT_EQ(time.password_rule, PasswordRule::GrayedForUser);
  EXPECT_EQ(time.refresh_interval, 5);
  EXPECT_EQ(time.manufacturing_default, (ByteVector{1, 2, 3}));
  EXPECT_EQ(time.standard_default, (ByteVector{4, 5, 6}));
  EXPECT_EQ(time.defaults, (std::vector<DefaultEntry>{{0x20, {7, 8, 9}}}));
  EXPECT_EQ(model.pages[1].controls.at(1).destination, 1);
  EXPECT_EQ(data->places[1].at(1).opcode, 50);
}

TEST(SetupData, RefusesReferencesThatLeadNowhere) {
  const std::pair<const char*, void (*)(Builder&)> kCases[] = {
      {"no root page", [](Builder& b) { b.pages.clear(); }},
      {"parent", [](Builder& b) { b.pages[1].parent = 2; }},
      {"form set", [](Builder& b) { b.pages[1].form_set = 2; }},
      {"destination", [](Builder& b) { b.pages[1].controls[1].head.destination = 2; }},
      {"two widths", [](Builder& b) { b.pages[1].controls[0].head.stored_width = 4; }},
      {"defaults", [](Builder& b) { b.pages[1].controls[0].head.default_count = 255; }},
  };
  for (const auto& [name, damage] : kCases) {
    Builder builder = TwoPages();
    damage(builder);
    EXPECT_EQ(ParseSetupData(builder.Build()).error(), Status::VolumeCorrupted) << name;
  }
}

TEST(SetupData, RefusesEveryTruncationAndEveryWildHeaderOffset) {
  const ByteVector blob = TwoPages().Build();
  for (size_t size = 0; size < blob.size(); ++size) {
    EXPECT_FALSE(ParseSetupData(ToVector(Bytes{blob}.first(size)))) << size;
  }
  for (size_t at = offsetof(setup_data::Header, global_record); at < sizeof(setup_data::Header);
       at += sizeof(uint32_t)) {
    ByteVector damaged = blob;
    EXPECT_EQ(WriteAt(damaged, at, uint32_t{0xFFFFFFF0}), Status::Success);
    EXPECT_FALSE(ParseSetupData(damaged)) << at;
  }
}

TEST(SetupData, IsTheFirstSectionOfTheImagesFileThatCarriesItsGuid) {
  auto& firmware = fake::Firmware::Get();
  const auto add = [&](const Guid& subtype, Bytes data) {
    firmware.volume.Add(fake::Firmware::kDriverFile, efi::SectionType::FreeformSubtypeGuid,
                        ByteWriter{}.Write(subtype).WriteBytes(data).View());
  };
  add(kGuid, Builder{}.Build());
  EXPECT_EQ(LoadSetupData(firmware.image).error(), Status::NotFound);
  add(setup_data::kSectionGuid, TwoPages().Build());
  add(setup_data::kSectionGuid, Builder{}.Build());
  auto data = LoadSetupData(firmware.image);
  ASSERT_TRUE(data);

  EXPECT_FALSE(IsModalPage(0));
  IndexSetupData(*std::move(data));
  EXPECT_NE(GetPageRecord(1), nullptr);
  EXPECT_EQ(GetPageRecord(2), nullptr);
}

// The boot uses the model as it was loaded; setup changes it, and its end gives it back as loaded.
TEST(SetupData, TheEndOfSetupGivesBackTheModelAsItWasLoaded) {
  fake::Firmware::Get();
  auto data = ParseSetupData(TwoPages().Build());
  ASSERT_TRUE(data);
  data->model.setup_title = StringId::SetupTitle;
  IndexSetupData(*std::move(data));
  ASSERT_NE(GetPageRecord(1), nullptr);
  const PageRecord loaded = *GetPageRecord(1);
  ASSERT_EQ(loaded.controls.size(), 2u);

  Forms().setup_title = StringId{99};
  GetPageRecord(1)->controls.pop_back();
  GetPageRecord(1)->flags = loaded.flags | PageFlags::NotInMenu;
  Forms().pages.pop_front();
  FreePageTables();

  EXPECT_EQ(Forms().setup_title, StringId::SetupTitle);
  EXPECT_EQ(Forms().pages.size(), 2u);
  ASSERT_NE(GetPageRecord(1), nullptr);
  EXPECT_EQ(GetPageRecord(1)->flags, loaded.flags);
  EXPECT_EQ(GetPageRecord(1)->controls.size(), 2u);
  EXPECT_EQ(GetPageRecord(1)->controls[0].standard_default, loaded.controls[0].standard_default);
  EXPECT_EQ(PrebuiltModel().places.size(), 2u);
}

TEST(SetupData, TheBoardsModelPutsItsVariablesWhereTheEngineExpectsThem) {
  test::UseBoardSetupData();
  const std::pair<VariableIndex, StringView> kNames[] = {
      {variable::kSetup, u"Setup"},
      {variable::kLanguage, u"PlatformLang"},
      {variable::kBootTimeout, u"Timeout"},
      {variable::kEngine, u"HLVFBESetup"},
      {variable::kDriveSecurity, u"IDESecDev"},
      {variable::kBootOrder, u"BootOrder"},
      {variable::kLegacyDevOrder, u"LegacyDevOrder"},
      {variable::kBootOptionCount, u"BootManager"},
      {variable::kBootNowCount, u"BootNowCount"},
      {variable::kResetDue, u"ResetDue"},
      {variable::kDynamicPageCount, u"DynamicPageCount"},
      {variable::kSystemAccess, u"SystemAccess"},
      {variable::kExitItems, u"ExitItems"},
      {variable::kDriverOptionCount, u"DriverManager"},
      {variable::kDriverOrder, u"DriverOrder"}};
  for (const auto& [index, name] : kNames) EXPECT_EQ(Forms().variables.at(index).name, name);
  EXPECT_GE(Forms().variables.size(), 55);
  EXPECT_EQ(Forms().variables[variable::kSetup].guid, SetupVariable::kGuid);
  EXPECT_EQ(Forms().variables[variable::kSetup].size, sizeof(SetupVariable));
  EXPECT_TRUE(FindVariableByKey(kResetFlagKey));
  EXPECT_EQ(*GetFormSetRecord(Forms().pages.at(1)), (FormSetRecord{kLinkedFormSetGuid, 1, 0}));
}

}  // namespace
}  // namespace engine
