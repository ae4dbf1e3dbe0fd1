// Texts made at run time and set into a package's string ids, as the screens read them.

#include "engine/strings/hii_strings.h"
#include "frontend/elements/text.h"
#include "resources/string_id.h"
#include "tests/frontend/setup_fixture.h"

namespace {

using RunTimeTexts = SetupTest;

TEST_F(RunTimeTexts, AreSetUnderOneIdInEveryLanguageOfThePackageAndCutAt1023Characters) {
  BootToSetup();
  const efi::HiiHandle handle = engine::EngineHiiHandle();
  const StringId id = engine::AddStringInAllLanguages(handle, u"before");
  ASSERT_NE(id, engine::kNoString);
  const String long_text(1100, u'x');
  ASSERT_EQ(frontend::SetHiiStringAllLanguages(handle, id, long_text), Status::Success);
  for (const char* language : {"en-US", "de-DE", "ru-RU", "ja-JP", "zh-Hans"}) {
    EXPECT_EQ(firmware.hii.Text(handle, id, language), long_text.substr(0, 1023)) << language;
  }
  EXPECT_EQ(frontend::SetHiiStringAllLanguages(nullptr, id, u"nowhere"), Status::NotFound);
}

}  // namespace
