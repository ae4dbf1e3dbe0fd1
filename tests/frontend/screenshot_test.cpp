// F12: the screen as a BMP file on a USB stick, read back by an independent decoder.

#include "frontend/tools/screenshot.h"

#include <cstdlib>

#include "engine/strings/hii_strings.h"
#include "platform/firmware.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/protocols/post_manager.h"
#include "resources/string_id.h"
#include "tests/frontend/dialog_test.h"
#include "tests/support/paths.h"

namespace {

constexpr StringView kChooserTitle = u"Please select the USB flash drive";

class Screenshot : public DialogTest {
 protected:
  // The name that the clock of the fake firmware gives at this moment.
  std::vector<String> BmpFiles(const fake::Drive& drive) const {
    std::vector<String> files;
    for (const String& name : drive.FileNames()) {
      if (name.ends_with(u".BMP")) files.push_back(name);
    }
    return files;
  }

  // Chooses the stick in the chooser, and closes the message that answers.
  void CaptureOntoTheStick(StringView title, StringView message, std::string_view picture) {
    BootToSetup();
    Press(Key::F12);
    ASSERT_TRUE(Shows(kChooserTitle));
    Press(kEnter);
    EXPECT_FALSE(Shows(kChooserTitle));
    EXPECT_TRUE(Shows(title));
    EXPECT_TRUE(Shows(message));
    Machine::Screenshot(picture);
    Press(kEnter);
    EXPECT_TRUE(Shows(u"Main"));
  }

  PostManagerProtocol& PostManager() { return *LocateProtocol<PostManagerProtocol>(); }

  // F12 over whatever is shown, Enter on the stick, and Enter on the answer.
  void CaptureOverADialog(StringView dialog_text) {
    Press(Key::F12);
    ASSERT_TRUE(Shows(kChooserTitle));
    Press(kEnter);
    EXPECT_FALSE(Shows(kChooserTitle));
    ASSERT_TRUE(Shows(u"Screen Capture Successfully"));
    Press(kEnter);
    EXPECT_TRUE(Shows(dialog_text));
    EXPECT_FALSE(BmpFiles(*stick).empty());
  }

