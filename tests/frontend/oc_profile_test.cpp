// The O.C. profile page: saving the settings to a USB stick and loading them back.

#include "board/setup/oc_profile.h"

#include "engine/services/engine_service.h"
#include "frontend/screens/oc_profile_page.h"
#include "platform/protocols/guids.h"
#include "tests/machine/machine.h"
#include "tests/support/config_driver.h"
#include "tests/support/ifr_builder.h"

namespace {

// Works the O.C. profile page with simulated USB sticks: settings are saved to a file, changed in
// the engine's cached variable, and loaded back or refused. The tests compare three things: the
// notice on the screen, the files on the stick and the bytes of the variable. Sticks are prepared
// before the page opens, since the page lists what it finds then, and are pulled later where that
// is the point. Saves and loads end in a notice that must be closed before the next key reaches
// the page.
class OcProfile : public Machine {
 protected:
  void Open() {
    BootToSetup();
    ClickText(u"Tool");
    ClickText(u"O.C. Profile");
  }
  // The modifier picks the kind of file: none writes a .CMO profile, kControl a readable text
  // file. The result notice is left open, so the caller can check it and then press Enter.
  void SaveAs(StringView name, uint32_t shift = 0) {
    Press(Key::F2, shift);
    Type(name);
    ClickText(u"Ok");
  }
  // Gives the engine's cached bytes themselves, not a copy: a write here changes a setting at
  // once. It needs a booted machine, and a test that compares later must copy the bytes first.
  MutableBytes Ventra() { return *engine::FindCachedVariable(u"Ventra", kSetupVariableGuid); }
};

TEST_F(OcProfile, AProfileOnTheStickRestoresChangedSettings) {
  Open();
  ASSERT_TRUE(Shows(u"VELK OC Profile"));
  Screenshot("oc_profile_page");
  const uint8_t saved = Ventra()[1];

  SaveAs(u"first");
  EXPECT_TRUE(Shows(u"BIOS settings saved: fs1:\\first.CMO"));
  Screenshot("oc_profile_saved");
  Press(kEnter);
  ASSERT_TRUE(stick->FindFile(u"\\first.CMO"));
  // A copy, because the next save replaces the file under the same name.
  const ByteVector first = *stick->FindFile(u"\\first.CMO");
  EXPECT_GT(first.size(), 458u);

  // Saving again under the same name replaces the file.
  SaveAs(u"first");
  Press(kEnter);
  // Equal bytes mean that a profile holds nothing that differs between two saves of the same
  // settings, such as a time.
  EXPECT_EQ(*stick->FindFile(u"\\first.CMO"), first);

  // Any value other than the saved one will do; only a real load can bring the old one back.
  Ventra()[1] = saved + 1;
  // Enter chooses the file in the list, the next one says yes and the third closes the notice.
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
  // A file left open would show here, after saving, listing and loading.
  EXPECT_EQ(stick->OpenFiles(), 0u);
}

TEST_F(OcProfile, WithoutAStickItSaysSo) {
  // Pulled before the boot, so the page finds no drive when it starts and gives up with a notice.
  stick.reset();
  Open();
  EXPECT_TRUE(Shows(u"Unable to launch O.C. Profile"));
  Screenshot("oc_profile_no_stick");
  Press(kEnter);
  EXPECT_TRUE(Shows(u"Lumo Flash Utility"));
}

TEST_F(OcProfile, AStickThatTakesNoFileLosesNothing) {
  // An old file under the name that the save will use, so damage to it can be seen.
  stick->AddFile(u"\\keep.CMO", AsBytes(uint32_t{7}));
  stick->media.read_only = true;
  Open();
  SaveAs(u"keep");
  EXPECT_TRUE(Shows(u"USB flash drive with NTFS format is not supported."));
  Screenshot("oc_profile_read_only");
  Press(kEnter);
  // The failed save must leave the old four bytes alone, so the file may not be emptied or deleted
  // before the write is known to work.
  EXPECT_EQ(*stick->FindFile(u"\\keep.CMO"), ToVector(AsBytes(uint32_t{7})));

  stick->media.read_only = false;
  // Less than a profile needs, which is more than 458 bytes: the file can be created, but its
  // contents do not fit.
  stick->capacity = 256;
  SaveAs(u"full");
  EXPECT_TRUE(Shows(u"O.C. Profile failed to save the profile."));
  Press(kEnter);
  EXPECT_FALSE(stick->FindFile(u"\\full.CMO"));  // no part of a profile is left
}

TEST_F(OcProfile, AWrongFileChangesNothing) {
  stick->AddFile(u"\\junk.CMO", AsBytes(uint64_t{0x1234}));
  Open();
  // Copied, since comparing the live bytes with themselves would prove nothing.
  const ByteVector before = ToVector(Ventra());
  Press(kEnter);
  EXPECT_TRUE(Shows(u"Do you want to load the BIOS settings?"));
  Press(kEnter);
  EXPECT_TRUE(Shows(u"(File has been damaged)"));
  Screenshot("oc_profile_damaged");
  Press(kEnter);
  EXPECT_EQ(ToVector(Ventra()), before);
}

// A profile of this board's own making, changed where it names the board or the processor.
TEST_F(OcProfile, AProfileOfAnotherBoardOrProcessorIsRefused) {
  Open();
  SaveAs(u"good");
  Press(kEnter);
  const ByteVector good = *stick->FindFile(u"\\good.CMO");
  constexpr size_t kBoardOffset = 8;
  constexpr size_t kProcessorOffset = 12;
  const struct {
    const char* name;
    size_t offset;
    StringView message;
  } cases[] = {
      {"another board", kBoardOffset, u"(File is not for this platform)"},
      {"another processor family", kProcessorOffset, u"(File is not for this CPU family)"},
  };
  const ByteVector before = ToVector(Ventra());
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    ByteVector changed = good;
    // Flipping bits with a value other than zero makes sure that the byte differs, whatever it
    // was.
    changed[test.offset] ^= 0x5A;
    // The setting is changed before the load and changed back after it. With 0x10 saved, it
    // becomes 0x11, a refused load leaves it, and the second flip gives 0x10 again. Had the file
    // been loaded, the flip would end at 0x11 and the comparison would fail.
    Ventra()[1] ^= 1;
    stick->AddFile(u"\\good.CMO", changed);
    Press(kEnter);
    ASSERT_TRUE(Shows(u"Do you want to load the BIOS settings?"));
    Press(kEnter);
    EXPECT_TRUE(Shows(test.message));
    Press(kEnter);
    Ventra()[1] ^= 1;
    EXPECT_EQ(ToVector(Ventra()), before);  // as it was changed, not as the file has it
  }
}

