// The board's services, before the setup driver starts.

#include <algorithm>

#include "board/boot/disk_options.h"
#include "board/boot/load_options.h"
#include "board/image_resources.h"
#include "board/setup/factory_variables.h"
#include "platform/graphics/image_decoder.h"
#include "platform/protocol.h"
#include "platform/protocols/console_control.h"
#include "platform/protocols/image_resource.h"
#include "platform/protocols/key_code.h"
#include "platform/variable.h"
#include "resources/image_id.h"
#include "tests/machine/machine.h"
#include "tests/support/paths.h"

namespace {

using Board = Machine;

// Keeps the order of the list, so the tests that compare the result check the boot order as well
// as the names.
std::vector<String> BootDescriptions() {
  std::vector<String> descriptions;
  for (const auto& option : board::kBootOptions.List()) descriptions.push_back(option.description);
  return descriptions;
}

// While graphics mode is on, text calls still report success, so that callers carry on
// undisturbed, but nothing reaches the console. Row 0 keeps the text written earlier.
TEST_F(Board, GraphicsModeKeepsTextOffTheScreenUntilALoaderStarts) {
  auto* control = LocateProtocol<ConsoleControlProtocol>();
  auto* out = firmware.system_table.con_out;
  EXPECT_EQ(out->OutputString(out, u"before"), Status::Success);

  EXPECT_EQ(control->SetMode(control, ScreenMode::Graphics), Status::Success);
  EXPECT_EQ(out->OutputString(out, u"hidden"), Status::Success);
  EXPECT_EQ(out->ClearScreen(out), Status::Success);
  EXPECT_EQ(out->SetMode(out, 0), Status::Success);
  // The caller is told that mode 0 is set although the console still has 100 columns. The change
  // is held back and shows as 80 columns once the ready-to-boot event is signalled.
  EXPECT_EQ(out->mode->mode, 0);
  EXPECT_EQ(firmware.console.Row(0), u"before");
  EXPECT_EQ(firmware.console.Columns(), 100);

  EXPECT_EQ(SignalEventGroup(efi::kReadyToBootGroupGuid), Status::Success);
  EXPECT_EQ(out->OutputString(out, u"loader"), Status::Success);
  EXPECT_EQ(firmware.console.Row(0), u"loader");
  EXPECT_EQ(firmware.console.Columns(), 80);
}

// The typed keys hold a false start: after "opop" the matcher must still count the last "op" as
// the beginning of "open". One that started from nothing at the mismatch would miss the password
// and stay locked.
TEST_F(Board, LockedInputGivesNoKeyUntilThePasswordIsTyped) {
  auto* control = LocateProtocol<ConsoleControlProtocol>();
  auto* keys = HandleProtocol<KeyCodeProtocol>(firmware.system_table.console_in_handle);
  auto* basic = firmware.system_table.con_in;
  ASSERT_EQ(control->LockStdIn(control, u"open"), Status::Success);

  firmware.keyboard.Type(u"x opopen!?");
  String delivered;
  // Both key interfaces are polled in each turn, since neither may leak a key while the input is
  // locked. Afterwards a key must come out of just one of them, or "!?" would hold repeats.
  for (int turn = 0; turn < 100; ++turn) {
    KeyRecord record;
    efi::InputKey key;
    if (Succeeded(keys->ReadKey(keys, &record))) delivered += record.character;
    if (Succeeded(basic->ReadKeyStroke(basic, &key))) delivered += key.character;
  }
  EXPECT_EQ(delivered, u"!?");
}

// The same call locks and unlocks: with the password that set the lock it lifts it, and with a
// different one it reports AlreadyStarted and changes nothing.
TEST_F(Board, TheLockIsLiftedByItsOwnPasswordAlone) {
  auto* control = LocateProtocol<ConsoleControlProtocol>();
  auto* basic = firmware.system_table.con_in;
  bool locked = false;
  ScreenMode mode{};
  ASSERT_EQ(control->LockStdIn(control, u"open"), Status::Success);
  EXPECT_EQ(control->LockStdIn(control, u"other"), Status::AlreadyStarted);
  ASSERT_EQ(control->GetMode(control, &mode, nullptr, &locked), Status::Success);
  EXPECT_TRUE(locked);

  ASSERT_EQ(control->LockStdIn(control, u"open"), Status::Success);
  ASSERT_EQ(control->GetMode(control, &mode, nullptr, &locked), Status::Success);
  EXPECT_FALSE(locked);
  firmware.keyboard.Type(u"k");
  efi::InputKey key{};
  EXPECT_EQ(basic->ReadKeyStroke(basic, &key), Status::Success);
  EXPECT_EQ(key.character, u'k');
}

TEST_F(Board, ServesTheArtById) {
  auto* images = LocateProtocol<ImageResourceProtocol>();
  const uint8_t* data = nullptr;
  size_t size = 0;
  const auto pointer = std::to_underlying(ImageId::Pointer);
  ASSERT_EQ(images->GetImage(images, &kGuiImageSetGuid, pointer, &data, &size), Status::Success);
  const auto bitmap = gfx::DecodeImage({data, size});
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->width(), 32);
  EXPECT_EQ(images->GetImage(images, &kGuiImageSetGuid, 0xFFFE, &data, &size), Status::NotFound);

