#include "toolkit/core/assets/image_cache.h"

#include <algorithm>

#include "platform/firmware_file.h"
#include "platform/graphics/image_decoder.h"
#include "platform/protocol.h"
#include "platform/protocols/image_resource.h"
#include "toolkit/core/assets/image_table.h"
#include "toolkit/core/assets/port_file.h"

namespace toolkit {
namespace {

constexpr std::string_view kPlaceholderPath = "file://invalid.png";

// Two ranges of ids name the frames of the dial gauges' animations.
constexpr uint16_t kFirstFrameId = 2385;
constexpr uint16_t kLastFrameId = 2444;
constexpr uint32_t kIdsPerAnimation = 30;
constexpr uint32_t kFramesPerAnimation = 28;

struct ImageCache {
  ImageTable by_path;
  ImageTable by_id;
  // Firmware files and callers' own pixels.
  ImageTable by_guid;
};

ImageCache images;

template <typename Decode>
const gfx::Bitmap* FindOrDecode(ImageTable& table, Bytes key, Decode decode) {
  if (const gfx::Bitmap* image = table.Find(key)) return image;
  Result<gfx::Bitmap> decoded = decode();
  return decoded ? &table.Store(key, std::move(*decoded)) : GetPlaceholderImage();
}

}  // namespace

const gfx::Bitmap* GetPlaceholderImage() {
  static const Result<gfx::Bitmap> placeholder = DecodeImageFile(kPlaceholderPath);
  return placeholder ? &*placeholder : nullptr;
}

const gfx::Bitmap* LoadImageByPath(std::string_view path) {
  return FindOrDecode(images.by_path, ElementBytes(path), [&] { return DecodeImageFile(path); });
}

const gfx::Bitmap* LoadImageById(const Guid& set, uint16_t id) {
  if (id == 0) {
    return FindOrDecode(images.by_guid, AsBytes(set), [&] { return DecodeFirmwareFileImage(set); });
  }
  return FindOrDecode(images.by_id, AsBytes(id), [&] { return DecodeResourceImage(set, id); });
}

const gfx::Bitmap* LoadImageFromPixels(Bytes pixels, int width, int height, const Guid& key) {
  if (pixels.empty()) return GetPlaceholderImage();
  Result<gfx::Bitmap> image = gfx::Bitmap::Create(width, height);
  if (!image) return GetPlaceholderImage();

  const std::span room = image->pixels();
  std::copy_n(pixels.data(), std::min(pixels.size(), room.size_bytes()),
              reinterpret_cast<uint8_t*>(room.data()));
  return &images.by_guid.Store(AsBytes(key), std::move(*image));
}

Result<gfx::Bitmap> DecodeImageFile(std::string_view path) {
  std::optional<PortFile> file = PortFileOpenForRead(path);
  if (!file) return Status::NotFound;
  PoolBuffer data = TRY(PoolBuffer::Allocate(file->size));
  if (PortFileRead(*file, data.MutableView()) != data.size()) return Status::DeviceError;
  return gfx::DecodeImage(data.View());
}

Result<gfx::Bitmap> DecodeFirmwareFileImage(const Guid& file) {
  const PoolBuffer data = TRY(ReadFirmwareSection(file, efi::SectionType::Raw));
  return gfx::DecodeImage(data.View());
}

Result<gfx::Bitmap> DecodeResourceImage(const Guid& set, uint16_t id) {
  auto* resources = LocateProtocol<ImageResourceProtocol>();
  if (!resources) return Status::NotFound;

  const uint8_t* data = nullptr;
  size_t size = 0;
  const Status status =
      id >= kFirstFrameId && id <= kLastFrameId
          ? resources->GetFrame(resources, &set, id, kFramesPerAnimation,
                                (id - kFirstFrameId) % kIdsPerAnimation, &data, &size)
          : resources->GetImage(resources, &set, id, &data, &size);
  if (status != Status::Success || !data) return Status::NotFound;
  return gfx::DecodeImage({data, size});
}

}  // namespace toolkit
