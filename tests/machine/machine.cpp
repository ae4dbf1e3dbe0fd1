/*
 * Drives the setup program as a user would, on simulated firmware whose time moves on with RunFor
 * and RunUntil. The constructor prepares display, volume, services and drives; PowerOn then starts
 * the driver and the boot manager as a clock task. Keys go to the fake keyboard, and mouse input
 * through the shared state in pointer_, after which Settle usually waits for a calm picture.
 * Checks read the view tree, the pixels or the stored variables.
 */
#include "tests/machine/machine.h"

#include <algorithm>
#include <cstring>

#include "board/board.h"
#include "board/boot/boot_manager.h"
#include "board/boot/disk_options.h"
#include "board/guids.h"
#include "board/sensors/memory_controller.h"
#include "driver/entry.h"
#include "engine/passwords/setup_password.h"
#include "engine/strings/languages.h"
#include "platform/contains.h"
#include "platform/format.h"
#include "platform/text.h"
#include "platform/variable.h"
#include "tests/machine/text_fit.h"
#include "tests/support/paths.h"
#include "toolkit/core/desktop.h"

namespace {

constexpr StringView kDefaultLoader = u"\\EFI\\BOOT\\BOOTX64.EFI";
// Turns of the main loop are this far apart, which also makes animations cheap.
constexpr uint64_t kTurnTime = Milliseconds(10);
constexpr uint64_t kRestTime = Milliseconds(120);
constexpr int kMaxRestChecks = 25;
constexpr uint64_t kBetweenSingleClicks = Milliseconds(500);

// One changed pixel counts its whole run of 32. At 1024x768 a fiftieth is 15728 pixels, so 491
// changed runs (15712) are still calm and 492 (15744) are not.
bool DiffersMuch(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  constexpr size_t kRun = 32;
  constexpr size_t kSmallShare = 50;
  if (a.size() != b.size()) return true;
  size_t changed = 0;
  for (size_t i = 0; i + kRun <= a.size(); i += kRun)
    if (std::memcmp(&a[i], &b[i], kRun * sizeof a[i]) != 0) changed += kRun;
  return changed > a.size() / kSmallShare;
}

int32_t ToDeviceUnits(int pixel, int screen_size) {
  // Aims at the middle of the pixel, so that rounding has room on both sides: pixel 0 of 1024
  // becomes 1/2048 of the range.
  return (2 * pixel + 1) * board::PointerReport::kRange / (2 * screen_size);
}

// An exact match beats an earlier partial one: "Boot" wins over "Boot Option #1" above it. The
// result points into `texts`, which must outlive it.
const ScreenText* Find(const std::vector<ScreenText>& texts, StringView wanted) {
  auto found = std::ranges::find(texts, wanted, &ScreenText::text);
  if (found == texts.end())
    found = std::ranges::find_if(texts, [&](auto& shown) { return shown.text.contains(wanted); });
  return found != texts.end() ? &*found : nullptr;
}

}  // namespace

Machine::Machine() {
  firmware.clock.poll_time = kTurnTime;
  firmware.display.SetModes({{1024, 768}, {800, 600}, {640, 480}});
  constexpr size_t kLargeTextMode = 2;
  EXPECT_EQ(firmware.system_table.con_out->SetMode(firmware.system_table.con_out, kLargeTextMode),
            Status::Success);

  EXPECT_EQ(firmware.volume.AddImage(test::ReadFile(test::GeneratedPath("board/volume.fv"))),
            Status::Success);
  firmware.SetDriverFile(board::kSetupDriverFileGuid);
  firmware.AttachDriverStrings();
  EXPECT_EQ(board::InstallServices(), Status::Success);
  // The processor's system-management network answers at its data register for the address put
  // into its index register, as the board's memory controller has it.
  firmware.hardware.on_memory_write = [this](uint64_t address, uint32_t value) {
    if (address != board::kSmnIndexAddress) return;
    const uint32_t data = board::ReadSmnRegister(value);
    // Lowest byte first: 0x11223344 is stored as 44, 33, 22, 11.
    for (uint64_t i = 0; i < sizeof data; ++i)
      firmware.hardware.memory[board::kSmnDataAddress + i] = static_cast<uint8_t>(data >> (8 * i));
  };

  AddLoader(disk.emplace(fake::Drive::SataPath(), u"SYSTEM"));
  stick.emplace(fake::Drive::UsbPath());
}

