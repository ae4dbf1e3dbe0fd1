#include <cstring>

#include "platform/byte_writer.h"
#include "tests/firmware/service.h"
#include "tests/support/paths.h"

namespace fake {
namespace {

using Output = efi::GraphicsOutputProtocol;

constexpr size_t kDrawnAreasKept = 4096;
constexpr uint32_t kColorMask = 0x00FFFFFF;

efi::GraphicsModeInformation Describe(Display::Resolution size) {
  return {.horizontal_resolution = size.width,
          .vertical_resolution = size.height,
          .pixel_format = efi::PixelFormat::BlueGreenRed,
          .pixels_per_scan_line = size.width};
}

// A zlib stream of stored blocks: the project has no use for a compressor elsewhere.
ByteVector ZlibStored(Bytes data) {
  constexpr uint32_t kAdlerBase = 65521;
  uint32_t low = 1;
  uint32_t high = 0;
  for (const uint8_t byte : data) {
    low = (low + byte) % kAdlerBase;
    high = (high + low) % kAdlerBase;
  }
  ByteWriter out;
  out.WriteBigEndian<uint16_t>(0x7801);
  while (!data.empty()) {
    const auto size = static_cast<uint16_t>(std::min<size_t>(data.size(), UINT16_MAX));
    out.Write<uint8_t>(size == data.size()).Write(size).Write<uint16_t>(~size);
    out.WriteBytes(data.first(size));
    data = data.subspan(size);
  }
  return out.WriteBigEndian(high << 16 | low).Take();
}

void WritePngChunk(ByteWriter& out, std::string_view type, Bytes data) {
  const ByteVector body = ByteWriter{}.WriteBytes(ElementBytes(type)).WriteBytes(data).Take();
  uint32_t crc = 0;
  Must(BootServices().CalculateCrc32(body.data(), body.size(), &crc), "CRC");
  out.WriteBigEndian(static_cast<uint32_t>(data.size())).WriteBytes(body).WriteBigEndian(crc);
}

}  // namespace

void Display::Connect() {
  output_ = {.QueryMode =
                 [](Output*, uint32_t mode, size_t* size, efi::GraphicsModeInformation** info) {
                   TRY(Called("QueryMode"));
                   if (mode >= The().display.modes_.size()) return Status::InvalidParameter;
                   *size = sizeof(**info);
                   return PoolOut(AsBytes(Describe(The().display.modes_[mode])), info);
                 },
             .SetMode =
                 [](Output*, uint32_t mode) {
                   TRY(Called("SetMode"));
                   return The().display.SetMode(mode);
                 },
             .Blt =
                 [](Output*, efi::BltPixel* buffer, efi::BltOperation operation, size_t x, size_t y,
                    size_t to_x, size_t to_y, size_t width, size_t height, size_t row_bytes) {
                   TRY(Called("Blt"));
                   return The().display.Blt(buffer, operation, {x, y, width, height}, to_x, to_y,
                                            row_bytes);
                 },
             .mode = &mode_};
  SetModes(modes_);
  handle_ = nullptr;
  Must(InstallProtocol(handle_, &output_), "install");
}

void Display::Disconnect() {
  Must(UninstallProtocol(handle_, path_.Raw()), "uninstall");
  Must(UninstallProtocol(handle_, &output_), "uninstall");
}

void Display::AddDevicePath() { Must(InstallProtocol(handle_, path_.Raw()), "install"); }

void Display::SetModes(std::vector<Resolution> modes) {
  modes_ = std::move(modes);
  Must(SetMode(0), "display mode 0");
}

Status Display::SetMode(uint32_t mode) {
  if (mode >= modes_.size()) return Status::Unsupported;
  info_ = Describe(modes_[mode]);
  pixels_.assign(size_t{Width()} * Height(), 0);
  mode_ = {static_cast<uint32_t>(modes_.size()),
           mode,
           &info_,
           sizeof(info_),
           reinterpret_cast<uintptr_t>(pixels_.data()),
           ElementBytes(pixels_).size()};
  return Status::Success;
}

Status Display::Blt(efi::BltPixel* buffer, efi::BltOperation operation, const Area& source,
                    size_t to_x, size_t to_y, size_t row_bytes) {
  using enum efi::BltOperation;
  const auto [x, y, width, height] = source;
  const auto on_screen = [&](size_t left, size_t top) {
    return width <= Width() && left <= Width() - width && height <= Height() &&
           top <= Height() - height;
  };
  const bool reads = operation == VideoToBuffer || operation == VideoToVideo;
  const bool draws = operation != VideoToBuffer;
  if (width == 0 || height == 0 || (reads && !on_screen(x, y)) || (draws && !on_screen(to_x, to_y)))
    return Status::InvalidParameter;
  if (draws && drawn.size() < kDrawnAreasKept) drawn.push_back({to_x, to_y, width, height});
  if (operation == VideoToBuffer) ++read_backs;

  const size_t stride = row_bytes ? row_bytes / sizeof(*buffer) : width;
  const size_t size = width * sizeof(*buffer);
  for (size_t step = 0; step < height; ++step) {
    const size_t row = to_y > y ? height - 1 - step : step;
    const auto screen = [&](size_t left, size_t top) {
      return &pixels_[(top + row) * Width() + left];
    };
    switch (operation) {
      case VideoFill:
        std::fill_n(screen(to_x, to_y), width, std::bit_cast<uint32_t>(*buffer));
        break;
      case VideoToBuffer:
        std::memcpy(buffer + (to_y + row) * stride + to_x, screen(x, y), size);
        break;
      case BufferToVideo:
        std::memcpy(screen(to_x, to_y), buffer + (y + row) * stride + x, size);
        break;
      case VideoToVideo: std::memmove(screen(to_x, to_y), screen(x, y), size); break;
    }
    if (draws) {
      for (uint32_t& pixel : std::span{screen(to_x, to_y), width}) pixel &= kColorMask;
    }
  }
  return Status::Success;
}

std::string Display::SavePng(std::string_view name) const {
  ByteVector rows;
  for (size_t i = 0; i < pixels_.size(); ++i) {
    if (i % Width() == 0) rows.push_back(0);  // No filter.
    for (const int shift : {16, 8, 0}) rows.push_back(static_cast<uint8_t>(pixels_[i] >> shift));
  }
  constexpr uint8_t kEightBitRgb[] = {8, 2, 0, 0, 0};
  ByteWriter png;
  png.WriteBytes(ElementBytes(std::string_view{"\x89PNG\r\n\x1A\n"}));
  WritePngChunk(png, "IHDR",
                ByteWriter{}
                    .WriteBigEndian(Width())
                    .WriteBigEndian(Height())
                    .WriteBytes(kEightBitRgb)
                    .View());
  WritePngChunk(png, "IDAT", ZlibStored(rows));
  WritePngChunk(png, "IEND", {});

  const std::string path = test::OutputPath(std::string{name} + ".png");
  test::WriteFile(path, png.View());
  return path;
}

}  // namespace fake
