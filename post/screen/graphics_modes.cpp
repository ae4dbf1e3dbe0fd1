#include "post/screen/graphics_modes.h"

#include <optional>
#include <vector>

#include "platform/efi/device_path.h"
#include "platform/pool.h"
#include "platform/protocol.h"
#include "post/screen/post_screen.h"

namespace post {
namespace {

using efi::GraphicsOutputProtocol;

constexpr Resolution kStandardResolution{1024, 768};

// The mode before the engine changed it, to be put back.
Resolution recorded_resolution;

struct Mode {
  uint32_t number;
  Resolution size;
};

Resolution SizeOf(const efi::GraphicsModeInformation& info) {
  return {info.horizontal_resolution, info.vertical_resolution};
}

std::vector<Mode> ListModes(GraphicsOutputProtocol& graphics) {
  std::vector<Mode> modes;
  for (uint32_t number = 0; number < graphics.mode->max_mode; ++number) {
    size_t size = 0;
    efi::GraphicsModeInformation* info = nullptr;
    if (Failed(graphics.QueryMode(&graphics, number, &size, &info))) continue;
    modes.push_back({number, SizeOf(*PoolPtr<efi::GraphicsModeInformation>{info})});
  }
  return modes;
}

// A graphics output that is a real display, rather than the console's virtual one.
efi::Handle FindDisplay() {
  for (const efi::Handle handle : LocateHandles<GraphicsOutputProtocol>()) {
    if (HasProtocol(handle, efi::DevicePathProtocol::kGuid)) return handle;
  }
  return nullptr;
}

void FillBlack(GraphicsOutputProtocol& graphics) {
  const Resolution size = SizeOf(*graphics.mode->info);
  efi::BltPixel black{};
  graphics.Blt(&graphics, &black, efi::BltOperation::VideoFill, 0, 0, 0, 0, size.width, size.height,
               0);
}

// The size of the first detailed timing, when the display calls that one native.
std::optional<Resolution> NativeResolution(const efi::EdidActiveProtocol& display) {
  constexpr uint32_t kBlockSize = 128;
  constexpr size_t kFeatures = 24;
  constexpr uint8_t kPreferredIsNative = 0x02;
  constexpr size_t kHorizontalActive = 56;
  constexpr size_t kVerticalActive = 59;
  const uint8_t* edid = display.edid;
  if (!edid || display.size < kBlockSize || !(edid[kFeatures] & kPreferredIsNative)) {
    return std::nullopt;
  }
  // The low byte, and the high bits in the upper nibble two bytes on.
  const auto pixels = [edid](size_t at) { return edid[at] + (edid[at + 2] >> 4) * 256u; };
  const Resolution size{pixels(kHorizontalActive), pixels(kVerticalActive)};
  return size.width != 0 && size.height != 0 ? std::optional{size} : std::nullopt;
}

std::optional<uint32_t> ChooseMode(GraphicsOutputProtocol& graphics,
                                   std::optional<Resolution> native) {
  // Modes numbered from here on are never chosen by the display's size.
  constexpr uint32_t kFirstUnchoosableMode = 255;
  std::optional<uint32_t> same_aspect;
  std::optional<uint32_t> standard;
  for (const auto& [number, size] : ListModes(graphics)) {
    if (number >= kFirstUnchoosableMode) break;
    if (size == native) return number;
    if (native && uint64_t{native->width} * size.height == uint64_t{native->height} * size.width) {
      same_aspect = number;
    }
    if (size == kStandardResolution) standard = number;
  }
  return same_aspect ? same_aspect : standard;
}

uint64_t Distance(uint32_t a, uint32_t b) { return a > b ? a - b : b - a; }

}  // namespace

GraphicsOutputProtocol*& EngineGraphicsOutput() {
  // The graphics output that the engine chose, reached only through this function.
  static GraphicsOutputProtocol* graphics = nullptr;
  return graphics;
}

GraphicsOutputProtocol* LocateGraphicsOutput() {
  return EngineGraphicsOutput() =
             FindDisplay() ? LocateProtocol<GraphicsOutputProtocol>() : nullptr;
}

Resolution GetScreenResolution() {
  const GraphicsOutputProtocol* graphics = EngineGraphicsOutput();
  return graphics && graphics->mode && graphics->mode->info ? SizeOf(*graphics->mode->info)
                                                            : Resolution{};
}

void SetNearestGraphicsMode(Resolution wanted) {
  GraphicsOutputProtocol* graphics = EngineGraphicsOutput();
  if (!graphics) return;
  std::optional<uint32_t> nearest;
  uint64_t least = UINT64_MAX;
  for (const auto& [number, size] : ListModes(*graphics)) {
    const uint64_t distance =
        Distance(size.width, wanted.width) + Distance(size.height, wanted.height);
    if (distance > least) continue;
    least = distance;
    nearest = number;
  }
  if (nearest) graphics->SetMode(graphics, *nearest);
}

void SelectModeFromEdid() {
  const efi::Handle display = FindDisplay();
  if (!display) return;
  auto& graphics = *HandleProtocol<GraphicsOutputProtocol>(display);
  std::optional<Resolution> native;
  if (const auto* edid = HandleProtocol<efi::EdidActiveProtocol>(display)) {
    if (ReadQuietBootSetting() != QuietBootSetting::NativeMode) return FillBlack(graphics);
    native = NativeResolution(*edid);
  }
  const std::optional<uint32_t> mode = ChooseMode(graphics, native);
  if (!mode) return;
  if (*mode != graphics.mode->mode) graphics.SetMode(&graphics, *mode);
  FillBlack(graphics);
}

void ClearGraphicsScreen() {
  if (GetScreenResolution() != Resolution{}) FillBlack(*EngineGraphicsOutput());
}

void RecordScreenResolution() { recorded_resolution = GetScreenResolution(); }

void RestoreRecordedGraphicsMode() {
  if (recorded_resolution != Resolution{} && recorded_resolution != GetScreenResolution()) {
    SetNearestGraphicsMode(recorded_resolution);
  }
}

}  // namespace post
