// The whole system on the fake firmware: the board's services and forms, the files of the real
// firmware volume, and the driver. Time is simulated, so these tests are exact and quick.
//
//   TEST_F(Machine, TheBootTabListsTheDisk) {
//     BootToSetup();
//     ClickText(u"Boot");
//     EXPECT_EQ(ValueOf(u"Boot Option #1"), u"UEFI: Hard Drive (64MB)");
//     Screenshot("boot_tab");
//   }
//
// Until PowerOn, a test may change the variables, add protocols and drives, or plant faults. A
// reset ends the run: look at the variables to see what would have survived it.
#pragma once

#include <functional>
#include <optional>

#include "board/console/pointer_device.h"
#include "platform/protocols/setup_variable.h"
#include "tests/firmware/drive.h"
#include "tests/firmware/firmware.h"
#include "tests/machine/screen_text.h"
#include "tests/support/gtest.h"

class Machine : public testing::Test {
 protected:
  using Key = efi::ScanCode;
  static constexpr char16_t kEnter = u'\r';
  static constexpr char16_t kTab = u'\t';
  static constexpr char16_t kBackspace = u'\b';
  static constexpr uint32_t kShift = efi::kShiftStateValid | efi::kLeftShiftPressed;
  static constexpr uint32_t kControl = efi::kShiftStateValid | efi::kLeftControlPressed;

  Machine();

  // ---- Power ----

  // Starts the driver and the boot manager, and returns once the power-on screen waits.
  void PowerOn();
  // Powers on, presses Delete, and returns when setup has come to rest.
  void BootToSetup();
  // Presses Delete at the power-on screen that PowerOn left waiting, and returns when setup has
  // come to rest: for a test that changes the machine once it is on.
  void EnterSetup();
  // Makes a drive's default loader one that records itself in `booted` and then keeps the machine.
  void AddLoader(fake::Drive& drive);
  bool WasReset() const;

  // Stores "PlatformLang", for a machine that is not yet on.
  void SetLanguage(std::string_view code);
  // Stores the engine's own variable, with the passwords upper-cased as the prompt compares them.
  static void StoreEngineVariable(StringView user_password, StringView admin_password = {},
                                  uint8_t quiet_boot = 0);

  // ---- Time ----

  // Runs until the keys are read and no more than a clock or a spinner moves on the screen.
  void Settle();
  void RunFor(uint64_t duration) { firmware.clock.RunFor(duration); }
  [[nodiscard]] bool RunUntil(const std::function<bool()>& done, uint64_t limit = Seconds(60)) {
    return firmware.clock.RunUntil(done, limit);
  }

  // ---- Input: each of these settles afterwards ----

  void Press(Key key, uint32_t shift_state = 0);
  void Press(char16_t character, uint32_t shift_state = 0);
  void Type(StringView text);
  // Presses Down until the row with that prompt has the focus.
  void FocusRow(StringView prompt);

  // Points are in screen pixels.
  void MoveTo(gfx::IntPoint point);
  void HoldButton(bool down);
  void Click(gfx::IntPoint point);
  // Returns once the click is read, while what it started still moves.
  void ClickWithoutSettling(gfx::IntPoint point);
  void RightClick(gfx::IntPoint point);
  void DoubleClick(gfx::IntPoint point);
  void Drag(gfx::IntPoint from, gfx::IntPoint to);
  // Positive steps scroll down.
  void Wheel(int steps);
  void ClickText(StringView text) { Click(Locate(text)); }

  // ---- The graphical screen; `firmware.console` has the text screen ----

  // Whether some text contains this. A failure lists the texts that are shown.
  testing::AssertionResult Shows(StringView text) const;
  // The middle of the first text that is exactly this, else of the first that contains it.
  gfx::IntPoint Locate(StringView text) const;
  // The nearest text to the right of a prompt.
  String ValueOf(StringView prompt) const;
  // Whether a pixel no more than `reach` across and down from the point is one that `wanted` takes;
  // pixels are 0x00RRGGBB.
  bool PixelNear(gfx::IntPoint point, int reach, const std::function<bool(uint32_t)>& wanted) const;
  // Fails for each text on the screen that is not shown whole, naming the screen, the language and
  // the size, and keeps a screenshot of it.
  void ExpectTextsWhole(std::string_view screen) const;
  // Writes build/host/test-output/<name>.png.
  void Screenshot(std::string_view name) const { firmware.display.SavePng(name); }

  // ---- What is in NVRAM ----

  SetupVariable StoredSetup() const;
  void StoreSetup(const SetupVariable& setup);

  fake::Firmware& firmware = fake::Firmware::Get();
  // With a loader. Reset it before PowerOn for a machine that has nothing to boot.
  std::optional<fake::Drive> disk;
  // Empty. Reset it for a machine without one.
  std::optional<fake::Drive> stick;
  // The drives whose loaders were started.
  std::vector<DevicePath> booted;

 private:
  void Report();
  void PressAndRelease(bool& button);
  void AwaitSetup();

  board::PointerReport pointer_;
  std::optional<gfx::IntPoint> last_click_;
};

// The screen the setup is laid out for and a larger one that it scales to, for tests that take
// the screen as their parameter; the name tells them apart in the test list.
inline const auto kLayoutScreens =
    testing::Values(fake::Display::Resolution{1024, 768}, fake::Display::Resolution{1280, 1024});

inline std::string ScreenName(const testing::TestParamInfo<fake::Display::Resolution>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// Each of the setup's languages on each of those screens, for the tests that look at every text.
struct LanguageAndScreen {
  std::string_view language;
  fake::Display::Resolution screen;
};
std::vector<LanguageAndScreen> EveryLanguageAndScreen();
std::string LanguageAndScreenName(const testing::TestParamInfo<LanguageAndScreen>& info);