// Another driver's form with a number and a choice.
ByteVector GadgetForms() {
  constexpr Guid kFormSet{"3F8E1A52-9C07-4B6D-A214-7E5B0C9D1F38"};
  test::Ifr forms;
  forms.FormSet(kFormSet, 2, 3)
      .VarStore(1, kFormSet, "GadgetConfig", 8)
      .Form(1, 2)
      .Numeric({1, 1, 0, ifr::QuestionFlags::None, 4}, ifr::ValueType::Uint8, 0, 100)
      .End()
      .OneOf({2, 1, 1, ifr::QuestionFlags::None, 5}, ifr::ValueType::Uint8)
      .Option(6, 0, 0, ifr::ValueType::Uint8)
      .Option(7, 1, 0, ifr::ValueType::Uint8)
      .End();
  // The texts are named by number, with the driver's list starting at 2: 4 and 5 are the two
  // questions, 6 and 7 the options with the values 0 and 1.
  return forms.End(2).Package();
}

TEST_F(OcProfile, TheSettingsGoToATextFileAndFoldersCanBeWalked) {
  test::ConfigDriver gadget{
      GadgetForms(),
      {u"Gadget", u"Its settings.", u"Gadget Level", u"Gadget Mode", u"Slow", u"Fast"},
      6};
  // Byte 0 is the number, 42, and byte 1 the choice, where 1 stands for "Fast". The eight bytes
  // match the size of the form's variable store.
  gadget.buffer = {42, 1, 0, 0, 0, 0, 0, 0};
  stick->AddFile(u"\\profiles\\old.CMO", AsBytes(uint32_t{1}));
  Open();
  EXPECT_EQ(frontend::CollectCurrentSettings(),
            (std::vector<String>{u"Gadget Level [42]", u"Gadget Mode [Fast]"}));
  SaveAs(u"now", kControl);
  EXPECT_TRUE(Shows(u"BIOS settings saved: fs1:\\now_setting.txt"));
  Press(kEnter);
  const ByteVector* text = stick->FindFile(u"\\now_setting.txt");
  ASSERT_TRUE(text);
  const String expected_end = u"Gadget Level [42]\r\nGadget Mode [Fast]\r\n";
  // More than the two lines must be there: the byte order mark and what comes before the settings.
  ASSERT_GT(text->size(), 2 * expected_end.size());
  EXPECT_EQ((*text)[0], 0xFF);
  EXPECT_EQ((*text)[1], 0xFE);
  // Only the end is compared, as the start varies with the time. The 39 characters take two bytes
  // each, so these are the last 78 bytes.
  EXPECT_EQ(ByteVector(text->end() - 2 * expected_end.size(), text->end()),
            ToVector(ElementBytes(StringView{expected_end})));

  // Into the folder, and back up to the drive's root.
  ClickText(u"profiles");
  EXPECT_TRUE(Shows(u"File Path: fs1:\\profiles\\"));
  EXPECT_TRUE(Shows(u"old.CMO"));
  ClickText(u"..");
  // This text is also the beginning of the path inside the folder, so the missing old.CMO below is
  // what proves the way back up.
  EXPECT_TRUE(Shows(u"File Path: fs1:\\"));
  EXPECT_FALSE(Shows(u"old.CMO"));
  Screenshot("oc_profile_root");
}

