// The refusals and answers of each post-manager slot, as another driver meets them: before the
// console is there, before a bar is started, and with a GUI provider that comes and goes.
#include "engine/state.h"
#include "platform/protocol.h"
#include "platform/protocols/gui_provider.h"
#include "post/post_manager.h"
#include "post/post_state.h"
#include "post/screen/graphics_modes.h"
#include "post/text/console.h"
#include "post/text/screen_buffer.h"
#include "tests/post/post_fixture.h"

namespace post {
namespace {

class PostSlotsTest : public test::PostTest {
 protected:
  PostManagerProtocol& slots = PostManager();
};

// The slots that need the console answer EFI_NOT_READY without it, even where their other
// arguments are sound; the slots that keep only state go on answering.
TEST_F(PostSlotsTest, WithoutAConsoleTheDrawingSlotsAreNotReady) {
  engine::State().post_state = PostState::BootOptionsBuilt;
  Flow().quiet_boot = true;
  firmware.display.AddDevicePath();
  efi::SimpleTextOutputProtocol* const console = firmware.system_table.con_out;
  firmware.system_table.con_out = nullptr;

  uint8_t button = kNoAnswer;
  efi::EventHandle event = nullptr;
  PopupMenuItem item{.text = StringId{0x20}};
  uint16_t index = 0;
  const StringId labels[] = {StringId{0x20}};
  KeyCombination key{};
  void* box = nullptr;
  char16_t text[4] = {};
  TextEntryField field{.prompt = StringId{0x20}, .max_length = 3, .text = text};
  const struct {
    const char* slot;
    std::function<Status()> call;
  } needing_console[] = {
      {"print", [&] { return slots.PrintPostMessage(u"line"); }},
      {"print at cursor", [&] { return slots.PrintAtPostCursor(u"x", kPrintAtCursorMode); }},
      {"graphic text",
       [&] { return slots.DrawGraphicText(u"x", 0, 0, Placement::LeftTop, 0xFFFFFF, 0); }},
      {"message box",
       [&] { return slots.PostMessageBox(u"T", u"M", MessageBoxType::Ok, &button); }},
      {"timed box", [&] { return slots.TimedInfoBox(u"T", u"M", 1, &event); }},
      {"popup menu", [&] { return slots.ShowPopupMenu(nullptr, {}, {}, &item, 1, &index); }},
      {"option box",
       [&] {
         return slots.ShowOptionMessageBox(u"T", u"M", nullptr, 0, MessageBoxType::OwnLabels,
                                           labels, 1, nullptr, 0, &button, &key);
       }},
      {"progress box",
       [&] {
         return slots.ShowProgressBox(ProgressOperation::Open, u"T", u"M", nullptr, 0, &box, &key);
       }},
      {"text entry", [&] { return slots.ShowTextEntryPopup(nullptr, {}, &field, 1, nullptr); }},
  };
  for (const auto& [slot, call] : needing_console) {
    EXPECT_EQ(call(), Status::NotReady) << slot;
  }
  EXPECT_EQ(button, kNoAnswer);

  uint64_t column = 0;
  uint64_t row = 0;
  EXPECT_EQ(slots.SetPostCursor(4, 2), Status::Success);
  EXPECT_EQ(slots.GetPostCursor(&column, &row), Status::Success);
  EXPECT_EQ(std::pair(column, row), std::pair(uint64_t{4}, uint64_t{2}));
  EXPECT_EQ(slots.SetPostTextAttribute(0x1F), Status::Success);
  EXPECT_EQ(slots.QueryPostState(0, 0, 0, 0), 3u);
  EXPECT_EQ(slots.StartPostProgressBar(0, 0, 100, 10, 4), Status::Success);
  EXPECT_EQ(slots.StepPostProgressBar(), Status::Success);
  firmware.system_table.con_out = console;
}

TEST_F(PostSlotsTest, PostMessagesAreRefusedWhileTheyAreOff) {
  firmware.display.AddDevicePath();
  Flow().quiet_boot = true;
  Flow().post_messages_enabled = false;
  EXPECT_EQ(slots.PrintPostMessage(u"Hidden line"), Status::Unsupported);
  EXPECT_EQ(slots.PrintAtPostCursor(u"Hidden text", kPrintAtCursorMode), Status::Unsupported);
  EXPECT_EQ(slots.LeaveQuietBoot(), Status::Unsupported);
  EXPECT_TRUE(Flow().quiet_boot);
  EXPECT_FALSE(firmware.console.Shows(u"Hidden")) << firmware.console.Dump();

  Flow().post_messages_enabled = true;
  EXPECT_EQ(slots.LeaveQuietBoot(), Status::Success);
  EXPECT_EQ(slots.PrintPostMessage(u"Shown line"), Status::Success);
  EXPECT_TRUE(firmware.console.Shows(u"Shown line")) << firmware.console.Dump();
}

// A wrong mode prints nothing, so the cursor stays; the one mode moves it behind the text.
TEST_F(PostSlotsTest, PrintAtTheCursorTakesOnlyItsOneMode) {
  ASSERT_EQ(slots.SetPostCursor(0, 3), Status::Success);
  uint64_t column = 0;
  uint64_t row = 0;
  for (const uint64_t mode : {uint64_t{0}, uint64_t{2}, uint64_t{0xFF}}) {
    EXPECT_EQ(slots.PrintAtPostCursor(u"Wrong mode", mode), Status::Unsupported) << mode;
    ASSERT_EQ(slots.GetPostCursor(&column, &row), Status::Success);
    EXPECT_EQ(std::pair(column, row), std::pair(uint64_t{0}, uint64_t{3})) << mode;
  }
  EXPECT_EQ(slots.PrintAtPostCursor(u"Right mode", kPrintAtCursorMode), Status::Success);
  ASSERT_EQ(slots.GetPostCursor(&column, &row), Status::Success);
  EXPECT_EQ(std::pair(column, row), std::pair(uint64_t{10}, uint64_t{3}));
}

TEST_F(PostSlotsTest, TheCursorStaysOnTheScreen) {
  const uint64_t columns = ScreenColumns();
  const uint64_t rows = ScreenRows();
  ASSERT_EQ(columns, 100u);
  const struct {
    uint64_t column, row;
    Status status;
  } places[] = {
      {columns - 1, rows - 1, Status::Success},
      {columns, 0, Status::Unsupported},
      {0, rows, Status::Unsupported},
      {~uint64_t{0}, 0, Status::Unsupported},
      {0, 0, Status::Success},
  };
  uint64_t column = 7;
  uint64_t row = 7;
  for (const auto& place : places) {
    EXPECT_EQ(slots.SetPostCursor(place.column, place.row), place.status)
        << place.column << ", " << place.row;
  }
  ASSERT_EQ(slots.GetPostCursor(&column, &row), Status::Success);
  EXPECT_EQ(std::pair(column, row), std::pair(uint64_t{0}, uint64_t{0}));
  EXPECT_EQ(slots.GetPostCursor(nullptr, &row), Status::InvalidParameter);
  EXPECT_EQ(slots.GetPostCursor(&column, nullptr), Status::InvalidParameter);

  // The cursor at the far corner of the large screen, and then the screen shrinks.
  ASSERT_EQ(slots.SetPostCursor(columns - 1, rows - 1), Status::Success);
  efi::SimpleTextOutputProtocol* const console = firmware.system_table.con_out;
  ASSERT_EQ(console->SetMode(console, 0), Status::Success);
  AdoptConsoleSize();
  ASSERT_LT(ScreenColumns(), 100);
  ASSERT_EQ(slots.GetPostCursor(&column, &row), Status::Success);
  EXPECT_EQ(column, uint64_t(ScreenColumns() - 1));
  EXPECT_EQ(row, uint64_t(ScreenRows() - 1));
}

TEST_F(PostSlotsTest, PopupMenuWaitsForTheBootOptionsAndStateIsAnsweredAsItIs) {
  PopupMenuItem item{.text = StringId{0x20}};
  for (const PostState early :
       {PostState::Loaded, PostState::TextScreen, PostState::QuietBootLogo}) {
    engine::State().post_state = early;
    uint16_t index = 0;
    EXPECT_EQ(slots.ShowPopupMenu(nullptr, {}, {}, &item, 1, &index), Status::NotReady)
        << std::to_underlying(early);
    EXPECT_EQ(slots.QueryPostState(1, 2, 3, 4), std::to_underlying(early));
  }
  for (const PostState later :
       {PostState::BootOptionsBuilt, PostState::InSetup, PostState::Booting}) {
    engine::State().post_state = later;
    EXPECT_EQ(slots.QueryPostState(0, 0, 0, 0), std::to_underlying(later));
  }
}

class PostProgressBarTest : public PostSlotsTest {
 protected:
  PostProgressBarTest() {
    firmware.display.AddDevicePath();
    Flow().quiet_boot = true;
    EXPECT_NE(LocateGraphicsOutput(), nullptr);
  }
  // The width of the fill that one step draws, and the whole bar's area; none when it drew nothing.
  std::optional<std::pair<size_t, fake::Display::Area>> Step() {
    firmware.display.drawn.clear();
    EXPECT_EQ(slots.StepPostProgressBar(), Status::Success);
    if (firmware.display.drawn.empty()) return std::nullopt;
    EXPECT_EQ(firmware.display.drawn.size(), 6u) << "background, fill and four border sides";
    return std::pair{firmware.display.drawn.at(1).width, firmware.display.drawn.front()};
  }
};

TEST_F(PostProgressBarTest, StepsFillTheBarInWholeStepsAndStopAtItsEnd) {
  EXPECT_EQ(slots.StepPostProgressBar(), Status::Unsupported);
  // 200 in 7 steps: steps of 28 and a bar of 196.
  ASSERT_EQ(slots.StartPostProgressBar(10, 20, 200, 12, 7), Status::Success);
  for (size_t step = 1; step <= 7; ++step) {
    const auto drawn = Step();
    ASSERT_TRUE(drawn) << step;
    EXPECT_EQ(drawn->first, 28 * step);
    EXPECT_EQ(drawn->second, (fake::Display::Area{10, 20, 196, 12}));
  }
  EXPECT_EQ(Step(), std::nullopt) << "past the end";
}

TEST_F(PostProgressBarTest, AStartKeepsTheProgressMadeBefore) {
  ASSERT_EQ(slots.StartPostProgressBar(0, 0, 100, 10, 10), Status::Success);
  ASSERT_TRUE(Step());
  ASSERT_TRUE(Step());  // 20 of 100.

  const struct {
    uint64_t width, steps;
    std::optional<size_t> fill;  // after one more step
    uint64_t bar_width;
  } restarts[] = {
      {300, 10, 50, 300},         // 20 + 30
      {90, 3, 80, 90},            // 50 + 30
      {90, 9, 90, 90},            // 80 + 10
      {90, 9, std::nullopt, 90},  // 100 passes 90: nothing more
  };
  for (const auto& restart : restarts) {
    SCOPED_TRACE(restart.width);
    ASSERT_EQ(slots.StartPostProgressBar(5, 6, restart.width, 10, restart.steps), Status::Success);
    const auto drawn = Step();
    if (!restart.fill) {
      EXPECT_EQ(drawn, std::nullopt);
      continue;
    }
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->first, *restart.fill);
    EXPECT_EQ(drawn->second, (fake::Display::Area{5, 6, restart.bar_width, 10}));
  }
}

// A provider whose every delegated slot answers with a status of its own, so that a call that
// reached it cannot be taken for the engine's answer.
struct Provider {
  static inline std::vector<std::string> calls;
  static inline std::vector<GuiProviderProtocol::Global> globals;
  static inline GuiProviderProtocol protocol{
      .PostMessageBox =
          [](const char16_t*, const char16_t*, MessageBoxType, uint8_t*) {
            calls.push_back("message box");
            return Status::DeviceError;
          },
      .StartPostProgressBar =
          [](uint64_t, uint64_t, uint64_t, uint64_t, uint64_t) {
            calls.push_back("start bar");
            return Status::DeviceError;
          },
      .StepPostProgressBar =
          [] {
            calls.push_back("step bar");
            return Status::DeviceError;
          },
      .QueryPostState = [](uint64_t a, uint64_t b, uint64_t c, uint64_t d) -> uint32_t {
        calls.push_back("post state " + std::to_string(a + b + c + d));
        return 77;
      },
      .TimedInfoBox =
          [](const char16_t*, const char16_t*, uint64_t, efi::EventHandle*) {
            calls.push_back("timed box");
            return Status::DeviceError;
          },
      .ShowPopupMenu =
          [](efi::HiiHandle, StringId, StringId, PopupMenuItem*, uint16_t, uint16_t*) {
            calls.push_back("popup menu");
            return Status::DeviceError;
          },
      .ShowOptionMessageBox =
          [](const char16_t*, const char16_t*, const char16_t*, uint32_t, MessageBoxType,
             const StringId*, uint16_t, const KeyCombination*, uint16_t, uint8_t*,
             KeyCombination*) {
            calls.push_back("option box");
            return Status::DeviceError;
          },
      .ShowProgressBox =
          [](ProgressOperation, const char16_t*, const char16_t*, const char16_t*, uint64_t, void**,
             KeyCombination*) {
            calls.push_back("progress box");
            return Status::DeviceError;
          },
      .ShowTextEntryPopup =
          [](efi::HiiHandle, StringId, TextEntryField*, uint16_t, TextEntryFilter) {
            calls.push_back("text entry");
            return Status::DeviceError;
          },
      .Init = [](efi::Handle, efi::SystemTable*) { return Status::Success; },
      .SetGlobal =
          [](GuiProviderProtocol::Global id, uint64_t, void*, void*) {
            globals.push_back(id);
            return Status::Success;
          },
  };
};

class PostSlotsWithProviderTest : public PostSlotsTest {
 protected:
  PostSlotsWithProviderTest() {
    engine::State().post_state = PostState::BootOptionsBuilt;
    Provider::calls.clear();
    Provider::globals.clear();
  }
  Status Install() {
    return BootServices().InstallProtocolInterface(&handle_, &GuiProviderProtocol::kGuid,
                                                   efi::InterfaceType::Native, &Provider::protocol);
  }
  Status Uninstall() {
    return BootServices().UninstallProtocolInterface(handle_, &GuiProviderProtocol::kGuid,
                                                     &Provider::protocol);
  }