void Machine::PowerOn() {
  board::ProgramMemoryController();
  // A failed ASSERT leaves only this lambda: the boot manager is then not run, but PowerOn still
  // continues.
  firmware.clock.Start([this] {
    ASSERT_EQ(SetupEngineEntry(firmware.image), Status::Success);
    board::UpdateDiskBootOptions();
    EXPECT_EQ(board::RunBootManager(), Status::Success);
  });
  RunFor(kRestTime);
}

// Delete is held from power-on, as it must be when a saved time-out of 0 leaves no wait for it.
void Machine::BootToSetup() {
  firmware.keyboard.Press(Key::Delete);
  PowerOn();
  AwaitSetup();
}

void Machine::EnterSetup() {
  firmware.keyboard.Press(Key::Delete);
  AwaitSetup();
}

void Machine::AwaitSetup() {
  // Any text counts as open, because ReadScreenTexts is empty while the desktop is closed.
  ASSERT_TRUE(RunUntil([] { return !ReadScreenTexts().empty(); }, Seconds(10)))
      << "Setup did not open.\n"
      << firmware.debug_log << firmware.console.Dump();
  Settle();
}

void Machine::AddLoader(fake::Drive& drive) {
  drive.AddFile(kDefaultLoader, ElementBytes(std::string_view{"MZ"}));
  firmware.images.Add(DevicePath{drive.Path()}.AppendFile(kDefaultLoader),
                      [this, path = drive.Path()](efi::Handle) {
                        booted.push_back(path);
                        firmware.clock.StopTask();
                        return Status::Success;
                      });
}

void Machine::SetLanguage(std::string_view code) {
  std::string stored{code};
  // The stored value includes its terminator: "en-US" takes 6 bytes.
  stored.push_back('\0');
  ASSERT_EQ(SetVariable(u"PlatformLang", efi::kGlobalVariableGuid, kVariableStored,
                        ElementBytes(std::string_view{stored})),
            Status::Success);
}

void Machine::StoreEngineVariable(StringView user_password, StringView admin_password,
                                  uint8_t quiet_boot) {
  static constexpr Guid kEngineVariableGuid{"C811FA38-42C8-4579-A9BB-60E94EDDFB34"};
  engine::EngineVariable value{.quiet_boot = quiet_boot};
  // Copies whole UTF-16 units, two bytes each: "ab" becomes "AB" and fills four bytes. The text
  // must fit into kPasswordSize bytes.
  const auto put = [](uint8_t(&field)[engine::EngineVariable::kPasswordSize], StringView text) {
    const String upper = ToUpper(text);
    std::copy_n(ElementBytes(StringView{upper}).begin(), upper.size() * 2, field);
  };
  put(value.user_password, user_password);
  put(value.admin_password, admin_password);
  ASSERT_EQ(
      SetVariable(u"HLVFBESetup", kEngineVariableGuid, kVariableStoredBootOnly, AsBytes(value)),
      Status::Success);
}

bool Machine::WasReset() const { return firmware.runtime.reset.has_value(); }

