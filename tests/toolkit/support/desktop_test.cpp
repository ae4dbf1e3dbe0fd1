/*
 * Runs the toolkit's event loop as a task on the fake firmware's clock and lets a test act on it
 * from outside. Input helpers change the fake pointer or keyboard first and then run turns:
 * pointer actions go through Report, key actions through AwaitKeys. Turns are counted by the
 * updates that the loop makes to the fake pointer. RunTurns starts the loop when it is not
 * running, so actions may follow StopLoop. SetUp has to open the desktop before any of this, and
 * TearDown stops the loop before it closes the desktop.
 */
#include "tests/toolkit/support/desktop_test.h"

#include "platform/protocol.h"
#include "tests/support/paths.h"
#include "toolkit/core/assets/gui_fonts.h"
#include "toolkit/core/input/focus_manager.h"
#include "toolkit/core/loop/application.h"
#include "toolkit/core/loop/listener.h"
#include "toolkit/core/loop/timer.h"
#include "toolkit/core/motion/animation.h"
#include "toolkit/core/view/frame_buffer.h"

namespace test {

using namespace toolkit;

namespace {

// One turn takes the input and runs the listeners, one repaints, and one is for an animation step.
constexpr size_t kTurnsToSettle = 3;

struct KeyOfAction {
  KeyAction action;
  KeyCombination key;
};

// An entry with a character is sent as that character with its shift state, and one without as a
// scan code. Tab and ShiftTab share a character and differ in the shift state alone.
constexpr KeyOfAction kKeysOfActions[] = {
    {KeyAction::Left, {ScanCode::Left}},
    {KeyAction::Right, {ScanCode::Right}},
    {KeyAction::Up, {ScanCode::Up}},
    {KeyAction::Down, {ScanCode::Down}},
    {KeyAction::PageUp, {ScanCode::PageUp}},
    {KeyAction::PageDown, {ScanCode::PageDown}},
    {KeyAction::Home, {ScanCode::Home}},
    {KeyAction::End, {ScanCode::End}},
    {KeyAction::Escape, {ScanCode::Escape}},
    {KeyAction::Tab, {.character = u'\t'}},
    {KeyAction::ShiftTab, {.character = u'\t', .shift_state = shift::kLeftShift}},
    {KeyAction::Enter, {.character = u'\r'}},
    {KeyAction::Increase, {.character = u'+'}},
    {KeyAction::Decrease, {.character = u'-'}},
    {KeyAction::Backspace, {.character = u'\b'}},
    {KeyAction::Space, {.character = u' '}},
};

}  // namespace

// The values follow the order of the fields. All four are counts of one type, so a swapped pair
// would still compile.
ToolkitUsage ToolkitUsage::Now() {
  return {GetTimerManager().active_count(), GetAnimationManager().size(), GetFocusManager().size(),
          GetApplication().pointer_handlers().size()};
}

void DesktopTest::SetUp() {
  const char* const font_files[] = {"fonts/regular.ttf", "fonts/bold.ttf", "fonts/light.ttf"};
  // A font file and its GUID share an index, so the two lists must keep the same order, with a
  // file name for every GUID.
  for (size_t i = 0; i < kFontFileGuids.size(); ++i) {
    firmware.volume.Add(kFontFileGuids[i], efi::SectionType::Raw,
                        ReadFile(GeneratedPath(font_files[i])));
  }
  firmware.keyboard.interval = 0;
  ASSERT_EQ(InstallProtocol<ImageResourceProtocol>(&images), Status::Success);

  auto& output = *LocateProtocol<efi::GraphicsOutputProtocol>();
  SetGraphicsMode1024x768(output);
  ASSERT_EQ(OpenDesktop(output, pointer), Status::Success);
}

void DesktopTest::TearDown() {
  StopLoop();
  CloseDesktop();
}

CView& DesktopTest::AddView(CView& parent, const gfx::IntRect& place, gfx::Color background) {
  CView& view = CView::Create(parent);
  view.SetPosition(place.left, place.top);
  view.SetSize(place.width(), place.height());
  if (background != gfx::kTransparent) view.SetBackgroundColor(background);
  return view;
}

// Halves round down: a view at screen x 100 that is 51 wide has its centre at 125.
gfx::IntPoint DesktopTest::CenterOf(const CView& view) {
  return {view.GetScreenX() + view.GetWidth() / 2, view.GetScreenY() + view.GetHeight() / 2};
}

// The target counts from the updates so far: at 40 updates, a count of 3 runs the clock until
// there are 43. A count of 0 is already met and serves to start a stopped loop.
void DesktopTest::RunTurns(size_t count) {
  if (!firmware.clock.TaskRunning()) firmware.clock.Start([] { GetApplication().Run(); });
  const size_t end = pointer.updates + count;
  firmware.clock.RunUntil([&] { return pointer.updates >= end; });
}

void DesktopTest::Settle() { RunTurns(kTurnsToSettle); }

// A turn lasts a twentieth of the wait, kept between 1 and 20 ms: a wait of 100 gives 5 ms, 10
// gives 1 ms and 1000 gives 20 ms.
void DesktopTest::Wait(uint32_t milliseconds) {
  const uint64_t end = firmware.clock.Now() + Milliseconds(milliseconds);
  RunTurns(0);
  // Longer turns spare an animation most of its frames.
  const ScopedValue turn_length{firmware.clock.poll_time,
                                Milliseconds(std::clamp(milliseconds / 20, 1u, 20u))};
  firmware.clock.RunUntil([&] { return firmware.clock.Now() >= end; }, Milliseconds(milliseconds));
}

void DesktopTest::FinishAnimations() {
  // Gives the loop a turn to start what the last change asks for. Without it, the check below
  // could find nothing running yet.
  RunTurns(1);
  {
    const ScopedValue turn_length{firmware.clock.poll_time, Milliseconds(50)};
    EXPECT_TRUE(firmware.clock.RunUntil([] { return !GetAnimationManager().IsRunning(); }));
  }
  Settle();
}

void DesktopTest::InLoop(std::function<void()> action) {
  const Ref<CListener> errand = MakeRef<CListener>(std::move(action));
  errand->Post();
  Settle();
}

void DesktopTest::StopLoop() {
  // Both requests are repeated at each check, because modal loops can be nested and the end of one
  // returns to the loop around it.
  firmware.clock.RunUntil([&] {
    GetApplication().QuitModal();
    GetApplication().Quit();
    return !firmware.clock.TaskRunning();
  });
  EXPECT_FALSE(firmware.clock.TaskRunning());
}

void DesktopTest::Press(ScanCode scan_code, uint32_t shift_state) {
  firmware.keyboard.Press(static_cast<efi::ScanCode>(scan_code), shift_state);
  AwaitKeys();
}

void DesktopTest::Press(char16_t character, uint32_t shift_state) {
  firmware.keyboard.Press(character, shift_state);
  AwaitKeys();
}

void DesktopTest::Press(KeyAction action) {
  for (const auto& [meaning, key] : kKeysOfActions) {
    if (meaning != action) continue;
    // The shift state is left out here, as no scan-code entry in the table has one.
    if (key.character == 0) return Press(key.scan_code);
    return Press(key.character, key.shift_state);
  }
  FAIL() << "no one key means action " << static_cast<int>(action);
}

// Each character settles before the next is sent, at four turns apiece, so five characters take 20
// turns.
void DesktopTest::Type(StringView text) {
  for (const char16_t character : text) Press(character);
}

void DesktopTest::AwaitKeys() {
  // The loop rests in a read that has already found no key, so that turn does not count.
  RunTurns(kTurnsToSettle + 1);
  EXPECT_TRUE(firmware.keyboard.Idle());
}

void DesktopTest::Report(gfx::IntPoint position, PointerState state) {
  pointer.x = position.x;
  pointer.y = position.y;
  pointer.state = state;
  Settle();
}

// The device repeats its last state at every read, so without the release the state would go on
// into the next action.
void DesktopTest::Pulse(PointerState state) {
  Report({pointer.x, pointer.y}, state);
  ReleaseLeft();
}

void DesktopTest::Click(gfx::IntPoint at) {
  MovePointer(at);
  Pulse(PointerState::LeftDown);
}

// The second press comes as Aux instead of another LeftDown, at the place where Click left the
// pointer.
void DesktopTest::DoubleClick(gfx::IntPoint at) {
  Click(at);
  Pulse(PointerState::Aux);
}

void DesktopTest::Drag(gfx::IntPoint from, gfx::IntPoint to, int steps) {
  MovePointer(from);
  PressLeft();
  for (int step = 1; step <= steps; ++step) {
    // Multiplying before dividing makes the last step land exactly on the target: from 10 to 20 in
    // four steps gives 12, 15, 17 and 20. MovePointer keeps the state, so the button stays down
    // throughout.
    MovePointer({from.x + (to.x - from.x) * step / steps, from.y + (to.y - from.y) * step / steps});
  }
  ReleaseLeft();
}

void DesktopTest::Wheel(int steps) {
  for (int step = 0; step < std::abs(steps); ++step) {
    Pulse(steps < 0 ? PointerState::WheelUp : PointerState::WheelDown);
  }
}

}  // namespace test