  // Every delegated slot once, with sound arguments; the provider's answer is DeviceError.
  std::vector<std::pair<const char*, Status>> CallDelegatedSlots() {
    uint8_t button = kNoAnswer;
    efi::EventHandle event = nullptr;
    uint16_t index = 0;
    const StringId labels[] = {StringId{0x20}};
    KeyCombination key{};
    void* box = nullptr;
    return {
        {"message box", slots.PostMessageBox(u"T", u"M", MessageBoxType::NoButtons, &button)},
        {"start bar", slots.StartPostProgressBar(0, 0, 100, 10, 0)},
        {"step bar", slots.StepPostProgressBar()},
        {"timed box", slots.TimedInfoBox(u"T", u"M", 0, &event)},
        {"popup menu", slots.ShowPopupMenu(nullptr, {}, {}, nullptr, 0, &index)},
        {"option box", slots.ShowOptionMessageBox(u"T", u"M", nullptr, 0, MessageBoxType::OwnLabels,
                                                  labels, 0, nullptr, 0, &button, &key)},
        {"progress box",
         slots.ShowProgressBox(ProgressOperation::Update, u"T", u"M", nullptr, 0, &box, &key)},
        {"text entry", slots.ShowTextEntryPopup(nullptr, {}, nullptr, 0, nullptr)},
    };
  }