  // True when the picture decodes to exactly the pixels of the PNG.
  static bool SamePicture(const std::string& bmp, const std::string& png) {
    const std::string command =
        "/usr/bin/python3 -c \"import sys; from PIL import Image; "
        "a, b = (Image.open(p).convert('RGB') for p in sys.argv[1:]); "
        "sys.exit(a.size != b.size or a.tobytes() != b.tobytes())\" " +
        bmp + " " + png;
    return std::system(command.c_str()) == 0;
  }
};

TEST_F(Screenshot, F12WritesTheScreenAsItWasToTheStick) {
  BootToSetup();
  const std::string before = firmware.display.SavePng("screenshot_before");
  Press(Key::F12);
  ASSERT_TRUE(Shows(kChooserTitle));
  // The stick is the second volume and the first USB one.
  EXPECT_TRUE(Shows(u"fs0:\\ [USB 64 MB]"));
  Machine::Screenshot("screenshot_chooser");
  Press(kEnter);
  EXPECT_FALSE(Shows(kChooserTitle));
  EXPECT_TRUE(Shows(u"Screen Capture Successfully"));
  EXPECT_TRUE(Shows(u"Image saved in fs1:\\2603150930"));
  Machine::Screenshot("screenshot_saved");
  Press(kEnter);
  EXPECT_TRUE(Shows(u"Main"));

  const std::vector<String> files = BmpFiles(*stick);
  ASSERT_EQ(files.size(), 1u);
  // Twelve digits of the clock: year, month, day, hour, minute, second.
  EXPECT_EQ(files[0].size(), String{u"260315093000.BMP"}.size());
  EXPECT_TRUE(files[0].starts_with(u"2603150930")) << fake::ToUtf8(files[0]);
  const ByteVector& bmp = *stick->FindFile(files[0]);
  EXPECT_EQ(bmp.size(), 54u + 1024 * 768 * 4);
  const std::string path = test::OutputPath("screenshot.bmp");
  test::WriteFile(path, bmp);
  EXPECT_TRUE(SamePicture(path, before));
  EXPECT_TRUE(BmpFiles(*disk).empty());
}

TEST_F(Screenshot, EscapeWritesNothing) {
  BootToSetup();
  Press(Key::F12);
  ASSERT_TRUE(Shows(kChooserTitle));
  Press(Key::Escape);
  EXPECT_FALSE(Shows(kChooserTitle));
  EXPECT_TRUE(Shows(u"Main"));
  EXPECT_TRUE(BmpFiles(*stick).empty());
}

TEST_F(Screenshot, WithoutAStickNothingIsAsked) {
  stick.reset();
  BootToSetup();
  Press(Key::F12);
  EXPECT_FALSE(Shows(kChooserTitle));
  EXPECT_TRUE(Shows(u"Screen Capture Failed"));
  EXPECT_TRUE(Shows(u"Please ensure that USB flash drive with available"));
  Machine::Screenshot("screenshot_no_stick");
  // F12 in that message does nothing.
  Press(Key::F12);
  EXPECT_TRUE(Shows(u"Screen Capture Failed"));
  Press(kEnter);
  EXPECT_FALSE(Shows(u"Screen Capture Failed"));
  EXPECT_TRUE(Shows(u"Main"));
  EXPECT_TRUE(BmpFiles(*disk).empty());
}

// A stick that takes only part of the picture, or none of it, keeps no file.
TEST_F(Screenshot, AFullStickKeepsNoFile) {
  stick->capacity = 4096;
  CaptureOntoTheStick(u"Screen Capture Failed", u"USB flash drive is out of resources.",
                      "screenshot_full_stick");
  EXPECT_TRUE(BmpFiles(*stick).empty());
  EXPECT_EQ(stick->OpenFiles(), 0u);
}

TEST_F(Screenshot, AReadOnlyStickKeepsNoFile) {
  stick->media.read_only = true;
  CaptureOntoTheStick(u"Screen Capture Failed",
                      u"USB flash drive with NTFS format is not supported.",
                      "screenshot_read_only_stick");
  EXPECT_TRUE(BmpFiles(*stick).empty());
  EXPECT_EQ(stick->OpenFiles(), 0u);
}

// The chooser that F12 opens over a dialog takes its own choice: the dialog under it stays open,
// and its caller gets only the user's own answer to it.
TEST_F(Screenshot, TheChooserWorksOverADriversMessageBox) {
  BootToSetup();
  std::optional<uint8_t> button;
  CallInSetup([&] {
    uint8_t answer = 0xFF;
    (void)PostManager().PostMessageBox(u"Driver", u"Go on with the driver's work?",
                                       MessageBoxType::YesNo, &answer);
    button = answer;
  });
  ASSERT_TRUE(Shows(u"Go on with the driver's work?"));
  CaptureOverADialog(u"Go on with the driver's work?");
  EXPECT_EQ(button, std::nullopt);
  ClickText(u"No");
  EXPECT_EQ(button, kAnswerCancel);
  EXPECT_FALSE(Shows(u"Go on with the driver's work?"));
}

TEST_F(Screenshot, TheChooserWorksOverADriversPopupMenu) {
  BootToSetup();
  std::vector<PopupMenuItem> items;
  for (const StringView text : {u"First", u"Second"})
    items.push_back({.text = engine::AddStringInAllLanguages(engine::EngineHiiHandle(), text)});
  std::optional<Status> status;
  uint16_t index = 0xFFFF;
  CallInSetup([&] {
    status = PostManager().ShowPopupMenu(engine::EngineHiiHandle(), StringId::SelectFileSystem,
                                         StringId{0xFFFF}, items.data(), 2, &index);
  });
  ASSERT_TRUE(Shows(u"Second"));
  CaptureOverADialog(u"Second");
  EXPECT_EQ(status, std::nullopt) << "the driver got a choice that the user never made";
  Press(Key::Down);
  Press(kEnter);
  EXPECT_EQ(status, Status::Success);
  EXPECT_EQ(index, 1);
}

// F12 over the capture's own answer.
TEST_F(Screenshot, TheChooserWorksOverTheImageSavedBox) {
  BootToSetup();
  Press(Key::F12);
  Press(kEnter);
  ASSERT_TRUE(Shows(u"Screen Capture Successfully"));
  RunFor(Seconds(1));
  CaptureOverADialog(u"Screen Capture Successfully");
  EXPECT_EQ(BmpFiles(*stick).size(), 2u);
  Press(kEnter);
  EXPECT_FALSE(Shows(u"Screen Capture Successfully"));
  EXPECT_TRUE(Shows(u"Main"));
}

// However many dialogs stand on the screen, it is dimmed once: the chooser over a question dims
// the page no further than the question alone.
TEST_F(Screenshot, TheChooserOverADialogDimsThePageOnce) {
  BootToSetup();
  const gfx::IntPoint corner{8, 8};  // Outside every band.
  const uint32_t page = firmware.display.At(corner.x, corner.y);
  Press(Key::F2);
  ASSERT_TRUE(Shows(u"Load Previous Values?"));
  const uint32_t dimmed = firmware.display.At(corner.x, corner.y);
  EXPECT_NE(dimmed, page);
  Press(Key::F12);
  ASSERT_TRUE(Shows(kChooserTitle));
  Machine::Screenshot("screenshot_chooser_over_a_question");
  EXPECT_EQ(firmware.display.At(corner.x, corner.y), dimmed);
  Press(Key::Escape);
  EXPECT_TRUE(Shows(u"Load Previous Values?"));
  EXPECT_EQ(firmware.display.At(corner.x, corner.y), dimmed);
}

// The picture goes to the stick that was chosen, whatever the volumes are called by the time the
// user chooses. The second stick, fs2:, is chosen after one of the sticks was pulled.
class ScreenshotWithTwoSticks : public Screenshot {
 protected:
  void ChooseTheSecondAfterPulling(std::optional<fake::Drive>& pulled) {
    BootToSetup();
    Press(Key::F12);
    ASSERT_TRUE(Shows(u"fs1:\\ [USB 64 MB]"));
    Press(Key::Down);
    pulled.reset();
    Press(kEnter);
  }

