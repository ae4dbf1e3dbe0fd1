// The order in which the consoles arrive, and the boot password that depends on it.
#include "post/screen/console_arrival.h"

#include "engine/passwords/setup_password.h"
#include "engine/state.h"
#include "engine/variables/variable_cache.h"
#include "platform/protocol.h"
#include "platform/protocols/console_control.h"
#include "post/flow/post_flow.h"
#include "tests/doubles/engine_upcalls.h"
#include "tests/post/post_fixture.h"

namespace post {
namespace {

class ConsoleArrivalTest : public test::PostTest {
 protected:
  ConsoleArrivalTest() { firmware.display.AddDevicePath(); }

  static void StoreUserPassword() {
    engine::EngineVariable stored{};
    const StringView password = u"ABC";
    std::copy_n(ElementBytes(password).begin(), password.size() * 2, stored.user_password);
    engine::VariableCache()[engine::variable::kEngine] = ToVector(AsBytes(stored));
  }

  static void InstallConsoleControl() {
    static ConsoleControlProtocol control{
        .GetMode =
            [](ConsoleControlProtocol*, ScreenMode* mode, bool*, bool*) {
              *mode = ScreenMode::Text;
              return Status::Success;
            },
        .SetMode = [](ConsoleControlProtocol*, ScreenMode) { return Status::Success; }};
    EXPECT_EQ(InstallProtocol(&control), Status::Success);
  }

  bool PromptShown() const { return firmware.console.Shows(u"Enter Password"); }

  ::test::EngineUpcallState& upcalls = ::test::EngineUpcalls();
};

TEST_F(ConsoleArrivalTest, ConsoleInputAfterThePostScreenStillMeetsThePassword) {
  size_t setup_runs = 0;
  upcalls.on_setup = [&] {
    ++setup_runs;
    return Status::Success;
  };
  StoreUserPassword();
  firmware.keyboard.Disconnect();
  ASSERT_EQ(RegisterConsoleNotifies(), Status::Success);
  InstallConsoleControl();  // The post screen starts, but without input there is no prompt yet.
  EXPECT_FALSE(PromptShown());

  firmware.clock.Start([] { EXPECT_EQ(RunPostAndBoot(), Status::Success); });
  firmware.clock.RunFor(Seconds(20));
  EXPECT_TRUE(PromptShown()) << firmware.console.Dump();
  EXPECT_EQ(setup_runs, 0);

  firmware.keyboard.Connect();
  firmware.keyboard.Press(efi::ScanCode::Delete);
  firmware.keyboard.Type(u"abc\r");
  ASSERT_TRUE(firmware.clock.RunUntil(
      [] { return engine::State().password_access_level != engine::AccessLevel::None; }));
  EXPECT_EQ(engine::State().password_access_level, engine::AccessLevel::Administrator);
}

TEST_F(ConsoleArrivalTest, AConsoleInputHandleThatIsSetIsKept) {
  const efi::Handle input = SystemTable().console_in_handle;
  ASSERT_NE(input, nullptr);
  ASSERT_NE(input, SystemTable().console_out_handle);
  ASSERT_EQ(RegisterConsoleNotifies(), Status::Success);
  InstallConsoleControl();
  EXPECT_EQ(SystemTable().console_in_handle, input);
}

}  // namespace
}  // namespace post
