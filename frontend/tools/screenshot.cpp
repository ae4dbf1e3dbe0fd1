#include "frontend/tools/screenshot.h"

#include "engine/strings/hii_strings.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/elements/window.h"
#include "frontend/tools/file_access.h"
#include "platform/byte_writer.h"
#include "platform/debug.h"
#include "platform/firmware.h"
#include "platform/format.h"
#include "resources/string_id.h"
#include "resources/styles/screenshot.h"
#include "toolkit/core/view/compositor.h"

namespace frontend {
namespace {

namespace shot = style::screenshot;

struct [[gnu::packed]] BmpHeader {
  char signature[2] = {'B', 'M'};
  uint32_t file_size = 0;
  uint32_t reserved = 0;
  uint32_t pixel_offset = 0;
  uint32_t info_size = 40;
  int32_t width = 0;
  int32_t height = 0;  // Positive: the rows go from the bottom up.
  uint16_t planes = 1;
  uint16_t bits_per_pixel = 32;
  uint32_t compression = 0;
  uint32_t image_size = 0;
  uint8_t resolution_and_palette[16] = {};
};
static_assert(sizeof(BmpHeader) == 54);

struct ScreenCopy {
  std::vector<uint32_t> pixels;  // Blue, green, red and alpha, from the top row down.
  int width = 0;
  int height = 0;
};

struct ScreenshotState {
  ScreenCopy copy;
  std::vector<Volume> usb_volumes;
  // Where the capture began, shown again when it ends.
  Window* window = nullptr;
  WeakRef<ElementNode> focus;
  // While the message about a missing drive is up.
  bool busy = false;
};

// The capture's own state and its drive chooser, reached only in this file.
ScreenshotState state;
Window chooser{Window::Kind::Overlay};

void ShowSavedPlace() {
  if (state.window) ShowWindow(*state.window, state.focus.get());
}

// The whole file: the header, then the rows from the bottom up.
ByteVector ScreenshotBmp(const ScreenCopy& copy) {
  const size_t image_size = copy.pixels.size() * sizeof(uint32_t);
  BmpHeader header;
  header.file_size = static_cast<uint32_t>(sizeof header + image_size);
  header.pixel_offset = sizeof header;
  header.width = copy.width;
  header.height = copy.height;
  header.image_size = static_cast<uint32_t>(image_size);

  ByteWriter bmp;
  bmp.Write(header);
  const std::span<const uint32_t> pixels{copy.pixels};
  for (size_t row = copy.height; row-- > 0;) {
    bmp.WriteBytes(ElementBytes(pixels.subspan(row * copy.width, copy.width)));
  }
  return bmp.Take();
}

void Tell(StringId title, StringView message) {
  // Never fails, and an Ok box has no answer to read.
  (void)ShowMessageBoxTexts(engine::GetHiiString(title).c_str(), String{message}.c_str(),
                            MessageBoxType::Ok, nullptr);
}

void CancelDriveChooser() { ShowSavedPlace(); }

String FileName(const Volume& volume, const efi::Time& time) {
  constexpr int kCentury = 2000;
  return Format(u"%s%02d%02d%02d%02d%02d%02d.BMP", volume.Name(), time.year - kCentury, time.month,
                time.day, time.hour, time.minute, time.second);
}

// On the volume of the chooser's own list: a drive pulled or plugged in since then changes no name.
void SaveOn(const Volume& volume) {
  efi::Time time{};
  ReportIfFailed(RuntimeServices().GetTime(&time, nullptr), "Clock not read for the file name");
  const String path = FileName(volume, time);
  // A partial picture would only mislead, and none is kept. The file is closed before success is
  // told, since the user may pull the drive as soon as it is.
  const FileWrite written = ReplaceFile(state.usb_volumes, path, ScreenshotBmp(state.copy));
  ShowSavedPlace();
  switch (written) {
    case FileWrite::NotCreated:
      return Tell(StringId::ScreenCaptureFailed, engine::GetHiiString(StringId::NtfsUnsupported));
    case FileWrite::Incomplete:
      return Tell(StringId::ScreenCaptureFailed, engine::GetHiiString(StringId::UsbOutOfResources));
    case FileWrite::Written:
      return Tell(StringId::ScreenCaptured,
                  Format(u"%s %s", engine::GetHiiString(StringId::ImageSavedIn), path));
  }
}

void OnScreenshotDriveChosen(size_t index) {
  if (index < state.usb_volumes.size()) SaveOn(state.usb_volumes[index]);
}

std::vector<String> DriveLabels() {
  std::vector<String> labels;
  // Numbered among the USB volumes, which the user knows them as.
  for (const Volume& volume : state.usb_volumes) {
    const size_t ordinal = labels.size();
    labels.push_back(volume.megabytes ? Format(u"fs%d:\\ [USB %d MB]", ordinal, *volume.megabytes)
                                      : Format(u"fs%d:\\", ordinal));
  }
  return labels;
}

void BuildDriveChooser() {
  // clang-format off
  chooser.Build(Popup(shot::kRoot, {.on_escape = CancelDriveChooser}, {
      Image(style::kVeil),
      Image(shot::kBand),
      Image(shot::kBandRule),
      Label(shot::kTitle, StringId::SelectUsbDrive),
      OptionList(shot::kList, {.entries = DriveLabels, .on_choose = OnScreenshotDriveChosen}),
      Button(shot::kCancel, StringId::Cancel, CancelDriveChooser),
  }));
  // clang-format on
}

void CopyScreen() {
  const gfx::Bitmap& screen = toolkit::GetCompositor().screen_bitmap();
  const std::span<const uint32_t> pixels = screen.pixels();
  state.copy = {{pixels.begin(), pixels.end()}, screen.width(), screen.height()};
}

}  // namespace

void CaptureScreen() {
  if (state.busy || chooser.IsShown()) return;
  state.window = Windows().shown;
  state.focus = Windows().return_focus;

  std::vector<Volume> volumes = ListVolumes();
  std::erase_if(volumes, [](const Volume& volume) { return !volume.on_usb; });
  if (volumes.empty()) {
    const ScopedValue busy{state.busy, true};
    Tell(StringId::ScreenCaptureFailed, engine::GetHiiString(StringId::PlugInUsbDrive));
    return ShowSavedPlace();
  }
  state.usb_volumes = std::move(volumes);
  CopyScreen();
  BuildDriveChooser();
  ShowWindow(chooser, chooser.FindNodeByKey(shot::kList));
}

}  // namespace frontend
