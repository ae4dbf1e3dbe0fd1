#include <sanitizer/allocator_interface.h>

#include <deque>

#include "platform/protocol.h"
#include "platform/protocols/key_code.h"
#include "tests/doubles/toolkit_upcalls.h"
#include "tests/toolkit/core/probe.h"
#include "toolkit/core/input/focus_manager.h"
#include "toolkit/core/loop/application.h"
#include "toolkit/core/loop/listener.h"
#include "toolkit/core/loop/time_base.h"
#include "toolkit/core/loop/timer.h"
#include "toolkit/core/text/text_view.h"
#include "toolkit/core/view/compositor.h"
#include "toolkit/core/view/frame_buffer.h"

// Only a sanitized build has it.
#pragma weak __sanitizer_install_malloc_and_free_hooks

namespace toolkit {
namespace {

// Stands in the application's slots and notes what reaches them.
class LoopTest : public ProbeTest, public KeyHandler, public PointerHandler, public PeriodicTask {
 protected:
  void SetUp() override {
    ProbeTest::SetUp();
    application().key_handlers().Add(*this);
    application().pointer_handlers().Add(*this);
  }

  static CApplication& application() { return GetApplication(); }

  bool OnKey(KeyAction action) override {
    keys.push_back(action);
    return true;
  }
  void Move(int, int) override { log.push_back("move"); }
  void LeftDown(int, int) override { log.push_back("left down"); }
  void LeftUp(int, int) override { log.push_back("left up"); }
  void RightDown(int, int) override { log.push_back("right down"); }
  void RightUp(int, int) override { log.push_back("right up"); }
  void Aux(int, int) override { log.push_back("aux"); }
  void Run() override { ++periodic_runs; }