// Lets the queued keys be read first, as the picture cannot yet show their effect. Then it
// compares pictures 120 ms apart until two spells in a row are calm, so it takes at least 240 ms.
// Running into either limit is not reported as a failure.
void Machine::Settle() {
  firmware.clock.RunUntil([this] { return firmware.keyboard.Idle(); }, Seconds(10));
  // An animation that eases in moves little at first, so one calm spell is not yet rest.
  constexpr int kCalmSpells = 2;
  int calm = 0;
  for (int check = 0; check < kMaxRestChecks && calm < kCalmSpells; ++check) {
    const std::vector<uint32_t> before = firmware.display.Pixels();
    RunFor(kRestTime);
    calm = DiffersMuch(before, firmware.display.Pixels()) ? 0 : calm + 1;
  }
}

void Machine::Press(Key key, uint32_t shift_state) {
  firmware.keyboard.Press(key, shift_state);
  Settle();
}

void Machine::Press(char16_t character, uint32_t shift_state) {
  firmware.keyboard.Press(character, shift_state);
  Settle();
}

void Machine::Type(StringView text) {
  firmware.keyboard.Type(text);
  Settle();
}

void Machine::FocusRow(StringView prompt) {
  constexpr int kMaxRows = 60;
  for (int row = 0; row < kMaxRows; ++row) {
    // Reading before pressing means that a row which already has the focus costs no key.
    if (Contains(ReadFocusedRow(), prompt, &ScreenText::text)) return;
    Press(Key::Down);
  }
  ADD_FAILURE() << "The focus never reached " << fake::ToUtf8(prompt)
                << Describe(ReadScreenTexts());
}

void Machine::MoveTo(gfx::IntPoint point) {
  // Only the position changes, so a button that HoldButton pressed stays down; Drag relies on
  // this.
  pointer_.x = ToDeviceUnits(point.x, firmware.display.Width());
  pointer_.y = ToDeviceUnits(point.y, firmware.display.Height());
  Report();
}

void Machine::HoldButton(bool down) {
  pointer_.left = down;
  Report();
}

void Machine::Click(gfx::IntPoint point) {
  ClickWithoutSettling(point);
  Settle();
}

void Machine::ClickWithoutSettling(gfx::IntPoint point) {
  // Waits only when the point repeats the last one, so that two single clicks do not become a
  // double click. The first click finds last_click_ empty and does not wait.
  if (std::exchange(last_click_, point) == point) RunFor(kBetweenSingleClicks);
  MoveTo(point);
  PressAndRelease(pointer_.left);
}

void Machine::RightClick(gfx::IntPoint point) {
  MoveTo(point);
  PressAndRelease(pointer_.right);
  Settle();
}

void Machine::DoubleClick(gfx::IntPoint point) {
  // Keeps the first press from pairing with an earlier click. The two presses below start 80 ms
  // apart: 40 ms down and 40 ms up, with no Settle between them.
  RunFor(kBetweenSingleClicks);
  MoveTo(point);
  PressAndRelease(pointer_.left);
  PressAndRelease(pointer_.left);
  Settle();
}

void Machine::Drag(gfx::IntPoint from, gfx::IntPoint to) {
  constexpr int kSteps = 8;
  MoveTo(from);
  HoldButton(true);
  // Multiplying before dividing makes step 8 land exactly on `to`: 100 to 107 starts with 100,
  // 101, 102 and ends with 107.
  for (int step = 1; step <= kSteps; ++step)
    MoveTo({from.x + (to.x - from.x) * step / kSteps, from.y + (to.y - from.y) * step / kSteps});
  HoldButton(false);
}

void Machine::Wheel(int steps) {
  // The turn is confined to this scope, or later moves and clicks would scroll too. Wheel(3) sends
  // three reports of -1; Wheel(0) sends none.
  const ScopedValue turning{pointer_.wheel, static_cast<int8_t>(steps > 0 ? -1 : 1)};
  for (int step = 0; step < std::abs(steps); ++step) Report();
}

testing::AssertionResult Machine::Shows(StringView text) const {
  const auto texts = ReadScreenTexts();
  return testing::AssertionResult{Find(texts, text) != nullptr} << Describe(texts);
}