  const ByteVector set = test::ReadFile(test::GeneratedPath("gui_images.bin"));
  // A set that ends too early must yield no image, whether it is empty or breaks off further in,
  // instead of being read past its end.
  for (const size_t cut : {0, 6, 30, 4000})
    EXPECT_FALSE(board::FindImage(Bytes{set}.first(cut), pointer)) << cut;
}

TEST_F(Board, KeepsSoundVariablesAndReplacesDamagedOnes) {
  SetupVariable setup = StoredSetup();
  // Moved away from the stored value first, so that a variable left alone can be told from one
  // written afresh.
  setup.start_in_lumo_mode = 1;
  StoreSetup(setup);
  // Three bytes where 54 belong: the size gives the damage away, and the variable is written anew
  // at full length.
  EXPECT_EQ(SetVariable(u"Ventra", kSetupVariableGuid, kVariableStored, ByteVector(3)),
            Status::Success);

  ASSERT_EQ(board::CreateFactoryVariables(), Status::Success);
  EXPECT_EQ(StoredSetup().start_in_lumo_mode, 1);
  EXPECT_EQ(GetVariable(u"Ventra", kSetupVariableGuid)->size(), 54);
}

TEST_F(Board, BootOptionsFollowTheDisksAndLeaveOthersAlone) {
  const DevicePath elsewhere = fake::Drive::SataPath(5).AppendFile(u"\\os.efi");
  ASSERT_TRUE(board::kBootOptions.Add(u"Installed system", elsewhere));
  board::UpdateDiskBootOptions();
  const std::vector<String> all{u"Installed system", u"UEFI: Hard Drive", u"UEFI: USB Drive"};
  EXPECT_EQ(BootDescriptions(), all);

  // The log is emptied after the first update, so whatever it holds later was written by the
  // second, which has nothing to change.
  firmware.runtime.write_log.clear();
  board::UpdateDiskBootOptions();
  EXPECT_TRUE(firmware.runtime.write_log.empty()) << "an unchanged machine wears no flash";

  // With the hard drive gone its option must go too, while the one at port 5 stays although no
  // update created it.
  disk.reset();
  board::UpdateDiskBootOptions();
  EXPECT_EQ(BootDescriptions(), (std::vector{all[0], all[2]}));
}

TEST_F(Board, AnOptionThatCouldNotBeRemovedIsRemovedAtTheNextStart) {
  board::UpdateDiskBootOptions();
  disk.reset();
  // Makes the removal fail once, so the option outlives its disk. The next update has to find it
  // from the stored options, as the disk is no longer there to tell of the change.
  firmware.faults.Fail("SetVariable", Status::DeviceError, 0, 1);
  board::UpdateDiskBootOptions();
  ASSERT_EQ(BootDescriptions(), (std::vector<String>{u"UEFI: Hard Drive", u"UEFI: USB Drive"}));
  board::UpdateDiskBootOptions();
  EXPECT_EQ(BootDescriptions(), (std::vector<String>{u"UEFI: USB Drive"}));
}

// Another driver may store an option it has stored before, as the network boot driver does.
TEST_F(Board, AnOptionThatRepeatsAnEarlierOneIsRemoved) {
  // Name and path together make a repeat. The option with the same name but another path stays,
  // and so does the one with the same path under another name.
  const DevicePath network = fake::Drive::SataPath(6).AppendFile(u"\\boot.efi");
  const DevicePath other = fake::Drive::SataPath(7).AppendFile(u"\\boot.efi");
  const uint16_t first = *board::kBootOptions.Add(u"UEFI HTTP", network);
  const uint16_t repeat = *board::kBootOptions.Add(u"UEFI HTTP", network);
  ASSERT_TRUE(board::kBootOptions.Add(u"UEFI HTTP", other));
  ASSERT_TRUE(board::kBootOptions.Add(u"Another name", network));
  board::UpdateDiskBootOptions();
  EXPECT_EQ(BootDescriptions(), (std::vector<String>{u"UEFI HTTP", u"UEFI HTTP", u"Another name",
                                                     u"UEFI: Hard Drive", u"UEFI: USB Drive"}));
  EXPECT_EQ(board::kBootOptions.List().front().number, first) << "the first one stays";
  // The freed number may have gone to a disk option by now, so the variable's existence proves
  // nothing. What must be gone is the network path among its bytes; the null check comes first
  // because there may be no variable to search.
  const auto stored = GetVariable(Format(u"Boot%04X", repeat), efi::kGlobalVariableGuid);
  EXPECT_TRUE(!stored || !std::ranges::search(*stored, network.View()))
      << "the repeat is gone, and its number may serve another option";
}

}  // namespace