// F12 over the page, which runs a modal loop of its own with two lists: the chooser takes its own
// choice, and the page's lists answer as before.
TEST_F(OcProfile, AScreenshotOverThePageLeavesItsListsAsTheyWere) {
  stick->AddFile(u"\\kept.CMO", AsBytes(uint32_t{1}));
  Open();
  Press(Key::F12);
  ASSERT_TRUE(Shows(u"Please select the USB flash drive"));
  // Must reach the chooser on top. If the page's file list took it, the load question would come
  // up instead of the capture notice.
  Press(kEnter);
  ASSERT_TRUE(Shows(u"Screen Capture Successfully"));
  Press(kEnter);
  EXPECT_TRUE(Shows(u"VELK OC Profile"));
  EXPECT_EQ(std::ranges::count_if(stick->FileNames(),
                                  [](const String& name) { return name.ends_with(u".BMP"); }),
            1);
  // The lists under the chooser still know their rows: a click on a file asks about loading it.
  ClickText(u"kept.CMO");
  EXPECT_TRUE(Shows(u"Do you want to load the BIOS settings?"));
  ClickText(u"No");
  EXPECT_TRUE(Shows(u"VELK OC Profile"));
}

// Two sticks: fs1: the first, fs2: the second. The names stand for the sticks as the page found
// them, whatever the drives are called after one is pulled.
class OcProfileWithTwoSticks : public OcProfile {
 protected:
  // Built in place with the fixture, so the second stick is there before any test boots.
  std::optional<fake::Drive> other{std::in_place, fake::Drive::UsbPath(2), u"OTHER"};
};

TEST_F(OcProfileWithTwoSticks, AClickOnADriveListsThatDrive) {
  stick->AddFile(u"\\first.CMO", AsBytes(uint32_t{1}));
  other->AddFile(u"\\second.CMO", AsBytes(uint32_t{2}));
  Open();
  ASSERT_TRUE(Shows(u"first.CMO"));
  ClickText(u"fs2:\\");
  // A row of the drive list must not be taken for a row of the file list, which would ask about
  // loading.
  EXPECT_FALSE(Shows(u"Do you want to load the BIOS settings?"));
  EXPECT_TRUE(Shows(u"File Path: fs2:\\"));
  EXPECT_TRUE(Shows(u"second.CMO"));
  EXPECT_FALSE(Shows(u"first.CMO"));
  Screenshot("oc_profile_second_drive");
  // The file list still answers as a file list.
  ClickText(u"second.CMO");
  EXPECT_TRUE(Shows(u"Do you want to load the BIOS settings?"));
  ClickText(u"No");
  ClickText(u"fs1:\\");
  EXPECT_TRUE(Shows(u"first.CMO"));
}

