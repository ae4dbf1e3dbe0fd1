// The O.C. profile page: saving the settings to a USB stick and loading them back.

#include "board/setup/oc_profile.h"

#include "engine/services/engine_service.h"
#include "frontend/screens/oc_profile_page.h"
#include "platform/protocols/guids.h"
#include "tests/machine/machine.h"

namespace {

class OcProfile : public Machine {
 protected:
  void Open() {
    BootToSetup();
    ClickText(u"Tool");
    ClickText(u"O.C. Profile");
  }
  void SaveAs(StringView name, uint32_t shift = 0) {
    Press(Key::F2, shift);
    Type(name);
    ClickText(u"Ok");
  }
  MutableBytes Ventra() { return *engine::FindCachedVariable(u"Ventra", kSetupVariableGuid); }
};

TEST_F(OcProfile, AProfileOnTheStickRestoresChangedSettings) {
  Open();
  ASSERT_TRUE(Shows(u"VELK OC Profile"));
  Screenshot("oc_profile_page");
  const uint8_t saved = Ventra()[1];

  SaveAs(u"first");
  EXPECT_TRUE(Shows(u"BIOS settings saved: USB1:\\first.CMO"));
  Screenshot("oc_profile_saved");
  Press(kEnter);
  ASSERT_TRUE(stick->FindFile(u"\\first.CMO"));
  const ByteVector first = *stick->FindFile(u"\\first.CMO");
  EXPECT_GT(first.size(), 458u);

  // Saving again under the same name replaces the file.
  SaveAs(u"first");
  Press(kEnter);
  EXPECT_EQ(*stick->FindFile(u"\\first.CMO"), first);

  Ventra()[1] = saved + 1;
  Press(kEnter);
  EXPECT_TRUE(Shows(u"Do you want to load the BIOS settings?"));
  Press(kEnter);
  EXPECT_TRUE(Shows(u"BIOS settings loaded successfully!"));
  Press(kEnter);
  EXPECT_EQ(Ventra()[1], saved);

  Press(Key::Escape);
  EXPECT_TRUE(Shows(u"Do you want to exit O.C. Profile?"));
  Press(kEnter);
  EXPECT_TRUE(Shows(u"Lumo Flash Utility"));
  EXPECT_EQ(stick->OpenFiles(), 0u);
}

TEST_F(OcProfile, WithoutAStickItSaysSo) {
  stick.reset();
  Open();
  EXPECT_TRUE(Shows(u"Unable to launch O.C. Profile"));
  Screenshot("oc_profile_no_stick");
  Press(kEnter);
  EXPECT_TRUE(Shows(u"Lumo Flash Utility"));
}

TEST_F(OcProfile, AStickThatTakesNoFileLosesNothing) {
  stick->AddFile(u"\\keep.CMO", AsBytes(uint32_t{7}));
  stick->media.read_only = true;
  Open();
  SaveAs(u"keep");
  EXPECT_TRUE(Shows(u"USB flash drive with NTFS format is not supported."));
  Screenshot("oc_profile_read_only");
  Press(kEnter);
  EXPECT_EQ(*stick->FindFile(u"\\keep.CMO"), ToVector(AsBytes(uint32_t{7})));

  stick->media.read_only = false;
  stick->capacity = 256;
  SaveAs(u"full");
  EXPECT_TRUE(Shows(u"O.C. Profile failed to save the profile."));
  Press(kEnter);
}

TEST_F(OcProfile, AWrongFileChangesNothing) {
  stick->AddFile(u"\\junk.CMO", AsBytes(uint64_t{0x1234}));
  Open();
  const ByteVector before = ToVector(Ventra());
  Press(kEnter);
  EXPECT_TRUE(Shows(u"Do you want to load the BIOS settings?"));
  Press(kEnter);
  EXPECT_TRUE(Shows(u"(File has been damaged)"));
  Screenshot("oc_profile_damaged");
  Press(kEnter);
  EXPECT_EQ(ToVector(Ventra()), before);
}

TEST(OcProfileText, TheSettingsFileIsUtf16WithATimeLine) {
  const String lines[] = {u"Fan [Auto]", u"Limit [5]"};
  const ByteVector text = frontend::SettingsFileText(u"[2026/12/29 02:30:00]", lines);
  const String expected = u"\xFEFF[2026/12/29 02:30:00]\r\nFan [Auto]\r\nLimit [5]\r\n";
  EXPECT_EQ(text, ToVector(ElementBytes(StringView{expected})));
}

}  // namespace