gfx::IntPoint Machine::Locate(StringView text) const {
  const auto texts = ReadScreenTexts();
  if (const ScreenText* found = Find(texts, text)) return found->middle;
  // This failure is not fatal: the caller goes on with a default point, and ClickText would click
  // there.
  ADD_FAILURE() << fake::ToUtf8(text) << " is not on the screen" << Describe(texts);
  return {};
}

String Machine::ValueOf(StringView prompt) const {
  const gfx::IntPoint at = Locate(prompt);
  const auto texts = ReadScreenTexts();
  const ScreenText* nearest = nullptr;
  for (const ScreenText& shown : texts) {
    // Skips the prompt itself too. With the prompt's middle at 200 and level texts at 420 and 700,
    // the value is the one at 420.
    if (!shown.IsLevelWith(at) || shown.middle.x <= at.x) continue;
    if (!nearest || shown.middle.x < nearest->middle.x) nearest = &shown;
  }
  return nearest ? nearest->text : String{};
}

// A reach of 2 covers 5 by 5 pixels. Keep the point at least `reach` from the edges: a negative
// coordinate would become a huge size_t.
bool Machine::PixelNear(gfx::IntPoint point, int reach,
                        const std::function<bool(uint32_t)>& wanted) const {
  for (int y = point.y - reach; y <= point.y + reach; ++y) {
    for (int x = point.x - reach; x <= point.x + reach; ++x) {
      if (wanted(firmware.display.At(static_cast<size_t>(x), static_cast<size_t>(y)))) return true;
    }
  }
  return false;
}

void Machine::ExpectTextsWhole(std::string_view screen) const {
  const std::vector<TextFault> faults = FindTextFaults();
  if (faults.empty()) return;
  const std::string where = Format("%a, %a, %dx%d", screen, engine::ReadPlatformLanguage(),
                                   firmware.display.Width(), firmware.display.Height());
  ADD_FAILURE() << where << ":" << Describe(faults);
  std::string name = "texts " + where;
  // For example, "texts boot, de-DE, 1024x768" becomes "texts_boot__de-DE__1024x768".
  std::ranges::replace_if(name, [](char c) { return c == ',' || c == ' ' || c == '>'; }, '_');
  Screenshot(name);
}

SetupVariable Machine::StoredSetup() const {
  return *GetVariableAs<SetupVariable>(SetupVariable::kName, SetupVariable::kGuid);
}

void Machine::StoreSetup(const SetupVariable& setup) {
  ASSERT_EQ(
      SetVariable(SetupVariable::kName, SetupVariable::kGuid, kVariableStored, AsBytes(setup)),
      Status::Success);
}

void Machine::Report() {
  board::ReportPointer(pointer_);
  Settle();
}

// `button` must be a field of pointer_, since the whole of pointer_ is reported. Not settling here
// keeps clicks short and lets ClickWithoutSettling return early.
void Machine::PressAndRelease(bool& button) {
  for (const bool down : {true, false}) {
    button = down;
    board::ReportPointer(pointer_);
    RunFor(4 * kTurnTime);
  }
}

std::vector<LanguageAndScreen> EveryLanguageAndScreen() {
  constexpr std::string_view kLanguages[] = {"en-US", "de-DE", "fr-FR",   "es-ES",  "ru-RU",
                                             "ja-JP", "ko-KR", "zh-Hans", "zh-Hant"};
  std::vector<LanguageAndScreen> all;
  for (const fake::Display::Resolution screen :
       {fake::Display::Resolution{1024, 768}, {1280, 1024}})
    for (const std::string_view language : kLanguages) all.push_back({language, screen});
  return all;
}

std::string LanguageAndScreenName(const testing::TestParamInfo<LanguageAndScreen>& info) {
  std::string name{info.param.language};
  // GoogleTest allows no hyphen in these names, hence "zhHans_1280"; the width alone tells the two
  // screens apart.
  std::erase(name, '-');
  return name + "_" + std::to_string(info.param.screen.width);
}
