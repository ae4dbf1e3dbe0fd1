#include "post/screen/quiet_boot.h"

#include "engine/strings/hii_protocols.h"
#include "engine/strings/hii_strings.h"
#include "engine/strings/text_metrics.h"
#include "platform/debug.h"
#include "platform/firmware_file.h"
#include "platform/protocol.h"
#include "platform/protocols/oem_badging.h"
#include "post/post_state.h"
#include "post/screen/boot_logo_table.h"
#include "post/screen/post_screen.h"
#include "post/setup_options.h"
#include "resources/string_id.h"

namespace post {
namespace {

constexpr Resolution kLargeScreen{3840, 2160};
constexpr ImagePosition kPromptPosition{Placement::CentreBottom, 0, 60};
constexpr efi::BltPixel kPromptColour{0x98, 0x98, 0x98, 0};
constexpr uint8_t kLogoWithPrompt = 1;  // Of `boot_logo_display`.

bool IsLargeScreen() {
  const Resolution size = GetScreenResolution();
  return size.width >= kLargeScreen.width || size.height >= kLargeScreen.height;
}

uint8_t BootLogoDisplay() { return ReadSetupOptions().value_or({}).boot_logo_display; }

// The logo and the badges, which together become the image of the boot-logo table.
struct LogoScreen {
  void DrawLogo() {
    const Result<PoolBuffer> file =
        ReadFirmwareSection(kQuietBootLogoFileGuid, efi::SectionType::Raw);
    if (!file) return;
    native_mode = ReadQuietBootSetting() == QuietBootSetting::NativeMode;
    if (native_mode) SelectModeFromEdid();
    Draw(file->View(), {native_mode ? Placement::CentreTop : Placement::Centre});
  }

  void DrawBadges(OemBadgingProtocol& badging) {
    for (uint32_t instance = 0;;) {
      uint32_t format = 0;
      uint8_t* image = nullptr;
      size_t size = 0;
      ImagePosition at;
      if (Failed(badging.GetImage(&badging, &instance, &format, &image, &size, &at.placement, &at.x,
                                  &at.y))) {
        return;
      }
      Draw(PoolBuffer{image, size}.View(), at);
    }
  }

  void Draw(Bytes file, ImagePosition position) {
    const LogoFit unscaled =
        std::exchange(first_image, false) ? LogoFit::ChangeMode : LogoFit::KeepMode;
    const Result<DrawnLogo> drawn =
        DrawLogoImage(file, position, native_mode ? LogoFit::Scale : unscaled);
    if (drawn) bounding_box = bounding_box.Union(drawn->area);
    failed |= !drawn;
  }

  bool native_mode = true;
  bool first_image = true;
  bool failed = false;
  gfx::IntRect bounding_box;
};

}  // namespace

void DrawQuietBootScreen() {
  LogoScreen screen;
  screen.DrawLogo();
  for (const efi::Handle handle : LocateHandles<OemBadgingProtocol>()) {
    screen.DrawBadges(*HandleProtocol<OemBadgingProtocol>(handle));
  }
  if (!screen.failed) {
    if (screen.native_mode) PublishBgrt(screen.bounding_box);
    if (!IsLargeScreen() && BootLogoDisplay() == kLogoWithPrompt) {
      ReportIfFailed(DrawGraphicText(engine::GetHiiString(StringId::QuietBootSetupPrompt),
                                     kPromptPosition, kPromptColour, {}),
                     "Setup prompt not drawn");
    }
  }
  RecordScreenResolution();
}

void DrawLargeScreenLogo() {
  if (!IsLargeScreen() || BootLogoDisplay() == 0) return;
  if (const auto file = ReadFirmwareSection(kLargeScreenLogoFileGuid, efi::SectionType::Raw)) {
    ReportIfFailed(DrawLogoImage(file->View(), {Placement::CentreBottom}, LogoFit::ChangeMode),
                   "Large-screen logo not drawn");
  }
}

Status DrawGraphicText(StringView text, ImagePosition position, efi::BltPixel foreground,
                       efi::BltPixel background) {
  if (!LocateGraphicsOutput() || !engine::LocateHiiProtocols() || !Flow().quiet_boot) {
    return Status::Unsupported;
  }
  if (text.empty()) return Status::Success;
  engine::TextImage line = TRY(engine::RenderStringImage(text, foreground, background));
  PlaceImage({reinterpret_cast<gfx::Pixel*>(line.pixels.data()), static_cast<int>(line.width),
              efi::kGlyphHeight},
             position);
  return Status::Success;
}

}  // namespace post