// With the listed stick pulled, its files are neither loaded from the other stick nor saved there.
TEST_F(OcProfileWithTwoSticks, AStickPulledIsNotTakenForTheOther) {
  Open();
  SaveAs(u"mine");
  Press(kEnter);
  const ByteVector profile = *stick->FindFile(u"\\mine.CMO");
  // The same valid profile lies on the other stick, so a load from the wrong drive would succeed
  // and be noticed.
  other->AddFile(u"\\mine.CMO", profile);
  const uint8_t saved = Ventra()[1];
  Ventra()[1] = saved + 1;
  ASSERT_TRUE(Shows(u"mine.CMO"));

  stick.reset();
  Press(kEnter);
  // The page may ask first or refuse at once; either is accepted, as long as nothing is loaded.
  if (Shows(u"Do you want to load the BIOS settings?")) Press(kEnter);
  EXPECT_FALSE(Shows(u"BIOS settings loaded successfully!"));
  EXPECT_EQ(Ventra()[1], saved + 1);

  SaveAs(u"new");
  EXPECT_FALSE(Shows(u"BIOS settings saved"));
  EXPECT_TRUE(Shows(u"USB flash drive with NTFS format is not supported."));
  Press(kEnter);
  EXPECT_FALSE(other->FindFile(u"\\new.CMO"));
  // Only the planted mine.CMO is there: the save did not fall through to the stick that is left.
  EXPECT_EQ(other->FileNames().size(), 1u);
}

// The path beside the lists keeps to its box and shows the folder whose files are listed.
TEST_F(OcProfile, ALongPathShowsItsLastFolders) {
  // About as long as a path may be.
  constexpr StringView kFolders[] = {u"Profiles of the board",
                                     u"Overclocking",
                                     u"Memory and processor",
                                     u"Tested on the bench",
                                     u"With the stock cooler",
                                     u"Second half of the year",
                                     u"Before the new firmware",
                                     u"With two memory sticks",
                                     u"At the higher voltage",
                                     u"Kept for the record",
                                     u"December",
                                     u"Stable after a night",
                                     u"Stable at last"};
  String path;
  for (const StringView folder : kFolders) path += u"\\" + String{folder};
  stick->AddFile(path + u"\\fast.CMO", AsBytes(uint32_t{1}));
  Open();
  // Each click goes one level down, so every folder must be listed and reachable even when the
  // path no longer fits.
  for (const StringView folder : kFolders) ClickText(folder);
  EXPECT_TRUE(Shows(u"fast.CMO"));
  // The front of the path gives way to an ellipsis, and the last folders stay, as they tell where
  // the listed files are.
  EXPECT_TRUE(Shows(u"File Path: \u2026\\"));
  EXPECT_TRUE(Shows(u"\\Stable after a night\\Stable at last\\"));
  ExpectTextsWhole("o.c. profile, long path");
  Screenshot("oc_profile_long_path");
}

TEST(OcProfileText, TheSettingsFileIsUtf16WithATimeLine) {
  const String lines[] = {u"Fan [Auto]", u"Limit [5]"};
  const ByteVector text = frontend::SettingsFileText(u"[2026/12/29 02:30:00]", lines);
  // The byte order mark comes first; in memory it is FF FE, low byte first. The bracket after it
  // ends the hexadecimal escape, so the mark cannot swallow more characters.
  const String expected = u"\xFEFF[2026/12/29 02:30:00]\r\nFan [Auto]\r\nLimit [5]\r\n";
  EXPECT_EQ(text, ToVector(ElementBytes(StringView{expected})));
}

}  // namespace
