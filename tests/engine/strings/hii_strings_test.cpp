#include "engine/strings/hii_strings.h"

#include "engine/strings/hii_protocols.h"
#include "engine/strings/languages.h"
#include "engine/strings/text_metrics.h"
#include "platform/byte_writer.h"
#include "platform/protocol.h"
#include "platform/variable.h"
#include "resources/string_id.h"
#include "tests/firmware/firmware.h"
#include "tests/support/gtest.h"

namespace engine {
namespace {

void SetPlatformLanguage(std::string_view code) {
  EXPECT_EQ(SetVariable(u"PlatformLang", efi::kGlobalVariableGuid, kVariableStored,
                        ByteWriter{}.WriteAsciiString(code).View()),
            Status::Success);
}

TEST(Languages, ChoosesAWholeMatchBeforeARelatedOne) {
  const struct {
    std::string_view supported, first, second, best;
  } kCases[] = {
      {"fr-FR;en-GB;en-US", "en-US", "", "en-US"},
      {"fr-FR;en-GB;en", "en-US", "", "en"},
      {"fr-FR;en-GB", "en-US", "fr-FR", "en-GB"},
      {"fr-FR;en-US", "en", "", "en-US"},
      {"zh-Hant;zh-Hans", "zh-Hant", "", "zh-Hant"},
      {"fr-FR;de-DE", "", "de-DE", "de-DE"},
      {"fr-FR;eng", "en-US", "", ""},
  };
  for (const auto& [supported, first, second, best] : kCases) {
    EXPECT_EQ(ChooseBestLanguage(supported, {first, second}), best) << supported;
  }
}

class HiiStrings : public testing::Test {
 protected:
  HiiStrings() {
    firmware_.AttachDriverStrings();
    auto* database = LocateHiiProtocols()->database;
    EXPECT_EQ(database->NewPackageList(database,
                                       HandleProtocol<efi::HiiPackageListHeader>(firmware_.image),
                                       nullptr, &EngineHiiHandle()),
              Status::Success);
  }

  fake::Firmware& firmware_ = fake::Firmware::Get();
  efi::HiiHandle english_ = firmware_.hii.Add(nullptr, {}, {u"Only", String(1000, u'x')});
};

TEST_F(HiiStrings, ComeInThePlatformLanguageAsItWasFirstRead) {
  EXPECT_EQ(GetHiiString(StringId::Enabled), u"Enabled");
  SetPlatformLanguage("de-DE");
  EXPECT_EQ(GetHiiString(StringId::Enabled), u"Aktiviert");
  EXPECT_EQ(GetHiiString(EngineHiiHandle(), StringId::Enabled, "es-ES"), u"Habilitado");

  SetPlatformLanguage("es-ES");
  EXPECT_EQ(GetHiiString(StringId::Enabled), u"Aktiviert");
  EXPECT_EQ(*GetHiiStringBestLanguage(EngineHiiHandle(), StringId::Enabled), u"Habilitado");
  LanguageState().clear();
  EXPECT_EQ(GetHiiString(StringId::Enabled), u"Habilitado");
}

TEST_F(HiiStrings, FallBackToEnglishAndThenToAnyLanguage) {
  SetPlatformLanguage("fr-FR");
  EXPECT_EQ(GetHiiString(english_, StringId{2}), u"Only");
  EXPECT_EQ(GetHiiString(english_, StringId{3}), String(1000, u'x'));
  EXPECT_EQ(ReadHiiString(english_, StringId{4}).error(), Status::NotFound);

  firmware_.faults.Fail("GetString", Status::InvalidLanguage, 0, 2);
  EXPECT_EQ(GetHiiString(StringId::Enabled), u"Enabled") << "the package list's first language";
}

TEST_F(HiiStrings, AreSetUnderOneIdInEveryLanguageOfTheList) {
  LanguageList() = {{"ko-KR"}, {"en"}, {"zh-Hant"}};
  const efi::HiiHandle handle = EngineHiiHandle();
  const StringId id = SetStringAllLanguages(handle, kNewString, u"new");
  for (const char* code : {"ko-KR", "en-US", "zh-Hant"}) {
    EXPECT_EQ(firmware_.hii.Text(handle, id, code), u"new") << code;
  }
  EXPECT_EQ(firmware_.hii.Text(handle, id, "zh-Hans"), u"");
  EXPECT_EQ(firmware_.hii.Text(handle, AddStringInAllLanguages(handle, u"all"), "zh-Hans"), u"all");

  EXPECT_EQ(SetStringAllLanguages(english_, kNewString, u"skips Korean"), StringId{4});
  EXPECT_EQ(SetHiiString(english_, StringId{2}, "ko-KR", u"refused"), kNoString);
  EXPECT_EQ(SetHiiString(english_, StringId{2}, "en-GB", u"near enough"), StringId{2});
  EXPECT_EQ(GetHiiString(english_, StringId{2}), u"near enough");
}

TEST_F(HiiStrings, ANewStringIsWrittenOnlyInTheLanguagesThatLackIt) {
  const efi::HiiHandle handle = EngineHiiHandle();
  for (const bool database_copies : {false, true}) {
    SCOPED_TRACE(database_copies);
    firmware_.hii.new_string_in_every_language = database_copies;
    const size_t writes = firmware_.faults.Calls("SetString");
    const StringId id = AddStringInAllLanguages(handle, u"all");
    for (const char* code : {"ko-KR", "en-US", "zh-Hans", "zh-Hant"}) {
      EXPECT_EQ(firmware_.hii.Text(handle, id, code), u"all") << code;
    }
    const size_t others = SplitLanguages(GetHiiLanguages(handle)).size() - 1;
    EXPECT_EQ(firmware_.faults.Calls("SetString") - writes, database_copies ? 0 : others);
  }
}

TEST_F(HiiStrings, AreMeasuredInColumnsWithOneFontCallForEachCharacter) {
  EXPECT_EQ(GetStringDisplayWidth(u"ABC"), 57);
  EXPECT_EQ(GetStringColumns(u"A有効CAB"), 8);
  EXPECT_EQ(firmware_.faults.Calls("GetGlyph"), 5);

  const StringId lines = AddStringInAllLanguages(english_, u"abc\r\na\r\nabcde");
  EXPECT_EQ(GetWidestLineById(english_, lines), 5);
  EXPECT_EQ(GetStringWidthById(english_, kNoString), 0);
}

TEST_F(HiiStrings, RenderAsOneLineInTheGivenColours) {
  const size_t blocks = firmware_.pool.Blocks();
  const auto image = RenderStringImage(u"A B", {.red = 200}, {.blue = 100});
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 24);
  ASSERT_EQ(image->pixels.size(), 24 * 19);
  EXPECT_EQ(image->pixels[9 * 24 + 20].red, 200);
  EXPECT_EQ(image->pixels[9 * 24 + 12].blue, 100);
  EXPECT_EQ(firmware_.pool.Blocks(), blocks);
}

}  // namespace
}  // namespace engine