 private:
  efi::Handle handle_ = nullptr;
};

TEST_F(PostSlotsWithProviderTest, DelegatedSlotsPassTheProvidersFailureStraightThrough) {
  ASSERT_EQ(Install(), Status::Success);
  for (const auto& [slot, status] : CallDelegatedSlots()) {
    EXPECT_EQ(status, Status::DeviceError) << slot;
  }
  EXPECT_EQ(Provider::calls,
            (std::vector<std::string>{"message box", "start bar", "step bar", "timed box",
                                      "popup menu", "option box", "progress box", "text entry"}));
  EXPECT_EQ(Provider::globals.size(), 8u * 10u) << "handed over anew for every call";

  // The slots that are never delegated stay the engine's.
  Provider::calls.clear();
  EXPECT_EQ(slots.SetPostCursor(1, 1), Status::Success);
  EXPECT_EQ(slots.SetPostTextAttribute(0x1F), Status::Success);
  EXPECT_EQ(slots.PrintPostMessage(u"Own line"), Status::Success);
  EXPECT_EQ(slots.QueryPostState(0, 0, 0, 0), 3u);
  EXPECT_TRUE(Provider::calls.empty());
}

// Without the provider each slot gives the engine's own answer to the same arguments.
TEST_F(PostSlotsWithProviderTest, AnUninstalledProviderLeavesTheSlotsToTheEngine) {
  ASSERT_EQ(Install(), Status::Success);
  Flow().delegate_mode = true;
  EXPECT_EQ(slots.StepPostProgressBar(), Status::DeviceError);
  EXPECT_EQ(slots.QueryPostState(1, 2, 3, 4), 77u);
  ASSERT_EQ(Uninstall(), Status::Success);
  Provider::calls.clear();

  // The slots whose own work answers at once to these arguments.
  efi::EventHandle event = nullptr;
  uint16_t index = 0;
  KeyCombination key{};
  void* box = nullptr;
  EXPECT_EQ(slots.StepPostProgressBar(), Status::Unsupported) << "no bar was started";
  EXPECT_EQ(slots.StartPostProgressBar(0, 0, 100, 10, 4), Status::Success);
  EXPECT_EQ(slots.StepPostProgressBar(), Status::Success);
  EXPECT_EQ(slots.TimedInfoBox(u"T", u"Drawn by the engine", 0, &event), Status::Success);
  EXPECT_NE(slots.ShowPopupMenu(nullptr, {}, {}, nullptr, 0, &index), Status::DeviceError);
  EXPECT_EQ(slots.ShowProgressBox(ProgressOperation::Update, u"T", u"M", nullptr, 0, &box, &key),
            Status::Unsupported);
  EXPECT_TRUE(Provider::calls.empty());
  EXPECT_TRUE(firmware.console.Shows(u"Drawn by the engine")) << firmware.console.Dump();
  EXPECT_EQ(slots.QueryPostState(0, 0, 0, 0), 3u) << "the provider is forgotten";
}

// The post state is handed over only while the engine keeps it.
TEST_F(PostSlotsWithProviderTest, InDelegateModeThePostStateIsNotHandedOver) {
  using enum GuiProviderProtocol::Global;
  ASSERT_EQ(Install(), Status::Success);
  Flow().delegate_mode = true;
  EXPECT_EQ(slots.QueryPostState(0, 0, 0, 0), 3u) << "the provider was not located yet";
  EXPECT_EQ(slots.StepPostProgressBar(), Status::DeviceError);
  EXPECT_EQ(Provider::globals,
            (std::vector{HiiHandle, Languages, GraphicsOutput, QuietBoot, Flags, BootDisabledMarker,
                         DriverDisabledMarker, BootLogoTable, BootLogoTableKey}));
  EXPECT_EQ(slots.QueryPostState(1, 2, 3, 4), 77u);
  EXPECT_EQ(Provider::calls.back(), "post state 10") << "the four values are passed on";
}

}  // namespace
}  // namespace post
