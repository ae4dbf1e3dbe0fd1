// Another driver's GUI provider, which takes over the popups and the password prompts.
#include "platform/protocols/gui_provider.h"

#include "engine/passwords/setup_password.h"
#include "engine/state.h"
#include "engine/variables/variable_cache.h"
#include "platform/protocol.h"
#include "post/flow/setup_entry.h"
#include "post/post_manager.h"
#include "post/post_state.h"
#include "tests/post/post_fixture.h"

namespace post {
namespace {

using Global = GuiProviderProtocol::Global;

struct Provider {
  static inline std::vector<Global> shared;
  static inline std::vector<std::string> calls;
  static inline size_t inits = 0;
  static inline GuiProviderProtocol protocol{
      .PostMessageBox =
          [](const char16_t*, const char16_t*, MessageBoxType, uint8_t* button) {
            calls.push_back("message box");
            *button = kAnswerCancel;
            return Status::Success;
          },
      .StartPostProgressBar =
          [](uint64_t, uint64_t, uint64_t, uint64_t, uint64_t steps) {
            calls.push_back("start bar");
            return steps == 0 ? Status::InvalidParameter : Status::Success;
          },
      .StepPostProgressBar =
          [] {
            calls.push_back("step bar");
            return Status::Success;
          },
      .QueryPostState = [](uint64_t, uint64_t, uint64_t, uint64_t) -> uint32_t {
        calls.push_back("post state");
        return 77;
      },
      .TimedInfoBox =
          [](const char16_t*, const char16_t*, uint64_t, efi::EventHandle*) {
            calls.push_back("timed box");
            return Status::Success;
          },
      .Init =
          [](efi::Handle, efi::SystemTable*) {
            ++inits;
            return Status::Success;
          },
      .SetGlobal =
          [](Global id, uint64_t, void*, void*) {
            shared.push_back(id);
            return Status::Success;
          },
      .PromptPassword = [](GuiProviderProtocol::Password, size_t* attempts, void*) -> uint32_t {
        calls.push_back("password " + std::to_string(*attempts));
        return std::to_underlying(engine::AccessLevel::User);
      },
  };
};

class GuiProviderTest : public test::PostTest {
 protected:
  GuiProviderTest() { InstallProtocol(&Provider::protocol); }
  PostManagerProtocol& slots = PostManager();
};

TEST_F(GuiProviderTest, DelegatedSlotsReachTheProviderAfterItWasHandedTheGlobals) {
  uint8_t button = kNoAnswer;
  EXPECT_EQ(slots.PostMessageBox(u"T", u"M", MessageBoxType::YesNo, &button), Status::Success);
  EXPECT_EQ(button, kAnswerCancel);
  EXPECT_EQ(
      Provider::shared,
      (std::vector{Global::HiiHandle, Global::Languages, Global::GraphicsOutput, Global::PostState,
                   Global::QuietBoot, Global::Flags, Global::BootDisabledMarker,
                   Global::DriverDisabledMarker, Global::BootLogoTable, Global::BootLogoTableKey}));
  EXPECT_EQ(Provider::inits, 1);

  EXPECT_EQ(slots.StartPostProgressBar(0, 0, 10, 10, 0), Status::InvalidParameter);
  EXPECT_EQ(slots.StepPostProgressBar(), Status::Success);
  EXPECT_EQ(Provider::calls, (std::vector<std::string>{"message box", "start bar", "step bar"}));
  EXPECT_EQ(Provider::inits, 3);  // The hand-over is repeated on every call.
}

TEST_F(GuiProviderTest, ThePostStateIsTheProvidersOnlyInDelegateMode) {
  engine::State().post_state = PostState::BootOptionsBuilt;
  EXPECT_EQ(slots.QueryPostState(0, 0, 0, 0), 3);  // Not yet known to the engine.
  uint8_t button = 0;
  slots.PostMessageBox(u"T", u"M", MessageBoxType::Ok, &button);
  EXPECT_EQ(slots.QueryPostState(0, 0, 0, 0), 3);
  Flow().delegate_mode = true;
  EXPECT_EQ(slots.QueryPostState(0, 0, 0, 0), 77);
}

TEST_F(GuiProviderTest, TheBootPasswordIsAskedThroughTheProvider) {
  engine::EngineVariable stored{};
  stored.user_password[0] = 'A';
  engine::VariableCache()[engine::variable::kEngine] = ToVector(AsBytes(stored));
  EXPECT_TRUE(CheckPasswordAtBoot());
  EXPECT_EQ(Provider::calls, (std::vector<std::string>{"password 3"}));
  EXPECT_EQ(engine::State().password_access_level, engine::AccessLevel::User);
}

// A driver that installs its provider on a handle of its own and takes it back before it unloads.
class ProviderDriver {
 public:
  explicit ProviderDriver(GuiProviderProtocol& protocol) : protocol_(protocol) {}
  Status Install() {
    return BootServices().InstallProtocolInterface(&handle_, &GuiProviderProtocol::kGuid,
                                                   efi::InterfaceType::Native, &protocol_);
  }
  Status Uninstall() {
    return BootServices().UninstallProtocolInterface(handle_, &GuiProviderProtocol::kGuid,
                                                     &protocol_);
  }

 private:
  GuiProviderProtocol& protocol_;
  efi::Handle handle_ = nullptr;
};

using ProviderDriverTest = test::PostTest;

TEST_F(ProviderDriverTest, EachHandOverFindsTheProviderThatIsInstalledNow) {
  PostManagerProtocol& slots = PostManager();
  Provider::calls.clear();
  engine::State().post_state = PostState::BootOptionsBuilt;
  ProviderDriver driver{Provider::protocol};
  ASSERT_EQ(driver.Install(), Status::Success);
  EXPECT_EQ(slots.TimedInfoBox(u"T", u"Handed over", 0, nullptr), Status::Success);
  EXPECT_EQ(Provider::calls, (std::vector<std::string>{"timed box"}));
  Flow().delegate_mode = true;  // as the provider may set it through the flags it was given
  EXPECT_EQ(slots.QueryPostState(0, 0, 0, 0), 77);

  ASSERT_EQ(driver.Uninstall(), Status::Success);
  EXPECT_EQ(slots.TimedInfoBox(u"T", u"Drawn by the engine", 0, nullptr), Status::Success);
  EXPECT_TRUE(firmware.console.Shows(u"Drawn by the engine")) << firmware.console.Dump();
  EXPECT_EQ(slots.QueryPostState(0, 0, 0, 0), 3);
  EXPECT_EQ(Provider::calls, (std::vector<std::string>{"timed box", "post state"}));

  // Another driver's provider is found once it is there.
  GuiProviderProtocol other = Provider::protocol;
  other.TimedInfoBox = [](const char16_t*, const char16_t*, uint64_t, efi::EventHandle*) {
    Provider::calls.push_back("other timed box");
    return Status::Success;
  };
  ProviderDriver other_driver{other};
  ASSERT_EQ(other_driver.Install(), Status::Success);
  EXPECT_EQ(slots.QueryPostState(0, 0, 0, 0), 3);  // not handed over yet
  EXPECT_EQ(slots.TimedInfoBox(u"T", u"M", 0, nullptr), Status::Success);
  EXPECT_EQ(Provider::calls.back(), "other timed box");
  ASSERT_EQ(other_driver.Uninstall(), Status::Success);
}

}  // namespace
}  // namespace post
