// A fixture with the desktop open at 1024 x 768 and the real event loop running on the fake
// firmware.
//
// The loop and the test take turns. Each action below runs the loop until what it caused is on the
// screen, and the loop then waits for a key, in a modal loop too. So a test reads from top to
// bottom, even where a key opens a dialog:
//
//   auto& button = Create<CButton>(content());
//   Click(button.view());
//   Press(KeyAction::Escape);
#pragma once

#include <functional>

#include "platform/key.h"
#include "tests/firmware/firmware.h"
#include "tests/support/gtest.h"
#include "tests/toolkit/support/fake_images.h"
#include "tests/toolkit/support/fake_input_panel.h"
#include "tests/toolkit/support/fake_pointer.h"
#include "toolkit/core/desktop.h"

namespace test {

// What the views that exist hold on to. Equal before a control is built and after it is freed.
struct ToolkitUsage {
  size_t timers;
  size_t animations;
  size_t focus_nodes;
  size_t pointer_handlers;

  static ToolkitUsage Now();
  bool operator==(const ToolkitUsage&) const = default;
};

class DesktopTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The parent of windows.
  static toolkit::CView& content() { return toolkit::GetDesktop().content_view(); }
  // A plain view, filled unless the colour is transparent.
  static toolkit::CView& AddView(toolkit::CView& parent, const gfx::IntRect& place,
                                 gfx::Color background = gfx::kTransparent);
  static gfx::IntPoint CenterOf(const toolkit::CView& view);

  // Installs the stand-in for the on-screen keyboard.
  FakeInputPanel& AddInputPanel() { return input_panel_.emplace(); }

  // A turn takes about a millisecond of simulated time.
  void RunTurns(size_t count);
  // Brings the changes made so far to the screen.
  void Settle();
  void Wait(uint32_t milliseconds);
  // Until no animation runs; one that never ends fails the test.
  void FinishAnimations();
  // Has the loop call `action`, which may block in RunModal while the test goes on.
  void InLoop(std::function<void()> action);
  // Quits every modal loop and then the main loop. The next action starts it anew.
  void StopLoop();

  void Press(ScanCode scan_code, uint32_t shift_state = 0);
  void Press(char16_t character, uint32_t shift_state = 0);
  // The key that means this action.
  void Press(KeyAction action);
  void Type(StringView text);

  // One report of the device; `state` lasts until the next.
  void Report(gfx::IntPoint position, PointerState state);
  // With the buttons as they are.
  void MovePointer(gfx::IntPoint to) { Report(to, pointer.state); }
  void PressLeft() { Report({pointer.x, pointer.y}, PointerState::LeftDown); }
  void ReleaseLeft() { Report({pointer.x, pointer.y}, PointerState::None); }
  void Click(gfx::IntPoint at);
  void Click(const toolkit::CView& view) { Click(CenterOf(view)); }
  void DoubleClick(gfx::IntPoint at);
  // Presses, moves in even steps and releases. Five steps or more make a fling.
  void Drag(gfx::IntPoint from, gfx::IntPoint to, int steps = 4);
  // Upward for a negative count.
  void Wheel(int steps);

  // What the display shows, as an opaque colour.
  gfx::Color PixelAt(int x, int y) const { return gfx::kBlack | firmware.display.At(x, y); }

  fake::Firmware& firmware = fake::Firmware::Get();
  FakePointer pointer;
  // Empty at first, so the pointer icon is invisible.
  FakeImages images;

 private:
  void Pulse(PointerState state);
  void AwaitKeys();

  std::optional<FakeInputPanel> input_panel_;
};

}  // namespace test