  std::optional<fake::Drive> other{std::in_place, fake::Drive::UsbPath(2), u"OTHER"};
};

// The first stick gone, the second is fs1: by now, and still the one written.
TEST_F(ScreenshotWithTwoSticks, ThePictureGoesToTheStickChosen) {
  ChooseTheSecondAfterPulling(stick);
  EXPECT_TRUE(Shows(u"Screen Capture Successfully"));
  EXPECT_TRUE(Shows(u"Image saved in fs2:\\"));
  Press(kEnter);
  EXPECT_EQ(BmpFiles(*other).size(), 1u);
  EXPECT_TRUE(BmpFiles(*disk).empty());
}

TEST_F(ScreenshotWithTwoSticks, WithTheChosenStickGoneNothingIsWritten) {
  ChooseTheSecondAfterPulling(other);
  EXPECT_TRUE(Shows(u"Screen Capture Failed"));
  Press(kEnter);
  EXPECT_TRUE(Shows(u"Main"));
  EXPECT_TRUE(BmpFiles(*stick).empty());
  EXPECT_TRUE(BmpFiles(*disk).empty());
}

// An older file of the same name keeps nothing of itself behind the new picture.
TEST_F(Screenshot, AnOlderLongerFileOfTheSameNameIsReplacedWhole) {
  constexpr size_t kPictureSize = 54 + 1024 * 768 * 4;
  const ByteVector old(kPictureSize + 4096, 0xEE);
  BootToSetup();
  Press(Key::F12);
  ASSERT_TRUE(Shows(kChooserTitle));
  // The file is named after the second in which Enter is read: one of the next few.
  efi::Time now{};
  ASSERT_EQ(RuntimeServices().GetTime(&now, nullptr), Status::Success);
  std::vector<String> names;
  for (int second = now.second; second < now.second + 3 && second < 60; ++second) {
    names.push_back(Format(u"%02d%02d%02d%02d%02d%02d.BMP", now.year - 2000, now.month, now.day,
                           now.hour, now.minute, second));
    stick->AddFile(u"\\" + names.back(), old);
  }
  Press(kEnter);
  ASSERT_TRUE(Shows(u"Screen Capture Successfully"));
  size_t replaced = 0;
  for (const String& name : names) {
    const ByteVector& file = *stick->FindFile(u"\\" + name);
    if (file.size() == old.size() && file == old) continue;
    ++replaced;
    EXPECT_EQ(file.size(), kPictureSize) << fake::ToUtf8(name);
  }
  EXPECT_EQ(replaced, 1u);
}

}  // namespace
