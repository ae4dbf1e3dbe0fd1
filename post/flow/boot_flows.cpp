#include "post/flow/boot_flows.h"

#include "engine/forms/board_forms.h"
#include "engine/forms/model.h"
#include "engine/passwords/setup_password.h"
#include "engine/strings/hii_strings.h"
#include "engine/support/platform_services.h"
#include "platform/debug.h"
#include "platform/efi/console.h"
#include "platform/firmware.h"
#include "platform/graphics/image_decoder.h"
#include "platform/protocol.h"
#include "platform/protocols/post_services.h"
#include "post/boot/image_loader.h"
#include "post/boot/launch.h"
#include "post/flow/post_keys.h"
#include "post/popups/message_boxes.h"
#include "post/screen/images.h"
#include "post/setup_options.h"
#include "post/text/console.h"

namespace post {
namespace {

using engine::State;
using StartPage = BootFlowRow::StartPage;

constexpr StringView kBootFlowName = u"BootFlow";
constexpr Guid kTpmBootFlowGuid{"B6460A49-0AC1-484F-AE58-F16EB239DB3D"};

// The boot menu is part of setup, so a user who may not enter setup does not get it.
Status CheckSetupForcedEntry(const BootFlowRow&) {
  const engine::SetupPasswordState passwords = engine::GetSetupPasswordState();
  if (passwords.user && (!passwords.admin || State().password_access_level == AccessLevel::User)) {
    return Status::Success;
  }
  if (TRY(ReadSetupOptions()).boot_menu_disabled == 1) return Status::Success;
  State().post_state = PostState::BootMenu;
  State().enter_setup = true;
  return Status::Success;
}

Status BootHotKeyOption(const BootFlowRow&) {
  const std::optional<uint16_t> option = HotKeyBootOption();
  return option ? BootByOptionNumber(*option) : Status::NotFound;
}

Status SetFastBootFlow(const BootFlowRow&) {
  State().boot_flow = BootFlow::Fast;
  return Status::Success;
}

Status DrawBootFlowImage(const BootFlowRow&) {
  auto* source = LocateProtocol<BootFlowImageProtocol>();
  if (!source) return Status::NotFound;
  ImagePosition position{Placement::Custom};
  const uint8_t* image = nullptr;
  TRY(source->GetImage(source, &position.x, &position.y, &image));
  if (image && image[0] == 'B' && image[1] == 'M') {
    // The protocol gives no size; the file's own follows the signature.
    const size_t size = LoadUnsigned({image + 2, sizeof(uint32_t)});
    if (const auto bitmap = gfx::DecodeBmp({image, size})) PlaceImage(*bitmap, position);
  }
  return source->Finish(source);
}

constexpr StartPage kMainPage{1, 0, engine::board_form::kMain};
// Form 1 of the platform's error, recovery and capsule pages, which their form-set classes tell.
constexpr StartPage kErrorPage{0xF00C, 0, 1};
constexpr StartPage kRecoveryPage{0x40, 0, 1};
constexpr StartPage kCapsulePage{0x79, 0, 1};

// Not const: the platform-key flow takes the callback that the board registers.
BootFlowRow boot_flow_table[] = {
    {.flow = BootFlow::Normal},
    {.flow = BootFlow::FlashTool, .start_page = kMainPage},
    {.flow = BootFlow::FlashToolRequest, .start_page = kMainPage},
    {.flow = BootFlow::ErrorPage,
     .start_page = kErrorPage,
     .stay_in_setup = true,
     .try_removable_and_shell = true},
    {.flow = BootFlow::RecoveryPage, .start_page = kRecoveryPage, .try_removable_and_shell = true},
    {.flow = BootFlow::CapsulePage, .start_page = kCapsulePage, .try_removable_and_shell = true},
    {.flow = BootFlow::FirmwareUi, .start_page = kMainPage, .try_removable_and_shell = true},
    {.flow = BootFlow::DriverImage, .callback = DrawBootFlowImage},
    {.flow = BootFlow::HotKey, .callback = BootHotKeyOption},
    {.flow = BootFlow::BootMenu, .callback = CheckSetupForcedEntry},
    {.flow = BootFlow::PlatformKey},  // MatchPlatformHotKey fills in the callback.
    {.flow = BootFlow::RetryForever, .retry_options = true, .skip_wait = true},
    {.flow = BootFlow::Fast,
     .try_removable_and_shell = true,
     .skip_wait = true,
     .callback = SetFastBootFlow},
};

const BootFlowRow* CurrentRow() {
  const BootFlow forced =
      GetVariableAs<BootFlow>(u"TPMBootFlow", kTpmBootFlowGuid).value_or(BootFlow::Normal);
  return FindBootFlowRow(forced != BootFlow::Normal ? forced : StoredBootFlow());
}

void ShowFlowMessage(const BootFlowRow& row) {
  if (!HasConsole()) return;
  SetScreenMode(ScreenMode::Text);
  ReportIfFailed(SystemTable().con_out->Reset(SystemTable().con_out, false), "Console not reset");
  AdoptConsoleSize();
  ClearScreenAndConsole();
  ReportIfFailed(RunTimedInfoBox({}, engine::GetHiiString(row.message), row.message_seconds),
                 "Flow message not shown");
}

void SelectFlowStartPage(const StartPage& wanted) {
  const auto& pages = engine::Forms().pages;
  for (uint32_t index = 0; index < pages.size(); ++index) {
    const engine::FormSetRecord* form_set = engine::GetFormSetRecord(pages[index]);
    if (form_set && form_set->form_class == wanted.form_class &&
        form_set->subclass == wanted.subclass && pages[index].form_id == wanted.form_id) {
      State().enter_setup = true;
      Flow().start_page_index = index;
      return;
    }
  }
}

}  // namespace

BootFlowRow* FindBootFlowRow(BootFlow flow) {
  for (BootFlowRow& row : boot_flow_table) {
    if (row.flow == flow) return &row;
  }
  return nullptr;
}

BootFlow StoredBootFlow() {
  return GetVariableAs<BootFlow>(kBootFlowName, kBootFlowVariableGuid).value_or(BootFlow::Normal);
}

void StoreBootFlow(BootFlow flow) {
  ReportIfFailed(
      SetVariable(kBootFlowName, kBootFlowVariableGuid, kVariableBootOnly, AsBytes(flow)),
      "Boot flow not stored");
}

void ResetBootFlow() {
  State().boot_flow = BootFlow::Normal;
  StoreBootFlow(BootFlow::Normal);
}

Status ApplyBootFlow() {
  const BootFlowRow* row = CurrentRow();
  if (!row) return Status::Success;
  const Status status = row->callback ? row->callback(*row) : Status::Success;
  if (row->message != StringId{}) ShowFlowMessage(*row);
  if (row->start_page) SelectFlowStartPage(*row->start_page);
  if (row->skip_wait) {
    State().enter_setup = false;
    return Status::NoResponse;
  }
  if (row->stay_in_setup) return Status::Unsupported;
  // A loader that the hot key names may fail with the status that means "stay in setup".
  return row->flow == BootFlow::HotKey && status == Status::Unsupported ? Status::LoadError
                                                                        : status;
}

Status BootFlowFallback() {
  const BootFlowRow* row = CurrentRow();
  if (!row) return Status::Success;
  if (row->start_page) {
    SelectFlowStartPage(*row->start_page);
    return Status::NoResponse;
  }
  if (row->try_removable_and_shell) {
    // Each returns only when it did not boot, and gives way to the next.
    (void)BootFilePath(kRemovableMediaLoader);
    engine::SignalProtocolGuid(kShellFallbackGuid);
    (void)BootFirmwareFile(kShellFileGuid);
  }
  return row->retry_options ? Status::NoResponse : Status::Unsupported;
}

}  // namespace post