  std::vector<KeyAction> keys;
  int periodic_runs = 0;
};

TEST_F(LoopTest, ExtendedInputDeliversEveryKeyEvenAnUnmappedOne) {
  firmware.keyboard.Type(u"\r7");
  Press(ScanCode::F5);
  EXPECT_EQ(keys, (std::vector{KeyAction::Enter, KeyAction::Digit, KeyAction::None}));
  EXPECT_EQ(application().current_key().scan_code, ScanCode::F5);
  EXPECT_TRUE(application().HasExtendedInput());
}

TEST_F(LoopTest, KeyCodeInputDropsTypeAheadAndIgnoresLoneModifiers) {
  static std::deque<KeyRecord> waiting{{.toggle_state = kKeyStateExposed},
                                       {.character = u'\r'},
                                       {.character = u'1'},
                                       {.character = u'2'}};
  static KeyCodeProtocol key_code{.ReadKey = [](KeyCodeProtocol*, KeyRecord* key) {
    if (waiting.empty()) return Status::NotReady;
    *key = waiting.front();
    waiting.pop_front();
    return Status::Success;
  }};
  ASSERT_EQ(InstallProtocol(SystemTable().console_in_handle, &key_code), Status::Success);

  EXPECT_FALSE(application().PollKeyboard());
  EXPECT_EQ(waiting.size(), 3);
  EXPECT_TRUE(application().PollKeyboard());
  EXPECT_FALSE(application().PollKeyboard());
  EXPECT_EQ(keys, std::vector{KeyAction::Enter});
}

TEST_F(LoopTest, WheelIsAnArrowKeyWithoutTheLastKeysModifiers) {
  Press(KeyAction::ShiftTab);
  Report({50, 60}, PointerState::WheelDown);
  Report({50, 60}, PointerState::WheelUp);
  EXPECT_EQ(keys, (std::vector{KeyAction::ShiftTab, KeyAction::Down, KeyAction::Up}));
  EXPECT_EQ(log, Log{});
  EXPECT_EQ(GetCompositor().pointer_view()->GetX(), 512);
}

TEST_F(LoopTest, ButtonTransitions) {
  using enum PointerState;
  const struct {
    PointerState from, to;
    Log events;
  } cases[] = {
      {None, None, {"move"}},
      {None, LeftDown, {"left down"}},
      {LeftDown, LeftDown, {"move"}},
      {LeftDown, None, {"left up", "move"}},
      {LeftDown, RightDown, {"right down", "left up"}},
      {LeftDown, Aux, {"aux", "left up"}},
      {RightDown, RightDown, {"move"}},
      {RightDown, LeftDown, {"left down", "right up"}},
      {RightDown, None, {"right up", "move"}},
      {Aux, Aux, {"aux"}},
      {Aux, None, {"move"}},
      {LeftDown, Dragged, {"left up", "move"}},
  };
  for (const auto& [from, to, events] : cases) {
    Report({10, 10}, from);
    log.clear();
    Report({11, 10}, to);
    EXPECT_EQ(log, events) << static_cast<int>(from) << " to " << static_cast<int>(to);
  }
}

TEST_F(LoopTest, PeriodicTaskCatchesUpWithoutDrift) {
  ASSERT_NE(application().AddPeriodic(*this, 100), kNoSlot);
  for (const auto [milliseconds, runs] : {std::pair{350, 3}, {40, 3}, {15, 4}}) {
    firmware.clock.Advance(Milliseconds(milliseconds));
    application().RunPeriodic();
    EXPECT_EQ(periodic_runs, runs);
  }
}

TEST_F(LoopTest, ModalLoopLeavesOutTheMainLoopsChores) {
  bool closed = false;
  InLoop([&] {
    application().RunModal();
    closed = true;
  });
  const size_t refreshes = test::ToolkitUpcalls().deferred_window_refreshes;
  const size_t services = pointer.services;

  AddView(content(), {0, 0, 10, 10}, gfx::kWhite);
  Press(KeyAction::Enter);
  EXPECT_EQ(keys, std::vector{KeyAction::Enter});
  EXPECT_EQ(PixelAt(5, 5), gfx::kWhite);
  EXPECT_EQ(test::ToolkitUpcalls().deferred_window_refreshes, refreshes);
  EXPECT_EQ(pointer.services, services);
  EXPECT_FALSE(closed);

  application().QuitModal();
  Settle();
  EXPECT_TRUE(closed);
  EXPECT_GT(test::ToolkitUpcalls().deferred_window_refreshes, refreshes);
  EXPECT_GT(pointer.services, services);
}

TEST_F(LoopTest, PumpingRunsExactlyOneTurn) {
  const size_t turns = pointer.updates;
  const ModalPumpOnce pump;
  application().RunModal();
  EXPECT_EQ(pointer.updates, turns + 1);
}

TEST_F(LoopTest, DialogOpenedByAClickDoesNotSeeItsReleaseAgain) {
  AddProbe(content(), "button", {0, 0, 50, 50}).on_event = [](const std::string& event) {
    if (event == "click") application().RunModal();
  };
  Click({10, 10});
  log.clear();
  MovePointer({500, 500});
  EXPECT_EQ(log, (Log{"button leave", "move"}));
}

TEST_F(LoopTest, FullListenerTableRefusesAndNeverNotifies) {
  struct Counter final : RepaintListener {
    void OnNotify(RepaintKind, uint32_t argument) override { sum += argument; }
    uint32_t sum = 0;
  };
  static Counter counter;
  uint32_t taken = 0;
  while (application().AddListener(counter, RepaintKind::Animation, 1) != kNoSlot) ++taken;
  EXPECT_EQ(taken, 8) << "the compositor holds two of the ten";
  application().NotifyListeners(RepaintKind::Full);
  application().NotifyListeners(RepaintKind::Animation);
  EXPECT_EQ(counter.sum, taken);
}

TEST_F(LoopTest, IdleTurnsAllocateNothingAndBlitNothing) {
  auto& text = Create<CTextView>(AddView(content(), {0, 0, 1024, 768}, gfx::kWhite));
  text.view().SetFitBoth(true);
  text.SetText(u"Nothing happens here");
  CCallbackTimer timer;
  timer.Start(1, [this] { ++periodic_runs; });
  Settle();
  firmware.display.drawn.clear();

  static size_t allocations = 0;
  if (__sanitizer_install_malloc_and_free_hooks) {
    __sanitizer_install_malloc_and_free_hooks([](const volatile void*, size_t) { ++allocations; },
                                              [](const volatile void*) {});
  }
  // Counted on the loop's side, since handing over to it allocates.
  std::optional<size_t> at_first_turn;
  size_t at_last_turn = 0;
  firmware.clock.on_wait = [&] {
    if (!at_first_turn) at_first_turn = allocations;
    at_last_turn = allocations;
  };
  RunTurns(500);
  firmware.clock.on_wait = {};

  EXPECT_GE(periodic_runs, 4);
  EXPECT_EQ(firmware.display.drawn.size(), 0);
  if (!__sanitizer_install_malloc_and_free_hooks) GTEST_SKIP() << "cannot count allocations";
  EXPECT_EQ(at_last_turn, at_first_turn);
}

TEST_F(LoopTest, TimeBaseCalibratesOnceAndDoesNotOverflow) {
  const uint64_t second = GetTscTicksPerSecond();
  const uint64_t now = firmware.clock.Now();
  EXPECT_EQ(TicksToMilliseconds(1'000'000 * second + second / 4), 1'000'000'250);
  EXPECT_EQ(TicksToNanoseconds(3 * second + second / 2), 3'500'000'000);
  EXPECT_EQ(firmware.clock.Now(), now);
}

TEST_F(LoopTest, ListenersRunOnceNewestFirstAndMayPostOrFreeEachOther) {
  Ref<CListener> oldest = MakeRef<CListener>([&] { log.push_back("oldest"); });
  Ref<CListener> doomed = MakeRef<CListener>([&] { log.push_back("doomed"); });
  Ref<CListener> late;
  Ref<CListener> newest = MakeRef<CListener>([&] {
    late->Post();
    doomed = newest = nullptr;
    log.push_back("newest");
  });
  late = MakeRef<CListener>([&] { log.push_back("late"); });

  for (CListener* listener : {oldest.get(), oldest.get(), doomed.get(), newest.get()}) {
    listener->Post();
  }
  GetListenerList().RunPending();
  EXPECT_EQ(log, (Log{"newest", "oldest", "late"}));
  late = nullptr;
  EXPECT_EQ(GetListenerList().head(), oldest.get());
}

TEST_F(LoopTest, ViewTimerFiresEverySecondAndOutlivesItsView) {
  Probe& first = AddProbe(content(), "first");
  CViewTimer timer;
  ASSERT_TRUE(timer.Start(first.view(), kTimerTicksPerSecond, 7));
  Wait(2100);
  EXPECT_EQ(TakeLog(), (Log{"first timer7", "first timer7"}));

  first.view().RemoveFromParent();
  Wait(1000);
  timer.SetView(AddProbe(content(), "second").view());
  Wait(1000);
  timer.Stop();
  Wait(2000);
  EXPECT_EQ(log, Log{"second timer7"});
}

TEST_F(LoopTest, CallbackTimersRunOutAndMayDestroyThemselves) {
  std::vector<std::unique_ptr<CCallbackTimer>> timers(65);
  for (auto& timer : timers) {
    timer = std::make_unique<CCallbackTimer>();
    const bool started = timer->Start(2, [&timer, this] {
      timer.reset();
      ++periodic_runs;
    });
    EXPECT_EQ(started, &timer != &timers.back());
  }
  GetTimerManager().Tick();
  EXPECT_EQ(periodic_runs, 0);
  GetTimerManager().Tick();
  EXPECT_EQ(periodic_runs, 64);
  EXPECT_EQ(GetTimerManager().active_count(), 0);
}

TEST_F(LoopTest, TimerThatOpensADialogIsNotFiredAgainForTheSameTick) {
  CCallbackTimer timer;
  timer.Start(1, [this] {
    if (++periodic_runs == 1) application().RunModal();
  });
  Wait(150);
  EXPECT_EQ(periodic_runs, 1);
  StopLoop();
}

TEST_F(LoopTest, DesktopClosesToBlackAndOpensAgainAtAnotherSize) {
  const WeakRef<CView> window = &AddView(content(), {0, 0, 100, 100}, gfx::kWhite);
  application().BroadcastAddFocusable(window, true);
  Settle();
  StopLoop();
  CloseDesktop();
  EXPECT_EQ(window, nullptr);
  EXPECT_EQ(GetFocusManager().size(), 0);
  EXPECT_EQ(PixelAt(5, 5), gfx::kBlack);

  firmware.display.SetModes({{1280, 1024}});
  ASSERT_EQ(OpenDesktop(*LocateProtocol<efi::GraphicsOutputProtocol>(), pointer), Status::Success);
  AddView(content(), {1200, 1000, 1280, 1024}, gfx::kWhite);
  Settle();
  EXPECT_EQ(PixelAt(1279, 1023), gfx::kWhite);
  EXPECT_EQ(ScaleX(100), 125);
  EXPECT_EQ(ScaleY(100), 133);
}

}  // namespace
}  // namespace toolkit
