// The boot password, which no key and no boot flow gets round.
#include "engine/state.h"
#include "platform/event.h"
#include "platform/protocol.h"
#include "platform/protocols/guids.h"
#include "platform/protocols/password_policy.h"
#include "platform/protocols/post_manager.h"
#include "tests/boot/boot_fixture.h"
#include "tests/firmware/legacy_bios.h"

namespace boot_test {
namespace {

class Password : public BootTest {
 protected:
  Password() { StoreOrder({OptionFor(disk->Path()), OptionFor(stick->Path())}); }

  bool PromptShown() const { return firmware.console.Shows(u"Enter Password"); }

  // With both passwords set and the board's policy waiving the boot prompt, Delete is pressed and
  // the setup-entry prompt answered.
  void AnswerAtSetupEntry(StringView typed) {
    static PasswordPolicyProtocol policy{.enabled = 1};
    ASSERT_EQ(InstallProtocol(&policy), Status::Success);
    StoreEngineVariable(u"user", u"admin");
    PowerOn();
    Press(Key::Delete);
    ASSERT_TRUE(PromptShown()) << firmware.console.Dump();
    Type(typed);
  }
};

// A platform driver whose policy waives the boot prompt withdraws it once the setup driver runs, as
// one that unloads would: nothing of it waives the prompt after that.
TEST_F(Password, APolicyThatWasWithdrawnWaivesNothing) {
  static PasswordPolicyProtocol policy{.enabled = 1};
  static efi::Handle handle = nullptr;
  ASSERT_EQ(InstallProtocol(handle, &policy), Status::Success);
  const Result<Event> withdraw = Event::OnProtocol(PostManagerProtocol::kGuid, [](auto, void*) {
    ASSERT_EQ(UninstallProtocol(std::exchange(handle, nullptr), &policy), Status::Success);
  });
  ASSERT_TRUE(withdraw);
  StoreEngineVariable(u"secret");
  PowerOn();
  EXPECT_TRUE(PromptShown()) << firmware.console.Dump();
  EXPECT_FALSE(LocateProtocol<PasswordPolicyProtocol>());
}

TEST_F(Password, NoKeyGetsRoundIt) {
  StoreEngineVariable(u"secret");
  PowerOn();
  ASSERT_TRUE(PromptShown()) << firmware.console.Dump();
  for (const Key key : {Key::Delete, Key::F2, Key::F8, Key::F12}) Press(key);
  for (const char16_t character : {u'.', u'\t'}) Press(character);
  Press(Key::Escape);  // Empties the line, and asks again.
  EXPECT_TRUE(StillWaits());
  EXPECT_TRUE(PromptShown());

  Type(u"secret\r");
  ASSERT_TRUE(RunUntil([this] { return !booted.empty(); }));
  EXPECT_EQ(booted.front(), disk->Path());
}

TEST_F(Password, ItGuardsTheFastFlowAndBootNextToo) {
  StoreEngineVariable(u"secret");
  Store(u"BootFlow", AsBytes(uint32_t{7}), kBootFlowVariableGuid, kVariableBootOnly);
  Store(u"BootNext", AsBytes(OptionFor(stick->Path())));
  PowerOn();
  EXPECT_TRUE(StillWaits());
  Type(u"SECRET\r");
  ASSERT_TRUE(RunUntil([this] { return !booted.empty(); }));
  EXPECT_EQ(booted.front(), stick->Path());
}

TEST_F(Password, TheLineHoldsTwentyCharactersAndAnEmptyEntryNeverMatches) {
  const String longest = u"abcdefghijklmnopqrst";
  StoreEngineVariable(longest);
  PowerOn();
  Type(u"\r");  // An empty entry uses an attempt.
  EXPECT_TRUE(firmware.console.Shows(u"Invalid Password")) << firmware.console.Dump();
  Press(kEnter);
  Type(longest + u"uvw\r");
  ASSERT_TRUE(RunUntil([this] { return !booted.empty(); })) << firmware.console.Dump();
  EXPECT_EQ(booted.front(), disk->Path());
}

TEST_F(Password, ThreeWrongEntriesHaltForGood) {
  StoreEngineVariable(u"secret");
  PowerOn();
  Type(u"one\r");
  Press(kEnter);  // Past "Invalid Password".
  Type(u"two\r");
  Press(kEnter);
  Type(u"three\r");
  Type(u"secret\r");
  EXPECT_TRUE(StillWaits());
  EXPECT_TRUE(firmware.console.Shows(u"Invalid Password"));
}

TEST_F(Password, TheUserPasswordAloneGrantsSetup) {
  StoreEngineVariable(u"secret");
  PowerOn();
  Type(u"secret\r");
  Press(Key::Delete);
  EXPECT_TRUE(SetupOpens());
  EXPECT_EQ(engine::State().password_access_level, engine::AccessLevel::Administrator);
  EXPECT_EQ(GetVariableAs<uint8_t>(u"SystemAccess", kSystemAccessGuid).value_or(0xFF), 0);
}

TEST_F(Password, AUserWithNothingToBootGetsTheLegacyBootAndNeverSetup) {
  fake::LegacyBios bios;
  bios.boot_status = Status::NotFound;
  StoreEngineVariable(u"user", u"admin");
  stick.reset();
  disk.reset();
  board::UpdateDiskBootOptions();  // Their options go with them.
  PowerOn();
  Type(u"user\r");
  Press(Key::Delete);
  Press(kEnter);  // Past the word that setup is refused.
  ASSERT_TRUE(RunUntil([&] { return bios.boots.size() >= 2; }))
      << firmware.debug_log << firmware.console.Dump();
  EXPECT_EQ(bios.boots.front(), DevicePath{});
  EXPECT_EQ(engine::State().password_access_level, engine::AccessLevel::User);
  EXPECT_EQ(GetVariableAs<uint8_t>(u"SystemAccess", kSystemAccessGuid).value_or(0xFF), 1);
  EXPECT_TRUE(StillWaits(Seconds(5)));
}

// Setup asked for after the user password is refused, and the user is told so, in the language of
// the setup, before the boot goes on.
TEST_F(Password, SetupAskedForAtTheUserLevelIsRefusedInWordsAndTheBootGoesOn) {
  SetLanguage("de-DE");
  StoreEngineVariable(u"user", u"admin");
  PowerOn();
  Type(u"user\r");
  Press(Key::Delete);
  ASSERT_TRUE(RunUntil([this] { return firmware.console.Shows(u"Mit dem Benutzerkennwort"); }))
      << firmware.console.Dump();
  EXPECT_TRUE(booted.empty());
  Screenshot("setup_refused_at_boot");
  Press(kEnter);
  ASSERT_TRUE(RunUntil([this] { return !booted.empty(); })) << firmware.console.Dump();
  EXPECT_EQ(booted.front(), disk->Path());
  EXPECT_EQ(engine::State().password_access_level, engine::AccessLevel::User);
}

// With the boot prompt waived, setup entry asks: the user password grants only the boot, since
// the board's forms give that level no questions of its own. The user is told so.
TEST_F(Password, AtSetupEntryOnlyTheAdministratorPasswordOpensSetup) {
  AnswerAtSetupEntry(u"user\r");
  // Setup's own screen has started by now, so the box is its own too.
  ASSERT_TRUE(RunUntil([this] { return bool{Shows(u"Setup cannot be entered")}; }))
      << firmware.console.Dump();
  Screenshot("setup_refused_at_setup_entry");
  EXPECT_TRUE(booted.empty());
  Press(kEnter);
  ASSERT_TRUE(RunUntil([this] { return !booted.empty(); })) << firmware.debug_log;
  EXPECT_EQ(booted.front(), disk->Path());
  EXPECT_EQ(engine::State().password_access_level, engine::AccessLevel::User);
  EXPECT_TRUE(ReadScreenTexts().empty());
}

TEST_F(Password, AtSetupEntryTheAdministratorPasswordOpensSetup) {
  AnswerAtSetupEntry(u"admin\r");
  EXPECT_TRUE(SetupOpens());
  EXPECT_EQ(engine::State().password_access_level, engine::AccessLevel::Administrator);
}

}  // namespace
}  // namespace boot_test
