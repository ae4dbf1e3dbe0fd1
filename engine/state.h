// The flags that the engine, the post flow and the front end all read and write.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/base.h"
#include "platform/efi/hii.h"

namespace engine {

// How long a notice of a limit that was reached stays on the screen, unless Ok closes it sooner.
inline constexpr uint64_t kLimitNoticeSeconds = 20;

// How far the power-on has come. Other drivers see these values through the post manager.
enum class PostState : uint64_t {
  Loaded,
  TextScreen,
  QuietBootLogo,
  BootOptionsBuilt,
  SetupRequested,
  InSetup,
  BootMenu,
  Booting,
};

// A numbered way through power-on, as the "BootFlow" variable carries it.
enum class BootFlow : uint32_t {
  Normal = 0,
  ErrorPage = 1,
  RecoveryPage = 2,
  FirmwareUi = 4,
  RetryForever = 5,
  BootMenu = 6,
  Fast = 7,
  CapsulePage = 9,
  HotKey = 0xA,
  DriverImage = 0xB,
  PlatformKey = 0x1005,
  FlashTool = 0xA001,
  FlashToolRequest = 0xA002,
};

// What the password entered at power-on allows.
enum class AccessLevel : uint32_t { None, User, Administrator };

struct EngineState {
  PostState post_state = PostState::Loaded;
  BootFlow boot_flow = BootFlow::Normal;
  AccessLevel password_access_level = AccessLevel::None;
  bool enter_setup = false;      // The user or the platform asked for setup.
  bool setup_active = false;     // The graphical setup is running.
  bool values_changed = false;   // A setup value was edited.
  bool values_saved = false;     // Values were saved in this visit, so a due reset must stay due.
  bool reset_requested = false;  // The system resets when setup ends.

  // What a running SendForm call was given. While there are handles, only they are parsed.
  std::vector<efi::HiiHandle> send_form_handles;
  std::optional<Guid> send_form_guid;

  // Limits that were reached while the graphical setup has the screen, for it to tell.
  std::vector<StringId> notices;
};

EngineState& State();

}  // namespace engine
